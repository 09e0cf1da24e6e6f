// The menu scene "MainMenu" as built, played by pressing its buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "content/scenes/MainMenuScene.h"
#include "game/Scripts/CloudSaving/CloudSaveManager.h"
#include "game/Scripts/LevelButton.h"
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/Small/GameMode.h"
#include "game/Scripts/Small/MusicPlayer.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "platform/feedback/AutoRotate.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/LocalizationTable.h"
#include "platform/services/Settings.h"
#include "platform/ui/LocalizedText.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSwitcher.h"
#include "tests/content/ContentFixture.h"

using namespace engine;
using velbrook::MainMenuManager;
using velbrook::content::MainMenuScene;

namespace content_test {
namespace {

// The fixture works the menu as a player does: helpers build a button's path in the scene, press
// it through its Button, and read back labels and active states. The paths rest on the scene's
// naming, where pages count from 0 and each level button is named by its level, counted from 1. A
// change to those names in the scene needs the same change in the helpers here.
class MainMenuSceneTest : public ContentFixture {
protected:
    void TearDown() override {
        // The override is static, so it outlives the test that set it. Left in place, a sync that
        // never answers would also hold back the menu of the next test in this process.
        MainMenuManager::startupSyncOverride = nullptr;
        ContentFixture::TearDown();
    }
    // Looked up anew at each call, so that code running after FreshEngine does not go on with a
    // pointer taken before it.
    velbrook::PlayerDataManager* Record() { return velbrook::Singleton<velbrook::PlayerDataManager>::Instance(); }
    /// The menu of a later session, on its main screen.
    MainMenuManager* OpenMenu() {
        // This launch's start-up sync ran at an earlier visit, so the menu's answers at once.
        FinishStartupSync();
        // Set before the load, so that the flag already holds when the objects of the menu scene
        // start.
        Record()->thisIsFirstSession = false;
        SceneManager::LoadScene("MainMenu");
        Step(2);
        MainMenuManager* menu = FindObjectOfType<MainMenuManager>();
        // ASSERT macros only compile in functions that return void, so the checks here are EXPECTs
        // and a failed open still returns, possibly with null. A test that must stop at that point
        // asserts the pointer itself.
        EXPECT_NE(menu, nullptr);
        EXPECT_TRUE(menu && Shown(menu->_mainMenuScreen));
        return menu;
    }
    // Looks at the whole chain of parents, so an object that is switched on under a hidden screen
    // counts as hidden. An unassigned reference also reads as hidden, which is why tests that need
    // the field set assert that separately.
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
    static GameObject* At(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    /// Presses the button at `path`; false when it refused or is not there.
    static bool Press(const std::string& path) {
        // An object without a Button gives false as well. A refused press therefore covers both a
        // button that will not react and one that cannot be found, and the null check has to come
        // before GetComponent.
        GameObject* go = GameObject::Find(path);
        return go && go->GetComponent<Button>() && go->GetComponent<Button>()->Press();
    }
    // The placeholder makes a comparison with an unassigned label fail with a readable value
    // instead of dereferencing null.
    static std::string Label(const Ref<Text>& text) { return text ? text->text() : "<none>"; }
    // Subtracting 1 before dividing keeps the last level of a page on its page: level 21 gives 20
    // / 21 = 0, level 22 gives 1, and level 150 gives 149 / 21 = 7.
    static std::string CarButton(int level) {
        return "Canvas/CarLevels/Pages/Page_" + std::to_string((level - 1) / 21) + "/" + std::to_string(level);
    }
    // The survival list has no pages, so its buttons lie directly under Levels. The other lists
    // share the car list's layout: level 100 of TrailerLevels gives 99 / 21 = 4, hence
    // Canvas/TrailerLevels/Pages/Page_4/100.
    static std::string ListButton(const std::string& list, int level) {
        if (list == "SurvivalLevels") return "Canvas/SurvivalLevels/Levels/" + std::to_string(level);
        return "Canvas/" + list + "/Pages/Page_" + std::to_string((level - 1) / 21) + "/" + std::to_string(level);
    }
    // Ends in a slash, so callers append a path that starts at the page. It is a plain C string
    // and has to be wrapped in std::string before a literal can be added to it.
    static constexpr const char* MODES = "Canvas/ModeSelectionScreen/Modes/";
};

TEST_F(MainMenuSceneTest, BuildsEveryObjectOfTheMenuWithEveryScreenHidden) {
    // With the sync taken on but never answered, the menu does not go on to its main screen, so
    // the checks below see the screens as the scene built them.
    MainMenuManager::startupSyncOverride = [](auto, auto) { return true; };  // never answers
    Record()->thisIsFirstSession = false;
    SceneManager::LoadScene("MainMenu");
    Step(3);
    auto* menu = FindObjectOfType<MainMenuManager>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->gameObject()->name(), "MainMenuManager");
    for (const Ref<GameObject>* screen :
         {&menu->_mainMenuScreen, &menu->_MenuPanel, &menu->_modeSelectionScreen, &menu->_levelSelectionScreen,
          &menu->_trailerLevelSelectionScreen, &menu->_truckLevelSelectionScreen, &menu->_busLevelSelectionScreen,
          &menu->_garageScreen, &menu->_gameSettingsScreen, &menu->_creditsScreen, &menu->_debugMenuScreen,
          &menu->_bestTimeCheckScreen, &menu->_freeDriveScreen, &menu->_survivalScreen,
          &menu->_korvanChallengeScreen, &menu->_reviewQuestionPopup, &menu->_korvanRestartQuestion,
          &menu->_moneyCountObject}) {
        // Asserted first because the next line dereferences the reference. A field the scene left
        // unassigned then stops the test here instead of crashing it.
        ASSERT_TRUE(screen->assigned());
        EXPECT_FALSE((*screen)->activeInHierarchy()) << (*screen)->name();
    }
    ASSERT_TRUE(menu->_sceneTransition);
    EXPECT_EQ(menu->_sceneTransition->loadingSceneName, "Loading");

