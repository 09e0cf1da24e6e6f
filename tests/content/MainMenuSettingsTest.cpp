// The menu's settings, credits, debug and best-time screens as built, played by their buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include "content/scenes/MainMenuScene.h"
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/Small/Fps.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "platform/audio/AudioLog.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/feedback/AutoRotate.h"
#include "platform/format/NumberFormat.h"
#include "platform/services/LocalizationTable.h"
#include "platform/ui/GUI.h"
#include "tests/content/ContentFixture.h"

using namespace engine;
using velbrook::MainMenuManager;

namespace content_test {
namespace {

// Ends in a slash so a row and a button name can be appended. Callers wrap it in std::string
// first, because two C strings cannot be joined with +.
constexpr const char* SETTINGS = "Canvas/GameSettingsScreen/";
constexpr const char* DEBUG = "Canvas/DebugMenuScreen/";

// Tests press buttons by their path in the scene, then read the result from the menu's fields, the
// record and the audio log. Some also write a menu field directly to choose where a step starts
// from.
class MainMenuSettingsTest : public ContentFixture {
protected:
    // Asks the singleton on each call instead of keeping a pointer in the fixture, because several
    // tests call FreshEngine() midway and then read the record again.
    velbrook::PlayerDataManager* Record() { return velbrook::Singleton<velbrook::PlayerDataManager>::Instance(); }
    /// The menu of a later session, past the clicks' silent first seconds.
    MainMenuManager* OpenMenu() {
        // Set before the load, so the menu finds the flag in place when it starts.
        Record()->thisIsFirstSession = false;
        SceneManager::LoadScene("MainMenu");
        Step(2);
        StepSeconds(3.1f);
        MainMenuManager* menu = FindObjectOfType<MainMenuManager>();
        // EXPECT rather than ASSERT, since googletest's ASSERT macros return without a value and
        // cannot be used in a function that returns a pointer. A null menu is therefore reported
        // here and still handed to the caller.
        EXPECT_NE(menu, nullptr);
        return menu;
    }
    // An object under a hidden parent counts as not shown, and so does an empty reference. A
    // negative check therefore also passes when the field was never filled.
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
    // False when the path finds nothing, the object has no Button, or the button itself refuses
    // the press. ASSERT_TRUE around it therefore also tests that the button is there and usable.
    static bool Press(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        return go && go->GetComponent<Button>() && go->GetComponent<Button>()->Press();
    }
    // The marker keeps a missing label apart from one whose text is empty, which the damaged
    // language test expects.
    static std::string Label(const Ref<Text>& text) { return text ? text->text() : "<none>"; }
    // A running total, so tests take it before a press and compare the difference.
    static int Clicks() { return AudioLog::Current().Count("UI_Click"); }
    std::filesystem::path SavePath() { return Record()->GetPreferredSaveFilePath(); }
    /// Five presses of the credits in a row, then the button they show.
    void OpenDebugScreen() {
        // This press counts as the first of the five. The asserts leave just this helper when they
        // fail, and the calling test carries on.
        ASSERT_TRUE(Press("Canvas/MainMenuScreen/CreditsButton"));
        // Exactly four: one fewer leaves DebugButton hidden, one more hides it again.
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(Press("Canvas/CreditsScreen/TitleButton"));
        ASSERT_TRUE(Press("Canvas/CreditsScreen/DebugButton"));
    }
};

// Language and quality wrap over their whole range, 0 to 16 and 0 to 3. The frame rate wraps
// between 1 and 3, so stepping does not land on 0, yet a stored 0 still steps on to 2.
TEST_F(MainMenuSettingsTest, EachStepperWrapsAsItsRuleSaysAndShowsTheNewValue) {
    MainMenuManager* menu = OpenMenu();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/SettingsButton"));
    EXPECT_TRUE(Shown(menu->_gameSettingsScreen));
    EXPECT_FALSE(Shown(menu->_mainMenuScreen));
    EXPECT_FALSE(menu->_carTurntable->rotating);

    // Pointers to members let one loop body serve rows that keep their value and label in
    // different fields of the menu.
    struct Case {
        const char* row;
        int MainMenuManager::*copy;
        // The index of the same setting in the record, which must follow the menu's own copy.
        int cell;
        int from;
        const char* button;
        int to;
        const Ref<Text> MainMenuManager::*label;
        std::string shown;
    };
    using M = MainMenuManager;
    // The order matters: the checks after the loop read what the last case of the language,
    // quality and frame rate rows left behind. The sound effects row has no case ending at 0,
    // because that step makes no click and would fail the count in the loop.
    const Case cases[] = {
        {"LanguageRow", &M::_languageValue, 1, 16, "Next", 0, &M::_languageValueLabel, "English"},
        {"LanguageRow", &M::_languageValue, 1, 0, "Previous", 16, &M::_languageValueLabel, "Українець"},
        {"QualityRow", &M::_qualityValue, 2, 3, "Next", 0, &M::_qualityValueLabel, "LOW"},
        {"QualityRow", &M::_qualityValue, 2, 0, "Previous", 3, &M::_qualityValueLabel, "ULTRA"},
        {"FrameRateRow", &M::_fpsValue, 3, 3, "Next", 1, &M::_fpsValueLabel, "30"},
        {"FrameRateRow", &M::_fpsValue, 3, 1, "Previous", 3, &M::_fpsValueLabel, "144"},
        {"FrameRateRow", &M::_fpsValue, 3, 0, "Next", 2, &M::_fpsValueLabel, "120"},
        {"SoundEffectsRow", &M::_sfxValue, 4, 0, "Previous", 5, &M::_sfxValueLabel, "5"},
        {"MusicRow", &M::_musicValue, 5, 5, "Next", 0, &M::_musicValueLabel, "OFF"},
        {"CameraRow", &M::_cameraValue, 6, 2, "Next", 0, &M::_cameraValueLabel, "OUTSIDE"},
        {"CameraRow", &M::_cameraValue, 6, 0, "Previous", 2, &M::_cameraValueLabel, "HOOD"},
        {"AutoHoldRow", &M::_autoHoldValue, 13, 1, "Previous", 0, &M::_autoHoldLabel, "OFF"},
        {"AutoHoldRow", &M::_autoHoldValue, 13, 0, "Previous", 1, &M::_autoHoldLabel, "ON"},
        {"AutoHoldRow", &M::_autoHoldValue, 13, 1, "Next", 0, &M::_autoHoldLabel, "OFF"},
        {"AutoHoldRow", &M::_autoHoldValue, 13, 0, "Next", 1, &M::_autoHoldLabel, "ON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.from) + " " + c.button);
        // Written past the stepper, so the record and the label still hold the earlier value until
        // the press. Their checks then show that the press updated them.
        menu->*c.copy = c.from;
        // Cleared for each case, or a flag left by the previous press would satisfy the check.
        menu->_settingsAreDirty = false;
        const int clicks = Clicks();
        ASSERT_TRUE(Press(std::string(SETTINGS) + c.row + "/" + c.button));
        EXPECT_EQ(menu->*c.copy, c.to);
        EXPECT_EQ(Record()->GetGameSettings(c.cell), c.to);
        EXPECT_EQ(Label(menu->*c.label), c.shown);
        EXPECT_TRUE(menu->_settingsAreDirty);
        EXPECT_EQ(Clicks(), clicks + 1);
    }
    // The state after the last case of each row: language 0 stepped back to 16, frame rate 0
    // stepped on to 2, which is 120, and quality 0 stepped back to 3.
    EXPECT_EQ(LocalizationTable::Get().CurrentLanguage(), "Українець");
    EXPECT_EQ(Application::targetFrameRate(), 120);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
}

TEST_F(MainMenuSettingsTest, SoundEffectsOffHideTheirPlayerSoTheSteppersOwnClickIsNotHeard) {
    MainMenuManager* menu = OpenMenu();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/SettingsButton"));
    // One step on gives 3, and 3 / 5 is the volume of 0.6 expected below.
    menu->_sfxValue = 2;
    ASSERT_TRUE(Press(std::string(SETTINGS) + "SoundEffectsRow/Next"));
    EXPECT_FLOAT_EQ(menu->_sfxPlayer->GetComponent<AudioSource>()->volume(), 0.6f) << "3 of 5";

    // The top value, so Next wraps to 0. The player's object is switched off before the click
    // would sound, which is why the count stays the same.
    menu->_sfxValue = 5;
    const int clicks = Clicks();
    ASSERT_TRUE(Press(std::string(SETTINGS) + "SoundEffectsRow/Next"));
    EXPECT_EQ(menu->_sfxValue, 0);
    EXPECT_EQ(Label(menu->_sfxValueLabel), "OFF");
    EXPECT_FALSE(menu->_sfxPlayer->gameObject()->activeSelf());
    EXPECT_EQ(Clicks(), clicks);
}

TEST_F(MainMenuSettingsTest, MusicFadesInOneSecondToHalfTheLevelHereAndToTheFullLevelOnTheMainScreen) {
    MainMenuManager* menu = OpenMenu();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/SettingsButton"));
    AudioSource* music = menu->_musicPlayer.get();
    // Previous from 0 wraps to 5, the full level, whose half on this screen is 0.5.
    menu->_musicValue = 0;
    const float start = music->volume();
    ASSERT_TRUE(Press(std::string(SETTINGS) + "MusicRow/Previous"));
    EXPECT_EQ(menu->_musicValue, 5);
    EXPECT_EQ(Label(menu->_musicValueLabel), "5");
    // Half of the one second fade. From a start of 0 the volume would be about 0.25 here; the
    // tolerance covers the fade being advanced in whole frames.
    StepSeconds(0.5f);
    EXPECT_NEAR(music->volume(), start + (0.5f - start) * 0.5f, 0.02f) << "in-out sine is half way at half time";
    // Brings the total to 1.1 s, just past the end of the fade, so the volume can be compared with
    // its target.
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);

    // Steps to 3. Here that settles at 3 / 5 * 0.5 = 0.3, and back on the main screen the same
    // level fades up to 0.6.
    menu->_musicValue = 2;
    ASSERT_TRUE(Press(std::string(SETTINGS) + "MusicRow/Next"));
    StepSeconds(1.1f);
    EXPECT_NEAR(music->volume(), 0.3f, 1e-6f);
    ASSERT_TRUE(Press(std::string(SETTINGS) + "BackButton"));
    EXPECT_TRUE(Shown(menu->_mainMenuScreen));
    StepSeconds(1.1f);
    EXPECT_NEAR(music->volume(), 0.6f, 1e-6f);
}

// The music player's own fade-in must not outlast the menu's: off stays off from the load on.
TEST_F(MainMenuSettingsTest, TheMenuMusicSettlesAtAFifthOfTheLevelAndOffStaysSilentFromTheLoadOn) {
    struct Case {
        int level;
        float settled;
    };
    for (Case c : {Case{0, 0.0f}, Case{3, 0.6f}, Case{5, 1.0f}}) {
        SCOPED_TRACE(c.level);
        // Each level needs its own engine and must be stored before the scene loads, because the
        // test is about the volume from the load on.
        FreshEngine();
        Record()->thisIsFirstSession = false;
        Record()->ChangeGameSettings(5, c.level);
        SceneManager::LoadScene("MainMenu");
        // The peak over all frames heard. A final volume of 0 alone would not reveal a short
        // fade-in that was later cut off.
        float loudest = 0.0f;
        AudioSource* music = nullptr;
        auto listen = [&] {
            // The menu does not exist until the scene has loaded, so it is looked up each time and
            // the player is remembered once found.
            if (auto* menu = FindObjectOfType<MainMenuManager>()) music = menu->_musicPlayer.get();
            if (music) loudest = std::max(loudest, music->volume());
        };
        // The condition also listens, so the frames before the main screen appears count towards
        // the peak.
        ASSERT_TRUE(StepUntil([&] {
            listen();
            auto* menu = FindObjectOfType<MainMenuManager>();
            return menu && Shown(menu->_mainMenuScreen);
        }));
        for (int frame = 0; frame < 180; ++frame) {  // 3 s after the main screen
            Step();
            listen();
        }
        ASSERT_NE(music, nullptr);
        EXPECT_TRUE(music->isPlaying());
        EXPECT_NEAR(music->volume(), c.settled, 1e-5f);
        // Compared exactly, since a single frame above 0 would be audible.
        if (c.level == 0) {
            EXPECT_EQ(loudest, 0.0f) << "silent throughout";
        }
    }
}

TEST_F(MainMenuSettingsTest, ALanguageChangeShowsTheScreenAgainSoItsTextsAreReadAgain) {
    MainMenuManager* menu = OpenMenu();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/SettingsButton"));
    testing_support::Recorder::Events().clear();
    menu->_gameSettingsScreen->AddComponent<testing_support::Recorder>("screen");
    // Drops whatever adding the recorder logged itself, so the list below holds just the events of
    // the press.
    testing_support::Recorder::Events().clear();
    ASSERT_TRUE(Press(std::string(SETTINGS) + "LanguageRow/Next"));
    // Off and then on within one press, which is what makes the components on the screen run their
    // OnEnable again.
    EXPECT_EQ(testing_support::Recorder::Events(), (std::vector<std::string>{"screen:OnDisable", "screen:OnEnable"}));
    EXPECT_EQ(LocalizationTable::Get().CurrentLanguage(), "Français");
    // Digits are the same in each language, but the word for off is translated, so the expected
    // text depends on the current level.
    EXPECT_EQ(Label(menu->_sfxValueLabel), menu->_sfxValue == 0 ? "NON" : std::to_string(menu->_sfxValue));
    EXPECT_TRUE(Shown(menu->_gameSettingsScreen));
}

// A damaged save may hold any language number: it must not index past the table, and the
// stepper brings it back.
TEST_F(MainMenuSettingsTest, ALanguageCellOutsideTheTableKeepsTheLanguageAndTheStepperBringsItBack) {
    struct Case {
        int stored;
        const char* button;
        int to;
    };
    // Values past the end go to 0 and negative ones to 16, whichever button is pressed. INT_MAX
    // with Next and INT_MIN with Previous are the cases where adding or subtracting one before
    // checking the range would overflow.
    for (Case c : {Case{40, "Next", 0}, {40, "Previous", 0}, {17, "Next", 0}, {-3, "Next", 16}, {-3, "Previous", 16},
                   {INT_MAX, "Next", 0}, {INT_MIN, "Previous", 16}}) {
        SCOPED_TRACE(std::to_string(c.stored) + " " + c.button);
        FreshEngine();
        // Stored before the menu opens, so the menu has to cope with the bad number while it
        // starts.
        Record()->ChangeGameSettings(1, c.stored);
        MainMenuManager* menu = OpenMenu();
        EXPECT_EQ(LocalizationTable::Get().CurrentLanguage(), "English");
        EXPECT_EQ(Record()->GetGameSettings(1), c.stored) << "the cell is kept as it is";
        ASSERT_TRUE(Press("Canvas/MainMenuScreen/SettingsButton"));
        EXPECT_EQ(Label(menu->_languageValueLabel), "") << "the label is left alone";
        ASSERT_TRUE(Press(std::string(SETTINGS) + "LanguageRow/" + c.button));
        EXPECT_EQ(menu->_languageValue, c.to);
        EXPECT_EQ(Label(menu->_languageValueLabel), Record()->_localizationLanguages[static_cast<size_t>(c.to)]);
        EXPECT_EQ(LocalizationTable::Get().CurrentLanguage(), Record()->_localizationLanguages[static_cast<size_t>(c.to)]);
    }
}

TEST_F(MainMenuSettingsTest, TheBackButtonSavesNothingTheNextLaunchSavesAndTheNextStartAppliesIt) {
    MainMenuManager* menu = OpenMenu();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/SettingsButton"));
    // Previous from 1 wraps to 3, which is 144.
    menu->_fpsValue = 1;  // 30
    ASSERT_TRUE(Press(std::string(SETTINGS) + "FrameRateRow/Previous"));
    EXPECT_EQ(Application::targetFrameRate(), 144);
    // With the old file gone, its existence later can only mean a new write: none on going back,
    // one on launching the level.
    std::filesystem::remove(SavePath());
    ASSERT_TRUE(Press(std::string(SETTINGS) + "BackButton"));
    EXPECT_FALSE(std::filesystem::exists(SavePath()));

    ASSERT_TRUE(Press("Canvas/MainMenuScreen/PlayButton"));
    ASSERT_TRUE(Press("Canvas/ModeSelectionScreen/Modes/Page_0/CarMode/Unlocked/OpenButton"));
    ASSERT_TRUE(Press("Canvas/CarLevels/Pages/Page_0/1"));
    EXPECT_TRUE(std::filesystem::exists(SavePath()));

    FreshEngine();
    // The new engine starts without the frame rate, so the 144 after the menu opens must come from
    // the saved record.
    EXPECT_EQ(Application::targetFrameRate(), -1);
    OpenMenu();
    EXPECT_EQ(Application::targetFrameRate(), 144);
}

TEST_F(MainMenuSettingsTest, TheFifthCreditsPressInARowShowsTheDebugButtonAndTheSixthHidesIt) {
    MainMenuManager* menu = OpenMenu();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/CreditsButton"));
    EXPECT_TRUE(Shown(menu->_creditsScreen));
    // Starts at 2 because the press that opened the credits was the first.
    for (int press = 2; press <= 4; ++press) ASSERT_TRUE(Press("Canvas/CreditsScreen/TitleButton"));
    EXPECT_FALSE(Shown(menu->_creditsHiddenObject));
    ASSERT_TRUE(Press("Canvas/CreditsScreen/TitleButton"));
    EXPECT_TRUE(Shown(menu->_creditsHiddenObject));
    ASSERT_TRUE(Press("Canvas/CreditsScreen/TitleButton"));
    EXPECT_FALSE(Shown(menu->_creditsHiddenObject));

    // A visit of the main screen starts the count again.
    ASSERT_TRUE(Press("Canvas/CreditsScreen/BackButton"));
    EXPECT_EQ(menu->_creditsPressCount, 0);
    // One press from the main screen and three on the title make four. Had the old count survived,
    // the button's state would differ here.
    for (int press = 1; press <= 4; ++press) ASSERT_TRUE(Press(press == 1 ? "Canvas/MainMenuScreen/CreditsButton"
                                                                          : "Canvas/CreditsScreen/TitleButton"));
    EXPECT_FALSE(Shown(menu->_creditsHiddenObject));
    ASSERT_TRUE(Press("Canvas/CreditsScreen/TitleButton"));
    ASSERT_TRUE(Press("Canvas/CreditsScreen/DebugButton"));
    EXPECT_TRUE(Shown(menu->_debugMenuScreen));
    EXPECT_FALSE(Shown(menu->_creditsScreen));
}

TEST_F(MainMenuSettingsTest, TheCheatsChangeTheRecordWithoutAClickAndOnlyMoneyAndClearSaveWrite) {
    MainMenuManager* menu = OpenMenu();
    velbrook::PlayerDataManager* record = Record();
    OpenDebugScreen();
    ASSERT_TRUE(Shown(menu->_debugMenuScreen));
    const int clicks = Clicks();

    // Raise-only setters: a lower value changes nothing.
    record->SetLevelsFinishedTrailer(100);
    std::filesystem::remove(SavePath());
    for (const char* b : {"CarLevels_149", "TrailerLevels_99", "TruckLevels_49", "BusLevels_49"})
        ASSERT_TRUE(Press(std::string(DEBUG) + b)) << b;
    EXPECT_EQ(record->LevelsFinished(), 149);
    EXPECT_EQ(record->LevelsFinishedTrailer(), 100);
    EXPECT_EQ(record->LevelsFinishedTruck(), 49);
    EXPECT_EQ(record->LevelsFinishedBus(), 49);

    // The challenge count is assigned, and not saved.
    for (int v : {101, 25, 100, 0}) {
        ASSERT_TRUE(Press(std::string(DEBUG) + "KorvanLevels_" + std::to_string(v)));
        EXPECT_EQ(record->LevelsFinishedKorvan(), v);
    }
    // Covers all eight level buttons pressed since the file was removed.
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    ASSERT_TRUE(Press(std::string(DEBUG) + "ResetConsent"));

    // Read before any money is added, so it doubles as the default balance that clearing the save
    // must restore.
    const int money = record->GetCurrentMoney();
    ASSERT_TRUE(Press(std::string(DEBUG) + "AddMoney_10000"));
    EXPECT_EQ(record->GetCurrentMoney(), money + 10000);
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
    StepSeconds(2.5f);  // the counter counts up to the new balance
    EXPECT_EQ(Label(menu->_moneyCount), NumberFormat::FormatN0(money + 10000));

    ASSERT_TRUE(Press(std::string(DEBUG) + "ClearSave"));
    EXPECT_EQ(record->LevelsFinished(), 0);
    EXPECT_EQ(record->GetCurrentMoney(), money) << "the default balance";
    EXPECT_EQ(Clicks(), clicks) << "no cheat clicks";
    // Starting again reads the record from disk, which shows that the clearing was written and not
    // just made in memory.
    FreshEngine();
    EXPECT_EQ(Record()->LevelsFinished(), 0) << "the default save is on disk";
    EXPECT_EQ(Record()->LevelsFinishedBus(), 0);
    EXPECT_EQ(Record()->GetCurrentMoney(), money);
}

TEST_F(MainMenuSettingsTest, UnlockedLevelsStayOpenAfterAnotherVisitOfTheMenu) {
    OpenMenu();
    OpenDebugScreen();
    ASSERT_TRUE(Press(std::string(DEBUG) + "LevelsUnlocked"));
    // The second round runs after an environment scene and a reload of the menu, with the unlock
    // button not pressed again.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        // Looked up on each visit, because loading another scene replaces the menu object.
        MainMenuManager* menu = FindObjectOfType<MainMenuManager>();
        // All five screens are opened before the lists are read, so the buttons are checked in the
        // state this visit gave them.
        menu->ScreenChange_to_LevelSelection();
        menu->ScreenChange_to_LevelSelectionTrailer();
        menu->ScreenChange_to_LevelSelectionTruck();
        menu->ScreenChange_to_LevelSelectionBus();
        menu->ScreenChange_to_Survival();
        for (const auto* list : {&menu->_levelButtons, &menu->_trailerLevelButtons, &menu->_truckLevelButtons,
                                 &menu->_busLevelButtons, &menu->_survivalLevelButtons})
            for (const auto& button : *list) EXPECT_TRUE(button->interactable()) << button->gameObject()->name();
        // Into an environment and back: the record, and its switch, live on.
        SceneManager::LoadScene("1");
        Step(2);
        OpenMenu();
    }
}

TEST_F(MainMenuSettingsTest, TheFpsOverlayTogglesOnTheRecordAndStaysAcrossAScene) {
    OpenMenu();
    OpenDebugScreen();
    ASSERT_TRUE(Press(std::string(DEBUG) + "ToggleFPS"));
    auto* fps = Record()->GetComponent<velbrook::Fps>();
    ASSERT_NE(fps, nullptr);
    EXPECT_TRUE(fps->enabled());
    ASSERT_TRUE(Press(std::string(DEBUG) + "ToggleFPS"));
    EXPECT_FALSE(fps->enabled());
    ASSERT_TRUE(Press(std::string(DEBUG) + "ToggleFPS"));
    EXPECT_TRUE(fps->enabled());
    // Three presses leave a single component: the first adds it, and the later ones switch it off
    // and on.
    EXPECT_EQ(Record()->gameObject()->GetComponents<velbrook::Fps>().size(), 1u);

    SceneManager::LoadScene("MainMenu");
    Step(3);
    ASSERT_EQ(GUI::Draws().size(), 2u);
    EXPECT_EQ(GUI::Draws()[1].text, "FPS: 60");
}

TEST_F(MainMenuSettingsTest, TheBestTimeScreenListsStoredTimesAndGoesBackToTheDebugScreen) {
    MainMenuManager* menu = OpenMenu();
    // 83.7 s is one minute and 23 whole seconds. The fraction is dropped, not rounded, which gives
    // 01:23.
    PlayerPrefs::SetFloat("BestTime_1_12", 83.7f);
    OpenDebugScreen();
    ASSERT_TRUE(Press(std::string(DEBUG) + "BestTimeCheck"));
    EXPECT_TRUE(Shown(menu->_bestTimeCheckScreen));
    EXPECT_NE(Label(menu->_bestTimeLabel).find("\n<color=#00B2FF>12-<color=#ffffff>01:23\n"), std::string::npos);
    ASSERT_TRUE(Press("Canvas/BestTimeCheckScreen/BackButton"));
    EXPECT_TRUE(Shown(menu->_debugMenuScreen));
}

}  // namespace
}  // namespace content_test
