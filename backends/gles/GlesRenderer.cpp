/*
 * Draws textured quads and flat polygons with OpenGL ES 2.0 by collecting triangles and sending
 * them in batches. Each draw call turns points into pixels and then into clip space, names its
 * program and texture through use(), and appends to vertices_; flush() sends the list when
 * program, texture or clip changes, or the frame ends. beginFrame() must come first, as it sets
 * the scale and GL state the draws rely on. Textures get their GL copy in handleFor(), and the
 * generation in the shared Context marks which copies are still alive after a context loss.
 */
#include "backends/gles/GlesRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/PerspectiveQuad.h"
#include "engine/render/Texture.h"
#include "engine/render/UprightRectangle.h"

namespace engine {

// A texture's GL name in one context. When that context is lost its names
// are gone with it: the handle then frees nothing and is replaced at the
// next draw.
class GlesTextureHandle : public Texture::Handle {
public:
    // Remembers the generation at creation: a handle made at 1 no longer belongs once
    // contextRecreated() has moved the context to 2.
    GlesTextureHandle(const std::shared_ptr<GlesRenderer::Context>& context, GLuint id)
        : context_(context), generation_(context->generation), id_(id) {}
    ~GlesTextureHandle() override {
        // A new context hands out the same small numbers again, so deleting an old name there
        // could free somebody else's texture. An expired context_ means that the renderer is gone.
        if (auto context = context_.lock(); context && context->generation == generation_) glDeleteTextures(1, &id_);
    }
    bool belongsTo(const std::shared_ptr<GlesRenderer::Context>& context) const {
        return context_.lock() == context && context->generation == generation_;
    }
    GLuint id() const { return id_; }

private:
    // Weak, so that a texture outliving the renderer does not keep its context record alive.
    std::weak_ptr<GlesRenderer::Context> context_;
    std::uint64_t generation_;
    GLuint id_;
};

namespace {

// The third component of a_position becomes w. Flat draws pass 1; perspective draws pass the
// corner's depth, and the GPU then interpolates the texture coordinates in perspective.
const char* const kVertexShader = R"(
attribute vec3 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position.xy, 0.0, a_position.z);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// The picture multiplied by the tint and opacity.
const char* const kTexturedFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

const char* const kColouredFragmentShader = R"(
precision mediump float;
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// The software renderer works in bytes: the same rounding keeps both alike.
float toUnit(float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; }


}  // namespace

// Needs the context to be current already, since the shaders are built here.
GlesRenderer::GlesRenderer(int widthPixels, int heightPixels) : width_(widthPixels), height_(heightPixels) {
    buildPrograms();
}

GlesRenderer::~GlesRenderer() {
    // Handles of textures that outlive the renderer free nothing.
    context_.reset();
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
}

// Both programs or neither: if one fails, both are released and isReady() turns false, which makes
// the draw methods return early. The sampler is set once because a uniform stays with its program;
// unit 0 matches the active unit chosen in beginFrame().
bool GlesRenderer::buildPrograms() {
    bool ok = textured_.build("textured", kVertexShader, kTexturedFragmentShader) &&
              coloured_.build("coloured", kVertexShader, kColouredFragmentShader);
    if (!ok) {
        textured_.release();
        coloured_.release();
        return false;
    }
    glUseProgram(textured_.id());
    glUniform1i(textured_.uniform("u_texture"), 0);
    glGenBuffers(1, &vertexBuffer_);
    return true;
}

void GlesRenderer::contextRecreated() {
    // First of all, so that old texture handles count as dead before one is replaced below and
    // would delete its name in the new context.
    ++context_->generation;
    errorLogged_ = false;
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }  // errors of the old context's names (bounded: no context may answer an error forever)
    // Forgotten rather than released: the old numbers may already stand for objects of the new
    // context. The vertex buffer is zeroed for the same reason.
    textured_.abandon();
    coloured_.abandon();
    vertexBuffer_ = 0;
    // Vertices still waiting refer to a texture name of the lost context.
    vertices_.clear();
    batchProgram_ = nullptr;
    batchTexture_ = 0;
    if (!buildPrograms()) {
        log("GL: the shaders did not build in the new context; nothing is drawn");
        return;
    }
    int count = 0;
    Graphics::textureCache().forEachTexture([&](const Texture& texture) {
        if (handleFor(texture)) ++count;
    });
    log("GL: new context: shaders built, %d cached textures uploaded again", count);
}

