/*
 * Paints a line chart into an RGBA image in memory and passes it to the PNG writer. paint() first
 * finds the largest x and y over all series, lets ticks() round them up to the axis ends, and then
 * maps data to pixels. Grid, axes and series go down in that order, so the data covers the grid.
 * Both axes start at 0, so the mapping is meant for values that are not negative.
 */
#include "hosts/desktop/autoplay/ChartPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "backends/sdl/SdlPngWriter.h"

namespace {

constexpr const char* kFont = "Helvetica";

struct Canvas {
    engine::Image image;

    // Mixes the colour over the pixel by weight a, from 0 to 1: ink 40 over white 255 at 0.5 gives
    // 147. Pixels outside the image are dropped here, so the other drawing methods need no bounds
    // checks of their own.
    void blend(int x, int y, engine::Color3B c, float a) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height || a <= 0) return;
        std::uint8_t* p = &image.pixels[(std::size_t(y) * image.width + x) * 4];
        p[0] = static_cast<std::uint8_t>(p[0] + (c.r - p[0]) * a);
        p[1] = static_cast<std::uint8_t>(p[1] + (c.g - p[1]) * a);
        p[2] = static_cast<std::uint8_t>(p[2] + (c.b - p[2]) * a);
        p[3] = 255;
    }
    // The right and bottom edges are exclusive, so passing the width and height fills the whole
    // image.
    void fill(int x0, int y0, int x1, int y1, engine::Color3B c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) blend(x, y, c, 1);
    }
    // A line `thick` pixels wide (y grows downwards).
    void line(float x0, float y0, float x1, float y1, engine::Color3B c, int thick) {
        // Stepping by the longer of the two extents moves at most about one pixel at a time, which
        // leaves no gaps. A line of no length still gets one step, which avoids dividing by zero
        // and stamps a square.
        const float length = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        const int steps = std::max(1, static_cast<int>(std::ceil(length)));
        const int r = thick / 2;
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            // Stamps a square of thick by thick pixels: 3 covers offsets -1 to 1, and 2 covers -1
            // to 0.
            for (int dy = -r; dy <= thick - 1 - r; ++dy)
                for (int dx = -r; dx <= thick - 1 - r; ++dx) blend(x + dx, y + dy, c, 1);
        }
    }
    // Text with its left (align 0), centre (1) or right (2) edge at x, its top at y.
    void text(engine::FontRasterizer& fonts, const std::string& s, float size, int x, int y, int align,
              engine::Color3B c) {
        const engine::Image glyphs = fonts.render(kFont, size, s, c);
        if (!glyphs.hasPixels()) return;
        const int left = align == 0 ? x : align == 1 ? x - glyphs.width / 2 : x - glyphs.width;
        for (int gy = 0; gy < glyphs.height; ++gy)
            for (int gx = 0; gx < glyphs.width; ++gx) {
                const std::uint8_t* g = &glyphs.pixels[(std::size_t(gy) * glyphs.width + gx) * 4];
                blend(left + gx, y + gy, {g[0], g[1], g[2]}, g[3] / 255.0f);
            }
    }
};

std::string tickText(double v) {
    char text[32];
    if (std::abs(v) >= 10000 && std::fmod(v, 1000) == 0) {
        std::snprintf(text, sizeof text, "%.0fk", v / 1000);
    } else if (v == std::floor(v)) {
        std::snprintf(text, sizeof text, "%.0f", v);
    } else {
        std::snprintf(text, sizeof text, "%.1f", v);
    }
    return text;
}

}  // namespace

ChartPainter::ChartPainter(std::string title, std::string xCaption, std::string yCaption)
    : title_(std::move(title)), xCaption_(std::move(xCaption)), yCaption_(std::move(yCaption)) {}

