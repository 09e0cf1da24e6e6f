// No level lets the player drive off into the empty world: every way out of the start meets a
// wall or a fail zone of the level, and no gap between them lets a vehicle through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/scenes/HudScene.h"
#include "content/templates/VehicleCatalog.h"
#include "game/Scripts/Small/FailTrigger.h"
#include "game/Scripts/UI/SliderPedals.h"
#include "game/Scripts/UIManager.h"
#include "game/Scripts/VehicleSpawner.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/Trailer.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/content/ContentFixture.h"

using namespace engine;

namespace content_test {
namespace {

constexpr float kBumperHeight = 0.5f;  // above the ground, which the layouts put at y = 0

/// What keeps a vehicle inside a level: its solid walls and props, and its fail zones. Roads,
/// loose props, other triggers and vehicles are driven over, pushed away or through.
class Barriers {
public:
    explicit Barriers(const std::vector<GameObject*>& levelRoots) {
        bool first = true;
        for (GameObject* root : levelRoots)
            for (Collider* c : root->GetComponentsInChildren<Collider>()) {
                if (!Stops(*c)) continue;
                barriers_.insert(c);
                if (first) bounds_ = c->bounds();
                first = false;
                bounds_.Encapsulate(c->bounds().min());
                bounds_.Encapsulate(c->bounds().max());
            }
    }

    bool empty() const { return barriers_.empty(); }
    const Bounds& bounds() const { return bounds_; }

    /// The first barrier a horizontal ray from `origin` meets inside the level's bounds, past
    /// whatever does not stop a vehicle; null when the ray leaves the level without one.
    const Collider* Along(Vector3 origin, const Vector3& direction) const {
        constexpr float kPast = 0.01f;
        float left = bounds_.size().magnitude();
        for (int i = 0; i < 256 && left > 0.0f; ++i) {
            RaycastHit hit;
            if (!Physics::Raycast(origin, direction, left, &hit)) return nullptr;
            if (barriers_.count(hit.collider)) return hit.collider;
            // A ray that starts inside a collider does not hit it, so this steps through it.
            origin = hit.point + direction * kPast;
            left -= hit.distance + kPast;
        }
        return nullptr;
    }

    /// Where a vehicle `width` wide gets from `start` out of the level's bounds between its
    /// barriers at bumper height, seen from above on a grid of `cell` metres; nothing when it
    /// can't. Turned barriers count by their axis-aligned boxes, so this may miss a gap between
    /// them, never find one that isn't there.
    std::optional<Vector3> Escape(const Vector3& start, float width, float cell = 0.25f) const {
        std::vector<Bounds> blocking;
        for (const Collider* c : barriers_) {
            const Bounds b = c->bounds();
            if (b.min().y <= kBumperHeight && kBumperHeight <= b.max().y) blocking.push_back(b);
        }
        const float half = width * 0.5f;
        const Vector3 low = bounds_.min() - Vector3{cell, 0, cell};
        const int nx = static_cast<int>(std::ceil(bounds_.size().x / cell)) + 3;
        const int nz = static_cast<int>(std::ceil(bounds_.size().z / cell)) + 3;
        auto at = [&](int i, int k) { return Vector3{low.x + i * cell, kBumperHeight, low.z + k * cell}; };
        auto roomAt = [&](const Vector3& p) {
            return std::none_of(blocking.begin(), blocking.end(), [&](const Bounds& b) {
                return std::fabs(p.x - b.center.x) < b.extents.x + half && std::fabs(p.z - b.center.z) < b.extents.z + half;
            });
        };
        auto outside = [&](const Vector3& p) {
            return p.x < bounds_.min().x || p.x > bounds_.max().x || p.z < bounds_.min().z || p.z > bounds_.max().z;
        };
        std::vector<char> seen(static_cast<size_t>(nx * nz), 0);
        std::vector<std::pair<int, int>> todo{{static_cast<int>(std::lround((start.x - low.x) / cell)),
                                               static_cast<int>(std::lround((start.z - low.z) / cell))}};
        while (!todo.empty()) {
            const auto [i, k] = todo.back();
            todo.pop_back();
            if (i < 0 || k < 0 || i >= nx || k >= nz || seen[static_cast<size_t>(i * nz + k)]) continue;
            seen[static_cast<size_t>(i * nz + k)] = 1;
            const Vector3 p = at(i, k);
            if (!roomAt(p)) continue;
            if (outside(p)) return p;
            todo.insert(todo.end(), {{i + 1, k}, {i - 1, k}, {i, k + 1}, {i, k - 1}});
        }
        return std::nullopt;
    }

private:
    static bool Stops(const Collider& c) {
        if (c.GetComponentInParent<VehicleController>(true) || c.GetComponentInParent<Trailer>(true)) return false;
        if (c.isTrigger()) return c.GetComponent<velbrook::FailTrigger>() != nullptr;
        if (c.CompareTag("Road")) return false;
        const Rigidbody* body = c.attachedRigidbody();
        return !body || body->isKinematic();
    }

