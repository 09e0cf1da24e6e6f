/*
 * Checks how the electric engine sound follows its vehicle: each frame the bridge passes load and
 * rpm on to an interior and an exterior voice, and each voice sets its audio source from them. The
 * fixture builds an electric car with a sound pack below it and wires both voices by hand. Other
 * tests cover the replaceable volume setter and the sound manager's own engine loop.
 */
#include "platform/vehicle/ElectricEngineSoundBridge.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleHooks.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class ElectricEngineSoundBridgeTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* car = GameObject::Create("Car");
        vehicle = car->AddComponent<VehicleController>();
        vehicle->powertrain.engine.engineType = VehicleEngine::ELECTRIC;
        // Off because the tests write the throttle by hand.
        vehicle->input.autoSetInput = false;
        GameObject* pack = GameObject::Create("EVSound");
        // The pack is parented before the bridge is added. Nothing in this setup assigns the
        // bridge its vehicle, and the first test expects it to have found the car by itself.
        pack->transform()->SetParent(car->transform(), false);
        interior = MakeVoice(pack, "Interior");
        exterior = MakeVoice(pack, "Exterior");
        bridge = pack->AddComponent<ElectricEngineSoundBridge>();
        bridge->interior = interior;
        bridge->exterior = exterior;
        vehicle->soundManager._electricVehicleSoundPack = bridge;
    }
    void TearDown() override {
        VehicleHooks::Reset();
        EngineFixture::TearDown();
    }
    static EngineSound* MakeVoice(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        // The audio source goes on before the voice that plays through it, and each voice has an
        // object of its own, so the two volumes stay independent.
        auto* src = go->AddComponent<AudioSource>();
        src->SetClip(AudioClip::Create(std::string(name) + "Loop", 2.0f));
        return go->AddComponent<EngineSound>();
    }

    VehicleController* vehicle = nullptr;
    EngineSound* interior = nullptr;
    EngineSound* exterior = nullptr;
    ElectricEngineSoundBridge* bridge = nullptr;
};

TEST_F(ElectricEngineSoundBridgeTest, FindsItsVehicleAndFeedsBothVoicesItsLoad) {
    EXPECT_EQ(bridge->vehicle.get(), vehicle);
    vehicle->input.throttle = 1.0f;
    Step(2);
    EXPECT_FLOAT_EQ(interior->load, 1.0f);
    EXPECT_FLOAT_EQ(exterior->load, 1.0f);
    EXPECT_FLOAT_EQ(exterior->rpm, vehicle->powertrain.engine.rpm);
    // The voices loop, at their overall volume under full load.
    exterior->overallVolume = 0.6f;
    Step();
    EXPECT_TRUE(exterior->source->isPlaying());
    EXPECT_TRUE(exterior->source->loop());
    EXPECT_FLOAT_EQ(exterior->source->volume(), 0.6f);

    vehicle->input.throttle = 0.0f;
    Step(2);
    // Without throttle the voice drops to its idle share of the overall volume, so both factors
    // apply.
    EXPECT_FLOAT_EQ(exterior->source->volume(), 0.6f * exterior->idleVolume);
}

TEST_F(ElectricEngineSoundBridgeTest, VolumeSetterRunsTheInstalledBodyAndNothingWithoutOne) {
    bridge->SetElectricVehicleVolume(0.6f);  // no body installed
    // With no body installed the call changes nothing, and the voice keeps its initial 1.
    EXPECT_FLOAT_EQ(interior->overallVolume, 1.0f);

    // The body gives the two voices different levels: for 0.6 the interior gets 0.6 / 3 = 0.2 and
    // the exterior the full 0.6. TearDown removes it again, so it does not reach other tests.
    VehicleHooks::Get().electricVehicleVolume = [](ElectricEngineSoundBridge& b, float v) {
        if (b.interior) b.interior->overallVolume = v > 0 ? v / 3.0f : 0.0f;
        if (b.exterior) b.exterior->overallVolume = v;
    };
    bridge->SetElectricVehicleVolume(0.6f);
    EXPECT_FLOAT_EQ(interior->overallVolume, 0.2f);
    EXPECT_FLOAT_EQ(exterior->overallVolume, 0.6f);
}

TEST_F(ElectricEngineSoundBridgeTest, SoundManagerVolumeScalesTheEngineLoop) {
    GameObject* loop = GameObject::Create("EngineLoop");
    auto* src = loop->AddComponent<AudioSource>();
    src->SetClip(AudioClip::Create("Engine", 1.0f));
    vehicle->soundManager.engineSource = src;
    vehicle->soundManager.masterVolume = 0.5f;
    vehicle->input.throttle = 1.0f;
    Step();
    EXPECT_TRUE(src->isPlaying());
    // At full throttle the master volume of 0.5 comes through unchanged as the volume of the
    // source.
    EXPECT_FLOAT_EQ(src->volume(), 0.5f);
    vehicle->soundManager.masterVolume = 0.0f;
    Step();
    EXPECT_FLOAT_EQ(src->volume(), 0.0f);
    // A vehicle put away goes quiet.
    vehicle->soundManager.masterVolume = 1.0f;
    vehicle->SetEnabled(false);
    // Checked without a step in between: disabling the vehicle has to stop the loop at once, not
    // on the next frame.
    EXPECT_FALSE(src->isPlaying());
}
