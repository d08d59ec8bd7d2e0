// Pictures drawn into the frame by the renderer's own rows look as SDL's
// software blitters drew them (within two steps a channel: SDL's unmodulated
// blend approximates the /255 of its general one, which these rows use exactly): copies, blends,
// faded and tinted blends, the transparent and opaque pixels of each.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "backends/sdl/FramePixels.h"

namespace {

using engine::FrameModulate;

constexpr int kSize = 15;  // not a multiple of four: the wide loops and the pixel-by-pixel tail both draw

// A picture whose pixels run through every kind of alpha (0, 255 and between)
// and colour, and a frame that is not black, so both sides of a blend count.
std::vector<std::uint8_t> testPicture() {
    std::vector<std::uint8_t> rgba(kSize * kSize * 4);
    for (int i = 0; i < kSize * kSize; ++i) {
        rgba[i * 4 + 0] = std::uint8_t(i * 7);
        rgba[i * 4 + 1] = std::uint8_t(255 - i * 3);
        rgba[i * 4 + 2] = std::uint8_t(i * 13 + 40);
        rgba[i * 4 + 3] = std::uint8_t(i % 5 == 0 ? 0 : i % 5 == 1 ? 255 : i * 11);
    }
    return rgba;
}

std::vector<std::uint32_t> testFrame() {
    std::vector<std::uint32_t> argb(kSize * kSize);
    for (int i = 0; i < kSize * kSize; ++i) argb[i] = 0xff000000u | std::uint32_t(i * 5 % 256) << 16 | 0x6000u | std::uint32_t(i % 200);
    return argb;
}

// SDL's result: the picture converted to ARGB8888 (as the renderer's SDL
// textures were) and blitted onto the frame.
std::vector<std::uint32_t> drawnBySdl(std::vector<std::uint8_t> rgba, FrameModulate m, bool blend) {
    std::vector<std::uint32_t> frame = testFrame();
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), kSize, kSize, 32, kSize * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), kSize, kSize, 32, kSize * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(argb, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetSurfaceColorMod(argb, m.r, m.g, m.b);
    SDL_SetSurfaceAlphaMod(argb, m.a);
    SDL_BlitSurface(argb, nullptr, target, nullptr);
    SDL_FreeSurface(target);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(picture);
    return frame;
}

std::vector<std::uint32_t> drawnByRows(const std::vector<std::uint8_t>& rgba, FrameModulate m, bool blend) {
    std::vector<std::uint32_t> frame = testFrame();
    engine::drawPictureRows({rgba.data(), kSize * 4}, {reinterpret_cast<std::uint8_t*>(frame.data()), kSize * 4},
                            kSize, kSize, m, blend);
    return frame;
}

TEST(FramePixelsTest, DrawsAsSdlsBlittersDo) {
    struct Case {
        const char* name;
        FrameModulate modulate;
        bool blend;
    };
    const Case cases[] = {
        {"copy", {}, false},
        {"tinted copy", {200, 100, 255, 255}, false},
        {"blend", {}, true},
        {"faded blend", {255, 255, 255, 21}, true},
        {"tinted blend", {255, 128, 64, 255}, true},
        {"tinted, faded blend", {90, 255, 180, 200}, true},
    };
    std::vector<std::uint8_t> picture = testPicture();
    for (const Case& c : cases) {
        if (!c.blend)  // a copy is for opaque pictures
            for (int i = 0; i < kSize * kSize; ++i) picture[i * 4 + 3] = 255;
        const std::vector<std::uint32_t> sdl = drawnBySdl(picture, c.modulate, c.blend);
        const std::vector<std::uint32_t> ours = drawnByRows(picture, c.modulate, c.blend);
        int differing = 0;
        auto apart = [](std::uint32_t a, std::uint32_t b) {
            int most = 0;
            for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int(a >> shift & 0xff) - int(b >> shift & 0xff)));
            return most;
        };
        for (int i = 0; i < kSize * kSize; ++i)
            if (apart(sdl[i], ours[i]) > (c.modulate.isNone() && c.blend ? 2 : 0)) {
                if (differing++ < 3)
                    ADD_FAILURE() << c.name << ": pixel " << i << " SDL " << std::hex << sdl[i] << " ours " << ours[i];
            }
        EXPECT_EQ(differing, 0) << c.name;
        picture = testPicture();
    }
}

TEST(FramePixelsTest, DrawsOnlyTheRegionItIsGiven) {
    std::vector<std::uint8_t> picture(4 * 4 * 4, 255);  // opaque white
    std::vector<std::uint32_t> frame(8 * 8, 0xff000000u);
    // The picture's middle 2 x 2 at (3, 5) in an 8 x 8 frame.
    engine::drawPictureRows({picture.data() + (1 * 4 + 1) * 4, 4 * 4}, {reinterpret_cast<std::uint8_t*>(frame.data()) + (5 * 8 + 3) * 4, 8 * 4},
                            2, 2, {}, false);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(frame[y * 8 + x], (x >= 3 && x < 5 && y >= 5 && y < 7) ? 0xffffffffu : 0xff000000u) << x << "," << y;
}

}  // namespace
