// A level going away gives its pages back to the system, not only to the heap's free lists: a long
// session would otherwise keep the high-water mark of every level it played.
#include <fstream>
#include <string>
#include <vector>

#include "CoreFixture.h"

using namespace engine;

namespace {

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Level data held by a component, as meshes, recorders and colliders hold theirs.
class Payload : public Component {
public:
    std::vector<char> bytes;
    static void DescribeType(TypeBuilder<Payload>&) {}
};

class TeardownMemoryTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        if (!TypeRegistry::instance().Find("Payload"))
            TypeRegistry::instance().Register<Payload, Component>("Payload");
    }
};

TEST_F(TeardownMemoryTest, DestroyingALevelsWorthOfObjectsReturnsTheirPagesToTheSystem) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in its quarantine, not in the game's heap";
#endif
    constexpr int kParts = 160;
    constexpr size_t kPartBytes = 96 * 1024;  // below the allocator's mapping threshold: heap pages
    GameObject* level = GameObject::Create("level");
    for (int i = 0; i < kParts; ++i) {
        GameObject* part = GameObject::Create("part");
        part->transform()->SetParent(level->transform());
        part->AddComponent<Payload>()->bytes.assign(kPartBytes, 1);
    }
    // What outlives the level and was made after it keeps the heap's top in use, as the next
    // level does: freeing the level alone would leave its pages resident.
    std::vector<std::vector<char>> survivors;
    for (int i = 0; i < 64; ++i)
        survivors.emplace_back(kPartBytes / 2, 2);

    long loaded = ResidentKiB();
    Object::Destroy(level);
    Frame();
    long released = loaded - ResidentKiB();
    EXPECT_GT(released, static_cast<long>(kParts * kPartBytes / 1024 / 2))
        << "of " << kParts * kPartBytes / 1024 << " KiB freed";
    EXPECT_EQ(survivors.back().back(), 2);
}

}  // namespace
