#pragma once
// How the desktop stand-in of the host answers the game's billing and
// posting calls. Scripts change it with "host answer TOPIC MODE" lines; a
// change holds for every later call until the next change.
#include <optional>
#include <string>

class HostAnswers {
public:
    enum class Purchase { Success, Fail, Cancel, Timeout };
    enum class Prices { Success, Fail, Timeout, Invalid };
    enum class Post { Done, Cancel };

    struct Setting {
        enum class Topic { Purchase, Prices, Post };
        Topic topic = Topic::Purchase;
        int mode = 0;  // the value of the topic's enumeration
    };

    // "purchase fail" and the like; nothing (and `error` set) for anything else.
    static std::optional<Setting> parse(const std::string& topic, const std::string& mode, std::string& error);

    void apply(const Setting& setting);

    Purchase purchase() const { return purchase_; }
    Prices prices() const { return prices_; }
    Post post() const { return post_; }

private:
    Purchase purchase_ = Purchase::Success;
    Prices prices_ = Prices::Success;
    Post post_ = Post::Done;
};
