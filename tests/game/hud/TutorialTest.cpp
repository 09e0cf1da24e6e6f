// The tutorial's message sequence and its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Scripts/FEAnalytics.h"
#include "platform/ui/LocalizedText.h"
#include "tests/game/hud/HudFixture.h"

namespace velbrook::hud_test {
namespace {

// The tests fill the record first, then make the level manager and the HUD; a Step or a direct
// call to Tutorial_ShowNextMessage then brings up the first message.
class TutorialTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // The assert matters because a fatal failure in SetUp keeps the test body from running.
        // Without this table the last panel's label could not be checked as "PLAY", which is
        // looked up by key.
        ASSERT_TRUE(LocalizationTable::Get().LoadFromString(R"({
            "languages": ["English"],
            "texts": {
                "MainMenu_Level": {"English": "LEVEL"},
                "MainMenu_PlayLevel": {"English": "PLAY"},
                "MainMenu_GameMode_Survival": {"English": "SURVIVAL"}
            }})"));
        record->_currentLevel = 1;
    }

    /// The HUD with `count` panels in `list`, and the advance button with its label.
    void MakeTutorialHud(std::vector<Ref<GameObject>> UIManager::*list, int count) {
        // The pointer to member lets one helper fill the car, truck or survival list. The list is
        // filled before the test's first Step, so the HUD already has it when it starts.
        MakeHud();
        panels.clear();
        for (int i = 0; i < count; ++i) {
            GameObject* panel = Panel("Message_" + std::to_string(i));
            // The same panel goes into both containers, so index i here is index i in the HUD's
            // list and ShownPanel's result can be read as a message number.
            panels.push_back(panel);
            (ui->*list).push_back(panel);
        }
        ui->_tutorialNextButton = nextButton = Panel("TutorialNextButton");
        label = Label("TutorialLabel", "NEXT");
        label->transform()->SetParent(nextButton->transform(), false);
        // The localizer sits on the label's own object, so a new key shows up as new label text
        // and a test can check both.
        localize = label->gameObject()->AddComponent<LocalizedText>();
        ui->_tutorialNextButtonLabel = label;
        ui->_tutorialNextButtonLocalize = localize;
    }

    /// The panel showing now, -1 for none, -2 for several.
    int ShownPanel() const {
        // With panels 0 and 2 active this goes from -1 to 0 to -2. A further active panel keeps it
        // at -2, because only -1 is ever replaced by an index.
        int found = -1;
        for (int i = 0; i < static_cast<int>(panels.size()); ++i)
            if (panels[static_cast<size_t>(i)]->activeSelf()) found = found == -1 ? i : -2;
        return found;
    }

    // Matches the whole name, and the comparison adds 0 or 1 per queued event, so a result of 1
    // also rules out a second report.
    static int EventCount(const std::string& name) {
        int n = 0;
        for (const auto& e : FEAnalytics::QueuedEvents()) n += e.Name == name;
        return n;
    }

    std::vector<GameObject*> panels;
    GameObject* nextButton = nullptr;
    Text* label = nullptr;
    LocalizedText* localize = nullptr;
};

TEST_F(TutorialTest, ThreePanelsThenTheEndAndTheIndicatorsASecondLater) {
    MakeLevelManager();
    MakeTutorialHud(&UIManager::_tutorialMessages, 3);
    Step();  // start: the first message

    EXPECT_EQ(ShownPanel(), 0);
    EXPECT_TRUE(nextButton->activeSelf());
    // Two panels are still to come, so the label keeps the text that MakeTutorialHud gave it.
    EXPECT_EQ(label->text(), "NEXT");
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_FALSE(hiddenControl->activeSelf());
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(EventCount("tutorial_start"), 1);

    ui->Tutorial_ShowNextMessage();
    EXPECT_EQ(ShownPanel(), 1);
    EXPECT_EQ(label->text(), "NEXT");

    // Index 2 is the last of three, and reaching it is what switches the key. The text then comes
    // from the table loaded in SetUp.
    ui->Tutorial_ShowNextMessage();
    EXPECT_EQ(ShownPanel(), 2);
    EXPECT_EQ(label->text(), "PLAY");
    EXPECT_EQ(localize->key(), "MainMenu_PlayLevel");
    EXPECT_TRUE(ui->_startWithTutorial);  // only the truck list clears it

    StepSeconds(3.0f);  // the indicators wait for the end, however long it takes
    EXPECT_FALSE(TargetIndicators::visible());

    // A call made while the last panel is up ends the tutorial instead of moving on. The panel,
    // button and overlay go off, and the controls and popup held back until now come on.
    ui->Tutorial_ShowNextMessage();
    EXPECT_EQ(ShownPanel(), -1);
    EXPECT_FALSE(nextButton->activeSelf());
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(hiddenControl->activeSelf());
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_TRUE(driveOutline->activeSelf());  // car level 1 in mode 1
    // The two steps bracket the delay: still hidden after 0.9 s and visible after 1.1 s. The three
    // seconds spent on the last panel do not count towards it.
    StepSeconds(0.9f);
    EXPECT_FALSE(TargetIndicators::visible());
    StepSeconds(0.2f);
    EXPECT_TRUE(TargetIndicators::visible());
}

