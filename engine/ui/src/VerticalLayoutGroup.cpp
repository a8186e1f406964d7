/*
 * Stacks a group's active children from top to bottom by writing their anchors, pivots and
 * offsets. LayOut adds up the stack's height, picks the starting point from the alignment and
 * walks down the children; heights are read but not changed, and widths are set only when forced
 * to expand. LayOutAll does this for the enabled, active groups of one scene, taken from a list
 * that the constructor and destructor keep up to date. The results go straight into the
 * RectTransform fields, where the next frame query finds them.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

std::vector<VerticalLayoutGroup*>& AllGroups() {
    // Never destroyed: groups held by templates still alive at exit unregister after static
    // destruction would have freed the list.
    static auto* groups = new std::vector<VerticalLayoutGroup*>();
    return *groups;
}

int Depth(const Transform* transform) {
    int depth = 0;
    for (const Transform* at = transform->parent(); at; at = at->parent())
        ++depth;
    return depth;
}

enum class Column { Left, Center, Right };
enum class Row { Upper, Middle, Lower };

Column ColumnOf(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return Column::Center;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return Column::Right;
        default:
            return Column::Left;
    }
}

Row RowOf(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return Row::Middle;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return Row::Lower;
        default:
            return Row::Upper;
    }
}

// The children that take part, in sibling order.
std::vector<RectTransform*> StackedChildren(const Transform* group) {
    std::vector<RectTransform*> children;
    for (int i = 0; i < group->childCount(); ++i) {
        GameObject* child = group->GetChild(i)->gameObject();
        // Skipped children leave no gap. One that takes part without a RectTransform is given one
        // here.
        if (child->activeSelf() && !child->IsDestroyRequested())
            children.push_back(RectTransform::Of(child));
    }
    return children;
}

// The height a child takes in the stack, in the group's units.
float StackedHeight(const RectTransform* child) {
    // sizeDelta.y is the full height because LayOut sets both y anchors to the same value, leaving
    // no span to add.
    return child->sizeDelta.y * child->transform()->localScale().y;
}

}  // namespace

VerticalLayoutGroup::VerticalLayoutGroup() {
    // Groups are listed from construction on, enabled or not; LayOutAll does the filtering.
    AllGroups().push_back(this);
}

VerticalLayoutGroup::~VerticalLayoutGroup() {
    std::erase(AllGroups(), this);
}

void VerticalLayoutGroup::LayOut() {
    RectTransform::Frame frame = RectTransform::Of(gameObject())->screenFrame();
    // Brings the height back to the group's own units: 300 pixels at a scale of 1.5 are 200, and
    // padding of 10 above and below leaves 180.
    float innerHeight =
        (frame.scale.y != 0.0f ? frame.rect.height / frame.scale.y : 0.0f) - paddingTop - paddingBottom;
    std::vector<RectTransform*> children = StackedChildren(transform());

    // There is one gap fewer than there are children. The empty case is split off because size() -
    // 1 would wrap around at zero.
    float stackHeight = children.empty() ? 0.0f : spacing * static_cast<float>(children.size() - 1);
    for (const RectTransform* child : children)
        stackHeight += StackedHeight(child);
    float top = paddingTop;
    // With 180 inside and a stack of 100, Middle starts 40 lower and Lower 80. A stack that is too
    // tall makes this negative, so Middle spills over equally at both ends.
    if (Row row = RowOf(childAlignment); row != Row::Upper)
        top += (innerHeight - stackHeight) * (row == Row::Middle ? 0.5f : 1.0f);

    for (RectTransform* child : children) {
        // The child's top edge hangs from the group's top edge; y grows upwards, hence the negated
        // offset.
        child->anchorMin.y = child->anchorMax.y = 1.0f;
        child->pivot.y = 1.0f;
        child->anchoredPosition.y = -top;
        if (childForceExpandWidth) {
            child->anchorMin.x = 0.0f;
            child->anchorMax.x = 1.0f;
            child->pivot.x = 0.5f;
            // In a group 200 wide with padding 10 left and 30 right, the width is 200 - 40 = 160
            // and the centre moves by -10 to 90, so the child spans 10 to 170.
            child->sizeDelta.x = -(paddingLeft + paddingRight);
            child->anchoredPosition.x = (paddingLeft - paddingRight) * 0.5f;
        } else {
            // Here sizeDelta.x is left alone and, with both x anchors equal, is the child's own
            // width.
            switch (ColumnOf(childAlignment)) {
                case Column::Left:
                    child->anchorMin.x = child->anchorMax.x = child->pivot.x = 0.0f;
                    child->anchoredPosition.x = paddingLeft;
                    break;
                case Column::Center:
                    child->anchorMin.x = child->anchorMax.x = child->pivot.x = 0.5f;
                    child->anchoredPosition.x = (paddingLeft - paddingRight) * 0.5f;
                    break;
                case Column::Right:
                    child->anchorMin.x = child->anchorMax.x = child->pivot.x = 1.0f;
                    child->anchoredPosition.x = -paddingRight;
                    break;
            }
        }
        top += StackedHeight(child) + spacing;
    }
}

void VerticalLayoutGroup::LayOutAll(const Scene& scene) {
    std::vector<VerticalLayoutGroup*> groups;
    for (VerticalLayoutGroup* group : AllGroups())
        if (group->scene() == &scene && group->gameObject()->activeInHierarchy() && group->enabled())
            groups.push_back(group);
    // An outer group moves its children before their own groups place theirs.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const VerticalLayoutGroup* a, const VerticalLayoutGroup* b) {
                         // Depth counts ancestors, so parents sort first; the stable sort keeps
                         // groups of equal depth in the order they were listed.
                         return Depth(a->transform()) < Depth(b->transform());
                     });
    for (VerticalLayoutGroup* group : groups)
        group->LayOut();
}

std::string VerticalLayoutGroup::ContentProblem() const {
    if (spacing < 0.0f || paddingLeft < 0.0f || paddingRight < 0.0f || paddingTop < 0.0f ||
        paddingBottom < 0.0f)
        return "spacing and padding must not be negative";
    return {};
}

}  // namespace engine
