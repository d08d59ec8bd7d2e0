/*
 * Loads an image into a tightly packed array of 32-bit pixels and measures it, so tests can judge
 * a picture by its colours or compare a region of two pictures. A failed load gives back a picture
 * without pixels, which the measures handle as a special case.
 */
#include "Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <unordered_map>

namespace desktop_test {

Picture Picture::load(const std::string& path) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return picture;
    // One fixed format makes pixel values comparable whatever the file stored; opaque white is
    // 0xFFFFFFFF.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    picture.pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are found by pitch, in bytes, because a surface may pad them.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(rgba->pixels) +
                                                                 static_cast<std::size_t>(y) * rgba->pitch);
        std::copy(row, row + rgba->w, picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w);
    }
    SDL_FreeSurface(rgba);
    return picture;
}

int Picture::distinctColours() const {
    std::unordered_map<std::uint32_t, int> counts;
    for (auto p : pixels) ++counts[p];
    return static_cast<int>(counts.size());
}

double Picture::commonestColourShare() const {
    // No pixels counts as one flat colour.
    if (pixels.empty()) return 1;
    std::unordered_map<std::uint32_t, std::size_t> counts;
    std::size_t most = 0;
    for (auto p : pixels) most = std::max(most, ++counts[p]);
    return static_cast<double>(most) / static_cast<double>(pixels.size());
}

double Picture::differenceIn(const Picture& other, int left, int top, int w, int h) const {
    if (other.width != width || other.height != height || pixels.empty()) return 1;
    // The far edges are computed before left and top are clamped: left -10 with w 30 ends at 20,
    // not 30.
    const int right = std::min(width, left + w), bottom = std::min(height, top + h);
    left = std::max(0, left);
    top = std::max(0, top);
    if (right <= left || bottom <= top) return 0;
    std::size_t differing = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) differing += at(x, y) != other.at(x, y);
    }
    return static_cast<double>(differing) / (static_cast<double>(right - left) * (bottom - top));
}

}  // namespace desktop_test