// Returns the live handle or uploads the texture; null means that the draw is skipped. It may bind
// a texture while a batch is waiting, which does no harm because flush() binds the batch's own
// texture again.
GlesTextureHandle* GlesRenderer::handleFor(const Texture& texture) {
    // The cast fails for a handle made by another kind of renderer, which is then replaced like a
    // stale one.
    if (auto* handle = dynamic_cast<GlesTextureHandle*>(texture.rendererHandle()); handle && handle->belongsTo(context_))
        return handle;
    // Another renderer may have let the pixels of a picture file go after its
    // own upload; they are read again for this one.
    if (!texture.restorePixels()) return nullptr;
    const Image& image = texture.image();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize > 0 && (image.width > maxSize || image.height > maxSize)) {
        log("GL: texture %s of %dx%d is larger than %d; not drawn", texture.name().c_str(), image.width, image.height,
            int(maxSize));
        texture.setRendererHandle(nullptr);
        return nullptr;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    if (!id) {
        log("GL: no texture name for %s", texture.name().c_str());
        return nullptr;
    }
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // ES 2.0 samples a texture whose sides are not powers of two only with clamped edges and a
    // filter without mipmaps. Clamping also keeps the opposite edge from bleeding in.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    ++uploads_;
    auto handle = std::make_unique<GlesTextureHandle>(context_, id);
    // Kept before the move, since the texture owns the handle from the next line on.
    GlesTextureHandle* raw = handle.get();
    texture.setRendererHandle(std::move(handle));
    // GL samples its own copy: the pixels of a picture file go (read again
    // for the next upload, in a new context); a label's stay.
    texture.releasePixels();
    return raw;
}

void GlesRenderer::beginFrame(Size windowPoints) {
    // Pixels per point: a surface 960 wide showing 480 points gives 2. An empty window falls back
    // to 1 and avoids a division by zero.
    scaleX_ = windowPoints.width > 0 ? float(width_) / windowPoints.width : 1;
    scaleY_ = windowPoints.height > 0 ? float(height_) / windowPoints.height : 1;
    // Drops clips that an unbalanced push left over from the last frame.
    clips_.clear();
    vertices_.clear();
    batchProgram_ = nullptr;
    batchTexture_ = 0;
    drawCalls_ = 0;
    // The host may have changed any state between frames: set all we rely on.
    glViewport(0, 0, width_, height_);
    // Has to precede glClear(), which a scissor box would confine to a part of the surface; the
    // colour mask below limits the clear as well.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Straight alpha over the frame, as the software renderer blends.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque frame stays opaque: at source alpha 0.5 over 1
    // it gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
}

// The order counts: waiting vertices are sent first, then the frame is copied if wanted, and
// presenting comes last because a swap may discard the drawn buffer.
void GlesRenderer::endFrame() {
    flush();
    // Once: a context lost without the host saying so shows up here.
    if (GLenum error = glGetError(); error != GL_NO_ERROR && !errorLogged_) {
        log("GL: error 0x%04x in a frame (a lost or foreign context?); later ones are not logged", unsigned(error));
        errorLogged_ = true;
    }
    if (keepFrames_) kept_ = readBack();
    if (present_)
        present_();
    else
        glFlush();
}

