#include "backends/sdl/SdlFontTable.h"

#include <array>

namespace engine {
namespace {

constexpr const char* kIpaPGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
constexpr const char* kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
constexpr const char* kNotoSansBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
constexpr const char* kNotoSansRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr int kNotoJapanese = 0;  // "Noto Sans CJK JP" is the first face of the collections

constexpr std::array<FontFace, 3> kRegular{{{kIpaPGothic, 0}, {kIpaGothic, 0}, {kNotoSansRegular, kNotoJapanese}}};
constexpr std::array<FontFace, 3> kMedium{{{kNotoSansRegular, kNotoJapanese}, {kIpaPGothic, 0}, {kIpaGothic, 0}}};
constexpr std::array<FontFace, 4> kBold{
    {{kNotoSansBold, kNotoJapanese}, {kNotoSansRegular, kNotoJapanese}, {kIpaPGothic, 0}, {kIpaGothic, 0}}};

struct Entry {
    std::string_view name;
    std::span<const FontFace> faces;
};

constexpr std::array<Entry, 8> kTable{{
    {"Helvetica", kRegular},
    {"Helvetica-Bold", kBold},
    {"ArialRoundedMTBold", kBold},
    {"STHeitiJ-Light", kRegular},
    {"STHeitiJ-Medium", kMedium},
    {"AppleColorEmoji", kRegular},
    {"HiraKakuProN-W3", kRegular},
    {"HiraKakuProN-W6", kBold},
}};

}  // namespace

std::span<const FontFace> SdlFontTable::facesFor(std::string_view fontName) {
    for (const Entry& e : kTable)
        if (e.name == fontName) return e.faces;
    return kRegular;
}

bool SdlFontTable::isKnown(std::string_view fontName) {
    for (const Entry& e : kTable)
        if (e.name == fontName) return true;
    return false;
}

}  // namespace engine
