// One fixed physics step of a parking-lot scene: one car-sized compound body, 40 static boxes,
// 20 dynamic props and 10 triggers. The same scene runs through the engine layer and in a bare
// Bullet world with the same settings, its static objects made the way Bullet intends, so the
// layer's own cost (Transform sync, pose write-back, trigger and contact events, its handling of
// static objects) shows as the difference.
//
// Beside it, the frame that leaves a level of many static boxes for an empty scene, at several
// level sizes: its cost per box should not grow with the level.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using engine::Vector3;

// The scene restarts every few seconds of simulated time so props stay awake and the car keeps
// meeting things, as in a level; the rebuild is not timed.
constexpr int kStepsPerScene = 150;
constexpr float kCarSpeed = 3.0f;
// The layer's default angular drag of 0.05 per second, in Bullet's terms.
const float kAngularDamping = 1.0f - std::pow(1.0f - 0.05f * 0.02f, 50.0f);

struct BoxDef {
    Vector3 position, size;
};

struct SceneDef {
    std::vector<BoxDef> statics, props, triggers;
    Vector3 carPosition{-6.0f, 0.55f, 0.0f};
    std::vector<BoxDef> carParts;  // relative to the car
    float carMass = 1200.0f;
    float propMass = 10.0f;
};

SceneDef MakeScene() {
    SceneDef s;
    s.statics.push_back({{0, -0.5f, 0}, {60, 1, 60}});  // ground
    for (int i = 0; i < 13; ++i) {                      // kerbs on both sides, posts beyond
        float x = -12.0f + 2.0f * static_cast<float>(i);
        s.statics.push_back({{x, 0.1f, 4.0f}, {1.8f, 0.2f, 0.3f}});
        s.statics.push_back({{x, 0.1f, -4.0f}, {1.8f, 0.2f, 0.3f}});
        s.statics.push_back({{x, 0.5f, 8.0f}, {0.3f, 1.0f, 0.3f}});
    }
    for (int i = 0; i < 20; ++i) {  // crates in the car's way, a few stacked
        float x = -2.0f + 1.1f * static_cast<float>(i % 5);
        float z = -1.2f + 0.8f * static_cast<float>((i / 5) % 4);
        s.props.push_back({{x, 0.26f, z}, {0.5f, 0.5f, 0.5f}});
    }
    for (int i = 0; i < 10; ++i) {  // parking spots and zones, along and beside the path
        float x = -8.0f + 2.0f * static_cast<float>(i);
        float z = i % 2 == 0 ? 0.0f : 2.5f;
        s.triggers.push_back({{x, 0.5f, z}, {2.5f, 1.0f, 5.0f}});
    }
    s.carParts = {{{0, 0.0f, 0}, {4.4f, 0.5f, 1.9f}},
                  {{-0.3f, 0.55f, 0}, {2.2f, 0.6f, 1.7f}},
                  {{2.3f, -0.05f, 0}, {0.2f, 0.3f, 1.8f}},
                  {{-2.3f, -0.05f, 0}, {0.2f, 0.3f, 1.8f}}};
    return s;
}

// ---------------------------------------------------------------- through the engine layer

