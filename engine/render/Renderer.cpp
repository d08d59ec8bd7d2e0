/*
 * Draws a perspective quad as a grid of flat ones through the virtual drawTexture(), for renderers
 * that do not override this.
 */
#include "engine/render/Renderer.h"

#include "engine/render/PerspectiveQuad.h"

namespace engine {

void Renderer::drawTexturePerspective(const Texture& texture, const Rect& source, const PerspectiveQuad& quad,
                                      Color4F modulate) {
    constexpr int n = kPerspectiveCells;
    const float cellW = source.size.width / n, cellH = source.size.height / n;
    // Row 0 is the quad's bottom: with a source 160 high, a cell is 10 high and row 0 reads from
    // 15 * 10 = 150 below the source's top.
    for (int row = 0; row < n; ++row) {
        const float t0 = float(row) / n, t1 = float(row + 1) / n;
        for (int column = 0; column < n; ++column) {
            const float s0 = float(column) / n, s1 = float(column + 1) / n;
            const Vec2 cell[4] = {quad.pointAt(s0, t0), quad.pointAt(s1, t0), quad.pointAt(s1, t1),
                                  quad.pointAt(s0, t1)};
            // The picture's rows run from its top, the quad's t from its bottom.
            const Rect from(source.minX() + column * cellW, source.minY() + (n - 1 - row) * cellH, cellW, cellH);
            drawTexture(texture, from, cell, modulate);
        }
    }
}

}  // namespace engine