    // The showroom: every garage vehicle in id order, standing still, on a turntable.
    ASSERT_TRUE(menu->_vChanger);
    EXPECT_FALSE(menu->_vChanger->gameObject()->activeSelf());
    // The size is asserted, not just expected, because the loop below indexes 0 to 14.
    ASSERT_EQ(menu->_vChanger->vehicles.size(), 15u);
    for (int id = 0; id < 15; ++id) {
        VehicleController* v = menu->_vChanger->vehicles[static_cast<size_t>(id)].get();
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->GetComponent<Rigidbody>()->isKinematic()) << id;
    }
    ASSERT_TRUE(menu->_carTurntable);
    ASSERT_TRUE(menu->_vCamera);
    // The camera orbits the turntable and not a vehicle, so its target does not depend on which
    // vehicle is on show.
    EXPECT_EQ(menu->_vCamera->target.get(), menu->_carTurntable->transform());

    // Sound: clip 0 click, 1 purchase, 3 coin loop; the music under a music player.
    ASSERT_TRUE(menu->_sfxPlayer);
    // Clips are found by index, so their order is part of the contract. Asserting four of them
    // keeps index 3 below in range.
    ASSERT_EQ(menu->_sfxPlayer->_audioClips.size(), 4u);
    EXPECT_EQ(menu->_sfxPlayer->_audioClips[0]->name(), "UI_Click");
    EXPECT_EQ(menu->_sfxPlayer->_audioClips[1]->name(), "Garage_Purchase");
    EXPECT_EQ(menu->_sfxPlayer->_audioClips[3]->name(), "Menu_CoinCount");
    ASSERT_TRUE(menu->_musicPlayer);
    EXPECT_NE(menu->_musicPlayer->GetComponent<velbrook::MusicPlayer>(), nullptr);

    // The lists, 21 buttons a page, each named by its level.
    struct List {
        const std::vector<Ref<Button>>& buttons;
        size_t count;
        // Null for a list without pages, which skips the page check. The other members refer
        // straight to the menu's own vectors, so a List must not outlive the menu.
        const std::vector<Ref<PageView>>* pages;
        size_t pageCount;
    };
    // The page count is the level count divided by 21, rounded up: 150 gives 8, 100 gives 5 and 50
    // gives 3. When a list grows, both numbers in its row may have to change.
    for (const List& l : {List{menu->_levelButtons, 150, &menu->_carPageView, 8},
                          List{menu->_trailerLevelButtons, 100, &menu->_trailerPageView, 5},
                          List{menu->_truckLevelButtons, 50, &menu->_truckPageView, 3},
                          List{menu->_busLevelButtons, 50, &menu->_busPageView, 3},
                          List{menu->_survivalLevelButtons, 18, nullptr, 0}}) {
        ASSERT_EQ(l.buttons.size(), l.count);
        for (size_t i = 0; i < l.count; ++i) {
            // Index i holds level i + 1. The path helpers and the tests that index these vectors
            // by the number of finished levels depend on this.
            EXPECT_EQ(l.buttons[i]->gameObject()->name(), std::to_string(i + 1));
            EXPECT_NE(l.buttons[i]->GetComponent<velbrook::LevelButton>(), nullptr);
        }
        if (l.pages) {
            EXPECT_EQ(l.pages->size(), l.pageCount);
        }
    }
    EXPECT_EQ(menu->_carSprites.size(), 15u);

