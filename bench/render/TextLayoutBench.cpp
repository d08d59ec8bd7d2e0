// Line wrapping of a long card text with the real TrueType rasterizer: the
// cost of TextLayout::make for a paragraph of N characters at the card
// detail's width. Linear work shows as a flat time per character.
#include <benchmark/benchmark.h>

#include <string>

#include "backends/sdl/SdlFontRasterizer.h"
#include "engine/render/TextLayout.h"

using namespace engine;

namespace {

// A card text: Japanese with stops and brackets, a Latin word now and then.
std::string cardText(int characters) {
    static const char32_t* pattern = U"ライブの後、彼女は「もう一度」と言った。Guitar の音が響く夜、";
    std::u32string text;
    for (int i = 0; i < characters; ++i) text += pattern[size_t(i) % std::char_traits<char32_t>::length(pattern)];
    std::string utf8;
    for (char32_t c : text) {
        if (c < 0x80) {
            utf8 += char(c);
        } else if (c < 0x800) {
            utf8 += char(0xC0 | (c >> 6)), utf8 += char(0x80 | (c & 0x3F));
        } else {
            utf8 += char(0xE0 | (c >> 12)), utf8 += char(0x80 | ((c >> 6) & 0x3F)), utf8 += char(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

void BM_WrapCardText(benchmark::State& state) {
    SdlFontRasterizer fonts;
    const std::string text = cardText(int(state.range(0)));
    const float wrap = float(state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(TextLayout::make(fonts, "Helvetica", 22, text, wrap));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Characters, wrap width in pixels (a detail text box, and one long line).
BENCHMARK(BM_WrapCardText)->ArgsProduct({{250, 500, 1000, 2000}, {520, 5000}})->ArgNames({"chars", "wrap"})->Unit(benchmark::kMicrosecond);

}  // namespace
