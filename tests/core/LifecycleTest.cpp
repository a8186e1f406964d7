/*
 * These tests fix the order of lifecycle calls by comparing the shared journal with an exact list,
 * so an extra or missing call fails as well as a misplaced one. Several clear the journal after
 * setup, leaving only the calls caused by the step under test. The last one follows destruction
 * through a chain of OnDestroy calls within a single frame.
 */
#include "CoreFixture.h"

using namespace engine;

namespace {

using LifecycleTest = CoreTest;

TEST_F(LifecycleTest, AddComponentAwakensAndEnablesAtOnceAndStartsBeforeTheFirstUpdate) {
    GameObject* object = GameObject::Create("o");
    object->AddComponent<Journal>();
    EXPECT_EQ(Journal::calls, (std::vector<std::string>{"j.Awake", "j.OnEnable"}));
    Frame();
    EXPECT_EQ(Journal::calls,
              (std::vector<std::string>{"j.Awake", "j.OnEnable", "j.Start", "j.Update", "j.LateUpdate"}));
}

TEST_F(LifecycleTest, EnableAndDisableFollowActivityAndTheEnabledSwitch) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    Journal* journal = AddJournal(child, "c");
    Journal::calls.clear();

    // Deactivating the parent turns the child off in the hierarchy but leaves its own switch on,
    // so activeSelf and activeInHierarchy differ.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(journal->isActiveAndEnabled());
    journal->SetEnabled(false);  // already off: no second OnDisable
    parent->SetActive(true);     // active again, but the behaviour itself is disabled
    journal->SetEnabled(true);
    Frame();
    EXPECT_EQ(Journal::calls,
              (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsSleepUntilActivated) {
    GameObject* object = GameObject::Create("sleeper");
    object->SetActive(false);
    object->AddComponent<Journal>();
    Frame();
    // Not even Awake may run while the object is inactive, although a whole frame has passed.
    EXPECT_TRUE(Journal::calls.empty());
    object->SetActive(true);
    EXPECT_EQ(Journal::calls, (std::vector<std::string>{"j.Awake", "j.OnEnable"}));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
    GameObject* inactive = GameObject::Create("inactive");
    inactive->SetActive(false);
    GameObject* object = GameObject::Create("moved");
    Journal* journal = AddJournal(object, "m");
    Journal::calls.clear();
    object->transform()->SetParent(inactive->transform());
    EXPECT_FALSE(journal->isActiveAndEnabled());
    EXPECT_EQ(Journal::calls, (std::vector<std::string>{"m.OnDisable"}));
}

class Thrower : public Behaviour {
protected:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, AnExceptionFromOneBehaviourDoesNotStopTheFrame) {
    // The thrower is created first, and the good journal must still get its full frame, including
    // LateUpdate.
    GameObject::Create("bad")->AddComponent<Thrower>();
    AddJournal(GameObject::Create("good"), "g");
    Journal::calls.clear();
    Frame();
    EXPECT_EQ(Journal::calls, (std::vector<std::string>{"g.Start", "g.Update", "g.LateUpdate"}));
}

}  // namespace

namespace {

// Destroys another object when it goes, as a level's root takes its helpers with it.
class TakesAlong : public Behaviour {
public:
    Ref<GameObject> other;
    void OnDestroy() override {
        // The reference may be empty, as it is on an object with no victim assigned.
        if (other)
            Object::Destroy(other.get());
    }
};

TEST_F(LifecycleTest, AnObjectDestroyedFromAnotherOnDestroyIsGoneByTheEndOfTheSameFrame) {
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    GameObject* third = GameObject::Create("third");
    first->AddComponent<TakesAlong>()->other = second;
    second->AddComponent<TakesAlong>()->other = third;
    // These references turn false once their object is gone, whereas the raw pointers must not be
    // used after the frame.
    Ref<GameObject> a = first, b = second, c = third;
    Object::Destroy(first);
    // Only the first object is queued here. The second is queued by the first's OnDestroy and the
    // third by the second's, so one frame must keep flushing until no new entries appear.
    Frame();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b) << "destroyed while the queue was flushed";
    EXPECT_FALSE(c) << "and its own OnDestroy's victim too";
}

}  // namespace
