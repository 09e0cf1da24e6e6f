// The best-time list, the time format and the credits counter of the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/PlayerPrefs.h"
#include "tests/game/menu/MenuFixture.h"

using namespace engine;
using velbrook::MainMenuManager;

namespace menu_test {
namespace {

class MenuDebugTest : public MenuFixture {
protected:
    // The shared menu leaves these three fields unset, so they are added here after it has
    // started.
    MainMenuManager* OpenWithDebugScreens() {
        MainMenuManager* menu = OpenMenu();
        menu->_bestTimeLabel = GameObject::Create("BestTimes")->AddComponent<Text>();
        menu->_bestTimeCheckScreen = GameObject::Create("BestTimeScreen");
        menu->_creditsScreen = GameObject::Create("Credits");
        return menu;
    }

    /// The list with every level grey but for the lines `lines` gives.
    static std::string ExpectedList(const std::function<std::string(int kind, int n)>& line = {}) {
        // The number of levels per kind is fixed in the list and does not follow the menu's
        // buttons: the menu built here has 5 car levels, yet 150 car lines are expected.
        struct Kind {
            int kind, levels;
            const char* heading;
        };
        // The first heading stands outside the table because it has no colour tag and no blank
        // line before it, unlike the other three.
        std::string text = "CAR\n";
        for (Kind k : {Kind{1, 150, ""}, {2, 100, "<color=#FFA900>\nTRAILER\n"}, {3, 50, "<color=#FF3700>\nTRUCK\n"},
                       {4, 50, "<color=#00E7FF>\nBUS\n"}}) {
            text += k.heading;
            for (int n = 1; n <= k.levels; ++n) {
                // An empty answer from the callback means a grey line, so a test names only the
                // levels it stored.
                const std::string own = line ? line(k.kind, n) : "";
                text += own.empty() ? "<color=#828282>" + std::to_string(n) + "-00:00\n" : own;
            }
        }
        return text;
    }
};

TEST_F(MenuDebugTest, AnEmptyStoreListsThreeHundredAndFiftyGreyLines) {
    MainMenuManager* menu = OpenWithDebugScreens();
    PlayerPrefs::SetFloat("BestTime_6_3", 75.0f);  // survival: not listed
    menu->ScreenChange_to_BestTimeCheck();
    EXPECT_TRUE(Shown(menu->_bestTimeCheckScreen));
    const std::string text = menu->_bestTimeLabel->text();
    EXPECT_EQ(text, ExpectedList());
    size_t grey = 0;
    // Each search starts one character past the last hit, otherwise it would find the same tag for
    // ever. The total is 150 + 100 + 50 + 50 = 350.
    for (size_t at = text.find("<color=#828282>"); at != std::string::npos; at = text.find("<color=#828282>", at + 1))
        ++grey;
    EXPECT_EQ(grey, 350u);
}

TEST_F(MenuDebugTest, StoredTimesShowInTheirKindsColourAndShortOnesStayGrey) {
    MainMenuManager* menu = OpenWithDebugScreens();
    // The keys are kind and then level. 83.7 seconds is cut, not rounded, to 01:23, and 6000 gives
    // 100:00 because minutes are not carried into hours. Half a second reads as 00:00, so truck
    // level 50 stays grey although a time is stored.
    PlayerPrefs::SetFloat("BestTime_1_12", 83.7f);
    PlayerPrefs::SetFloat("BestTime_2_1", 6000.0f);
    PlayerPrefs::SetFloat("BestTime_3_50", 0.5f);
    PlayerPrefs::SetFloat("BestTime_4_7", 61.0f);
    PlayerPrefs::SetFloat("BestTime_1_151", 30.0f);  // past the fixed count
    menu->Cheat_BestTimeCheck();
    EXPECT_EQ(menu->_bestTimeLabel->text(), ExpectedList([](int kind, int n) -> std::string {
                  if (kind == 1 && n == 12) return "<color=#00B2FF>12-<color=#ffffff>01:23\n";
                  if (kind == 2 && n == 1) return "<color=#FFA900>1-<color=#ffffff>100:00\n";
                  if (kind == 4 && n == 7) return "<color=#00E7FF>7-<color=#ffffff>01:01\n";
                  return "";
              }));
}

TEST_F(MenuDebugTest, AnyStoredFloatGivesATime) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float time;
        const char* text;
    };
    // Minutes are rounded down, so -0.5 is minute -1 with 59.5 seconds left and prints -01:59.
    // Huge values are held within the int range: 2147483520 is the largest float below 2 to the
    // power 31, while the lower limit is itself a float and appears exactly. Infinities and NaN
    // give 00:00.
    for (Case c : {Case{0.0f, "00:00"}, {0.5f, "00:00"}, {59.999f, "00:59"}, {83.7f, "01:23"}, {6000.0f, "100:00"},
                   {-0.5f, "-01:59"}, {1e30f, "2147483520:00"}, {-1e30f, "-2147483648:00"}, {inf, "00:00"},
                   {-inf, "00:00"}, {std::numeric_limits<float>::quiet_NaN(), "00:00"}})
        EXPECT_EQ(MainMenuManager::ConvertFloatToTime(c.time), c.text) << c.time;

    EXPECT_EQ(MainMenuManager::GetBestTimeForLevel(1, 1), 0.0f) << "absent";
    // The key exists but holds an int. The lookup returns 0 for it instead of converting the 5.
    PlayerPrefs::SetInt("BestTime_1_2", 5);
    EXPECT_EQ(MainMenuManager::GetBestTimeForLevel(1, 2), 0.0f) << "not a float";
    PlayerPrefs::SetFloat("BestTime_1_3", 1e30f);
    PlayerPrefs::SetFloat("BestTime_1_4", -20.0f);
    PlayerPrefs::SetFloat("BestTime_1_5", inf);
    EXPECT_EQ(MainMenuManager::GetBestTimeForLevel(1, 3), 1e30f);
    MainMenuManager* menu = OpenWithDebugScreens();
    menu->Cheat_BestTimeCheck();
    const std::string text = menu->_bestTimeLabel->text();
    EXPECT_NE(text.find("\n<color=#00B2FF>3-<color=#ffffff>2147483520:00\n"), std::string::npos);
    // -20 seconds rounds down to minute -1 with 40 seconds left. The line is coloured, since only
    // a time that prints as 00:00 is shown grey.
    EXPECT_NE(text.find("\n<color=#00B2FF>4-<color=#ffffff>-01:40\n"), std::string::npos);
    // Infinity is stored, but it prints as 00:00 and so takes the grey form.
    EXPECT_NE(text.find("\n<color=#828282>5-00:00\n"), std::string::npos);
}

TEST_F(MenuDebugTest, CreditsSkipAnUnsetHiddenObject) {
    MainMenuManager* menu = OpenWithDebugScreens();
    // Repeated presses keep counting and leave the credits open, even though the object they could
    // reveal was never assigned.
    for (int press = 1; press <= 6; ++press) menu->Credits();
    EXPECT_EQ(menu->_creditsPressCount, 6);
    EXPECT_TRUE(Shown(menu->_creditsScreen));
    EXPECT_FALSE(Shown(menu->_mainMenuScreen));
}

}  // namespace
}  // namespace menu_test
