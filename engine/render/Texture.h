#pragma once
// A picture the renderers can draw: its pixels (or only its size) and the
// handle of the renderer that uploaded it. A renderer uploads a texture once
// and keeps the handle here; the handle goes with the texture.
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace engine {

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
    const Image& image() const { return image_; }
    bool hasPixels() const { return image_.hasPixels(); }
    const std::string& name() const { return name_; }

    Handle* rendererHandle() const { return handle_.get(); }
    // A renderer replaces a handle that is not its own (drawing is const).
    void setRendererHandle(std::unique_ptr<Handle> handle) const { handle_ = std::move(handle); }

private:
    Texture(Image image, std::string name) : image_(std::move(image)), name_(std::move(name)) {}

    Image image_;
    std::string name_;
    mutable std::unique_ptr<Handle> handle_;
};

}  // namespace engine
