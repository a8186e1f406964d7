/*
 * Draws a sprite, or part of one, as a single quad over the element's rectangle.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine {

Rect Image::spritePixelRect() const {
    if (!sprite)
        return {};
    // Here z and w are width and height; unless both are positive the whole sprite is used.
    if (spriteRect.z > 0.0f && spriteRect.w > 0.0f)
        return {spriteRect.x, spriteRect.y, spriteRect.z, spriteRect.w};
    return {0.0f, 0.0f, static_cast<float>(sprite->width()), static_cast<float>(sprite->height())};
}

void Image::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (!sprite || !rect)
        return;
    // A size of its own: the anchors meet, so the parent's size no longer adds to it.
    rect->anchorMax = rect->anchorMin;
    rect->sizeDelta = spritePixelRect().size();
}

void Image::Populate(UiMesh& mesh) {
    RectTransform* rect = rectTransform();
    // A fully transparent image adds no quad but can still be hit by the raycaster.
    if (!rect || color.a <= 0.0f)
        return;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (sprite) {
        Rect pixels = spritePixelRect();
        float w = static_cast<float>(sprite->width()), h = static_cast<float>(sprite->height());
        // Pixels become fractions of the sprite: (64, 32, 128, 64) in a 256 by 128 texture gives
        // (0.25, 0.25, 0.5, 0.5).
        uv = {pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h};
    }
    mesh.AddQuad(rect->screenCorners(), uv, Color32(color), sprite.get());
}

}  // namespace engine