    // The free-drive buttons lie under each tile's unlocked look.
    for (const Ref<velbrook::GameMode>* tile : {&menu->_freeDriveEnviro1, &menu->_freeDriveEnviro2,
                                                &menu->_freeDriveEnviro3, &menu->_freeDriveEnviro4}) {
        ASSERT_TRUE(*tile);
        EXPECT_TRUE((*tile)->_lockAtStart);
        // Exactly one child is asserted before GetChild(0) reads it. That child is the launch
        // button, so a locked tile, which does not show this state, has nothing to press.
        ASSERT_EQ((*tile)->_unlockedState->transform()->childCount(), 1);
        EXPECT_NE((*tile)->_unlockedState->transform()->GetChild(0)->GetComponent<Button>(), nullptr);
    }

    // Button names are unique under their screen, so a path names one button.
    Transform* canvas = GameObject::Find("Canvas")->transform();
    for (Transform* screen : canvas->children()) {
        // A multiset keeps repeated paths, which a plain set would merge and so hide. It starts
        // empty for each screen, and each path begins with the screen's name, so two screens may
        // both have a BackButton.
        std::multiset<std::string> paths;
        // Held in a std::function and captured by reference, because the lambda has to call itself
        // by name.
        std::function<void(Transform*, const std::string&)> walk = [&](Transform* t, const std::string& path) {
            for (Transform* child : t->children()) {
                const std::string p = path + "/" + child->gameObject()->name();
                if (child->GetComponent<Button>()) paths.insert(p);
                walk(child, p);
            }
        };
        walk(screen, screen->gameObject()->name());
        for (const std::string& p : paths) EXPECT_EQ(paths.count(p), 1u) << p;
    }

