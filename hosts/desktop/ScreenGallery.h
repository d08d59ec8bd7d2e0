#pragma once
// The screen states of the layout check, from the command line: a picture
// of each on each checked screen size with a contact sheet (index.html) for
// a designer or reviewer, or the layout check itself, one line a problem.
// Each state runs in a fresh game with an in-memory save: the player's own
// save is never touched.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"

class ScreenGallery {
public:
    // The sizes asked for (pixels), or the catalogue's set when none was.
    static std::vector<engine::Size> sizesToLook(const std::vector<std::pair<int, int>>& asked);
    // 0 when every picture and the sheet were written, else 1.
    static int writeGallery(const std::string& directory, const std::vector<engine::Size>& sizes,
                            const std::string& assetDirectory, std::ostream& log);
    // 0 when no state has a problem, else 1.
    static int checkLayout(const std::vector<engine::Size>& sizes, const std::string& assetDirectory,
                           std::ostream& out);
};
