/*
 * Places copies of templates along a spline and checks which item each copy takes. The items are
 * used in turn, and _currentPrefabPos remembers the last one taken, so a rebuild carries on from
 * there. The tests read the result as a string of first letters and cover a changed list, a single
 * item, no items and a missing template.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Scripts/Small/SplineCustomInstantiate.h"
#include "platform/core/Core.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using velbrook::SplineCustomInstantiate;

namespace {

class SplineCustomInstantiateTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (const char* name : {"A", "B", "C"})
            Resources::Register(std::string("Deco/") + name, [name] { return GameObject::Create(name); });
    }
    SplineCustomInstantiate* Make(int copies, std::vector<std::string> items) {
        GameObject* go = GameObject::Create("RoadsideDecoration");
        auto* container = go->AddComponent<SplineContainer>();
        container->AddSpline({{0, 0, 0}, {60, 0, 0}});
        auto* deco = go->AddComponent<SplineCustomInstantiate>();
        deco->container = container;
        deco->method = SplineInstantiateSettings::Method::InstanceCount;
        // Equal limits fix the number of copies, so the expected strings have a known length.
        deco->spacingMin = deco->spacingMax = static_cast<float>(copies);
        // An empty name becomes an item without a template.
        for (const std::string& item : items)
            deco->items.push_back({item.empty() ? nullptr : Resources::Load("Deco/" + item), 1.0f});
        return deco;
    }
    /// The first letter of each copy's name, in placing order.
    static std::string Order(const SplineCustomInstantiate& d) {
        std::string out;
        for (GameObject* go : d.instances()) out += go->name().substr(0, 1);
        return out;
    }
};

}  // namespace

TEST_F(SplineCustomInstantiateTest, CopiesTakeTheItemsInTurnAndARebuildGoesOnWhereItStopped) {
    SplineCustomInstantiate* deco = Make(7, {"A", "B", "C"});
    EXPECT_EQ(deco->_currentPrefabPos, -1);
    Step();
    EXPECT_EQ(Order(*deco), "ABCABCA");
    // The seventh copy is back at item 0, and that position is kept for the next build.
    EXPECT_EQ(deco->_currentPrefabPos, 0);
    // Probabilities play no part.
    deco->items[1].probability = 0.0f;
    Step();
    EXPECT_EQ(Order(*deco), "BCABCAB") << "the rebuild starts with item 1";
    // The last build ended on item 1, so this one starts with item 2, "C".
    deco->UpdateInstances();
    EXPECT_EQ(Order(*deco), "CABCABC");

    // A shorter list wraps a position left past its end.
    deco->items.pop_back();
    // The next position would be 3, past the end of two items, and the turn restarts at 0 with
    // "A". Taking 3 modulo 2 would give 1 and start with "B".
    deco->_currentPrefabPos = 2;
    deco->UpdateInstances();
    EXPECT_EQ(Order(*deco), "ABABABA");
}

TEST_F(SplineCustomInstantiateTest, OneItemIsTakenByEveryCopy) {
    SplineCustomInstantiate* deco = Make(4, {"B"});
    Step();
    EXPECT_EQ(Order(*deco), "BBBB");
    // With a single item the position is not advanced.
    EXPECT_EQ(deco->_currentPrefabPos, -1);
}

// The turn reads item _currentPrefabPos; with no items there is nothing to read.
TEST_F(SplineCustomInstantiateTest, NoItemsPlaceNothingWithOneWarningAndAMissingTemplateLeavesItsPlaceEmpty) {
    SplineCustomInstantiate* deco = Make(7, {});
    // Several frames pass, yet the warning must come once and not on each of them.
    Step(3);
    EXPECT_TRUE(deco->instances().empty());
    EXPECT_EQ(WarningCount(), 1) << Lines(LogLevel::Warning).front();
    EXPECT_EQ(deco->_currentPrefabPos, -1);

    deco->items = {{Resources::Load("Deco/A"), 1.0f}, {nullptr, 1.0f}, {Resources::Load("Deco/C"), 1.0f}};
    Step();
    // Seven turns run A, empty, C, A, empty, C, A. Five copies result, and the last turn leaves
    // the position at 0.
    EXPECT_EQ(Order(*deco), "ACACA") << "the turn keeps its order, the empty item's places stay empty";
    EXPECT_EQ(deco->_currentPrefabPos, 0);
    EXPECT_EQ(ErrorCount(), 0);
}