    // English captions for every key the scene shows.
    for (LocalizedText* label : FindObjectsOfType<LocalizedText>(true))
        EXPECT_TRUE(LocalizationTable::Get().HasKey(label->key())) << label->key();
    for (const char* key : {"Cloud_Syncing", "Garage_CompleteToUnlock", "MainMenu_GameMode_Korvan_Description"})
        EXPECT_TRUE(LocalizationTable::Get().HasKey(key)) << key;
    EXPECT_NE(Settings::GetString("store_url_more_games", ""), "");
    EXPECT_NE(Settings::GetString("store_url_other_game", ""), "");
    EXPECT_EQ(QualitySettings::names().size(), 4u);
}

TEST_F(MainMenuSceneTest, TheStartUpAppliesTheSavedSettings) {
    // The first argument picks the setting and the second is a step, not the value itself: step 2
    // of setting 3 gives 120 frames a second, and step 3 of setting 4 gives a volume of 0.6.
    Record()->ChangeGameSettings(2, 1);  // quality
    Record()->ChangeGameSettings(3, 2);  // 120 frames a second
    Record()->ChangeGameSettings(4, 3);  // sound effects
    MainMenuManager* menu = OpenMenu();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(Application::targetFrameRate(), 120);
    EXPECT_FLOAT_EQ(menu->_sfxPlayer->GetComponent<AudioSource>()->volume(), 0.6f);

    // A new engine makes the second value arrive through a start as well, not through a menu that
    // is already running. At step 0 the whole sound object is switched off, so the test checks its
    // active state and not a volume.
    FreshEngine();
    Record()->ChangeGameSettings(4, 0);
    menu = OpenMenu();
    EXPECT_FALSE(menu->_sfxPlayer->gameObject()->activeSelf()) << "sound effects off";
}

TEST_F(MainMenuSceneTest, TheModeScreenShowsNoProgressAndEveryBadgeOnAFreshRecord) {
    MainMenuManager* menu = OpenMenu();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/PlayButton"));
    EXPECT_TRUE(Shown(menu->_modeSelectionScreen));
    EXPECT_FALSE(Shown(menu->_mainMenuScreen));
    EXPECT_EQ(Label(menu->_carLevelsCompleted), "0/150");
    EXPECT_EQ(Label(menu->_trailerLevelsCompleted), "0/100");
    EXPECT_EQ(Label(menu->_truckLevelsCompleted), "0/50");
    EXPECT_EQ(Label(menu->_busLevelsCompleted), "0/50");
    EXPECT_EQ(Label(menu->_survivalLevelsCompleted), "0/18");
    EXPECT_EQ(Label(menu->_korvanLevelsCompleted), "0/1");
    // The sum of the six lines above: 150 + 100 + 50 + 50 + 18 + 1 = 369. The challenge adds 1 to
    // this total, although its own progress bar further down counts to 100.
    EXPECT_EQ(Label(menu->_totalLevelsCompletedLabel), "0/369");
    // Only the number is looked for, so the caption around it can be reworded without breaking the
    // test.
    EXPECT_NE(Label(menu->_korvanDescriptionLabel).find("100"), std::string::npos);
    for (const Ref<velbrook::GameMode>* tile : {&menu->_carGameMode, &menu->_trailerGameMode, &menu->_truckGameMode,
                                                &menu->_busGameMode, &menu->_survivalGameMode, &menu->_korvanGameMode}) {
        EXPECT_TRUE(Shown((*tile)->_exclamation)) << (*tile)->gameObject()->name();
        EXPECT_FALSE((*tile)->_locked) << (*tile)->gameObject()->name();
    }
    EXPECT_TRUE(Shown(menu->_korvanPlayButton));
    EXPECT_FALSE(Shown(menu->_korvanRestartButton));

    // The tile lies on the second page of modes, and its buttons can be pressed without scrolling
    // there first.
    ASSERT_TRUE(Press(std::string(MODES) + "Page_1/KorvanMode/Unlocked/InfoButton"));
    EXPECT_EQ(Label(menu->_korvanProgressBarLabel), "0/100");
    ASSERT_TRUE(Press("Canvas/KorvanChallengeScreen/BackButton"));
    ASSERT_TRUE(Press("Canvas/ModeSelectionScreen/BackButton"));
    EXPECT_TRUE(Shown(menu->_mainMenuScreen));
}

// With n levels finished the next one is n + 1, whose page is n / 21: 20 gives page 0, 21 gives
// page 1 and 149 gives page 7. A finished list has no next level and opens on page 0, so 150
// expects 0 and not 7.
TEST_F(MainMenuSceneTest, ListsOpenOnThePageOfTheNextLevel) {
    struct Case {
        const char* list;
        int finished, page;
    };
    // Counts whose next level is the last of a page or the first of the next, in rising order per
    // list as the record's counters never go down. The lists hold 150, 100, 50 and 50 levels.
    const Case cases[] = {
        {"CarLevels", 0, 0},      {"CarLevels", 20, 0},     {"CarLevels", 21, 1},     {"CarLevels", 41, 1},
        {"CarLevels", 42, 2},     {"CarLevels", 62, 2},     {"CarLevels", 63, 3},     {"CarLevels", 83, 3},
        {"CarLevels", 84, 4},     {"CarLevels", 104, 4},    {"CarLevels", 105, 5},    {"CarLevels", 125, 5},
        {"CarLevels", 126, 6},    {"CarLevels", 146, 6},    {"CarLevels", 147, 7},    {"CarLevels", 149, 7},
        {"CarLevels", 150, 0},
        {"TrailerLevels", 20, 0}, {"TrailerLevels", 21, 1}, {"TrailerLevels", 83, 3}, {"TrailerLevels", 84, 4},
        {"TrailerLevels", 99, 4}, {"TrailerLevels", 100, 0},
        {"TruckLevels", 20, 0},   {"TruckLevels", 21, 1},   {"TruckLevels", 41, 1},   {"TruckLevels", 42, 2},
        {"TruckLevels", 49, 2},   {"TruckLevels", 50, 0},
        {"BusLevels", 20, 0},     {"BusLevels", 21, 1},     {"BusLevels", 41, 1},     {"BusLevels", 42, 2},
    };
    for (const Case& c : cases) {
        const std::string list = c.list;
        SCOPED_TRACE(list + " " + std::to_string(c.finished));
        FreshEngine();
        // The cloud slot outlives the engine and holds the last row's progress: sync first, so
        // that the counter set next is the one the menu shows.
        FinishStartupSync();
        velbrook::PlayerDataManager* record = Record();
        if (list == "CarLevels") record->SetLevelsFinished(c.finished);
        if (list == "TrailerLevels") record->SetLevelsFinishedTrailer(c.finished);
        if (list == "TruckLevels") record->SetLevelsFinishedTruck(c.finished);
        if (list == "BusLevels") record->SetLevelsFinishedBus(c.finished);
        MainMenuManager* menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        // Ties a row's list to its mode tile and to the menu's own fields. The members are
        // references, so a Screen is good only while this row's menu lives.
        struct Screen {
            const char* tile;
            Ref<GameObject>& screen;
            std::vector<Ref<Button>>& buttons;
            Ref<PageScroller>& scroller;
        };
        // The last branch takes whatever the first three do not, which in this table is BusLevels.
        // A new list name needs a branch of its own, or it would be checked against the bus
        // screen.
        const Screen screen = list == "CarLevels"
                                  ? Screen{"Page_0/CarMode", menu->_levelSelectionScreen, menu->_levelButtons,
                                           menu->_carPageScroller}
                              : list == "TrailerLevels"
                                  ? Screen{"Page_0/TrailerMode", menu->_trailerLevelSelectionScreen,
                                           menu->_trailerLevelButtons, menu->_trailerPageScroller}
                              : list == "TruckLevels"
                                  ? Screen{"Page_0/TruckMode", menu->_truckLevelSelectionScreen,
                                           menu->_truckLevelButtons, menu->_truckPageScroller}
                                  : Screen{"Page_1/BusMode", menu->_busLevelSelectionScreen, menu->_busLevelButtons,
                                           menu->_busPageScroller};
        ASSERT_TRUE(Press("Canvas/MainMenuScreen/PlayButton"));
        ASSERT_TRUE(Press(std::string(MODES) + screen.tile + "/Unlocked/OpenButton"));
        EXPECT_TRUE(Shown(screen.screen));
        ASSERT_TRUE(screen.scroller);
        EXPECT_EQ(screen.scroller->currentPage(), c.page);
        const int levels = static_cast<int>(screen.buttons.size());
        if (c.finished < levels) {
            // The count of finished levels is also the index of the next one: after 20 finished,
            // buttons[20] is level 21, and it has to be open.
            EXPECT_TRUE(screen.buttons[static_cast<size_t>(c.finished)]->interactable());
            // With 149 of 150 finished there is no level 151. Press would return false for the
            // absent button, and the check would pass without proving a lock.
            if (c.finished + 1 < levels) {
                EXPECT_FALSE(Press(ListButton(list, c.finished + 2))) << "the level after the next is locked";
            }
        } else {
            // Here the count equals the size of the list, so using it as an index would run past
            // the end. The last button's completed look is checked instead.
            EXPECT_TRUE(screen.buttons.back()->GetComponent<velbrook::LevelButton>()->_completedState->activeSelf());
        }
    }
}

TEST_F(MainMenuSceneTest, LockedLevelsRefusePressesUntilTheDebugSwitchOpensThemAll) {
    MainMenuManager* menu = OpenMenu();
    velbrook::PlayerDataManager* record = Record();
    // All four flags are raised by hand first, so that clearing them, or leaving them alone, shows
    // in the checks below.
    record->_playingLastCarLevel = record->_playingLastTrailerLevel = true;
    record->_playingLastTruckLevel = record->_playingLastBusLevel = true;

    menu->ScreenChange_to_LevelSelectionTrailer();
    EXPECT_TRUE(record->_playingLastTrailerLevel) << "the trailer list clears no flag";
    EXPECT_FALSE(Press(ListButton("TrailerLevels", 2)));
    // A refused press must also have no effect: the transition to another scene has not begun.
    EXPECT_FALSE(menu->_sceneTransition->IsPlaying());

    menu->ScreenChange_to_LevelSelection();
    EXPECT_FALSE(record->_playingLastCarLevel || record->_playingLastTrailerLevel ||
                 record->_playingLastTruckLevel || record->_playingLastBusLevel)
        << "the car list clears all four";
    EXPECT_FALSE(Press(CarButton(2)));

    record->_levelsUnlocked = true;
    // The list is opened again after the switch is set, so that its buttons are worked out from
    // the new value.
    menu->ScreenChange_to_LevelSelection();
    for (const auto& button : menu->_levelButtons) EXPECT_TRUE(button->interactable());
    EXPECT_EQ(menu->_levelButtons[149]->GetComponent<velbrook::LevelButton>()->_levelNumber->text(), "150");
    EXPECT_TRUE(Press(CarButton(150)));
    // Opening the list cleared this flag, so it is the press on level 150, the last car level,
    // that raised it again.
    EXPECT_TRUE(record->_playingLastCarLevel);
}

struct LaunchCase {
    const char* list;
    int level;
    // The mode follows the vehicle: 1 for cars, 2 for trailers, 4 for buses. Survival level 9
    // launches as mode 1 and level 10 as mode 2, so only the flag below sets such a launch apart.
    int mode, enviro;
    bool survival;
};
// GoogleTest finds this overload through the namespace of LaunchCase and uses it in failure
// messages, which then read "CarLevels 70" instead of a dump of bytes. It has to stay in the same
// namespace as the type.
void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.list << " " << c.level; }