    std::set<const Collider*> barriers_;
    Bounds bounds_;
};

/// The start's eight ways out, a quarter turn from each other and the diagonals between.
struct Way {
    const char* name;
    float yaw;  ///< degrees from the start's heading
};
constexpr Way kWays[] = {{"ahead", 0},   {"ahead right", 45}, {"right", 90},  {"behind right", 135},
                         {"behind", 180}, {"behind left", 225}, {"left", 270}, {"ahead left", 315}};

/// Every way out of the start at bumper height meets a barrier of the level.
void ExpectClosedIn(const Barriers& barriers, const Transform& start) {
    ASSERT_FALSE(barriers.empty()) << "the level has no walls and no fail zones";
    Vector3 origin = start.position();
    origin.y = kBumperHeight;
    const Bounds& b = barriers.bounds();
    EXPECT_TRUE(b.min().x < origin.x && origin.x < b.max().x && b.min().z < origin.z && origin.z < b.max().z)
        << "the start lies inside the level";
    const float heading = start.eulerAngles().y;
    for (const Way& way : kWays) {
        const Vector3 direction = Quaternion::Euler(0, heading + way.yaw, 0) * Vector3::forward();
        EXPECT_NE(barriers.Along(origin, direction), nullptr) << "open " << way.name << " of the start";
    }
    float narrowest = 1e9f;
    for (const auto& vehicle : velbrook::content::VehicleCatalog::Garage()) narrowest = std::min(narrowest, vehicle.size.x);
    if (const std::optional<Vector3> out = barriers.Escape(origin, narrowest))
        ADD_FAILURE() << "a vehicle " << narrowest << " m wide gets out at x = " << out->x << ", z = " << out->z;
}

/// The start of the level loaded alone: its spawner, or its own vehicle where it has none.
Transform* Start() {
    if (auto* spawner = FindObjectOfType<velbrook::VehicleSpawner>()) return spawner->transform();
    if (auto* vehicle = FindObjectOfType<VehicleController>()) return vehicle->transform();
    return nullptr;
}

class LevelEnclosureTest : public ContentFixture, public testing::WithParamInterface<LevelKind> {};

TEST_P(LevelEnclosureTest, EveryWayOutOfEveryStartMeetsAWallOrAFailZone) {
    const LevelKind& kind = GetParam();
    int levels = 0;
    for (int n = 1; SceneManager::IsRegistered(velbrook::content::LevelBuilder::SceneName(kind.mode, n)); ++n) {
        const std::string name = velbrook::content::LevelBuilder::SceneName(kind.mode, n);
        SCOPED_TRACE(name);
        ++levels;
        SceneManager::LoadScene(name);
        Step();
        Transform* start = Start();
        ASSERT_NE(start, nullptr);
        ExpectClosedIn(Barriers(SceneManager::GetSceneByName(name).GetRootGameObjects()), *start);
    }
    EXPECT_EQ(levels, kind.levels) << "levels 1 to n";
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(Kinds, LevelEnclosureTest, testing::ValuesIn(kLevelKinds), KindName);

// Free drive as the player meets it: the yard loaded into its environment, with the vehicle at
// the start and the environment's own far boundary, which is no part of the level.
class FreeDriveEnclosureTest : public ContentFixture, public testing::WithParamInterface<int> {};

TEST_P(FreeDriveEnclosureTest, EveryWayOutOfTheStartMeetsAWallOrAFailZoneOfTheYard) {
    const int environment = GetParam();
    ASSERT_NE(PlayFromMenu(5, environment, environment), nullptr);
    ASSERT_NE(VehicleController::ActiveVehicle(), nullptr);
    GameObject* folder = GameObject::Find("Levels");
    ASSERT_NE(folder, nullptr);
    std::vector<GameObject*> level;
    for (Transform* child : folder->transform()->children()) level.push_back(child->gameObject());
    auto* spawner = folder->GetComponentInChildren<velbrook::VehicleSpawner>();
    ASSERT_NE(spawner, nullptr);
    ExpectClosedIn(Barriers(level), *spawner->transform());
}

INSTANTIATE_TEST_SUITE_P(Environments, FreeDriveEnclosureTest, testing::Values(1, 2, 3, 4), EnvironmentName);

class LevelEnclosureDriveTest : public ContentFixture {};

TEST_F(LevelEnclosureDriveTest, ReversingFromTheStartOfCarLevel21FailsOrHitsAWallCloseBehindIt) {
    velbrook::UIManager* ui = PlayFromMenu(1, 21, 1);
    ASSERT_NE(ui, nullptr);
    VehicleController* car = VehicleController::ActiveVehicle();
    ASSERT_NE(car, nullptr);
    const Vector3 start = car->transform()->position();
    ui->_gearChangeSlider->SetValue(velbrook::content::HudScene::SLIDER_REVERSE);
    Pedal("ThrottlePedal")->SetValue(0.6f);
    EXPECT_TRUE(StepUntil([&] { return ui->_levelFinished || ui->collisionCount > 0; }, 60 * 30))
        << "drove away to z = " << car->transform()->position().z;
    EXPECT_GT(car->transform()->position().z, start.z - 12.0f) << "stopped close behind the start";
}

}  // namespace
}  // namespace content_test