class LayerScene {
public:
    void Build(const SceneDef& s) {
        engine::Engine::Reset();
        engine::Log::SetConsoleEnabled(false);
        auto box = [](const BoxDef& b, bool trigger) {
            auto* go = engine::GameObject::Create("Box");
            go->transform()->SetPosition(b.position);
            auto* c = go->AddComponent<engine::BoxCollider>();
            c->SetSize(b.size);
            c->SetIsTrigger(trigger);
            return go;
        };
        for (auto& b : s.statics) box(b, false);
        for (auto& b : s.triggers) box(b, true);
        for (auto& b : s.props)
            box(b, false)->AddComponent<engine::Rigidbody>()->SetMass(s.propMass);
        auto* car = engine::GameObject::Create("Car");
        car->transform()->SetPosition(s.carPosition);
        car_ = car->AddComponent<engine::Rigidbody>();
        car_->SetMass(s.carMass);
        car_->SetCenterOfMass({0, 0, 0});  // as the bare body has it
        for (auto& part : s.carParts) {
            auto* child = engine::GameObject::Create("Part");
            child->transform()->SetParent(car->transform(), false);
            child->transform()->SetLocalPosition(part.position);
            child->AddComponent<engine::BoxCollider>()->SetSize(part.size);
        }
        world_ = &engine::PhysicsWorld::Get();
        engine::Rigidbody* rb = car_;
        world_->AddPreStepAction([rb](float) {
            Vector3 v = rb->velocity();
            rb->SetVelocity({kCarSpeed, v.y, 0});
        });
    }
    void Step() { world_->Step(); }
    float CarX() const { return car_->transform()->position().x; }
    int Objects() const { return world_->dynamicsWorld()->getNumCollisionObjects(); }

private:
    engine::PhysicsWorld* world_ = nullptr;
    engine::Rigidbody* car_ = nullptr;
};

// ---------------------------------------------------------------- bare Bullet

class BareScene {
public:
    void Build(const SceneDef& s) {
        Clear();
        config_ = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
        broadphase_ = std::make_unique<btDbvtBroadphase>();
        solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
        world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                           solver_.get(), config_.get());
        // The same world settings as the layer's.
        world_->setGravity(btVector3(0, -9.81f, 0));
        world_->setForceUpdateAllAabbs(false);
        world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;

        auto shape = [this](const Vector3& size) {
            shapes_.push_back(
                std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
            return shapes_.back().get();
        };
        // Static objects as Bullet intends them: mass-0 bodies, which the world puts to
        // sleep in the static group, so their bounds are not recomputed every step.
        auto fixed = [&](const BoxDef& b, bool trigger) {
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape(b.size));
            info.m_friction = 0.6f;
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), ToBt(b.position));
            auto o = std::make_unique<btRigidBody>(info);
            if (trigger)
                o->setCollisionFlags(o->getCollisionFlags() |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world_->addRigidBody(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            objects_.push_back(std::move(o));
        };
        for (auto& b : s.statics) fixed(b, false);
        for (auto& b : s.triggers) fixed(b, true);
        auto body = [&](btCollisionShape* sh, float mass, const Vector3& at) {
            btVector3 inertia;
            sh->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, sh, inertia);
            info.m_friction = 0.6f;
            auto rb = std::make_unique<btRigidBody>(info);
            rb->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(at)));
            rb->setSleepingThresholds(0.05f, 0.05f);
            rb->setDamping(0.0f, kAngularDamping);
            world_->addRigidBody(rb.get());
            btRigidBody* raw = rb.get();
            objects_.push_back(std::move(rb));
            return raw;
        };
        for (auto& b : s.props) body(shape(b.size), s.propMass, b.position);
        auto compound = std::make_unique<btCompoundShape>();
        for (auto& part : s.carParts)
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(part.position)),
                                    shape(part.size));
        car_ = body(compound.get(), s.carMass, s.carPosition);
        shapes_.push_back(std::move(compound));
    }
    void Step() {
        btVector3 v = car_->getLinearVelocity();
        car_->setLinearVelocity(btVector3(kCarSpeed, v.y(), 0));
        car_->activate(true);
        world_->stepSimulation(0.02f, 0, 0.02f);
    }
    float CarX() const { return car_->getWorldTransform().getOrigin().x(); }
    int Objects() const { return world_->getNumCollisionObjects(); }
    ~BareScene() { Clear(); }

private:
    static btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
    void Clear() {
        if (world_)
            for (auto& o : objects_) world_->removeCollisionObject(o.get());
        objects_.clear();
        world_.reset();
        shapes_.clear();
    }
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    btRigidBody* car_ = nullptr;
};

