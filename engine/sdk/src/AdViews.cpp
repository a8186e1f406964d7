/*
 * Builds the ad, banner and debugger overlays out of UI elements and runs the object that feeds
 * frame time to MaxSdk. Each view's Open closes what it showed before, asks Root for a new canvas
 * and hangs its elements below it; Close destroys that root and with it the whole tree. Taps
 * return to MaxSdk through its static functions, so the buttons never refer to a view. When Root
 * finds no active scene the handles stay null, and the other view methods then do nothing.
 */
#include "AdViews.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/sdk/MaxSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::sdk {
namespace {

// Above every canvas of the game, below the game's emergency button (32767), which must stay
// reachable over an ad that never closes.
constexpr int kTopSortingOrder = 32000;

// Returns null without an active scene, so callers test the result before building on it. All
// roots get the same sorting order.
GameObject* Root(const std::string& name) {
    Scene* scene = Scene::active();
    if (!scene)
        return nullptr;
    auto* root = GameObject::Create(name, scene);
    root->AddComponent<Canvas>()->sortingOrder = kTopSortingOrder;
    return root;
}

// An element spanning the parent's rectangle from anchorMin to anchorMax (fractions).
GameObject* Element(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax) {
    auto* object = GameObject::Create(name, parent->scene());
    object->transform()->SetParent(parent->transform(), false);
    auto* rect = RectTransform::Of(object);
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    // With no size or offset of its own, the element is exactly its anchor span and follows the
    // parent's size. Anchors {0.08, 0.3} to {0.92, 0.7} give 84% of the width and 40% of the
    // height.
    rect->sizeDelta = {0.0f, 0.0f};
    rect->anchoredPosition = {0.0f, 0.0f};
    return object;
}

// Hands the image back so a caller can adjust it further, as the ad's card does with
// raycastTarget.
Image* Fill(GameObject* object, Color color) {
    auto* image = object->AddComponent<Image>();
    image->color = color;
    return image;
}

Text* Label(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
            const std::string& text, int size, Color color) {
    auto* label = Element(parent, name, anchorMin, anchorMax)->AddComponent<Text>();
    label->text = text;
    label->color = color;
    label->alignment = TextAnchor::MiddleCenter;
    label->horizontalOverflow = HorizontalWrapMode::Wrap;
    // Best fit picks a font size between 8 and the size passed in, so long text shrinks to stay
    // within its anchors.
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 8;
    label->resizeTextMaxSize = size;
    return label;
}

// A plain function pointer accepts only lambdas without captures, so the listener cannot hold a
// pointer to a view that is gone by the time of the tap.
GameObject* CloseButton(GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, void (*onClick)()) {
    auto* object = Element(parent, "CloseButton", anchorMin, anchorMax);
    Fill(object, Color(0.1f, 0.1f, 0.1f, 0.85f));
    object->AddComponent<Button>()->onClick.AddListener([onClick] { onClick(); });
    Label(object, "Label", {0, 0}, {1, 1}, "X", 40, Color::white());
    return object;
}

// Takes the handle by reference and clears it, so closing twice, or closing a view that never
// opened, is harmless.
void DestroyRoot(Ref<GameObject>& root) {
    if (root)
        Object::Destroy(root.get());
    root = nullptr;
}

class MaxSdkFrameDriver : public Behaviour {
public:
    // Unscaled time keeps the ad timers running at normal speed while the game slows or pauses its
    // own time.
    void Update() override { MaxSdk::Update(Time::unscaledDeltaTime); }
};

// One handle shared by EnsureFrameDriver and RemoveFrameDriver, created on the first call.
Ref<GameObject>& Driver() {
    static Ref<GameObject> driver;
    return driver;
}

}  // namespace

