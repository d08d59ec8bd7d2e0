#pragma once
// Bitmap fonts keyed by the asset path of their .fnt file, parsed once.
// Page paths are relative to the .fnt file's folder. A missing or broken
// file gives no font and one log line, once.
#include <string>
#include <unordered_map>

#include "engine/render/BitmapFont.h"

namespace engine {

class BitmapFontCache {
public:
    RefPtr<BitmapFont> load(const std::string& path);
    void clear() { fonts_.clear(); }
    size_t size() const { return fonts_.size(); }

private:
    std::unordered_map<std::string, RefPtr<BitmapFont>> fonts_;  // null: failed before
};

}  // namespace engine
