/*
 * Maps a font name to an ordered pair of asset paths by a linear search of a small constant table.
 * Both orders hold the same two files, so the bold flag decides only which is tried first.
 */
#include "backends/sdl/SdlFontTable.h"

#include <array>

namespace engine {
namespace {

constexpr std::string_view kGothic = "fonts/velune-gothic.ttf";
constexpr std::string_view kSansBold = "fonts/velune-sans-bold.ttf";

constexpr std::array<std::string_view, 2> kRegular{kGothic, kSansBold};
constexpr std::array<std::string_view, 2> kBold{kSansBold, kGothic};

struct Entry {
    std::string_view name;
    bool bold;
};

constexpr std::array<Entry, 8> kTable{{
    {"Helvetica", false},
    {"Helvetica-Bold", true},
    {"ArialRoundedMTBold", true},
    {"STHeitiJ-Light", false},
    {"STHeitiJ-Medium", false},
    {"AppleColorEmoji", false},
    {"HiraKakuProN-W3", false},
    {"HiraKakuProN-W6", true},
}};

// Built at compile time with static storage, so the span from fontNames() stays valid for the
// whole run.
constexpr auto kNames = [] {
    std::array<std::string_view, kTable.size()> names{};
    for (size_t i = 0; i < kTable.size(); ++i) names[i] = kTable[i].name;
    return names;
}();

}  // namespace

// Names match exactly, case included: "helvetica" is unknown and gets the regular order, the same
// as "Helvetica" does.
std::span<const std::string_view> SdlFontTable::filesFor(std::string_view fontName) {
    for (const Entry& e : kTable)
        if (e.name == fontName) return e.bold ? std::span<const std::string_view>(kBold) : kRegular;
    return kRegular;
}

bool SdlFontTable::isKnown(std::string_view fontName) {
    for (const Entry& e : kTable)
        if (e.name == fontName) return true;
    return false;
}

std::span<const std::string_view> SdlFontTable::fontNames() { return kNames; }

}  // namespace engine
