/*
 * Checks how long scene objects live and how searches walk their hierarchy. A test builds objects
 * through GameObject::Create, links them through their transforms, and requests a destruction that
 * takes effect when the fixture's Frame() runs. Journal components act as probes: their callbacks
 * land as "label.Callback" in the static Journal::calls, and their labels show the order in which
 * a search returns them. The later tests cover path lookup by name and the registry's description
 * of a component's fields.
 */
#include "CoreFixture.h"

using namespace engine;

namespace {

using ObjectModelTest = CoreTest;

TEST_F(ObjectModelTest, ReferencesReadAsNoneOnlyAfterTheEndOfTheFrame) {
    GameObject* object = GameObject::Create("doomed");
    auto* journal = AddJournal(object, "a");
    Ref<GameObject> objectRef = object;
    Ref<Journal> journalRef = journal;
    Ref<Transform> transformRef = object->transform();

    Object::Destroy(object);
    EXPECT_TRUE(objectRef) << "destruction waits for the end of the frame";
    EXPECT_TRUE(object->IsDestroyRequested());
    Frame();
    // The component and transform references empty together with the object, although the request
    // named the object alone.
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(journalRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(journalRef.get(), nullptr);
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(ObjectModelTest, DestroyingAParentTakesItsChildrenAndCallsDisableThenDestroy) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    AddJournal(parent, "p");
    AddJournal(child, "c");
    Ref<GameObject> childRef = child;
    // The call list is static and may already hold entries from setting up the components, so it
    // is cleared to make the comparison start at the destruction.
    Journal::calls.clear();

    Object::Destroy(parent);
    Frame();  // the frame still updates them, then removes them
    EXPECT_FALSE(childRef);
    // A phase finishes for parent and child before the next phase begins, parent first. Both
    // OnDisable calls therefore come before either OnDestroy, and Start still runs although
    // destruction was already requested.
    std::vector<std::string> expected = {"p.Start",      "c.Start",      "p.Update",    "c.Update",
                                         "p.LateUpdate", "c.LateUpdate", "p.OnDisable", "c.OnDisable",
                                         "p.OnDestroy",  "c.OnDestroy"};
    EXPECT_EQ(Journal::calls, expected);
}

TEST_F(ObjectModelTest, DestroyingAComponentLeavesTheObject) {
    GameObject* object = GameObject::Create("keeper");
    auto* journal = AddJournal(object, "a");
    Object::Destroy(journal);
    Frame();
    EXPECT_EQ(object->GetComponent<Journal>(), nullptr);
    EXPECT_NE(object->transform(), nullptr);
}

TEST_F(ObjectModelTest, FindsInChildrenDepthFirstParentsBeforeChildren) {
    // root(a) -> [x(b) -> [y(c)], z(d)]; find order a, b, c, d.
    GameObject* root = GameObject::Create("root");
    GameObject* x = GameObject::Create("x");
    GameObject* y = GameObject::Create("y");
    GameObject* z = GameObject::Create("z");
    x->transform()->SetParent(root->transform());
    y->transform()->SetParent(x->transform());
    z->transform()->SetParent(root->transform());
    // The first element spells out std::pair so that the list's type can be deduced; the bare
    // braces after it convert to that type.
    for (auto [object, label] : {std::pair{root, "a"}, {x, "b"}, {y, "c"}, {z, "d"}})
        AddJournal(object, label);

    std::vector<std::string> order;
    for (Journal* j : root->GetComponentsInChildren<Journal>())
        order.push_back(j->label);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));

    // Deactivating x hides its whole subtree: y was not switched off itself, yet "c" disappears
    // along with "b". Passing true below brings both back.
    x->SetActive(false);
    order.clear();
    for (Journal* j : root->GetComponentsInChildren<Journal>())
        order.push_back(j->label);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "d"}));
    order.clear();
    for (Journal* j : root->GetComponentsInChildren<Journal>(true))
        order.push_back(j->label);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));

    // The upward search begins at the object itself, so y finds its own journal before those of
    // its ancestors.
    EXPECT_EQ(y->GetComponentInParent<Journal>(true)->label, "c");
    // DestroyImmediate takes effect without a Frame(), so the next lookup already passes y and
    // reaches x.
    Object::DestroyImmediate(y->GetComponent<Journal>());
    EXPECT_EQ(y->GetComponentInParent<Journal>(true)->label, "b");
    EXPECT_EQ(y->GetComponentInParent<Journal>(false)->label, "a") << "inactive objects are skipped";
    EXPECT_EQ(z->GetComponentInChildren<Journal>()->label, "d");
}

TEST_F(ObjectModelTest, FindByPath) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a");
    GameObject* a2 = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->transform()->SetParent(root->transform());
    a2->transform()->SetParent(root->transform());
    b->transform()->SetParent(a2->transform());
    // The first "a" has no "b"; the search goes on to the second.
    EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
    // Among children of the same name, the first one wins when nothing further in the path rules
    // it out.
    EXPECT_EQ(root->transform()->Find("a"), a->transform());
    EXPECT_EQ(root->transform()->Find("missing"), nullptr);
    EXPECT_EQ(root->transform()->Find("a/b/c"), nullptr);
    // The path leaves out the name of the starting ancestor and ends with the object's own name.
    EXPECT_EQ(b->transform()->PathFrom(root->transform()), "a/b");
}

TEST_F(ObjectModelTest, TypeRegistryDescribesFields) {
    GameObject* object = GameObject::Create("described");
    auto* journal = AddJournal(object, "x");
    // The value is set after the component was created, so the description has to read the live
    // field and not a default.
    journal->hits = 3;
    Json description = TypeRegistry::instance().Describe(*journal);
    EXPECT_EQ(description["type"], "Journal");
    EXPECT_EQ(description["fields"]["hits"], 3);
    EXPECT_EQ(description["fields"]["label"], "x");
}

}  // namespace
