/*
 * Presses buttons from code and checks whether the press was accepted, which object the event
 * system holds as selected, and which click listeners ran. Buttons made through the fixture write
 * their names to one shared list, so a test can read from it who was clicked. The selection
 * outlives a press, so later checks depend on the presses made before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class ButtonTest : public testing_support::EngineFixture {
protected:
    Button* MakeButton(const std::string& name) {
        Button* b = GameObject::Create(name)->AddComponent<Button>();
        // The name is captured by value because the listener outlives this call.
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    std::vector<std::string> clicks;
};

}  // namespace

TEST_F(ButtonTest, PressSelectsTheButtonBeforeItsClickRuns) {
    Button* level7 = MakeButton("7");
    MakeButton("8");
    std::string selectedDuringClick;
    // A level list reads the pressed button's name from the selection inside its handler.
    level7->onClick.AddListener([&] {
        GameObject* sel = EventSystem::current().currentSelectedGameObject();
        selectedDuringClick = sel ? sel->name() : "<none>";
    });

    EXPECT_TRUE(level7->Press());
    EXPECT_EQ(selectedDuringClick, "7");
    EXPECT_EQ(clicks, std::vector<std::string>{"7"});
    EXPECT_FALSE(level7->isPointerDown());
}

TEST_F(ButtonTest, ButtonThatCannotTakeInputIgnoresPresses) {
    Button* selectedBefore = MakeButton("Selected");
    selectedBefore->Press();
    // Drops the entry left by the setup press, so the emptiness check below speaks for the three
    // blocked buttons alone.
    clicks.clear();

    Button* locked = MakeButton("Locked");
    locked->SetInteractable(false);
    Button* disabled = MakeButton("Disabled");
    disabled->SetEnabled(false);
    GameObject* panel = GameObject::Create("Panel");
    Button* hidden = MakeButton("Hidden");
    hidden->transform()->SetParent(panel->transform());
    panel->SetActive(false);

    // Each button is blocked in a different way: its own flag, a disabled component, an inactive
    // parent.
    for (Button* b : {locked, disabled, hidden}) {
        EXPECT_FALSE(b->Press()) << b->name();
        EXPECT_FALSE(b->IsInteractable()) << b->name();
    }
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), selectedBefore->gameObject())
        << "an ignored press takes no selection";

    locked->SetInteractable(true);
    EXPECT_TRUE(locked->Press());
    EXPECT_EQ(clicks, std::vector<std::string>{"Locked"});
}

TEST_F(ButtonTest, SelectionOfADestroyedObjectReadsNone) {
    Button* b = MakeButton("Gone");
    b->Press();
    Destroy(b->gameObject());
    Step();
    EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), nullptr);
}

TEST_F(ButtonTest, ClickThatDestroysItsButtonIsSafe) {
    Button* b = MakeButton("Close");
    GameObject* go = b->gameObject();
    // Runs before the counting listener added below, which is therefore called with the button
    // already destroyed; a count of 1 shows that the pass still reached it.
    b->onClick.AddListener([go] { DestroyImmediate(go); });
    int after = 0;
    b->onClick.AddListener([&] { ++after; });
    EXPECT_TRUE(b->Press());
    EXPECT_EQ(after, 1) << "the pass goes on over its own copy";
}
