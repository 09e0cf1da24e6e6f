// One frame (Engine::Step(1/60)) of a driven car towing a trailer on flat ground: the car's
// and the trailer's ray-cast wheels, the powertrain, the hitch's trigger and joint, the
// flip-over check and the physics step with its events. Run with repetitions for the median.
#include <benchmark/benchmark.h>

#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/FlipOverCheck.h"
#include "platform/vehicle/PlayerDrivingInput.h"
#include "platform/vehicle/Trailer.h"
#include "platform/vehicle/TrailerHitch.h"
#include "platform/vehicle/VehicleController.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;
// The scene is rebuilt (untimed) now and then so the car stays on its circle near the origin.
constexpr int kFramesPerScene = 1200;

VehicleWheel Wheel(const Vector3& at, bool steer) {
    VehicleWheel w;
    w.position = at;
    w.steer = steer;
    return w;
}

bool BuildScene() {
    Engine::Reset();
    Log::SetConsoleEnabled(false);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});

    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({0, 0.1f, 0});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetMass(1200.0f);
    auto* body = car->AddComponent<BoxCollider>();
    body->SetSize({1.8f, 0.7f, 4.2f});
    body->SetCenter({0, 0.85f, 0});
    rb->SetCenterOfMass({0, 0.55f, 0});
    auto* vc = car->AddComponent<VehicleController>();
    vc->wheels = {Wheel({-0.8f, 0.55f, 1.3f}, true), Wheel({0.8f, 0.55f, 1.3f}, true),
                  Wheel({-0.8f, 0.55f, -1.3f}, false), Wheel({0.8f, 0.55f, -1.3f}, false)};
    car->AddComponent<FlipOverCheck>();
    GameObject* h = GameObject::Create("Hitch");
    h->transform()->SetParent(car->transform(), false);
    h->transform()->SetLocalPosition({0, 0.5f, -2.4f});
    auto* trigger = h->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({0.8f, 1.0f, 0.8f});
    auto* hitch = h->AddComponent<TrailerHitch>();
    hitch->autoAttach = true;

    GameObject* tr = GameObject::Create("Trailer");
    tr->transform()->SetPosition({0, 0.1f, -5.5f});
    auto* trb = tr->AddComponent<Rigidbody>();
    trb->SetMass(400.0f);
    auto* box = tr->AddComponent<BoxCollider>();
    box->SetSize({1.6f, 0.6f, 2.4f});
    box->SetCenter({0, 0.9f, 0});
    trb->SetCenterOfMass({0, 0.6f, 0.2f});
    GameObject* point = GameObject::Create("AttachPoint");
    point->SetTag(TrailerHitch::ATTACHMENT_TAG);
    point->transform()->SetParent(tr->transform(), false);
    point->transform()->SetLocalPosition({0, 0.4f, 3.0f});
    point->AddComponent<BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
    auto* trailer = tr->AddComponent<Trailer>();
    trailer->wheels = {Wheel({-0.7f, 0.55f, 0}, false), Wheel({0.7f, 0.55f, 0}, false)};

    for (int i = 0; i < 30; ++i) Engine::Get().Step(kFrame);  // settled and hitched
    vc->powertrain.transmission.ShiftInto(1);
    PlayerDrivingInput& in = PlayerDrivingInput::Current();
    in.throttle = 0.5f;
    in.steering = 0.3f;
    for (int i = 0; i < 120; ++i) Engine::Get().Step(kFrame);  // up to speed on its circle
    return hitch->isAttached() && vc->speed() > 1.5f;
}

void BM_VehicleFrame(benchmark::State& state) {
    if (!BuildScene()) {
        state.SkipWithError("the car is not driving with its trailer");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        if (++frames == kFramesPerScene) {
            state.PauseTiming();
            if (!BuildScene()) state.SkipWithError("rebuild failed");
            frames = 0;
            state.ResumeTiming();
        }
        Engine::Get().Step(kFrame);
    }
    Engine::Reset();
}
BENCHMARK(BM_VehicleFrame)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
