#pragma once
// The one table from the game's font names to font files of Debian
// packages that render Japanese: fonts-ipafont-gothic for the regular
// faces, fonts-noto-cjk for the bold and medium ones. Each name lists the
// faces to try, best first, so a machine missing one package still draws.
#include <span>
#include <string_view>

namespace engine {

struct FontFace {
    const char* path;
    int faceIndex;  // face inside a font collection (.ttc)
};

class SdlFontTable {
public:
    // The faces for a font name; an unknown name gets the regular faces.
    static std::span<const FontFace> facesFor(std::string_view fontName);
    static bool isKnown(std::string_view fontName);
};

}  // namespace engine
