// Gates and barriers reacting to the vehicle in their trigger, through the physics layer.
#include <gtest/gtest.h>

#include "game/Scripts/Small/EnableOnTrigger.h"
#include "platform/core/Core.h"
#include "platform/feedback/MessageReceiver.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/TargetIndicator.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using velbrook::EnableOnTrigger;

namespace {

// The arm tween's setter captures this fixture and writes armAngle, so a test can read how far the
// barrier has swung without asking the gate. The messages counter does the same for the
// interaction gate's receiver.
class EnableOnTriggerTest : public testing_support::EngineFixture {
protected:
    /// A gate at the origin whose trigger is 4 m deep along z; its barrier arm is a paused
    /// tween that stays for playing back and forth.
    EnableOnTrigger* MakeGate(bool selfOpening) {
        GameObject* go = GameObject::Create("Gate");
        auto* box = go->AddComponent<BoxCollider>();
        // Centred on the origin, the trigger covers z from -2 to 2. The bodies' boxes are 4 m long
        // too, so one overlaps it while its centre is less than 4 m away along z.
        box->SetSize({6, 3, 4});
        box->SetIsTrigger(true);
        auto* gate = go->AddComponent<EnableOnTrigger>();
        gate->_EnableWithoutInteraction = selfOpening;
        gate->_ObjectID = "Depot";
        if (selfOpening) {
            // The gate is given just the object ID, not this tween. The tween's id ends in the
            // same "Depot", and the two strings have to stay in step.
            arm = Tweens::Float(0, 1, 0.5f, [this](float v) { armAngle = v; })
                      .SetId("ToggleBarrierDepot")
                      .SetAutoKill(false)
                      .Pause();
        } else {
            GameObject* pad = GameObject::Create("Pad");
            gate->_receiver = pad->AddComponent<MessageReceiver>();
            gate->_receiver->channel = "OpenGate";
            gate->_receiver->onMessage.AddListener([this] { ++messages; });
            gate->_targetIndicator = pad->AddComponent<TargetIndicator>();
            // Starts switched off, so finding it enabled later shows that the gate turned it on.
            gate->_targetIndicator->SetEnabled(false);
        }
        return gate;
    }
    /// A kinematic body with one box child under the tag, parked 20 m before the gate.
    GameObject* MakeBody(const char* name, const char* tag) {
        GameObject* root = GameObject::Create(name);
        root->AddComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* part = GameObject::Create(std::string(name) + "_Collider");
        part->transform()->SetParent(root->transform(), false);
        // The tag goes on the child that holds the collider, while the root with the Rigidbody
        // stays untagged, so the collider's own tag is what the gate has to go by.
        part->SetTag(tag);
        part->AddComponent<BoxCollider>()->SetSize({2, 1.5f, 4});
        root->transform()->SetPosition({0, 1, -20});
        return root;
    }
    void MoveTo(GameObject* body, float z) {
        // The body jumps straight to its new place with no positions between. The steps afterwards
        // give the physics layer time to report the enter or exit before the test looks.
        body->transform()->SetPosition({0, 1, z});
        Step(3);
    }

    Tween arm;
    float armAngle = 0.0f;
    int messages = 0;
};

}  // namespace

TEST_F(EnableOnTriggerTest, ASelfOpeningGateOpensOnceForCarAndTrailerAndClosesWhenBothHaveLeft) {
    EnableOnTrigger* gate = MakeGate(true);
    GameObject* car = MakeBody("Car", "VehicleColliders");
    GameObject* trailer = MakeBody("Trailer", "Trailer");
    Step(3);
    EXPECT_FALSE(gate->isOpen());

    MoveTo(car, 0);
    EXPECT_TRUE(gate->isOpen());
    EXPECT_TRUE(arm.IsPlaying());
    // At z = -1 the trailer's box spans -3 to 1, well into the trigger, while the car still stands
    // at 0.
    MoveTo(trailer, -1);
    EXPECT_EQ(gate->insideCount(), 2);
    // One second outlasts the 0.5 s tween. Had the trailer's entry flipped the arm a second time,
    // it would have played back down and armAngle would not rest at 1.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(armAngle, 1.0f) << "opened all the way, once";

    MoveTo(car, 20);
    EXPECT_TRUE(gate->isOpen()) << "the trailer is still under the arm";
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(armAngle, 1.0f);
    MoveTo(trailer, 20);
    EXPECT_FALSE(gate->isOpen());
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(armAngle, 0.0f) << "played back down";
    EXPECT_TRUE(arm.IsActive()) << "kept for the next vehicle";

    MoveTo(car, 0);
    EXPECT_TRUE(gate->isOpen()) << "and it opens again";
}

