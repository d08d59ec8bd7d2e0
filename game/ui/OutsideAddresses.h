#pragma once
// The outside addresses the game opens or asks: the event server (banner
// page, clear code, prize form), the band's mobile site, the maker's app
// list and the review page. They are settings with defaults: the host may
// replace them at start (the desktop program's --event-server).
#include <string>

class OutsideAddresses {
public:
    // Base address of the event server, always ending with "/".
    static const std::string& eventServerBase();
    static void setEventServerBase(const std::string& url);
    // A page of the event server: the base followed by `page`.
    static std::string eventServerPage(const std::string& page);

    static const std::string& bandSiteUrl();
    static void setBandSiteUrl(const std::string& url);
    static const std::string& makerAppListUrl();
    static void setMakerAppListUrl(const std::string& url);
    static const std::string& reviewPageUrl();
    static void setReviewPageUrl(const std::string& url);

    // Back to the defaults (tests).
    static void reset();
};