class LaunchByPress : public MainMenuSceneTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchByPress, TheButtonsLevelGoesToItsEnvironmentAndTheRecordIsSaved) {
    const LaunchCase c = GetParam();
    MainMenuManager* menu = OpenMenu();
    // Set before the list is opened, so that high levels such as 141 can be pressed on a record
    // without progress.
    Record()->_levelsUnlocked = true;
    // Removed only once the menu is open, so that the file found at the end must have been written
    // after this point and not during the start.
    std::filesystem::remove(Record()->GetPreferredSaveFilePath());
    const std::string list = c.list;
    // The table has no truck rows. A row added for them needs its own line here, or its list is
    // never opened.
    if (list == "CarLevels") menu->ScreenChange_to_LevelSelection();
    if (list == "TrailerLevels") menu->ScreenChange_to_LevelSelectionTrailer();
    if (list == "BusLevels") menu->ScreenChange_to_LevelSelectionBus();
    if (list == "SurvivalLevels") menu->ScreenChange_to_Survival();
    ASSERT_TRUE(Press(ListButton(list, c.level)));
    EXPECT_EQ(Record()->_currentLevel, c.level);
    EXPECT_EQ(Record()->_currentMode, c.mode);
    EXPECT_EQ(Record()->_currentEnviro, c.enviro);
    EXPECT_EQ(Record()->_survivalMode, c.survival);
    // An environment's scene is named by its number. No frame is stepped after the press, so this
    // test covers the choice of scene and not the loading.
    EXPECT_EQ(menu->_sceneTransition->destinationScene, std::to_string(c.enviro));
    EXPECT_TRUE(menu->_sceneTransition->IsPlaying());
    EXPECT_TRUE(std::filesystem::exists(Record()->GetPreferredSaveFilePath())) << "every launch saves";
}