void FullScreenAdView::Open(const std::string& title) {
    // Without this, the handle to an ad already showing would be overwritten and its canvas would
    // stay on screen.
    Close();
    GameObject* root = Root("[MaxSdk] FullScreenAd");
    if (!root)
        return;
    root_ = root;
    // The ad's body takes every tap, so nothing of the game below it can be touched.
    auto* body = Element(root, "Ad", {0, 0}, {1, 1});
    Fill(body, Color(0.11f, 0.16f, 0.3f, 1.0f));
    body->AddComponent<Button>()->onClick.AddListener([] { MaxSdk::ClickAd(); });
    auto* card = Element(body, "Card", {0.08f, 0.3f}, {0.92f, 0.7f});
    // The card lies over the body, so it must not catch raycasts itself; taps on it then count as
    // taps on the ad.
    Fill(card, Color(0.95f, 0.78f, 0.2f, 1.0f))->raycastTarget = false;
    Label(card, "Title", {0.05f, 0.55f}, {0.95f, 0.9f}, title, 64, Color(0.1f, 0.1f, 0.15f, 1.0f));
    Label(card, "Note", {0.05f, 0.3f}, {0.95f, 0.55f}, "Simulated ad network - tap to visit the advertiser",
          28, Color(0.15f, 0.15f, 0.2f, 1.0f));
    status_ = Label(card, "Status", {0.05f, 0.08f}, {0.95f, 0.3f}, "", 32, Color(0.2f, 0.2f, 0.25f, 1.0f));
    // Hangs from the root beside the body, not inside it, so it is not part of the surface that
    // reports ad clicks. It starts hidden until SetCloseButtonShown reveals it.
    closeButton_ = CloseButton(root, {0.84f, 0.9f}, {0.97f, 0.97f}, [] { MaxSdk::CloseAd(); });
    closeButton_->SetActive(false);
}

void FullScreenAdView::Close() {
    DestroyRoot(root_);
    status_ = nullptr;
    closeButton_ = nullptr;
}

void FullScreenAdView::SetStatus(const std::string& status) {
    if (status_)
        status_->text = status;
}

void FullScreenAdView::SetCloseButtonShown(bool shown) {
    // Comparing first makes repeated calls with the same value cheap, so this may be called every
    // frame.
    if (closeButton_ && closeButton_->activeSelf() != shown)
        closeButton_->SetActive(shown);
}

void BannerView::Open(Color background) {
    Close();
    GameObject* root = Root("[MaxSdk] Banner");
    if (!root)
        return;
    root_ = root;
    // The bottom centre strip of the screen, as wide as the screen.
    auto* strip = Element(root, "Banner", {0, 0}, {1, 0.07f});
    Fill(strip, background);
    // The empty listener makes the strip a button that takes the tap and does nothing with it.
    strip->AddComponent<Button>()->onClick.AddListener([] {});
    Label(strip, "Label", {0.05f, 0.1f}, {0.95f, 0.9f}, "Simulated banner ad", 28,
          Color(0.2f, 0.2f, 0.25f, 1.0f));
}

void BannerView::Close() {
    DestroyRoot(root_);
}

void BannerView::SetBackground(Color background) {
    if (!root_)
        return;
    // The root carries a Canvas but no Image, so the search finds the strip's, the single one in
    // the banner. Another Image placed ahead of it would be recoloured instead. The argument true
    // includes inactive objects.
    if (auto* image = root_->GetComponentInChildren<Image>(true))
        image->color = background;
}

void DebuggerView::Open(const std::vector<std::string>& lines) {
    Close();
    GameObject* root = Root("[MaxSdk] MediationDebugger");
    if (!root)
        return;
    root_ = root;
    auto* page = Element(root, "Page", {0, 0}, {1, 1});
    Fill(page, Color(0.96f, 0.96f, 0.97f, 1.0f));
    Label(page, "Title", {0.05f, 0.88f}, {0.8f, 0.97f}, "Mediation Debugger", 44,
          Color(0.1f, 0.1f, 0.15f, 1.0f));
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    auto* body =
        Label(page, "Lines", {0.05f, 0.05f}, {0.95f, 0.86f}, text, 30, Color(0.15f, 0.15f, 0.2f, 1.0f));
    // Replaces the centred alignment that Label sets, so the lines read as a list from the top.
    body->alignment = TextAnchor::UpperLeft;
    CloseButton(root, {0.84f, 0.9f}, {0.97f, 0.97f}, [] { MaxSdk::CloseMediationDebugger(); });
}

void DebuggerView::Close() {
    DestroyRoot(root_);
}

void EnsureFrameDriver() {
    Scene* scene = Scene::active();
    // A driver that already exists is kept; a second one would call MaxSdk::Update twice per frame
    // and make ad time run double.
    if (!scene || Driver())
        return;
    auto* object = GameObject::Create("[MaxSdk]", scene);
    object->AddComponent<MaxSdkFrameDriver>();
    Driver() = object;
}

void RemoveFrameDriver() {
    DestroyRoot(Driver());
}

}  // namespace engine::sdk
