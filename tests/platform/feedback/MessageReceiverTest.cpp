/*
 * Checks that a message reaches only receivers that were told to listen, have the same channel and
 * sit on an active object, and that sending returns how many of them reacted. Each test builds its
 * receivers on fresh objects, and counters raised by listeners show which reactions really ran.
 */
#include <gtest/gtest.h>

#include "platform/feedback/MessageReceiver.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class MessageReceiverTest : public testing_support::EngineFixture {};

TEST_F(MessageReceiverTest, OnlyListeningReceiversOfTheChannelReact) {
    auto make = [](const char* name, const char* channel, int& hits) {
        auto* r = GameObject::Create(name)->AddComponent<MessageReceiver>();
        r->channel = channel;
        // The listener keeps a reference to the caller's counter, so no message may be sent once
        // that counter is out of scope.
        r->onMessage.AddListener([&hits] { ++hits; });
        return r;
    };
    int gateHits = 0, otherHits = 0;
    MessageReceiver* gate = make("Gate", "OpenGate", gateHits);
    MessageReceiver* other = make("Other", "Honk", otherHits);
    other->StartListening();

    EXPECT_FALSE(gate->isListening()) << "deaf until told to listen";
    EXPECT_EQ(MessageReceiver::Send("OpenGate"), 0);

    gate->StartListening();
    EXPECT_EQ(MessageReceiver::Send("OpenGate"), 1);
    EXPECT_EQ(gateHits, 1);
    EXPECT_EQ(otherHits, 0);

    gate->gameObject()->SetActive(false);
    EXPECT_EQ(MessageReceiver::Send("OpenGate"), 0) << "a switched-off receiver does nothing";
    gate->gameObject()->SetActive(true);

    gate->StopListening();
    EXPECT_EQ(MessageReceiver::Send("OpenGate"), 0);
    EXPECT_EQ(gateHits, 1);
}

TEST_F(MessageReceiverTest, AReactionThatDestroysAnotherReceiverSkipsIt) {
    auto* first = GameObject::Create("First")->AddComponent<MessageReceiver>();
    auto* second = GameObject::Create("Second")->AddComponent<MessageReceiver>();
    int secondHits = 0;
    for (auto* r : {first, second}) {
        r->channel = "Go";
        r->StartListening();
    }
    first->onMessage.AddListener([second] { Destroy(second->gameObject()); });
    second->onMessage.AddListener([&] { ++secondHits; });
    // The first reaction destroys the second receiver's object in the middle of the send, so the
    // result is 1, not the 2 that were listening when it began.
    EXPECT_EQ(MessageReceiver::Send("Go"), 1);
    EXPECT_EQ(secondHits, 0);
}
