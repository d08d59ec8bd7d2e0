#pragma once
// A picture the renderers can draw: its pixels (or only its size) and the
// handle of the renderer that uploaded it. A renderer uploads a texture once
// and keeps the handle here; the handle goes with the texture.
//
// A texture with a pixel source (a picture file: the texture cache sets one
// that reads and decodes the file again) may let its pixels go once the
// renderer has uploaded them, and get them back when a renderer needs them
// again (a stretched copy, an upload to a new drawing context).
//
// A picture file's texture may start with its size only while its pixels
// decode on the decode pool; whatever reads the pixels (image(), hasPixels(),
// restorePixels()) waits for them first.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace engine {

class PendingPicture;

class Texture : public Ref {
public:
    // What a renderer keeps for an uploaded texture (its own subclass).
    class Handle {
    public:
        virtual ~Handle() = default;
    };

    // `name` says where the picture came from (a path, or a label's text) for logs.
    static RefPtr<Texture> create(Image image, std::string name = {});

    int pixelWidth() const { return image_.width; }
    int pixelHeight() const { return image_.height; }
    Size pixelSize() const { return {float(image_.width), float(image_.height)}; }
    const Image& image() const {
        takePendingPixels();
        return image_;
    }
    bool hasPixels() const {
        takePendingPixels();
        return image_.hasPixels();
    }
    const std::string& name() const { return name_; }

    using PixelSource = std::function<Image()>;
    void setPixelSource(PixelSource source) { source_ = std::move(source); }
    bool canRestorePixels() const { return static_cast<bool>(source_); }
    // Drops the pixels, keeping the size, when they can be restored (else keeps them).
    void releasePixels() const;
    // The pixels again, from the source; false when there are none (then it
    // stays size only). A source that gives another size is not taken.
    bool restorePixels() const;
    // The pixels come from a decode under way (the texture has their size already).
    void setPendingPixels(std::shared_ptr<PendingPicture> pending) { pending_ = std::move(pending); }

    Handle* rendererHandle() const { return handle_.get(); }
    // A renderer replaces a handle that is not its own (drawing is const).
    void setRendererHandle(std::unique_ptr<Handle> handle) const { handle_ = std::move(handle); }

private:
    Texture(Image image, std::string name) : image_(std::move(image)), name_(std::move(name)) {}
    ~Texture() override;
    // Waits for a decode under way and takes its pixels (a failed one leaves the size only).
    void takePendingPixels() const {
        if (pending_) settlePending();
    }
    void settlePending() const;

    mutable Image image_;  // the pixels come and go; the size stays
    std::string name_;
    mutable PixelSource source_;  // dropped when the file's body turned out undecodable
    mutable std::shared_ptr<PendingPicture> pending_;
    mutable std::unique_ptr<Handle> handle_;
};

}  // namespace engine
