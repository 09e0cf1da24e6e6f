// Fail zones and movable props in the level layouts, and the vehicles' own collision checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelLayoutFile.h"
#include "content/scenes/LevelScenes.h"
#include "content/templates/VehicleCatalog.h"
#include "content/templates/VehicleTemplates.h"
#include "game/Scripts/Small/CarCollisionCheck.h"
#include "game/Scripts/Small/FailTrigger.h"
#include "game/Scripts/Small/ObjectCollisionCheck.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "tests/content/ContentFixture.h"

using namespace engine;
using velbrook::content::LevelBuilder;
using velbrook::content::LevelLayoutFile;

namespace content_test {
namespace {

// Adds one typed search over a whole scene to the inherited fixture, whose Load, Root, Step and
// log helpers do the rest of the work in the tests below.
class LevelHazardsTest : public ContentFixture {
protected:
    // Walks the scene root by root, because a scene hands out only its root objects. A component
    // on the root itself is found too, which matters for fail zones, as they are roots. Inactive
    // objects are asked for as well, so a hazard that starts switched off still counts. The
    // pointers are borrowed from the scene.
    template <class T>
    static std::vector<T*> All(const Scene& scene) {
        std::vector<T*> out;
        for (GameObject* root : scene.GetRootGameObjects())
            for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
        return out;
    }
};

// x follows the level's place in the range: 2 at level 1 and 3 at level 2. The alternate mirror
// flips the second level, so the cone stands at x = 2 and then at x = -3. The barrel has no name
// or mass and the first fail zone no name or mesh, so that the defaults are exercised too.
const char* kHazards = R"({
  "mode": 1,
  "layouts": {
    "lot": {
      "params": {"x": {"cycle": [2, 3]}},
      "objects": [
        {"kind": "spawner", "spawn": false},
        {"kind": "parkingSpot", "position": [0, 0, 14], "size": [3, 2, 6]},
        {"kind": "movableProp", "name": "Cone_A", "mesh": "Cone", "position": ["$x", 0, 4], "rotation": [0, 30, 0],
         "collider": [0.4, 0.7, 0.4], "mass": 3},
        {"kind": "movableProp", "mesh": "Barrel", "position": [-1, 0, 6], "scale": [2, 2, 2], "collider": [0.5, 1, 0.5]},
        {"kind": "failZone", "position": ["$x", 0, -8], "size": [6, 2, 3]},
        {"kind": "failZone", "name": "Pit", "mesh": "ConstructionPit", "position": [4, 0, 9], "size": [2, 1, 2]}
      ]
    }
  },
  "levels": [{"from": 1, "to": 2, "layout": "lot", "mirror": "alternate"}]
})";