// The rows stand on both sides of each change: environments switch after car levels 70, 100 and
// 140, trailer level 50 and bus levels 25 and 40, while survival changes vehicle after level 9.
// Environment numbers need not rise with the level, as the buses go from 3 to 2 to 4. Test names
// may hold only letters, digits and underscores and must be unique, hence list and level.
INSTANTIATE_TEST_SUITE_P(
    Table, LaunchByPress,
    ::testing::Values(LaunchCase{"CarLevels", 70, 1, 1, false}, LaunchCase{"CarLevels", 71, 1, 2, false},
                      LaunchCase{"CarLevels", 100, 1, 2, false}, LaunchCase{"CarLevels", 101, 1, 3, false},
                      LaunchCase{"CarLevels", 140, 1, 3, false}, LaunchCase{"CarLevels", 141, 1, 4, false},
                      LaunchCase{"TrailerLevels", 50, 2, 1, false}, LaunchCase{"TrailerLevels", 51, 2, 3, false},
                      LaunchCase{"BusLevels", 25, 4, 3, false}, LaunchCase{"BusLevels", 26, 4, 2, false},
                      LaunchCase{"BusLevels", 40, 4, 2, false}, LaunchCase{"BusLevels", 41, 4, 4, false},
                      LaunchCase{"SurvivalLevels", 9, 1, 4, true}, LaunchCase{"SurvivalLevels", 10, 2, 1, true},
                      LaunchCase{"SurvivalLevels", 18, 2, 3, true}),
    [](const auto& info) { return std::string(info.param.list) + "_" + std::to_string(info.param.level); });