// Picks the smallest step of 1, 2, 2.5, 5 or 10 times a power of ten that covers the maximum in
// about six steps. For 39 the rough step is 6.5 and the power 1, so the step is 10 and the ticks
// run 0, 10, 20, 30, 40.
std::vector<double> ChartPainter::ticks(double maximum) {
    // Written as a negation so that NaN is caught along with zero and negatives. The logarithm
    // below needs a positive value.
    if (!(maximum > 0)) maximum = 1;
    const double rough = maximum / 6;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double step = magnitude;
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * magnitude >= rough) {
            step = m * magnitude;
            break;
        }
    std::vector<double> values;
    // The bound of just under one extra step lets the last tick reach the maximum without adding
    // another when the maximum lies on a tick: 40 with step 10 ends at 40, not 50.
    for (double v = 0; v < maximum + step * 0.999; v += step) values.push_back(v);
    return values;
}

engine::Image ChartPainter::paint(engine::FontRasterizer& fonts, int width, int height) const {
    Canvas canvas{engine::Image::blank(width, height)};
    canvas.fill(0, 0, width, height, engine::Color3B::white());
    const engine::Color3B ink{40, 40, 40}, grid{225, 225, 225};

    double maxX = 0, maxY = 0;
    for (const Series& s : series_)
        for (const auto& [x, y] : s.points) {
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    const std::vector<double> xTicks = ticks(maxX), yTicks = ticks(maxY);
    const double xTop = xTicks.back(), yTop = yTicks.back();

    const int left = 110, right = width - 40, top = 80, bottom = height - 80;
    // The last tick is the axis end and is above zero, so neither division can fail. At the
    // default size a y of 10 on an axis up to 40 lands at 520 - 0.25 * 440 = 410; it is subtracted
    // because rows grow downwards.
    auto px = [&](double x) { return left + static_cast<float>(x / xTop) * (right - left); };
    auto py = [&](double y) { return bottom - static_cast<float>(y / yTop) * (bottom - top); };

    canvas.text(fonts, title_, 28, width / 2, 16, 1, ink);
    for (double v : yTicks) {
        canvas.line(static_cast<float>(left), py(v), static_cast<float>(right), py(v), grid, 1);
        canvas.text(fonts, tickText(v), 18, left - 10, static_cast<int>(py(v)) - 11, 2, ink);
    }
    for (double v : xTicks) {
        canvas.line(px(v), static_cast<float>(top), px(v), static_cast<float>(bottom), grid, 1);
        canvas.text(fonts, tickText(v), 18, static_cast<int>(px(v)), bottom + 8, 1, ink);
    }
    canvas.line(left, top, left, bottom, ink, 2);
    canvas.line(left, bottom, right, bottom, ink, 2);
    canvas.text(fonts, xCaption_, 20, (left + right) / 2, height - 40, 1, ink);
    canvas.text(fonts, yCaption_, 20, 12, top - 34, 0, ink);

    int legendY = top + 10;
    for (const Series& s : series_) {
        for (std::size_t i = 1; i < s.points.size(); ++i)
            canvas.line(px(s.points[i - 1].first), py(s.points[i - 1].second), px(s.points[i].first),
                        py(s.points[i].second), s.colour, 3);
        // A single point has no segment to draw, so it is shown as a square of 6 pixels.
        if (s.points.size() == 1) canvas.line(px(s.points[0].first), py(s.points[0].second), px(s.points[0].first),
                                              py(s.points[0].second), s.colour, 6);
        if (series_.size() > 1) {
            canvas.fill(left + 20, legendY + 8, left + 50, legendY + 14, s.colour);
            canvas.text(fonts, s.name, 18, left + 58, legendY, 0, ink);
            legendY += 26;
        }
    }
    // The image is a member of a local, which a plain return would copy. The move hands over its
    // pixels.
    return std::move(canvas.image);
}

bool ChartPainter::write(engine::FontRasterizer& fonts, const std::string& path) const {
    return engine::SdlPngWriter::write(paint(fonts), path);
}
