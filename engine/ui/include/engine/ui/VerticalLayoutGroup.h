#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace engine {

class Scene;

// Stacks the element's active children from top to bottom, each at its own height, with
// `spacing` between them and the padding kept free inside the element. A child's horizontal
// place follows the alignment's column, or it spans the inner width with childForceExpandWidth;
// the alignment's row places the whole stack (top, middle or bottom). The group sets its
// children's anchors, pivot and position, so hand-placed values there are overwritten.
class VerticalLayoutGroup : public Component {
public:
    VerticalLayoutGroup();
    ~VerticalLayoutGroup() override;

    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childForceExpandWidth = false;

    static void DescribeType(TypeBuilder<VerticalLayoutGroup>& t) {
        t.Field("paddingLeft", &VerticalLayoutGroup::paddingLeft)
            .Field("paddingRight", &VerticalLayoutGroup::paddingRight)
            .Field("paddingTop", &VerticalLayoutGroup::paddingTop)
            .Field("paddingBottom", &VerticalLayoutGroup::paddingBottom)
            .Field("spacing", &VerticalLayoutGroup::spacing)
            .Field("childAlignment", &VerticalLayoutGroup::childAlignment)
            .Field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth);
    }

    // Places the children now. Children being destroyed and inactive ones take no room.
    void LayOut();
    // Lays out every group active in the scene, outer groups first (the UI does this before it
    // handles pointer events and before it draws).
    static void LayOutAll(const Scene& scene);

    std::string ContentProblem() const override;
};

}  // namespace engine
