#pragma once
// A line chart as a PNG picture for the balance report: white ground, a
// title, axes with round-numbered ticks and their labels, a caption on each
// axis, one coloured line per series and a legend. Text is drawn through the
// font rasterizer the host has installed (SDL_ttf on the desktop).
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Image.h"

class ChartPainter {
public:
    struct Series {
        std::string name;
        engine::Color3B colour;
        std::vector<std::pair<double, double>> points;  // (x, y), x ascending
    };

    ChartPainter(std::string title, std::string xCaption, std::string yCaption);
    void addSeries(Series series) { series_.push_back(std::move(series)); }

    engine::Image paint(engine::FontRasterizer& fonts, int width = 960, int height = 600) const;
    // Paints and writes; false (with a log line) when the file cannot be written.
    bool write(engine::FontRasterizer& fonts, const std::string& path) const;

    // Round tick values covering 0..maximum (at least one step).
    static std::vector<double> ticks(double maximum);

private:
    std::string title_, xCaption_, yCaption_;
    std::vector<Series> series_;
};
