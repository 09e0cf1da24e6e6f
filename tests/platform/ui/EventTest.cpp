/*
 * Exercises the listener list of an event: adding returns an id, removal goes by that id, and
 * invoking calls the listeners in the order they were added. The second test changes the list from
 * inside a running pass, where a removal counts at once but an addition waits for the next pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Event.h"

using engine::Event;

TEST(EventTest, ListenersRunInOrderWithTheArgumentsAndGoByIdOrAllAtOnce) {
    Event<int, const std::string&> ev;
    std::vector<std::string> calls;
    auto a = ev.AddListener([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    ev.AddListener([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    EXPECT_EQ(ev.AddListener(nullptr), 0u) << "an empty function is not a listener";
    EXPECT_EQ(ev.listenerCount(), 2);

    ev.Invoke(1, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x"}));

    EXPECT_TRUE(ev.RemoveListener(a));
    EXPECT_FALSE(ev.RemoveListener(a)) << "a second removal finds nothing";
    // An id that was never handed out is refused in the same way as one already used up.
    EXPECT_FALSE(ev.RemoveListener(999));
    calls.clear();
    ev.Invoke(2, "y");
    EXPECT_EQ(calls, (std::vector<std::string>{"b2y"}));

    ev.RemoveAllListeners();
    calls.clear();
    ev.Invoke(3, "z");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ev.listenerCount(), 0);
}

TEST(EventTest, ChangesDuringInvokeTakeEffectSafely) {
    Event<> ev;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference; the real id arrives
    // with the second AddListener, before the first Invoke.
    Event<>::ListenerId second = 0;
    ev.AddListener([&] {
        calls.push_back("first");
        ev.RemoveListener(second);                        // not run in this pass any more
        ev.AddListener([&] { calls.push_back("added"); });  // first runs in the next pass
    });
    second = ev.AddListener([&] { calls.push_back("second"); });

    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    ev.Invoke();
    // The first listener adds another one in each pass. The one from pass one runs here, while the
    // one added during this pass does not, so "added" appears once.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));

    // A listener that clears the whole list stops the others of the same pass.
    Event<> clearing;
    int later = 0;
    clearing.AddListener([&] { clearing.RemoveAllListeners(); });
    clearing.AddListener([&] { ++later; });
    clearing.Invoke();
    EXPECT_EQ(later, 0);
}