TEST_F(LevelHazardsTest, FailZonesAndMovablePropsAreBuiltFromTheLayout) {
    // One parsed file serves both levels; what differs between them comes from the level number
    // given to Load.
    auto file = LevelLayoutFile::Parse(kHazards, "hazards.json");
    ASSERT_NE(file, nullptr);
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        const float sign = n == 2 ? -1.0f : 1.0f;  // level 2 is mirrored
        const float x = n == 2 ? 3.0f : 2.0f;
        Scene scene = Load(file, n);

        // Both props under one root, each a pushable body that watches its place.
        GameObject* props = Root(scene, LevelBuilder::MOVABLE_PROPS_NAME);
        ASSERT_NE(props, nullptr);
        EXPECT_EQ(props->transform()->childCount(), 2);
        // The body belongs on each prop and not on the shared root, or a push against one prop
        // would move them all.
        EXPECT_EQ(props->GetComponent<Rigidbody>(), nullptr);
        Transform* cone = props->transform()->Find("Cone_A");
        ASSERT_NE(cone, nullptr);
        EXPECT_NEAR(cone->localPosition().x, sign * x, 1e-4f);
        EXPECT_NEAR(cone->localPosition().z, 4.0f, 1e-4f);
        // Mirroring across X = 0 negates a yaw as well as x: 30 becomes -30, which Euler angles
        // from 0 to 360 report as 330.
        EXPECT_NEAR(cone->localEulerAngles().y, n == 2 ? 330.0f : 30.0f, 1e-2f);
        auto* body = cone->gameObject()->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        // A kinematic body would not give way when pushed.
        EXPECT_FALSE(body->isKinematic());
        EXPECT_FLOAT_EQ(body->mass(), 3.0f);
        auto* box = cone->gameObject()->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isTrigger());
        // The layout gives a prop's position at its foot, so the 0.7 high collider has to be
        // lifted by half its height for its underside to reach y = 0.
        EXPECT_NEAR(box->bounds().min().y, 0.0f, 0.02f) << "stands on the ground";
        EXPECT_NE(cone->gameObject()->GetComponent<velbrook::ObjectCollisionCheck>(), nullptr);
        EXPECT_EQ(cone->gameObject()->GetComponent<MeshFilter>()->sharedMesh()->name(), "Cone");
        Transform* barrel = props->transform()->Find("Barrel");
        ASSERT_NE(barrel, nullptr) << "named after its mesh";
        EXPECT_EQ(barrel->localScale(), (Vector3{2, 2, 2}));
        EXPECT_FLOAT_EQ(barrel->gameObject()->GetComponent<Rigidbody>()->mass(), 5.0f)
            << "the default mass";

        // Fail zones: a trigger box that reports vehicles, drawn only when it names a mesh.
        GameObject* zone = Root(scene, "FailZone");
        ASSERT_NE(zone, nullptr);
        auto* trigger = zone->GetComponent<velbrook::FailTrigger>();
        ASSERT_NE(trigger, nullptr);
        // The trigger must already hold its collider here, as the checks below and the car level
        // test read the zone's box through this reference.
        ASSERT_TRUE(trigger->_bc);
        EXPECT_EQ(trigger->_bc.get(), zone->GetComponent<BoxCollider>());
        EXPECT_TRUE(trigger->_bc->isTrigger());
        EXPECT_NEAR(trigger->_bc->bounds().center.x, sign * x, 1e-4f);
        EXPECT_NEAR(trigger->_bc->bounds().min().y, 0.0f, 1e-4f);
        EXPECT_NEAR(trigger->_bc->bounds().size().x, 6.0f, 1e-4f);
        // A zone without a mesh gets no mesh filter at all, so there is nothing to draw; the pit
        // below names a mesh and gets one.
        EXPECT_EQ(zone->GetComponent<MeshFilter>(), nullptr);
        GameObject* pit = Root(scene, "Pit");
        ASSERT_NE(pit, nullptr);
        EXPECT_EQ(pit->GetComponent<MeshFilter>()->sharedMesh()->name(), "ConstructionPit");
    }
    // Counted after both levels, so a complaint while parsing or while building either of them
    // fails the test.
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
    EXPECT_EQ(WarningCount(), 0) << Joined(Lines(LogLevel::Warning));
}

TEST_F(LevelHazardsTest, MovingTheLevelIntoTheEnvironmentsFolderKnocksNoProp) {
    auto file = LevelLayoutFile::Parse(kHazards, "hazards.json");
    ASSERT_NE(file, nullptr);
    Scene scene = Load(file, 1);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    // A box 1 high centred at y = -0.5 has its top at y = 0, where the props stand. Without it the
    // non-kinematic props would fall, and the test could not tell a fall from a knock.
    ground->AddComponent<BoxCollider>()->SetSize({50, 1, 50});
    // Lets the props come to rest first, so that what follows is due to the move alone.
    Step(30);
    // A folder away from the origin and turned: each root keeps its place in the world.
    GameObject* folder = GameObject::Create("Levels");
    folder->transform()->SetPositionAndRotation({12, 0, -7}, Quaternion::Euler(0, 40, 0));
    // Keeping the world pose while changing parent gives every root a new local pose. A prop that
    // watched its local place would see a jump here, although nothing touched it.
    for (GameObject* root : scene.GetRootGameObjects())
        root->transform()->SetParent(folder->transform(), true);
    Step(60);
    std::vector<velbrook::ObjectCollisionCheck*> found =
        FindObjectsOfType<velbrook::ObjectCollisionCheck>(true);
    ASSERT_EQ(found.size(), 2u);
    for (auto* check : found) {
        SCOPED_TRACE(check->gameObject()->name());
        // The flag must still be set after the move and a further 60 steps: a prop that took the
        // new parent for a hit would have cleared it.
        EXPECT_TRUE(check->_active) << "not counted";
        EXPECT_TRUE(check->gameObject()->activeSelf());
    }
}