TEST_F(EnableOnTriggerTest, AfterDisableThisTriggerNoNewVehicleButThoseInsideStillCloseIt) {
    EnableOnTrigger* gate = MakeGate(true);
    GameObject* car = MakeBody("Car", "VehicleColliders");
    GameObject* trailer = MakeBody("Trailer", "Trailer");
    Step(3);
    MoveTo(car, 0);
    ASSERT_TRUE(gate->isOpen());
    gate->DisableThisTrigger();
    // The trailer's box now spans z from -1 to 3 and truly overlaps the trigger, so the count
    // staying at 1 comes from the disabled trigger and not from a missed overlap.
    MoveTo(trailer, 1);
    EXPECT_EQ(gate->insideCount(), 1) << "the trailer is not taken in";
    MoveTo(car, 20);
    EXPECT_FALSE(gate->isOpen()) << "the car leaving closes it, though the trailer stands inside";
    // Both vehicles are outside before the car returns, so it comes as a new entry and has to be
    // refused like the trailer.
    MoveTo(trailer, 20);
    MoveTo(car, 0);
    EXPECT_FALSE(gate->isOpen());
    // A direct call does not get round the disabled trigger either: the gate stays shut.
    gate->FlipTween();
    Step();
    EXPECT_FALSE(gate->isOpen());
}

TEST_F(EnableOnTriggerTest, AnUntaggedColliderNeverOpensAGate) {
    EnableOnTrigger* gate = MakeGate(true);
    // "Vehicle" is the beginning of the accepted "VehicleColliders", so a comparison by prefix or
    // partial match would show up here.
    for (const char* tag : {"Untagged", "Vehicle", "RedLightCollider", "ParkingCollider"}) {
        SCOPED_TRACE(tag);
        GameObject* other = MakeBody("Other", tag);
        Step(3);
        MoveTo(other, 0);
        EXPECT_FALSE(gate->isOpen());
        EXPECT_EQ(gate->insideCount(), 0);
        // The body is removed and a frame stepped, so the next tag starts with an empty trigger.
        Destroy(other);
        Step();
    }
    EXPECT_FLOAT_EQ(armAngle, 0.0f);
}

TEST_F(EnableOnTriggerTest, AnInteractionGateListensAndPointsTheWayOnlyWhileAVehicleIsInside) {
    EnableOnTrigger* gate = MakeGate(false);
    GameObject* car = MakeBody("Car", "VehicleColliders");
    Step(3);
    EXPECT_FALSE(gate->_receiver->isListening());
    // Send returns how many receivers took the message, so 0 means that nobody was listening.
    EXPECT_EQ(MessageReceiver::Send("OpenGate"), 0);

    MoveTo(car, 0);
    EXPECT_TRUE(gate->_receiver->isListening());
    EXPECT_TRUE(gate->_targetIndicator->enabled());
    EXPECT_EQ(MessageReceiver::Send("OpenGate"), 1);
    EXPECT_EQ(messages, 1);

    MoveTo(car, 20);
    EXPECT_FALSE(gate->_receiver->isListening());
    EXPECT_FALSE(gate->_targetIndicator->enabled());
    EXPECT_EQ(MessageReceiver::Send("OpenGate"), 0);
    EXPECT_EQ(messages, 1);

    // Gone with the gate, it listens no more.
    MoveTo(car, 0);
    // The receiver lives on the separate Pad object and outlasts the gate. The gate's destruction
    // therefore has to stop the listening itself, and this reference allows the check afterwards.
    Ref<MessageReceiver> receiver = gate->_receiver;
    ASSERT_TRUE(receiver->isListening());
    Destroy(gate->gameObject());
    Step();
    EXPECT_FALSE(receiver->isListening());
}

// Switched off, a gate hears no exit; it must not stay open for good once back on.
TEST_F(EnableOnTriggerTest, AGateSwitchedOffWithAVehicleInsideClosesOnceItIsBackAndEmpty) {
    EnableOnTrigger* gate = MakeGate(true);
    GameObject* car = MakeBody("Car", "VehicleColliders");
    Step(3);

    // Left while the gate was off.
    MoveTo(car, 0);
    ASSERT_TRUE(gate->isOpen());
    gate->gameObject()->SetActive(false);
    MoveTo(car, 20);
    gate->gameObject()->SetActive(true);
    Step(3);
    EXPECT_FALSE(gate->isOpen());
    EXPECT_EQ(gate->insideCount(), 0);

    // Still inside when it comes back: taken in afresh, and its leaving closes the gate.
    MoveTo(car, 0);
    ASSERT_TRUE(gate->isOpen());
    gate->gameObject()->SetActive(false);
    // The car does not move during this spell. A count of 1 afterwards shows that it was neither
    // forgotten nor counted twice.
    Step(3);
    gate->gameObject()->SetActive(true);
    Step(3);
    EXPECT_TRUE(gate->isOpen());
    EXPECT_EQ(gate->insideCount(), 1);
    MoveTo(car, 20);
    EXPECT_FALSE(gate->isOpen());

    // Destroyed inside: nothing is left to leave.
    MoveTo(car, 0);
    ASSERT_TRUE(gate->isOpen());
    Destroy(car);
    Step(3);
    EXPECT_FALSE(gate->isOpen());
    EXPECT_EQ(ErrorCount(), 0);
}
