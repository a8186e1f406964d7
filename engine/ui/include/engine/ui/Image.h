#pragma once

#include <memory>

#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A picture on a canvas: a sprite (a texture, or a rectangle of one) tinted by the colour;
// without a sprite, a plain rectangle of the colour.
class Image : public Graphic {
public:
    std::shared_ptr<Texture2D> sprite;
    // The sprite's part of the texture in pixels (x, y, width, height from the bottom-left);
    // a zero width or height means the whole texture.
    Vector4 spriteRect{0.0f, 0.0f, 0.0f, 0.0f};

    static void DescribeType(TypeBuilder<Image>& t) {
        t.Field("sprite", &Image::sprite).Field("spriteRect", &Image::spriteRect);
    }

    // Sizes the element to the sprite's pixels (no change without a sprite).
    void SetNativeSize();
    // The sprite's pixel rectangle inside its texture.
    Rect spritePixelRect() const;

    void Populate(UiMesh& mesh) override;
};

}  // namespace engine