template <class Scene, class StepFn>
void RunSteps(benchmark::State& state, Scene& scene, StepFn step) {
    const SceneDef def = MakeScene();
    scene.Build(def);
    int steps = 0;
    for (auto _ : state) {
        if (steps == kStepsPerScene) {
            state.PauseTiming();
            scene.Build(def);
            steps = 0;
            state.ResumeTiming();
        }
        step();
        ++steps;
    }
    // Both scenes simulate the same motion; the car's position after the last step shows it.
    state.counters["carX"] = scene.CarX();
    state.counters["stepInScene"] = steps;
    // One Bullet object for each box, each prop and the car, on both sides.
    const int objects = scene.Objects();
    state.counters["objects"] = objects;
    if (objects !=
        static_cast<int>(def.statics.size() + def.triggers.size() + def.props.size()) + 1)
        state.SkipWithError("the world does not hold the scene's objects");
}

void BM_PhysicsStep_EngineLayer(benchmark::State& state) {
    LayerScene scene;
    RunSteps(state, scene, [&] { scene.Step(); });
    engine::Engine::Reset();
}

// The whole engine frame of 0.02 s: one fixed step plus the frame's behaviour passes (the
// colliders and bodies are behaviours too) and its end-of-frame work.
void BM_PhysicsStep_EngineFrame(benchmark::State& state) {
    LayerScene scene;
    RunSteps(state, scene, [] { engine::Engine::Get().Step(0.02f); });
    engine::Engine::Reset();
}

void BM_PhysicsStep_BareBullet(benchmark::State& state) {
    BareScene scene;
    RunSteps(state, scene, [&] { scene.Step(); });
}

BENCHMARK(BM_PhysicsStep_BareBullet)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PhysicsStep_EngineLayer)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PhysicsStep_EngineFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// ---------------------------------------------------------------- leaving a level

// A level of `n` static boxes in a grid, each on its own root object, placed in the world by a
// physics step; the timed frame loads an empty scene, which unloads the level at its end.
void BM_LeaveLevelOfStaticBoxes(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::Engine::Reset();
    engine::Log::SetConsoleEnabled(false);
    engine::SceneManager::Register("Boxes", [n] {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        for (int i = 0; i < n; ++i) {
            auto* go = engine::GameObject::Create("Box");
            go->transform()->SetPosition(
                {2.0f * static_cast<float>(i % side), 0.5f, 2.0f * static_cast<float>(i / side)});
            go->AddComponent<engine::BoxCollider>();
        }
    });
    engine::SceneManager::Register("Empty", [] {});
    engine::Engine& e = engine::Engine::Get();
    auto* world = engine::PhysicsWorld::Get().dynamicsWorld();
    for (auto _ : state) {
        state.PauseTiming();
        engine::SceneManager::LoadScene("Boxes");
        e.Step(engine::PhysicsWorld::kStep);  // built at the end of this frame
        e.Step(engine::PhysicsWorld::kStep);  // placed by this frame's physics step
        if (world->getNumCollisionObjects() != n) {
            state.SkipWithError("the level's boxes are not in the world");
            break;
        }
        // Paused, the leaving frame runs no physics step: its work is the unload alone.
        engine::Time::SetTimeScale(0.0f);
        state.ResumeTiming();
        engine::SceneManager::LoadScene("Empty");
        e.Step(engine::PhysicsWorld::kStep);
        state.PauseTiming();
        engine::Time::SetTimeScale(1.0f);
        state.ResumeTiming();
        if (world->getNumCollisionObjects() != 0 || e.objects().size() != 0) {
            state.SkipWithError("the level was not unloaded");
            break;
        }
    }
    state.SetComplexityN(n);
    // Time per box unloaded.
    state.counters["perBox"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
    engine::Engine::Reset();
}
BENCHMARK(BM_LeaveLevelOfStaticBoxes)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
