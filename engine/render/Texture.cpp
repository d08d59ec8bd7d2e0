/*
 * Moves a texture's pixels in and out while its size stays fixed. They arrive from a pending
 * decode, which is settled before anything else touches them, or from source_, which also decides
 * whether they may be released.
 */
#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/render/PictureDecodePool.h"

namespace engine {

RefPtr<Texture> Texture::create(Image image, std::string name) {
    return RefPtr<Texture>(new Texture(std::move(image), std::move(name)));
}

Texture::~Texture() {
    if (pending_) pending_->abandon();
}

void Texture::settlePending() const {
    std::shared_ptr<PendingPicture> pending = std::move(pending_);
    pending_.reset();
    Image decoded;
    switch (pending->take(decoded)) {
        case PendingPicture::Outcome::Decoded:
            // The header's size has been given out already, so a decode of another size is
            // refused, and source_ goes too.
            if (decoded.width == image_.width && decoded.height == image_.height) {
                image_.pixels = std::move(decoded.pixels);
                return;
            }
            log("picture %s decoded at %d x %d, not its header's %d x %d", name_.c_str(), decoded.width,
                decoded.height, image_.width, image_.height);
            source_ = nullptr;
            return;
        case PendingPicture::Outcome::Failed:  // logged by the pool; reading it again would fail again
            source_ = nullptr;
            return;
        case PendingPicture::Outcome::Dropped:  // the pool stopped first: the source reads it when asked
            return;
    }
}

void Texture::releasePixels() const {
    // Settled first, or a decode still pending would bring pixels back after the release.
    takePendingPixels();
    if (!source_ || image_.pixels.empty()) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(image_.pixels);
}

bool Texture::restorePixels() const {
    takePendingPixels();
    if (image_.hasPixels()) return true;
    if (!source_) return false;
    Image again = source_();
    // A failed read keeps source_, so a later call tries again.
    if (!again.hasPixels() || again.width != image_.width || again.height != image_.height) {
        log("picture %s could not be read again", name_.c_str());
        return false;
    }
    image_.pixels = std::move(again.pixels);
    return true;
}

}  // namespace engine
