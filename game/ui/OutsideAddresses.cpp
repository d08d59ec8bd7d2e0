/*
 * Keeps the current addresses in one shared record that starts out with the defaults; getters read
 * it and setters overwrite single entries. Only the event server's base is adjusted on the way in,
 * because page addresses are made by plain joining.
 */
#include "ui/OutsideAddresses.h"

namespace {
constexpr const char* kDefaultEventServer = "https://event.velune-card.example/";
constexpr const char* kDefaultBandSite = "https://velune-card.example/band/";
constexpr const char* kDefaultMakerAppList = "https://corvantine.example/appli_list.php";
constexpr const char* kDefaultReviewPage = "https://corvantine.example/review/velune-card";

struct Addresses {
    std::string eventServer = kDefaultEventServer;
    std::string bandSite = kDefaultBandSite;
    std::string makerAppList = kDefaultMakerAppList;
    std::string reviewPage = kDefaultReviewPage;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
Addresses& addresses() {
    static Addresses a;
    return a;
}
}  // namespace

const std::string& OutsideAddresses::eventServerBase() { return addresses().eventServer; }

void OutsideAddresses::setEventServerBase(const std::string& url) {
    // An empty text brings back the default, and the early return also keeps back() from being
    // called on an empty string. Otherwise "abc" is stored as "abc/" and "abc/" stays as it is.
    if (url.empty()) {
        addresses().eventServer = kDefaultEventServer;
        return;
    }
    addresses().eventServer = url.back() == '/' ? url : url + "/";
}

std::string OutsideAddresses::eventServerPage(const std::string& page) { return eventServerBase() + page; }

const std::string& OutsideAddresses::bandSiteUrl() { return addresses().bandSite; }
// Unlike the event server's base, this and the two setters below store the text unchanged, even an
// empty one.
void OutsideAddresses::setBandSiteUrl(const std::string& url) { addresses().bandSite = url; }
const std::string& OutsideAddresses::makerAppListUrl() { return addresses().makerAppList; }
void OutsideAddresses::setMakerAppListUrl(const std::string& url) { addresses().makerAppList = url; }
const std::string& OutsideAddresses::reviewPageUrl() { return addresses().reviewPage; }
void OutsideAddresses::setReviewPageUrl(const std::string& url) { addresses().reviewPage = url; }

void OutsideAddresses::reset() { addresses() = Addresses(); }
