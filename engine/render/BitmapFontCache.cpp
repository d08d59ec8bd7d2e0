/*
 * Reads and parses a font at the first load() of its path and answers later calls from the map.
 */
#include "engine/render/BitmapFontCache.h"

#include "engine/base/Log.h"
#include "engine/services/Platform.h"

namespace engine {

RefPtr<BitmapFont> BitmapFontCache::load(const std::string& path) {
    if (path.empty()) return nullptr;
    auto found = fonts_.find(path);
    if (found != fonts_.end()) return found->second;

    RefPtr<BitmapFont> font;
    if (!Platform::files().exists(path)) {
        log("bitmap font missing: %s", path.c_str());
    } else {
        size_t slash = path.rfind('/');
        // "fonts/a.fnt" gives "fonts"; a path without a slash gives "", and parse() then leaves
        // page names as they are.
        std::string directory = slash == std::string::npos ? "" : path.substr(0, slash);
        font = BitmapFont::parse(Platform::files().readText(path), directory, path);
    }
    // Failures are stored too, so a missing file is not looked for again until clear().
    fonts_.emplace(path, font);
    return font;
}

}  // namespace engine
