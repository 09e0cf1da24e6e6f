// The mode screen with its tiles, the five level lists, the free-drive tiles and the
// challenge screen.
#include <string>

#include "content/common/Objects.h"
#include "content/scenes/MainMenuScene.h"
#include "content/scenes/MenuWidgets.h"
#include "game/Scripts/LevelButton.h"
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/Small/GameMode.h"

namespace velbrook::content {

using W = HudWidgets;
using M = MenuWidgets;

namespace {

using Handler = void (MainMenuManager::*)();

const engine::Color kCompletedNumber{1.0f, 0.84f, 0.2f, 1.0f};

/// A tile with its two looks and its badge; what the player presses lies under `Unlocked`,
/// so a locked tile offers nothing to press.
GameMode* MakeTile(std::string name, engine::GameObject* parent, const engine::Vector3& at,
                   bool lockAtStart) {
    engine::GameObject* tile = Objects::Create(std::move(name), parent, at);
    auto* mode = tile->AddComponent<GameMode>();
    engine::GameObject* locked = W::Picture("Locked", tile, "Menu_Tile_Locked")->gameObject();
    // The sprite follows from the tile's name: "CarMode" gives "Menu_Tile_CarMode", so renaming a
    // tile also changes the picture it asks for. The name is read back from the tile because the
    // parameter was moved into it above and must not be used again.
    engine::GameObject* unlocked = W::Picture("Unlocked", tile, "Menu_Tile_" + tile->name())->gameObject();
    mode->_lockedState = locked;
    mode->_unlockedState = unlocked;
    mode->_exclamation = W::Picture("Exclamation", tile, "Menu_Exclamation", {140, 140, 0}, false)->gameObject();
    // Only stores the wish to begin locked; the look set here stays the unlocked one.
    mode->_lockAtStart = lockAtStart;
    // The unlocked look until a lock says otherwise.
    locked->SetActive(false);
    return mode;
}

// The parent for whatever should vanish when a tile is locked, such as its title, progress and
// buttons.
engine::GameObject* UnlockedLook(GameMode* tile) { return tile->_unlockedState.get(); }

/// One level button, named by its level number.
engine::Button* MakeLevelButton(int level, engine::GameObject* parent, const engine::Vector3& at) {
    // The bare number is both the object's name and the visible text. All buttons of a list share
    // one launch handler that is given no level, so the name is what identifies the pressed
    // button.
    const std::string name = std::to_string(level);
    engine::Image* face = W::Picture(name, parent, "Menu_LevelButton", at);
    engine::GameObject* go = face->gameObject();
    auto* look = go->AddComponent<LevelButton>();
    look->_lockedState = W::Picture("Locked", go, "Menu_Level_Locked")->gameObject();
    look->_unlockedState = W::Picture("Unlocked", go, "Menu_Level_Unlocked", {}, false)->gameObject();
    look->_completedState = W::Picture("Completed", go, "Menu_Level_Completed", {}, false)->gameObject();
    // The number starts hidden because the button starts in its locked look. The level refresh has
    // to show it along with the unlocked or completed look.
    engine::Text* number = W::Label("Number", go, name);
    number->gameObject()->SetActive(false);
    look->_levelNumber = number;
    look->_levelCompletedColor = kCompletedNumber;
    auto* button = go->AddComponent<engine::Button>();
    // A level cannot be pressed until something enables its button, which matches the locked look
    // it starts with.
    button->SetInteractable(false);
    return button;
}

// Lays out seven buttons to a row, 200 apart, from a zero-based index. Index 9 gives column 2 and
// row 1, so x = -600 + 400 = -200 and y = 250 - 200 = 50. A full page of 21 ends at index 20, in
// column 6 and row 2, at {600, -150}.
engine::Vector3 GridPosition(int indexOnPage) {
    const int column = indexOnPage % 7;
    const int row = indexOnPage / 7;
    return {static_cast<float>(-600 + 200 * column), static_cast<float>(250 - 200 * row), 0.0f};
}

// Describes one mode's list to the shared builder. The reference members point at fields of the
// controller, so filling them fills that mode's own screen, buttons, scroller and views. The
// struct holds no objects itself and is needed only during the call.
struct PagedList {
    const char* screenName;
    int levels;
    Handler launch;
    engine::Ref<engine::GameObject>& screen;
    std::vector<engine::Ref<engine::Button>>& buttons;
    engine::Ref<engine::PageScroller>& scroller;
    std::vector<engine::Ref<engine::PageView>>& views;
};

// Builds a hidden screen with a scroller, as many pages as the levels need, and a back button to
// the mode screen. The results go into the controller through the references in `list`.
void BuildPagedList(MainMenuManager& menu, engine::GameObject* canvas, const PagedList& list) {
    engine::GameObject* screen = W::Panel(list.screenName, canvas, false);
    list.screen = screen;
    engine::GameObject* pagesObject = Objects::Create("Pages", screen);
    auto* scroller = pagesObject->AddComponent<engine::PageScroller>();
    list.scroller = scroller;
    // The listener keeps its own copy of this reference and asks it again at every page change, so
    // nothing happens if the controller is no longer there. The page number it receives is not
    // needed for the sound.
    engine::Ref<MainMenuManager> target = &menu;
    scroller->onPageChanged.AddListener([target](int) {
        if (MainMenuManager* m = target.get()) m->PlayPageChangeSound();
    });

    const int perPage = MainMenuScene::LEVELS_PER_PAGE;
    // Rounds up, so that a partly filled last page is counted. For the 150 car levels, (150 + 20)
    // / 21 = 8 pages, where plain division would give 7 and lose the last three levels. For 50
    // levels, 70 / 21 = 3 pages.
    const int pages = (list.levels + perPage - 1) / perPage;
    for (int p = 0; p < pages; ++p) {
        engine::GameObject* page = Objects::Create("Page_" + std::to_string(p), pagesObject);
        scroller->AddPage(page);
        list.views.emplace_back(page->AddComponent<engine::PageView>());
        // Levels count from 1 and run on across pages: page 0 holds 1 to 21 and page 1 holds 22 to
        // 42. The minimum cuts the last page short; car page 7 would run from 148 to 168 but stops
        // at 150.
        for (int level = p * perPage + 1; level <= std::min(list.levels, (p + 1) * perPage); ++level) {
            // Turns the level number into a zero-based cell on its own page, so level 22 gives 21
            // % 21 = 0 and starts again at the top left.
            engine::Button* button = MakeLevelButton(level, page, GridPosition((level - 1) % perPage));
            M::OnClick(button, &menu, list.launch);
            // Buttons are added in level order over all pages, so in a list that was empty before,
            // level n is at index n - 1.
            list.buttons.emplace_back(button);
        }
    }
    M::OnClick(M::MakeButton("BackButton", screen, "MainMenu_Back", {-820, 460, 0}), &menu,
               &MainMenuManager::ScreenChange_to_ModeSelection);
}

/// A mode tile with its progress label and bar and the button that opens its screen.
GameMode* MakeModeTile(MainMenuManager& menu, engine::GameObject* page, const std::string& name,
                       const std::string& captionKey, const engine::Vector3& at, Handler open,
                       engine::Ref<engine::Text>& label, engine::Ref<engine::Image>& bar) {
    // Every mode tile is made with the lock flag off; BuildModeScreen switches it on afterwards
    // for the modes that begin locked.
    GameMode* tile = MakeTile(name, page, at, false);
    engine::GameObject* look = UnlockedLook(tile);
    W::LocalizedLabel("Title", look, captionKey, {0, 150, 0});
    // The label and the bar are written through references to the controller's fields, so each
    // mode gets its own pair. "0/0" stands until the progress is filled in.
    label = W::Label("Progress", look, "0/0", {0, -120, 0});
    bar = W::Picture("ProgressBar", look, "Menu_ProgressBar", {0, -160, 0});
    M::OnClick(M::MakeButton("OpenButton", look, "MainMenu_PlayLevel", {0, -220, 0}), &menu, open);
    return tile;
}

}  // namespace

// Builds the mode screen with its tiles on two pages, three to a page at x = -600, 0 and 600. Car,
// trailer and truck are on the first; bus, survival and Korvan are on the second. The total
// progress and the free-drive button belong to the screen itself and do not scroll with the pages.
void MainMenuScene::BuildModeScreen(MainMenuManager& menu, engine::GameObject* canvas) {
    engine::GameObject* screen = W::Panel("ModeSelectionScreen", canvas, false);
    menu._modeSelectionScreen = screen;
    M::OnClick(M::MakeButton("BackButton", screen, "MainMenu_Back", {-820, 460, 0}), &menu,
               &MainMenuManager::BackToMainMenu);
    W::LocalizedLabel("TotalTitle", screen, "MainMenu_TotalProgress", {0, 460, 0});
    menu._totalLevelsCompletedLabel = W::Label("TotalProgress", screen, "0/0", {0, 420, 0});
    menu._totalLevelsCompletionBar = W::Picture("TotalProgressBar", screen, "Menu_ProgressBar", {0, 390, 0});

    engine::GameObject* modes = Objects::Create("Modes", screen);
    auto* scroller = modes->AddComponent<engine::PageScroller>();
    menu._gameModesScroller = scroller;
    engine::GameObject* page0 = Objects::Create("Page_0", modes);
    engine::GameObject* page1 = Objects::Create("Page_1", modes);
    scroller->AddPage(page0);
    scroller->AddPage(page1);

    GameMode* car = MakeModeTile(menu, page0, "CarMode", "MainMenu_GameMode_Car", {-600, 0, 0},
                                 &MainMenuManager::ScreenChange_to_LevelSelection, menu._carLevelsCompleted,
                                 menu._carLevelsCompletionBar);
    menu._carGameMode = car;
    menu._carModeIcon = W::Picture("VehicleIcon", UnlockedLook(car), "Vehicle_Icon_0", {0, 20, 0});
    // Loads one icon per vehicle in id order, so that an id can serve as the index into the list.
    // The tile itself begins with the icon of vehicle 0.
    for (int id = 0; id < VEHICLES; ++id)
        menu._carSprites.push_back(engine::Sprite::Create("Vehicle_Icon_" + std::to_string(id)));

    // Locked looks until the mode screen's refresh opens them.
    menu._trailerGameMode = MakeModeTile(menu, page0, "TrailerMode", "MainMenu_GameMode_Trailer", {0, 0, 0},
                                         &MainMenuManager::ScreenChange_to_LevelSelectionTrailer,
                                         menu._trailerLevelsCompleted, menu._trailerLevelsCompletionBar);
    menu._truckGameMode = MakeModeTile(menu, page0, "TruckMode", "MainMenu_GameMode_Truck", {600, 0, 0},
                                       &MainMenuManager::ScreenChange_to_LevelSelectionTruck,
                                       menu._truckLevelsCompleted, menu._truckLevelsCompletionBar);
    menu._busGameMode = MakeModeTile(menu, page1, "BusMode", "MainMenu_GameMode_Bus", {-600, 0, 0},
                                     &MainMenuManager::ScreenChange_to_LevelSelectionBus,
                                     menu._busLevelsCompleted, menu._busLevelsCompletionBar);
    menu._survivalGameMode = MakeModeTile(menu, page1, "SurvivalMode", "MainMenu_GameMode_Survival",
                                          {0, 0, 0}, &MainMenuManager::ScreenChange_to_Survival,
                                          menu._survivalLevelsCompleted, menu._survivalLevelsCompletionBar);
    // The car tile is left out and stays open from the start. The Korvan tile is not here either,
    // because it gets its flag directly from MakeTile below.
    for (GameMode* tile : {menu._trailerGameMode.get(), menu._truckGameMode.get(), menu._busGameMode.get(),
                           menu._survivalGameMode.get()})
        tile->_lockAtStart = true;

    // This tile is put together by hand because it needs more than MakeModeTile offers: two
    // description lines, three rewards and a choice of buttons. All of it still goes under the
    // unlocked look, so a locked tile shows none of it.
    GameMode* korvan = MakeTile("KorvanMode", page1, {600, 0, 0}, true);
    menu._korvanGameMode = korvan;
    engine::GameObject* look = UnlockedLook(korvan);
    W::LocalizedLabel("Title", look, "MainMenu_GameMode_Korvan", {0, 150, 0});
    menu._korvanDescriptionLabel = W::Label("Description", look, "", {0, 90, 0});
    menu._korvanDescriptionLabel2 = W::Label("Description2", look, "", {0, 60, 0});
    menu._korvanLevelsCompleted = W::Label("Progress", look, "0/1", {0, -120, 0});
    menu._korvanLevelsCompletionBar = W::Picture("ProgressBar", look, "Menu_ProgressBar", {0, -160, 0});
    // The three rewards stand side by side, 80 apart, and start hidden. Each has its own field, so
    // they can be shown one by one.
    menu._korvanReward1 = W::Picture("Reward1", look, "Menu_KorvanReward_1", {-80, -60, 0}, false)->gameObject();
    menu._korvanReward2 = W::Picture("Reward2", look, "Menu_KorvanReward_2", {0, -60, 0}, false)->gameObject();
    menu._korvanReward3 = W::Picture("Reward3", look, "Menu_KorvanReward_3", {80, -60, 0}, false)->gameObject();
    engine::Button* play = M::MakeButton("PlayButton", look, "MainMenu_PlayLevel", {0, -220, 0});
    M::OnClick(play, &menu, &MainMenuManager::LoadSceneKorvanMode);
    menu._korvanPlayButton = play->gameObject();
    // Restart lies exactly where the play button is and starts hidden, so the two should be
    // swapped and never shown together. Its press only brings up the question; the restart itself
    // hangs on that popup's yes button.
    engine::Button* restart = M::MakeButton("RestartButton", look, "MainMenu_Korvan_Restart", {0, -220, 0}, false);
    M::OnClick(restart, &menu, &MainMenuManager::KorvanRestartShowQuestion);
    menu._korvanRestartButton = restart->gameObject();
    M::OnClick(M::MakeButton("InfoButton", look, "", {140, 150, 0}), &menu,
               &MainMenuManager::ScreenChange_to_KorvanChallenge);

    // Free drive is opened from the screen and not from a tile, so no mode lock covers it. The
    // locks are on the environment tiles of its own screen.
    M::OnClick(M::MakeButton("FreeDriveButton", screen, "MainMenu_FreeRide", {0, -420, 0}), &menu,
               &MainMenuManager::ScreenChange_to_FreeDrive);
}

void MainMenuScene::BuildLevelLists(MainMenuManager& menu, engine::GameObject* canvas) {
    // The values must follow the field order of PagedList. The compiler would accept the car
    // buttons in the trailer call, since the types are the same, and the lists would then be mixed
    // up.
    BuildPagedList(menu, canvas,
                   {"CarLevels", CAR_LEVELS, &MainMenuManager::LoadScene, menu._levelSelectionScreen,
                    menu._levelButtons, menu._carPageScroller, menu._carPageView});
    BuildPagedList(menu, canvas,
                   {"TrailerLevels", TRAILER_LEVELS, &MainMenuManager::LoadSceneTrailer,
                    menu._trailerLevelSelectionScreen, menu._trailerLevelButtons, menu._trailerPageScroller,
                    menu._trailerPageView});
    BuildPagedList(menu, canvas,
                   {"TruckLevels", TRUCK_LEVELS, &MainMenuManager::LoadSceneTruck, menu._truckLevelSelectionScreen,
                    menu._truckLevelButtons, menu._truckPageScroller, menu._truckPageView});
    BuildPagedList(menu, canvas,
                   {"BusLevels", BUS_LEVELS, &MainMenuManager::LoadSceneBus, menu._busLevelSelectionScreen,
                    menu._busLevelButtons, menu._busPageScroller, menu._busPageView});

    // Survival fits on one page.
    engine::GameObject* survival = W::Panel("SurvivalLevels", canvas, false);
    menu._survivalScreen = survival;
    engine::GameObject* levels = Objects::Create("Levels", survival);
    for (int level = 1; level <= SURVIVAL_LEVELS; ++level) {
        // No page arithmetic is needed, as 18 levels fit the 21 cells. Level 18 is index 17, in
        // column 3 and row 2, at {0, -150}. More than 21 levels would run into a fourth row at y =
        // -350 and call for BuildPagedList instead.
        engine::Button* button = MakeLevelButton(level, levels, GridPosition(level - 1));
        M::OnClick(button, &menu, &MainMenuManager::LoadSceneSurvival);
        menu._survivalLevelButtons.emplace_back(button);
    }
    M::OnClick(M::MakeButton("BackButton", survival, "MainMenu_Back", {-820, 460, 0}), &menu,
               &MainMenuManager::ScreenChange_to_ModeSelection);
}

// Builds four environment tiles that begin locked, each with a text for its requirement and a
// button that starts the drive.
void MainMenuScene::BuildFreeDrive(MainMenuManager& menu, engine::GameObject* canvas) {
    engine::GameObject* screen = W::Panel("FreeDriveScreen", canvas, false);
    menu._freeDriveScreen = screen;
    // Pairs the two fields of one environment, as references, so that the loop below can fill the
    // controller's separately named fields by number.
    struct Environment {
        engine::Ref<GameMode>& tile;
        engine::Ref<engine::Text>& requirement;
    };
    const Environment environments[] = {{menu._freeDriveEnviro1, menu._freeDriveEnviro1Requirement},
                                        {menu._freeDriveEnviro2, menu._freeDriveEnviro2Requirement},
                                        {menu._freeDriveEnviro3, menu._freeDriveEnviro3Requirement},
                                        {menu._freeDriveEnviro4, menu._freeDriveEnviro4Requirement}};
    for (int k = 1; k <= 4; ++k) {
        // Steps of 480 from -720 place the four tiles at -720, -240, 240 and 720, evenly about the
        // centre.
        GameMode* tile = MakeTile("Enviro" + std::to_string(k), screen,
                                  {static_cast<float>(-720 + 480 * (k - 1)), 0, 0}, true);
        // k counts from 1 to match the names of the tiles and buttons, while the array counts from
        // 0.
        environments[k - 1].tile = tile;
        // The requirement lies under the locked look and the start button under the unlocked one,
        // so the player sees either what is missing or the way in.
        environments[k - 1].requirement = W::Label("Requirement", tile->_lockedState.get(), "", {0, -120, 0});
        // The tile's number is its environment: the launch reads the pressed button's name.
        engine::Button* button = M::MakeButton(std::to_string(k), UnlockedLook(tile), "MainMenu_FreeRide");
        M::OnClick(button, &menu, &MainMenuManager::LoadSceneFreeDrive);
    }
    M::OnClick(M::MakeButton("BackButton", screen, "MainMenu_Back", {-820, 460, 0}), &menu,
               &MainMenuManager::ScreenChange_to_ModeSelection);
}

// Builds the screen behind the Korvan tile's info button. It only reports progress, through a
// label and a slider, and leads back to the mode screen; playing and restarting stay on the tile.
void MainMenuScene::BuildKorvanScreen(MainMenuManager& menu, engine::GameObject* canvas) {
    engine::GameObject* screen = W::Panel("KorvanChallengeScreen", canvas, false);
    menu._korvanChallengeScreen = screen;
    W::LocalizedLabel("Title", screen, "MainMenu_GameMode_Korvan", {0, 400, 0});
    menu._korvanProgressBarLabel = W::Label("Progress", screen, "0/100", {0, 100, 0});
    engine::GameObject* sliderObject = Objects::Create("ProgressSlider", screen);
    auto* slider = sliderObject->AddComponent<engine::Slider>();
    // The slider is used as a display, so the player must not be able to drag it.
    slider->SetInteractable(false);
    menu._korvanProgressSlider = slider;
    M::OnClick(M::MakeButton("BackButton", screen, "MainMenu_Back", {-820, 460, 0}), &menu,
               &MainMenuManager::ScreenChange_to_ModeSelection);
}

}  // namespace velbrook::content