struct KindCase {
    const char* name;
    // Paths pressed in order once the mode screen is open; the last one launches the level.
    std::vector<std::string> presses;
    std::string environment;
    std::string levelScene;  // empty: any challenge level of environment 1
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class LaunchEachKind : public MainMenuSceneTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(LaunchEachKind, ThePressedLevelLoadsInItsEnvironmentBehindTheLoadingScreen) {
    const KindCase c = GetParam();
    OpenMenu();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/PlayButton"));
    for (const std::string& path : c.presses) ASSERT_TRUE(Press(path)) << path;
    // A Ref and not a raw pointer, because the test goes on reading it after the menu scene is
    // gone. The Ref turns false when the transition is destroyed, and that is what the wait below
    // looks for.
    Ref<SceneTransition> transition = FindObjectOfType<MainMenuManager>()->_sceneTransition;
    ASSERT_TRUE(transition && transition->IsPlaying());
    ASSERT_TRUE(StepUntil([&] { return !transition; }, 900)) << "the loading screen never closed";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), c.environment);
    auto* record = Record();
    // Survival scenes are filed under 6, while the record keeps the mode of the vehicle. Survival
    // level 1 therefore loads Level_6_1, although _currentMode is not 6.
    const int sceneMode = record->_survivalMode ? 6 : record->_currentMode;
    const std::string levelScene =
        "Level_" + std::to_string(sceneMode) + "_" + std::to_string(record->_currentLevel);
    // The challenge row names no fixed level. The scene name built from the record is still
    // checked below, so that row also proves that the recorded level was loaded.
    if (!c.levelScene.empty()) {
        EXPECT_EQ(levelScene, c.levelScene);
    }
    EXPECT_TRUE(SceneManager::GetSceneByName(levelScene).isLoaded()) << levelScene;
    // A running level is made of several scenes loaded together: the environment as the active
    // one, the level and the in-game interface, with the menu unloaded.
    EXPECT_TRUE(SceneManager::GetSceneByName("IngameUI").isLoaded());
    EXPECT_FALSE(SceneManager::GetSceneByName("MainMenu").isLoaded());
    EXPECT_TRUE(UnexpectedErrors().empty()) << Joined(UnexpectedErrors());
}

// The rows press only what a record without progress leaves open, so none of them has to set
// counters or the debug switch first.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LaunchEachKind,
    ::testing::Values(
        KindCase{"Car", {"Canvas/ModeSelectionScreen/Modes/Page_0/CarMode/Unlocked/OpenButton", "Canvas/CarLevels/Pages/Page_0/1"}, "1", "Level_1_1"},
        KindCase{"Trailer", {"Canvas/ModeSelectionScreen/Modes/Page_0/TrailerMode/Unlocked/OpenButton", "Canvas/TrailerLevels/Pages/Page_0/1"}, "1", "Level_2_1"},
        KindCase{"Truck", {"Canvas/ModeSelectionScreen/Modes/Page_0/TruckMode/Unlocked/OpenButton", "Canvas/TruckLevels/Pages/Page_0/1"}, "3", "Level_3_1"},
        KindCase{"Bus", {"Canvas/ModeSelectionScreen/Modes/Page_1/BusMode/Unlocked/OpenButton", "Canvas/BusLevels/Pages/Page_0/1"}, "3", "Level_4_1"},
        KindCase{"Survival", {"Canvas/ModeSelectionScreen/Modes/Page_1/SurvivalMode/Unlocked/OpenButton", "Canvas/SurvivalLevels/Levels/1"}, "1", "Level_6_1"},
        KindCase{"FreeDrive", {"Canvas/ModeSelectionScreen/FreeDriveButton", "Canvas/FreeDriveScreen/Enviro1/Unlocked/1"}, "1", "Level_5_1"},
        KindCase{"Korvan", {"Canvas/ModeSelectionScreen/Modes/Page_1/KorvanMode/Unlocked/PlayButton"}, "1", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuSceneTest, ALevelWhoseSceneIsMissingLeavesThePlayerInTheMenuNotBehindTheLoadingScreen) {
    Record()->thisIsFirstSession = false;
    // Level 999 lies beyond the 150 car levels and has no scene. No button leads to it, so the
    // launch does not go through a press.
    Ref<SceneTransition> transition = LaunchFromMenu(1, 999, 1, 0);
    ASSERT_TRUE(StepUntil([&] { return !transition; }, 900)) << "the loading screen never closed";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenu");
    MainMenuManager* menu = FindObjectOfType<MainMenuManager>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Shown(menu->_mainMenuScreen));
    // The whole list is compared, so a second error fails the test just as a missing or reworded
    // one does.
    EXPECT_EQ(UnexpectedErrors(),
              std::vector<std::string>{"Level scene is not in build settings or cannot be loaded: Level_1_999"});
}