// The game's own car levels stay winnable with their hazards: no fail zone or movable prop on
// the spot, at the start, or on the straight way from the start to the spot.
TEST_F(LevelHazardsTest, EveryCarLevelKeepsItsHazardsOffTheSpotTheStartAndTheWayBetween) {
    // The two maxima are taken apart, so together they may describe a car larger than any single
    // one in the garage.
    float widest = 0, longest = 0;
    for (const auto& v : velbrook::content::VehicleCatalog::Garage()) {
        widest = std::max(widest, v.size.x);
        longest = std::max(longest, v.size.z);
    }
    auto file = LevelLayoutFile::Load(velbrook::content::LevelScenes::Folder() / "car.json");
    ASSERT_NE(file, nullptr);
    int zones = 0, props = 0;
    for (int n : file->LevelNumbers()) {
        SCOPED_TRACE(n);
        Scene scene = Load(file, n);
        GameObject* manager = Root(scene, LevelBuilder::SPOT_MANAGER_NAME);
        ASSERT_NE(manager, nullptr);
        Bounds spot = manager->transform()
                          ->Find(LevelBuilder::SPOT_NAME)
                          ->gameObject()
                          ->GetComponent<BoxCollider>()
                          ->bounds();
        Vector3 start = Root(scene, "VehicleSpawner")->transform()->position();
        // A square as wide as the longest car is long, so the start's heading is not needed.
        // Raised by 1 and 2 high, it spans from the start's own height to 2 above it.
        Bounds startArea(start + Vector3{0, 1, 0}, {longest, 2, longest});

        std::vector<Bounds> hazards;
        for (auto* zone : All<velbrook::FailTrigger>(scene)) {
            hazards.push_back(zone->_bc->bounds());
            ++zones;
        }
        for (auto* prop : All<velbrook::ObjectCollisionCheck>(scene)) {
            hazards.push_back(prop->GetComponent<BoxCollider>()->bounds());
            ++props;
        }
        for (const Bounds& hazard : hazards) {
            EXPECT_FALSE(hazard.Intersects(spot)) << "the spot is free";
            EXPECT_FALSE(hazard.Intersects(startArea)) << "the start is free";
            // Samples the straight way in steps of a twentieth. On a way of 20 the boxes are 1
            // apart, so boxes wider than that overlap and leave no gap for a hazard to hide in.
            for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
                Bounds way(Vector3::Lerp(start, spot.center, t) + Vector3{0, 1, 0},
                           {widest, 2, widest});
                EXPECT_FALSE(hazard.Intersects(way)) << "in the way at " << t;
            }
        }
    }
    // Both counts are totals over all levels of the file. They keep the loops above from passing
    // merely because no hazards were found.
    EXPECT_GE(zones, 7) << "the first levels have fail zones";
    EXPECT_GE(props, 7 * 3) << "and movable props";
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
}

TEST_F(LevelHazardsTest, EveryVehicleTemplateCarriesItsOwnCollisionCheck) {
    for (const auto& def : velbrook::content::VehicleCatalog::Garage()) {
        SCOPED_TRACE(def.model);
        // The template is instantiated as in play, so the check is looked for on the copy and not
        // on the asset.
        GameObject* vehicle =
            Instantiate(Resources::Load(velbrook::content::VehicleTemplates::PathOf(def.id)),
                        {0, 0.1f, 0}, Quaternion::identity());
        ASSERT_NE(vehicle, nullptr);
        std::vector<velbrook::CarCollisionCheck*> checks =
            vehicle->GetComponentsInChildren<velbrook::CarCollisionCheck>(true);
        // Exactly one in the whole hierarchy: with a second one, a single hit could be handled
        // twice.
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_EQ(checks.front()->gameObject(), vehicle) << "on the body that collides";
        EXPECT_FALSE(checks.front()->_thisIsTrailer);
        // Removed at once, because the next vehicle is placed at the same spot within the same
        // loop.
        DestroyImmediate(vehicle);
    }
}

}  // namespace
}  // namespace content_test
