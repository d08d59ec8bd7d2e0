#pragma once
// The one table from the game's font names to the TrueType fonts shipped in
// the asset folder (fonts/, made by tools/content/make_ttf_fonts.py): the
// regular face for the light, medium and regular names, the bold face for
// the bold ones. Each name lists its files best first, so an install that
// lost one file still draws with the other.
#include <span>
#include <string_view>

namespace engine {

class SdlFontTable {
public:
    // Asset paths of the fonts for a name, best first; an unknown name gets the regular ones.
    static std::span<const std::string_view> filesFor(std::string_view fontName);
    static bool isKnown(std::string_view fontName);
    // Every name in the table.
    static std::span<const std::string_view> fontNames();
};

}  // namespace engine
