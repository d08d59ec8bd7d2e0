#pragma once
// Textures of picture files, keyed by asset path: each file is read
// (Platform::files()) and decoded (Graphics::imageDecoder()) once. A file
// that is missing or no picture gives no texture and one log line, once.
// With a decoder that runs on any thread, a file whose header gives its size
// becomes a texture of that size at once and decodes on the decode pool
// (Graphics::pictureDecodes); a body that fails to decode is one log line and
// leaves the texture size only.
// Each texture can read its file again (Texture::restorePixels), so a
// renderer may let the pixels go after uploading them. removeUnused() runs
// when the scene changes (Director::replaceScene, and the game's root scene
// when it swaps its scenes).
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    RefPtr<Texture> addImage(const std::string& path);
    // The cached texture, without loading.
    Texture* find(const std::string& path) const;
    void remove(const std::string& path);
    // Drops the textures only the cache holds (failed paths stay known).
    void removeUnused();
    void clear() { textures_.clear(); }
    size_t size() const { return textures_.size(); }
    // Every texture held (a renderer uploads them again after a lost context).
    void forEachTexture(const std::function<void(const Texture&)>& visit) const;
    // Files read and decoded so far.
    int loadCount() const { return loads_; }

private:
    std::unordered_map<std::string, RefPtr<Texture>> textures_;  // null: failed before
    int loads_ = 0;
};

}  // namespace engine