// Flips y, as points count upwards and the result counts rows from the top. Edges are rounded, not
// sizes, so neighbours meet without a gap: at scale 1.5, spans 1 to 3 and 3 to 5 become 2 to 5 and
// 5 to 8.
GlesRenderer::PixelRect GlesRenderer::toPixelRect(const Rect& r) const {
    int x0 = int(std::lround(r.minX() * scaleX_)), x1 = int(std::lround(r.maxX() * scaleX_));
    int y0 = int(std::lround(float(height_) - r.maxY() * scaleY_));
    int y1 = int(std::lround(float(height_) - r.minY() * scaleY_));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Maps pixels to the range -1 to 1, with y turned upwards: on a surface 200 wide, x = 50 gives 50
// / 200 * 2 - 1 = -0.5, and the top row edge gives y = 1.
Vec2 GlesRenderer::toClip(float x, float yFromTop) const {
    return {x / float(width_) * 2.0f - 1.0f, 1.0f - yFromTop / float(height_) * 2.0f};
}

// Call it before appending vertices: the flush must send just those of the earlier batch. Texture
// 0 stands for an untextured batch.
void GlesRenderer::use(const GlesProgram& program, GLuint texture) {
    if (batchProgram_ == &program && batchTexture_ == texture) return;
    flush();
    batchProgram_ = &program;
    batchTexture_ = texture;
}

// Sets program, buffer, attributes and texture on each call instead of trusting what is bound,
// since uploads change the binding in between. With nothing waiting it makes no GL call and counts
// no draw.
void GlesRenderer::flush() {
    if (vertices_.empty() || !batchProgram_) {
        vertices_.clear();
        return;
    }
    glUseProgram(batchProgram_->id());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(GlesProgram::kPosition);
    glVertexAttribPointer(GlesProgram::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(GlesProgram::kColor);
    glVertexAttribPointer(GlesProgram::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    if (batchTexture_) {
        glEnableVertexAttribArray(GlesProgram::kTexCoord);
        glVertexAttribPointer(GlesProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, u)));
        glBindTexture(GL_TEXTURE_2D, batchTexture_);
    } else {
        // The coloured program reads no texture coordinates, so the array left enabled by a
        // textured batch is switched off.
        glDisableVertexAttribArray(GlesProgram::kTexCoord);
    }
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
    ++drawCalls_;
    vertices_.clear();
}

// The corners of quad run bottom left, bottom right, top right, top left. An upright quad is
// snapped to whole pixels; a turned or skewed one keeps its fractions.
void GlesRenderer::drawTexture(const Texture& texture, const Rect& source, const Vec2 (&quad)[4], Color4F modulate) {
    if (!isReady() || clippedAway()) return;
    Color4F c{toUnit(modulate.r), toUnit(modulate.g), toUnit(modulate.b), toUnit(modulate.a)};
    // Tested after rounding to bytes, so a faint opacity is skipped too: 0.001 * 255 is 0.255,
    // which rounds to 0.
    if (c.a == 0 || source.size.width <= 0 || source.size.height <= 0) return;
    GlesTextureHandle* handle = handleFor(texture);
    if (!handle) return;
    const float tw = float(texture.pixelWidth()), th = float(texture.pixelHeight());

    // Corners in pixels from the top left, and their texture coordinates.
    Vec2 corner[4];
    float u[4], v[4];
    if (std::optional<Rect> upright = uprightQuadOf(quad)) {
        // Snapped to whole pixels exactly as the software renderer places a copy.
        PixelRect d = toPixelRect(*upright);
        if (d.w <= 0 || d.h <= 0) return;
        float sx = std::round(source.minX()), sy = std::round(source.minY());
        float sw = std::round(source.size.width), sh = std::round(source.size.height);
        // Keeps one texel per pixel when the size is meant to be unscaled. A 32-pixel source drawn
        // from 10.5 to 42.4 at scale 1 snaps to 11 and 42, which is 31 wide; 31.9 is within half a
        // pixel of 32, so 32 is used and the picture isn't squeezed.
        if (std::fabs(upright->size.width * scaleX_ - sw) < 0.5f) d.w = int(sw);
        if (std::fabs(upright->size.height * scaleY_ - sh) < 0.5f) d.h = int(sh);
        float u0 = sx / tw, u1 = (sx + sw) / tw, v0 = sy / th, v1 = (sy + sh) / th;
        // The upright rectangle has lost the direction of the quad, so a mirrored one is
        // recognised from its corners and gets its texture coordinates swapped.
        if (quad[1].x < quad[0].x) std::swap(u0, u1);
        if (quad[3].y < quad[0].y) std::swap(v0, v1);
        const float x0 = float(d.x), x1 = float(d.x + d.w), yTop = float(d.y), yBottom = float(d.y + d.h);
        // Bottom left, bottom right, top right, top left.
        corner[0] = {x0, yBottom}, corner[1] = {x1, yBottom}, corner[2] = {x1, yTop}, corner[3] = {x0, yTop};
        u[0] = u0, u[1] = u1, u[2] = u1, u[3] = u0;
        v[0] = v1, v[1] = v1, v[2] = v0, v[3] = v0;
    } else {
        float u0 = source.minX() / tw, u1 = source.maxX() / tw, v0 = source.minY() / th, v1 = source.maxY() / th;
        for (int i = 0; i < 4; ++i) corner[i] = {quad[i].x * scaleX_, float(height_) - quad[i].y * scaleY_};
        u[0] = u0, u[1] = u1, u[2] = u1, u[3] = u0;
        v[0] = v1, v[1] = v1, v[2] = v0, v[3] = v0;
    }
    use(textured_, handle->id());
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) {
        Vec2 p = toClip(corner[i].x, corner[i].y);
        vertices_.push_back({p.x, p.y, 1, u[i], v[i], c.r, c.g, c.b, c.a});
    }
}

// Like drawTexture() but without snapping, and with a depth for each corner.
void GlesRenderer::drawTexturePerspective(const Texture& texture, const Rect& source, const PerspectiveQuad& quad,
                                          Color4F modulate) {
    if (!isReady() || clippedAway()) return;
    Color4F c{toUnit(modulate.r), toUnit(modulate.g), toUnit(modulate.b), toUnit(modulate.a)};
    if (c.a == 0 || source.size.width <= 0 || source.size.height <= 0) return;
    GlesTextureHandle* handle = handleFor(texture);
    if (!handle) return;
    const float tw = float(texture.pixelWidth()), th = float(texture.pixelHeight());
    const float u0 = source.minX() / tw, u1 = source.maxX() / tw, v0 = source.minY() / th, v1 = source.maxY() / th;
    const float u[4] = {u0, u1, u1, u0}, v[4] = {v1, v1, v0, v0};
    use(textured_, handle->id());
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) {
        Vec2 p = toClip(quad.corners[i].x * scaleX_, float(height_) - quad.corners[i].y * scaleY_);
        const float w = quad.w[i];
        // x and y are multiplied by w because the GPU divides by it: 0.5 at w = 2 is sent as 1 and
        // lands on 0.5 again. The position is unchanged, while the texture coordinates follow the
        // depth.
        vertices_.push_back({p.x * w, p.y * w, w, u[i], v[i], c.r, c.g, c.b, c.a});
    }
}

