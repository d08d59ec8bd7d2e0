/*
 * Turns the two words of a host answer into a Setting and stores it. parse() finds the topic in
 * kTopics and takes the position of the mode's name as its enumeration value; apply() casts that
 * number back, so the table and the enumerations must keep the same order.
 */
#include "hosts/desktop/HostAnswers.h"

#include <array>
#include <string_view>

namespace {

struct TopicModes {
    std::string_view topic;
    HostAnswers::Setting::Topic id;
    std::array<std::string_view, 4> modes;  // in the order of the topic's enumeration
};

// "post cancel" gives mode 1, Post::Cancel. Post has only two modes, so empty names fill its row.
constexpr std::array<TopicModes, 3> kTopics{{
    {"purchase", HostAnswers::Setting::Topic::Purchase, {"success", "fail", "cancel", "timeout"}},
    {"prices", HostAnswers::Setting::Topic::Prices, {"success", "fail", "timeout", "invalid"}},
    {"post", HostAnswers::Setting::Topic::Post, {"done", "cancel", {}, {}}},
}};

std::string joinModes(const TopicModes& t) {
    std::string out;
    for (auto m : t.modes) {
        if (m.empty()) continue;
        if (!out.empty()) out += "|";
        out += m;
    }
    return out;
}

}  // namespace

std::optional<HostAnswers::Setting> HostAnswers::parse(const std::string& topic, const std::string& mode,
                                                       std::string& error) {
    for (const auto& t : kTopics) {
        if (t.topic != topic) continue;
        for (std::size_t i = 0; i < t.modes.size(); ++i) {
            // The emptiness test keeps an empty mode from matching a filler, whose index is no
            // Post value.
            if (!t.modes[i].empty() && t.modes[i] == mode) return Setting{t.id, static_cast<int>(i)};
        }
        error = "host answer " + topic + " takes " + joinModes(t) + ", not '" + mode + "'";
        return std::nullopt;
    }
    error = "host answer takes purchase, prices or post, not '" + topic + "'";
    return std::nullopt;
}

// The casts check no range: setting.mode must belong to setting.topic, as parse() ensures.
void HostAnswers::apply(const Setting& setting) {
    switch (setting.topic) {
        case Setting::Topic::Purchase: purchase_ = static_cast<Purchase>(setting.mode); break;
        case Setting::Topic::Prices: prices_ = static_cast<Prices>(setting.mode); break;
        case Setting::Topic::Post: post_ = static_cast<Post>(setting.mode); break;
    }
}
