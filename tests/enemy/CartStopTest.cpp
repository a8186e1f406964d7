#include "../camera/CameraFixture.h"
#include "engine/camera/DollyCart.h"
#include "engine/camera/PathFollower.h"
#include "replay/PathDollyCart.h"

using engine::GameObject;
using engine::Vector3;

class CartStopTest : public CameraTest {};

TEST_F(CartStopTest, DisableAllStopsEveryKindOfCartOnActiveObjectsBelow) {
    // An enemy carried by the game's cart, its skeleton on an engine cart of its own, and a
    // switched-off prop with a cart that must stay as it is.
    auto* path = MakePath({{0, 0, 0}, {0, 0, 10}}, false);
    auto* enemy = GameObject::Create("Enemy");
    auto* carried = enemy->AddComponent<PathDollyCart>();
    carried->m_Path = path;
    auto* skeleton = GameObject::Create("Skeleton");
    skeleton->transform()->SetParent(enemy->transform());
    auto* cart = skeleton->AddComponent<engine::DollyCart>();
    cart->m_Path = path;
    cart->m_Speed = 6.0f;
    auto* prop = GameObject::Create("Prop");
    prop->transform()->SetParent(enemy->transform());
    auto* propCart = prop->AddComponent<engine::DollyCart>();
    prop->SetActive(false);
    Frame(0.1f);

    EXPECT_EQ(engine::PathFollower::DisableAll(enemy), 2);
    EXPECT_FALSE(carried->enabled());
    EXPECT_FALSE(cart->enabled());
    EXPECT_TRUE(propCart->enabled());
    Vector3 stopped = skeleton->transform()->position();
    carried->m_Position = 5.0f;
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(skeleton->transform()->position(), stopped);
    EXPECT_EQ(enemy->transform()->position(), Vector3());
    EXPECT_EQ(engine::PathFollower::DisableAll(enemy), 0) << "already stopped";
    EXPECT_EQ(engine::PathFollower::DisableAll(nullptr), 0);
}