// Index 0 is both first and last here, so the start itself has to set the final label, without any
// call from the test.
TEST_F(TutorialTest, OnePanelIsAlsoTheLast) {
    MakeLevelManager();
    MakeTutorialHud(&UIManager::_tutorialMessages, 1);
    Step();
    EXPECT_EQ(ShownPanel(), 0);
    EXPECT_EQ(label->text(), "PLAY");
}

// With nothing to show, the start runs straight through to the ending that the three-panel test
// reaches by its last call.
TEST_F(TutorialTest, AnEmptySurvivalListEndsAtOnceWithTheSurvivalClock) {
    record->_survivalMode = true;
    MakeLevelManager();
    MakeTutorialHud(&UIManager::_tutorialMessages_Survival, 0);
    // The car list gets a panel so that a wrong choice of list would be seen as an active panel,
    // not pass as another empty list.
    ui->_tutorialMessages = {Panel("CarMessage")};  // not the survival attempt's list
    Step();
    EXPECT_FALSE(ui->_tutorialMessages[0]->activeSelf());
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(hiddenControl->activeSelf());
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_TRUE(survivalBase->activeSelf());
    EXPECT_FALSE(nextButton->activeSelf());
}

// Unlike the car sequence, where the popup waits for the end, the truck panel and the popup are up
// together. The tutorial flag is cleared and level_start is queued in place of tutorial_start.
TEST_F(TutorialTest, AOnePanelTruckListShowsThePopupBesideItAndReportsNoTutorialStart) {
    record->_currentMode = 3;
    MakeLevelManager();
    vehicle_test::MakeGround();
    vehicle = MakeVehicle();
    MakeTutorialHud(&UIManager::_tutorialMessages_Truck, 1);
    Step();
    EXPECT_FALSE(ui->_startWithTutorial);
    EXPECT_EQ(EventCount("level_start"), 1);
    EXPECT_EQ(EventCount("tutorial_start"), 0);
    ASSERT_EQ(ui->_currentVehicleController.get(), vehicle);
    EXPECT_EQ(ShownPanel(), 0);
    EXPECT_TRUE(popup->activeSelf());
}

// ---- which list ----

struct ListCase {
    const char* name;
    // In the cases below 1 is car, 2 trailer, 3 truck, 4 bus, and 5 has no list.
    int mode;
    bool survival;
    bool korvan;
    // When false, the mode is still written to the record but no level manager is made to turn it
    // into a level type.
    bool levelManager;
    int expectList;  // index into the six lists, -1 for none
};

// GoogleTest finds this overload by argument lookup and prints the case name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class TutorialListTest : public TutorialTest, public testing::WithParamInterface<ListCase> {};

TEST_P(TutorialListTest, ChallengeThenSurvivalThenTheLevelType) {
    const ListCase& c = GetParam();
    record->_currentMode = c.mode;
    record->_survivalMode = c.survival;
    record->_korvanMode = c.korvan;
    if (c.levelManager) MakeLevelManager();
    MakeHud();
    // The order gives expectList its meaning: 0 car, 1 trailer, 2 truck, 3 bus, 4 survival, 5
    // Korvan. A new list needs its index here and in the loop limit below.
    std::vector<Ref<GameObject>> UIManager::*lists[] = {
        &UIManager::_tutorialMessages,          &UIManager::_tutorialMessages_Trailer,
        &UIManager::_tutorialMessages_Truck,    &UIManager::_tutorialMessages_Bus,
        &UIManager::_tutorialMessages_Survival, &UIManager::_tutorialMessages_Korvan};
    std::vector<GameObject*> shown;
    // Every list gets one panel of its own, so whichever panel lights up names the list that was
    // chosen.
    for (auto list : lists) {
        shown.push_back(Panel("Message"));
        (ui->*list).push_back(shown.back());
    }
    ui->Tutorial_ShowNextMessage();

    int found = -1;
    for (int i = 0; i < 6; ++i)
        if (shown[static_cast<size_t>(i)]->activeSelf()) found = found == -1 ? i : -2;
    EXPECT_EQ(found, c.expectList);
    // The message index stays at -1 when no list applies and otherwise moves to the first entry.
    EXPECT_EQ(ui->_currentTutorialMessage, c.expectList == -1 ? -1 : 0);
    EXPECT_EQ(ErrorCount(), 0) << testing::PrintToString(Lines(LogLevel::Error));
}

// The overlapping cases fix the precedence: Korvan beats trailer mode and survival, and survival
// beats mode 1. Without a level manager, mode 2 falls back to list 0, not 1.
INSTANTIATE_TEST_SUITE_P(Attempts, TutorialListTest,
                         testing::Values(ListCase{"Car", 1, false, false, true, 0},
                                         ListCase{"Trailer", 2, false, false, true, 1},
                                         ListCase{"Truck", 3, false, false, true, 2},
                                         ListCase{"Bus", 4, false, false, true, 3},
                                         ListCase{"SurvivalInMode1", 1, true, false, true, 4},
                                         ListCase{"KorvanOnATrailerLevel", 2, false, true, true, 5},
                                         ListCase{"KorvanOverSurvival", 1, true, true, true, 5},
                                         ListCase{"NoLevelManagerPlaysAsCar", 2, false, false,
                                                  false, 0},
                                         ListCase{"FreeDriveHasNone", 5, false, false, true, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velbrook::hud_test
