/*
 * Checks a component that places copies of templates along a spline held by a container. The
 * fixture registers three templates and puts the container and the instancer on one object. A test
 * then changes public settings and either steps the engine, which makes the component notice the
 * change and rebuild, or calls UpdateInstances to build at once. Places, names and build counts
 * are compared with values worked out from simple paths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/feedback/SplineContainer.h"
#include "platform/feedback/SplineInstantiate.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using Settings = SplineInstantiateSettings;

namespace {

class SplineInstantiateTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The factory captures name by value, which copies a pointer to a string literal, so it
        // can still run after this loop has ended.
        for (const char* name : {"Lamp", "Tree", "Bench"})
            Resources::Register(std::string("Deco/") + name, [name] { return GameObject::Create(name); });
    }
    static Prefab* Template(const std::string& name) { return Resources::Load("Deco/" + name); }

    /// An instancer with its container on one object, along the given points.
    SplineInstantiate* Make(std::vector<Vector3> points) {
        GameObject* go = GameObject::Create("Decoration");
        // Each call replaces this pointer, so after several calls it refers to the latest
        // container only.
        container = go->AddComponent<SplineContainer>();
        container->AddSpline(std::move(points));
        auto* si = go->AddComponent<SplineInstantiate>();
        si->container = container;
        si->items = {{Template("Lamp"), 1.0f}};
        return si;
    }
    static std::vector<Vector3> Positions(const SplineInstantiate& si) {
        std::vector<Vector3> out;
        for (GameObject* go : si.instances()) out.push_back(go->transform()->position());
        return out;
    }
    static void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }

    SplineContainer* container = nullptr;
};

}  // namespace

TEST_F(SplineInstantiateTest, EachMethodFindsItsPlacesAlongTheSpline) {
    // An L: 4 along x, then 4 along z.
    const std::vector<Vector3> ell{{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};
    struct Case {
        const char* what;
        Settings::Method method;
        float spacing;
        std::vector<Vector3> expected;
    };
    // The spacing is a number of copies for InstanceCount and a length for the other two. The path
    // is 8 long, so 5 copies with both ends included stand 8 / 4 = 2 apart. Every 3 m gives 0, 3
    // and 6, the last being 2 up the second leg, and 9 is past the end. In a straight line, 5 m
    // from the origin meets the second leg at z = 3, since 4 and 3 are the sides of a right
    // triangle with a longest side of 5; too little path is left for another.
    const Case cases[] = {
        {"count 5", Settings::Method::InstanceCount, 5, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 0, 2}, {4, 0, 4}}},
        {"count 1", Settings::Method::InstanceCount, 1, {{0, 0, 0}}},
        {"count 0", Settings::Method::InstanceCount, 0, {}},
        {"every 3 m along", Settings::Method::SpacingDistance, 3, {{0, 0, 0}, {3, 0, 0}, {4, 0, 2}}},
        {"5 m in a straight line", Settings::Method::LinearDistance, 5, {{0, 0, 0}, {4, 0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SplineInstantiate* si = Make(ell);
        si->method = c.method;
        // An equal minimum and maximum leave nothing to chance, so the places can be compared
        // exactly.
        si->spacingMin = si->spacingMax = c.spacing;
        Step();
        std::vector<Vector3> got = Positions(*si);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) ExpectNear(got[i], c.expected[i]);
    }
}

TEST_F(SplineInstantiateTest, CopiesAreTurnedAlongTheSplineAndOffsetInTheirSpace) {
    SplineInstantiate* si = Make({{0, 0, 0}, {10, 0, 0}});
    si->method = Settings::Method::InstanceCount;
    si->spacingMin = si->spacingMax = 2;
    Step();
    ASSERT_EQ(si->instances().size(), 2u);
    GameObject* first = si->instances()[0];
    EXPECT_EQ(first->transform()->parent()->gameObject()->name(), "Instances");
    EXPECT_EQ(first->transform()->parent()->parent(), si->transform());
    ExpectNear(first->transform()->forward(), Vector3::right());  // Z along the spline
    ExpectNear(first->transform()->up(), Vector3::up());

    // X chosen as the forward axis; 2 m to the spline's left; a quarter turn about world up;
    // twice as tall.
    si->forwardAxis = Settings::Axis::X;
    si->positionOffset = {{-2, 0, 0}, {-2, 0, 0}, false, false, false, Settings::OffsetSpace::Spline};
    si->rotationOffset = {{0, 90, 0}, {0, 90, 0}, false, false, false, Settings::OffsetSpace::World};
    si->scaleOffset = {{1, 2, 1}, {1, 2, 1}};
    Step();
    ASSERT_EQ(si->instances().size(), 2u);
    Transform* t = si->instances()[1]->transform();
    ExpectNear(t->position(), {10, 0, 2});  // left of +x is +z
    ExpectNear(t->right(), -Vector3::forward());  // X along the spline, then turned a quarter
    ExpectNear(t->localScale(), {1, 2, 1});

    // World space ignores the spline's direction.
    si->space = Settings::Space::World;
    si->forwardAxis = Settings::Axis::Z;
    si->rotationOffset = {};
    Step();
    // The rotation offset has been cleared, so any turn left over would come from the spline,
    // whose direction is +x. Facing +z shows that it is not used.
    ExpectNear(si->instances()[0]->transform()->forward(), Vector3::forward());
}

TEST_F(SplineInstantiateTest, TheSeedMakesEveryDrawRepeatable) {
    auto build = [&](std::uint32_t seed) {
        SplineInstantiate* si = Make({{0, 0, 0}, {50, 0, 0}});
        si->method = Settings::Method::SpacingDistance;
        si->spacingMin = 1.0f;
        si->spacingMax = 4.0f;
        // Only the flag for z is on, so z is drawn between -1 and 1 while the offset leaves x and
        // y alone.
        si->positionOffset = {{0, 0, -1}, {0, 0, 1}, false, false, true, Settings::OffsetSpace::World};
        si->items = {{Template("Lamp"), 3.0f}, {Template("Tree"), 1.0f}, {Template("Bench"), 0.0f}};
        si->seed = seed;
        // Each call of build works on a new instancer, so equal results come from the equal seed
        // and not from shared copies.
        si->UpdateInstances();
        std::vector<std::string> out;
        for (GameObject* go : si->instances()) {
            Vector3 p = go->transform()->position();
            EXPECT_GE(p.z, -1.0f);
            EXPECT_LE(p.z, 1.0f);
            EXPECT_EQ(p.y, 0.0f) << "only the random axis moves";
            // Name and place go into one string, so comparing two lists checks the choice of item,
            // the spacing and the offset together.
            out.push_back(go->name() + "@" + std::to_string(p.x) + "," + std::to_string(p.z));
        }
        return out;
    };
    std::vector<std::string> a = build(7), b = build(7), c = build(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    int lamps = 0, trees = 0;
    for (const std::string& s : a) {
        EXPECT_EQ(s.find("Bench"), std::string::npos) << "a zero probability never wins";
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test that ignores whatever follows the template's name.
        lamps += s.rfind("Lamp", 0) == 0;
        trees += s.rfind("Tree", 0) == 0;
    }
    // Gaps of at most 4 on a length of 50 give at least 13 draws. With a fixed seed the outcome
    // does not vary between runs, so comparing the counts is reliable although a draw is random.
    EXPECT_GT(lamps, trees) << "weighted three to one";
    EXPECT_GT(trees, 0);
}

TEST_F(SplineInstantiateTest, RebuildsOnlyWhenTheSplineOrASettingChanges) {
    SplineInstantiate* si = Make({{0, 0, 0}, {10, 0, 0}});
    // No method is set here, and the default one takes the spacing as a count: 3 copies, the last
    // at the end of the spline.
    si->spacingMin = si->spacingMax = 3;
    Step();
    EXPECT_EQ(si->buildCount(), 1);
    // These handles turn empty when their objects are destroyed, whereas raw pointers to the old
    // copies could not be tested after a rebuild.
    std::vector<Ref<GameObject>> before;
    for (GameObject* go : si->instances()) before.emplace_back(go);
    Step(5);
    EXPECT_EQ(si->buildCount(), 1) << "nothing changed";

    container->SetSpline(0, {{0, 0, 0}, {0, 0, 20}});
    Step();
    EXPECT_EQ(si->buildCount(), 2);
    ASSERT_EQ(si->instances().size(), 3u);
    ExpectNear(si->instances()[2]->transform()->position(), {0, 0, 20});
    for (const Ref<GameObject>& old : before) EXPECT_FALSE(old) << "the last build's copies go";

    // Both bounds change before the next step, yet the build count rises by only one, because the
    // changes are picked up together.
    si->spacingMax = si->spacingMin = 4;
    Step();
    EXPECT_EQ(si->buildCount(), 3);
    EXPECT_EQ(si->instances().size(), 4u);
    // Another step runs before the engine's own object list is counted. Copies of earlier builds
    // that were still held there would push the number above 4.
    Step();
    int live = 0;
    for (auto& go : Engine::Get().objects()) live += go->name() == "Lamp(Clone)";
    EXPECT_EQ(live, 4) << "old copies are freed";
}

TEST_F(SplineInstantiateTest, NoItemsOrNoTemplatePlaceNothingThereAndSayWhy) {
    SplineInstantiate* si = Make({{0, 0, 0}, {10, 0, 0}});
    si->spacingMin = si->spacingMax = 5;
    si->items.clear();
    // Three steps give one warning, so a build that places nothing is not tried again on each
    // step.
    Step(3);
    EXPECT_TRUE(si->instances().empty());
    EXPECT_EQ(WarningCount(), 1) << "one line for the build, not one per place";

    // The item without a template has the same weight as Tree but takes no part in the choice, so
    // all five places are filled. Its warning names it by index and appears once, not once per
    // place.
    si->items = {{nullptr, 1.0f}, {Template("Tree"), 1.0f}};
    Step();
    EXPECT_EQ(si->instances().size(), 5u) << "the default choice passes over the missing template";
    EXPECT_EQ(Log::Count(LogLevel::Warning, "item 0 has no template"), 1);
    EXPECT_EQ(ErrorCount(), 0);
}