// Fewer than three points draw nothing. An upright rectangle is snapped through toPixelRect(), so
// it lines up with textures placed on the same edges.
void GlesRenderer::fillPolygon(const Vec2* points, int count, Color4F color) {
    if (!points || count < 3 || !isReady() || clippedAway()) return;
    Color4F c{toUnit(color.r), toUnit(color.g), toUnit(color.b), toUnit(color.a)};
    if (c.a == 0) return;
    std::vector<Vec2> corners;
    if (std::optional<Rect> upright = uprightRectangleOf(points, count)) {
        PixelRect d = toPixelRect(*upright);
        if (d.w <= 0 || d.h <= 0) return;
        corners = {{float(d.x), float(d.y + d.h)}, {float(d.x + d.w), float(d.y + d.h)},
                   {float(d.x + d.w), float(d.y)}, {float(d.x), float(d.y)}};
    } else {
        corners.reserve(size_t(count));
        for (int i = 0; i < count; ++i) corners.push_back({points[i].x * scaleX_, float(height_) - points[i].y * scaleY_});
    }
    use(coloured_, 0);
    // A fan: the polygon is convex.
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        // Every triangle starts at corner 0: five corners give 0 1 2, 0 2 3 and 0 3 4, nine
        // vertices in all. A concave outline would be filled wrongly.
        for (size_t k : {size_t(0), i, i + 1}) {
            Vec2 p = toClip(corners[k].x, corners[k].y);
            vertices_.push_back({p.x, p.y, 1, 0, 0, c.r, c.g, c.b, c.a});
        }
    }
}

void GlesRenderer::pushClip(const Rect& worldRect) {
    PixelRect c = toPixelRect(worldRect);
    int x0 = std::max(c.x, 0), y0 = std::max(c.y, 0);
    int x1 = std::min(c.x + c.w, width_), y1 = std::min(c.y + c.h, height_);
    // Each stored clip is already cut by the one around it, so the top of the stack alone decides:
    // 80 to 150 inside 0 to 100 leaves 80 to 100.
    if (!clips_.empty()) {
        const PixelRect& o = clips_.back();
        x0 = std::max(x0, o.x), y0 = std::max(y0, o.y);
        x1 = std::min(x1, o.x + o.w), y1 = std::min(y1, o.y + o.h);
    }
    // Vertices collected so far belong to the old clip and must be drawn before the scissor box
    // changes.
    flush();
    // Clips that don't overlap would give a negative size; zero makes clippedAway() true instead.
    clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyClip();
}

// Flushes under the clip about to end, then restores the one around it. An extra pop on an empty
// stack leaves drawing unclipped.
void GlesRenderer::popClip() {
    flush();
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void GlesRenderer::applyClip() {
    // An empty clip skips the draws instead.
    if (clips_.empty() || clippedAway()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const PixelRect& c = clips_.back();
    glEnable(GL_SCISSOR_TEST);
    // On a surface 100 high, a clip at row 10 with height 20 starts at 100 - 30 = 70 from the
    // bottom.
    glScissor(c.x, height_ - (c.y + c.h), c.w, c.h);  // GL counts rows from the bottom
}

// glReadPixels() delivers the bottom row first, so rows are copied in reverse: with a height of 3,
// row 0 of the image comes from row 2 read. An empty surface returns the blank image unread.
Image GlesRenderer::readBack() const {
    Image frame = Image::blank(width_, height_);
    if (frame.isEmpty()) return frame;
    std::vector<std::uint8_t> rows(frame.pixels.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const size_t stride = size_t(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::memcpy(&frame.pixels[size_t(y) * stride], &rows[size_t(height_ - 1 - y) * stride], stride);
    // The framebuffer's alpha is no part of the picture, so the copy is made opaque.
    for (size_t i = 3; i < frame.pixels.size(); i += 4) frame.pixels[i] = 255;
    return frame;
}

// Prefers the copy endFrame() kept, which is still there after a swap. Without one it sends the
// waiting vertices first, so that they appear in what is read.
Image GlesRenderer::snapshot() {
    if (keepFrames_ && kept_.hasPixels()) return kept_;
    flush();
    return readBack();
}

}  // namespace engine
