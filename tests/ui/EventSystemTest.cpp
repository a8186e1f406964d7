/*
 * Feeds queued pointer inputs to an EventSystem and checks which objects get which events, and in
 * what order. A test puts handlers on canvas elements or plain game objects, queues Down, Move and
 * Up inputs, runs the queue with Process or a frame of the loop, and compares the shared journal
 * with an expected list. The journal keeps the order across objects, so a missing, extra or
 * misplaced event fails the comparison. Rectangles are given as x, y, width and height, relative
 * to the parent element.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"

using namespace engine;

namespace {

// Writes every pointer event it gets into one shared journal, as "<object>.<event>".
class EventJournal : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    // Static, so it outlives a test; SetUp empties it, or events of an earlier test would show up
    // in the next comparison.
    static inline std::vector<std::string> events;
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("beginDrag"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("endDrag"); }

private:
    void Note(const char* what) { events.push_back(gameObject()->GetName() + "." + what); }
};

// Only clicks, as a button does.
class ClickJournal : public Behaviour, public IPointerClickHandler {
public:
    // Writes to the same list in the same format. With no down, up or drag interface here, a press
    // on such an object adds no "down" entry of its own, and a parent may handle that part
    // instead.
    void OnPointerClick(PointerEventData&) override {
        EventJournal::events.push_back(gameObject()->GetName() + ".click");
    }
};

// A game ray-caster that takes whatever no UI element takes, as the game's input manager does.
class CatchAllRaycaster : public BaseRaycaster {
public:
    // Holds one entry per Raycast call, in call order, so it shows how often this ray-caster was
    // asked as well as the pointer state each time.
    std::vector<bool> pressedAtQuery;
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override {
        pressedAtQuery.push_back(eventData.pressed);
        RaycastResult hit;
        hit.gameObject = gameObject();
        hit.module = this;
        // The hit is added whatever else lies under the pointer. It carries a huge distance and a
        // very low sorting order, and a press on a UI element still goes to that element.
        hit.distance = 3.4e38f;
        // Read before push_back, so the first hit in an empty list gets index 0.
        hit.index = static_cast<float>(results.size());
        hit.sortingOrder = -32767;
        hit.screenPosition = eventData.position;
        results.push_back(hit);
    }
};

class EventSystemTest : public UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        EventJournal::events.clear();
        canvas = AddCanvas("Canvas");
    }

    // The default id -1 is the one the single-pointer tests later ask about; the two-finger test
    // passes 0 and 1 instead.
    void Input(PointerInput::Kind kind, Vector2 at, int pointerId = -1) {
        events.Enqueue({kind, pointerId, at});
    }
    // Both inputs are queued before the one Process call, so press and release are handled in a
    // single pass and the pressed state has to be right for each input, not just at the end.
    void Click(Vector2 at) {
        Input(PointerInput::Kind::Down, at);
        Input(PointerInput::Kind::Up, at);
        events.Process(scene);
    }
    // The handler goes on the image's own object, since the image is what the pointer can hit. T
    // must be a component; the default writes the full set of events.
    template <typename T = EventJournal>
    T* Handler(Component* parent, const std::string& name, Rect at) {
        Image* image = AddImage(parent, name, at);
        return image->gameObject()->AddComponent<T>();
    }
    using Events = std::vector<std::string>;

    EventSystem events;
    Canvas* canvas = nullptr;
};

// Under spans 100 to 300 on both axes and Top 150 to 250, so (200, 200) lies in both and (120,
// 120) in Under alone. Top is added later and therefore lies above.
TEST_F(EventSystemTest, ClickOnOverlappingElementsReachesOnlyTheTopOne) {
    auto* under = Handler<ClickJournal>(canvas, "Under", {100, 100, 200, 200});
    auto* top = Handler<ClickJournal>(canvas, "Top", {150, 150, 100, 100});
    // Button shares the object with ClickJournal, so one click has to reach both handlers.
    auto* button = top->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Click({200, 200});
    EXPECT_EQ(EventJournal::events, (Events{"Top.click"}));
    EXPECT_EQ(clicks, 1);
    Click({120, 120});
    EXPECT_EQ(EventJournal::events, (Events{"Top.click", "Under.click"}));
    (void)under;
}

// OnLow is added last and covers the same rectangle, so hierarchy order alone would favour it; the
// canvas order 10 has to count first.
TEST_F(EventSystemTest, HigherCanvasWinsOverLaterHierarchy) {
    Canvas* high = AddCanvas("High", 10);
    Handler(high, "OnHigh", {0, 0, 100, 100});
    Handler(canvas, "OnLow", {0, 0, 100, 100});
    Click({50, 50});
    EXPECT_EQ(EventJournal::events, (Events{"OnHigh.down", "OnHigh.up", "OnHigh.click"}));
}

TEST_F(EventSystemTest, ElementThatIsNoRaycastTargetLetsThePointerThrough) {
    Handler(canvas, "Below", {0, 0, 100, 100});
    Image* glass = AddImage(canvas, "Glass", {0, 0, 100, 100});
    glass->raycastTarget = false;
    Image* hidden = AddImage(canvas, "Hidden", {0, 0, 100, 100});
    // The hidden element has its own handler, so if an inactive object were hit, "Hidden" entries
    // would replace those of Below.
    hidden->gameObject()->AddComponent<EventJournal>();
    hidden->gameObject()->SetActive(false);
    Click({50, 50});
    EXPECT_EQ(EventJournal::events, (Events{"Below.down", "Below.up", "Below.click"}));
}

// Icon has an image but no handler. The point (20, 20) hits it, and the events climb to Parent.
TEST_F(EventSystemTest, EventsBubbleToTheNearestParentThatHandlesThem) {
    auto* parent = Handler(canvas, "Parent", {0, 0, 300, 300});
    AddImage(parent->transform(), "Icon", {10, 10, 50, 50});
    Click({20, 20});
    EXPECT_EQ(EventJournal::events, (Events{"Parent.down", "Parent.up", "Parent.click"}));
}

TEST_F(EventSystemTest, PressThatBecomesADragNeverClicks) {
    Handler(canvas, "Pad", {0, 0, 400, 400});
    Input(PointerInput::Kind::Down, {100, 100});
    Input(PointerInput::Kind::Move, {104, 100});  // inside the threshold: no drag yet
    // This point is 30 from the press, against 4 before, so this one move yields both beginDrag
    // and the first drag. The next move adds the second drag.
    Input(PointerInput::Kind::Move, {130, 100});
    Input(PointerInput::Kind::Move, {150, 120});
    Input(PointerInput::Kind::Up, {150, 120});
    events.Process(scene);
    EXPECT_EQ(EventJournal::events,
              (Events{"Pad.down", "Pad.beginDrag", "Pad.drag", "Pad.drag", "Pad.up", "Pad.endDrag"}));
}

TEST_F(EventSystemTest, DragOfAParentCancelsTheChildsPress) {
    auto* list = Handler(canvas, "List", {0, 0, 400, 400});
    auto* item = Handler<ClickJournal>(list->transform(), "Item", {0, 0, 100, 100});
    (void)item;
    // Item only clicks; the list drags. The drag takes the press away from the item.
    Input(PointerInput::Kind::Down, {50, 50});
    Input(PointerInput::Kind::Move, {50, 90});
    // Back over Item and just 10 from the press, so a release here would click Item if the drag
    // had not cancelled its press.
    Input(PointerInput::Kind::Move, {50, 60});
    Input(PointerInput::Kind::Up, {50, 60});
    events.Process(scene);
    EXPECT_EQ(EventJournal::events,
              (Events{"List.down", "List.beginDrag", "List.drag", "List.drag", "List.up", "List.endDrag"}));
}

// B handles clicks, so an event system that clicked whatever lies under the release would add
// "B.click". The up goes to A, which took the press.
TEST_F(EventSystemTest, ReleaseOverAnotherElementDoesNotClick) {
    Handler(canvas, "A", {0, 0, 100, 100});
    Handler<ClickJournal>(canvas, "B", {200, 0, 100, 100});
    Input(PointerInput::Kind::Down, {50, 50});
    Input(PointerInput::Kind::Up, {250, 50});
    events.Process(scene);
    EXPECT_EQ(EventJournal::events, (Events{"A.down", "A.up"}));
}

TEST_F(EventSystemTest, PointerOverNoElementReachesTheGamesRaycaster) {
    Handler(canvas, "Button", {0, 0, 100, 100});
    auto* game = GameObject::Create("Game", &scene);
    auto* raycaster = game->AddComponent<CatchAllRaycaster>();
    game->AddComponent<EventJournal>();
    Click({300, 300});
    Click({50, 50});
    EXPECT_EQ(EventJournal::events,
              (Events{"Game.down", "Game.up", "Game.click", "Button.down", "Button.up", "Button.click"}));
    // Every query tells whether the pointer is held: pressed at the press, released at the release.
    EXPECT_EQ(raycaster->pressedAtQuery, (std::vector<bool>{true, false, true, false}));
    // Asks about the last position, (50, 50), with the pointer id that Click used.
    EXPECT_TRUE(events.IsPointerOverGameObject(-1));
}

TEST_F(EventSystemTest, DisabledRaycasterAndOtherScenesAreNotAsked) {
    Scene other("other");
    auto* elsewhere = GameObject::Create("Elsewhere", &other)->AddComponent<CatchAllRaycaster>();
    elsewhere->gameObject()->AddComponent<EventJournal>();
    auto* game = GameObject::Create("Game", &scene);
    auto* raycaster = game->AddComponent<CatchAllRaycaster>();
    // The journal makes a wrongly delivered event visible; without it an unwanted hit on Game
    // would leave the list empty too.
    game->AddComponent<EventJournal>();
    raycaster->SetEnabled(false);
    Click({300, 300});
    EXPECT_TRUE(EventJournal::events.empty());
    EXPECT_TRUE(elsewhere->pressedAtQuery.empty());
    EXPECT_FALSE(events.IsPointerOverGameObject(-1));
    other.Clear();
}

TEST_F(EventSystemTest, TwoFingersArePointersOfTheirOwn) {
    Handler(canvas, "Left", {0, 0, 100, 100});
    Handler(canvas, "Right", {200, 0, 100, 100});
    // Both presses are down before either is released, so each release must be matched by pointer
    // id. A single shared press would lose Left's click.
    Input(PointerInput::Kind::Down, {50, 50}, 0);
    Input(PointerInput::Kind::Down, {250, 50}, 1);
    Input(PointerInput::Kind::Up, {50, 50}, 0);
    Input(PointerInput::Kind::Up, {250, 50}, 1);
    events.Process(scene);
    EXPECT_EQ(EventJournal::events,
              (Events{"Left.down", "Right.down", "Left.up", "Left.click", "Right.up", "Right.click"}));
    // The pointer's data can still be read after its release, with the place of its press. The
    // assertion guards the dereference below.
    ASSERT_NE(events.pointer(1), nullptr);
    EXPECT_EQ(events.pointer(1)->pressPosition, Vector2(250, 50));
}

TEST_F(EventSystemTest, RegisteredInTheInputPhaseOfTheLoop) {
    // The event system of RegisterUi runs before the behaviours' updates.
    Handler(canvas, "Button", {0, 0, 100, 100});
    FrameLoop loop(scene);
    struct Probe : Behaviour {
        std::vector<std::string>* seen = nullptr;
        // Records how many events had arrived when this update ran: one, from the press. Had
        // Process run after the updates, the entry would read "update:0".
        void Update() override { seen->push_back("update:" + std::to_string(EventJournal::events.size())); }
    };
    std::vector<std::string> seen;
    // The probe keeps a bare pointer to this local vector, so no frame may run once the test body
    // has ended.
    GameObject::Create("Probe", &scene)->AddComponent<Probe>()->seen = &seen;
    loop.AddSystem(FrameLoop::Phase::Input, "ui.events", [&] { events.Process(scene); });
    Input(PointerInput::Kind::Down, {10, 10});
    loop.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"update:1"}));
}

}  // namespace