struct FreeDriveCase {
    int finished;
    int open;  // tiles 1 to `open` are open
};
void PrintTo(const FreeDriveCase& c, std::ostream* os) { *os << c.finished << " finished"; }

class FreeDriveTiles : public MainMenuSceneTest, public ::testing::WithParamInterface<FreeDriveCase> {};

// Environments 1 to 4 open at 0, 70, 100 and 140 finished levels; a locked tile names its
// requirement and offers nothing to press, and the last tile opened launches free drive there.
TEST_P(FreeDriveTiles, LockedTilesOfferNothingToPressAndTheLastOpenedOneLaunchesItsEnvironment) {
    const FreeDriveCase c = GetParam();
    // The tiles open by the car counter alone. It is set before the menu opens, so that the tiles
    // are worked out from it.
    Record()->SetLevelsFinished(c.finished);
    MainMenuManager* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    std::filesystem::remove(Record()->GetPreferredSaveFilePath());
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/PlayButton"));
    ASSERT_TRUE(Press("Canvas/ModeSelectionScreen/FreeDriveButton"));
    EXPECT_TRUE(Shown(menu->_freeDriveScreen));
    struct Tile {
        const Ref<velbrook::GameMode>& tile;
        const Ref<Text>& requirement;
        int needed;
    };
    // The numbers match the car list, where level 70 is the last in environment 1 and level 71 the
    // first in environment 2: finishing an environment's last car level opens the next tile.
    const Tile tiles[] = {{menu->_freeDriveEnviro1, menu->_freeDriveEnviro1Requirement, 0},
                          {menu->_freeDriveEnviro2, menu->_freeDriveEnviro2Requirement, 70},
                          {menu->_freeDriveEnviro3, menu->_freeDriveEnviro3Requirement, 100},
                          {menu->_freeDriveEnviro4, menu->_freeDriveEnviro4Requirement, 140}};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const Tile& t = tiles[k - 1];
        const std::string button =
            "Canvas/FreeDriveScreen/Enviro" + std::to_string(k) + "/Unlocked/" + std::to_string(k);
        ASSERT_TRUE(t.tile);
        // With 99 finished, c.open is 2: tiles 1 and 2 are open, while tiles 3 and 4 are locked
        // and name 100 and 140.
        EXPECT_EQ(t.tile->_locked, k > c.open);
        if (k > c.open) {
            EXPECT_NE(Label(t.requirement).find(std::to_string(t.needed)), std::string::npos) << Label(t.requirement);
            EXPECT_FALSE(Press(button));
            // Checked after each refused press, so that the transition seen at the end can only
            // come from the open tile.
            EXPECT_FALSE(menu->_sceneTransition->IsPlaying());
        }
    }
    const std::string open = std::to_string(c.open);
    ASSERT_TRUE(Press("Canvas/FreeDriveScreen/Enviro" + open + "/Unlocked/" + open));
    EXPECT_EQ(Record()->_currentMode, 5);
    // In free drive the tile's number serves as both the level and the environment, while mode 5
    // marks the kind.
    EXPECT_EQ(Record()->_currentLevel, c.open);
    EXPECT_EQ(menu->_sceneTransition->destinationScene, open) << "the tile's number is its environment";
    EXPECT_TRUE(menu->_sceneTransition->IsPlaying());
    EXPECT_TRUE(std::filesystem::exists(Record()->GetPreferredSaveFilePath())) << "every launch saves";
    EXPECT_TRUE(UnexpectedErrors().empty()) << Joined(UnexpectedErrors());
}

// Each requirement is tested one level short and exactly met: 69 and 70, 99 and 100, 139 and 140.
// Test names come from the finished count alone, so no two rows may share one.
INSTANTIATE_TEST_SUITE_P(Requirements, FreeDriveTiles,
                         ::testing::Values(FreeDriveCase{0, 1}, FreeDriveCase{69, 1}, FreeDriveCase{70, 2},
                                           FreeDriveCase{99, 2}, FreeDriveCase{100, 3}, FreeDriveCase{139, 3},
                                           FreeDriveCase{140, 4}),
                         [](const auto& info) { return "Finished" + std::to_string(info.param.finished); });

}  // namespace
}  // namespace content_test
