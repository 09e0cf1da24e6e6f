// The cloud save in the real scenes: the start-up sync from the first scene, and the settings
// screen's cloud panel pressed by name.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "content/scenes/HudScene.h"
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/Small/ParkingSpot.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/core/AtomicFile.h"
#include "platform/services/LocalSavedGames.h"
#include "platform/services/LocalizationTable.h"
#include "tests/content/ContentFixture.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace engine;
using velbrook::CloudSaveManager;
using velbrook::MainMenuManager;

namespace content_test {
namespace {

// Ends in a slash, so a child's name can be added directly. Callers wrap it in std::string first,
// because two C strings cannot be joined with +.
constexpr const char* PANEL = "Canvas/GameSettingsScreen/CloudPanel/";

// Provides saves for both sides, the way from launch to menu or level, and a quick win. Saves have
// to be put in place before the launch, since the start-up sync reads them then.
class MainMenuCloudTest : public ContentFixture {
protected:
    /// Puts bytes into this machine's cloud slot.
    static void SeedSlot(const std::vector<std::uint8_t>& bytes) {
        // The folder need not exist on a first start, so it is made before the write.
        std::filesystem::create_directories(LocalSavedGames::DataPath("main_save").parent_path());
        AtomicFile::WriteReplacing(LocalSavedGames::DataPath("main_save").string(), bytes);
    }
    /// From the first scene to the menu, stepping until the loading screen is gone.
    MainMenuManager* Launch() {
        SceneManager::LoadScene("Start");
        MainMenuManager* menu = nullptr;
        StepUntil([&] {
            // Looked up again on every poll, because the menu need not exist yet when the first
            // scene loads.
            menu = FindObjectOfType<MainMenuManager>();
            return menu && menu->_mainMenuScreen && menu->_mainMenuScreen->activeInHierarchy();
        }, 900);
        return menu;
    }
    // False when the object is missing, has no button, or the press itself reports failure. A test
    // that asserts on it therefore also proves that the button can be found by its path.
    static bool Press(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        return go && go->GetComponent<Button>() && go->GetComponent<Button>()->Press();
    }
    // Takes being found as being visible. The tests rely on Find passing over inactive objects,
    // for example when they expect a closed confirmation to be gone.
    static bool Shown(const std::string& path) { return GameObject::Find(path) != nullptr; }
    static std::string TextAt(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        return go && go->GetComponent<Text>() ? go->GetComponent<Text>()->text() : "<none>";
    }
    // Expected texts come from the same table by key, so rewording a translation does not break
    // the tests.
    static std::string Localized(const char* key) { return LocalizationTable::Get().GetText(key); }

    /// Writes a local save of a later session, before the launch reads it.
    void WriteLocalSave(const std::vector<std::uint8_t>& bytes) {
        AtomicFile::WriteReplacing((dataDir / "qv.dat").string(), bytes);
    }
    // Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector, which
    // then fails the comparison with a real save.
    static std::vector<std::uint8_t> SlotFile() {
        std::ifstream in(LocalSavedGames::DataPath("main_save"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The save as this session would write it now. Comparing the slot with it shows whether the
    // latest state was uploaded.
    static std::vector<std::uint8_t> LiveSave() {
        return velbrook::Singleton<velbrook::PlayerDataManager>::Instance()->ExportCurrentSaveBytes();
    }
    /// From the main screen through the mode screen into car level `level`, by its buttons.
    bool OpenCarLevel(int level) {
        // The three buttons in the order a player meets them. The last path names the first page,
        // so only levels on that page can be opened.
        const std::string buttons[] = {"Canvas/MainMenuScreen/PlayButton",
                                       "Canvas/ModeSelectionScreen/Modes/Page_0/CarMode/Unlocked/OpenButton",
                                       "Canvas/CarLevels/Pages/Page_0/" + std::to_string(level)};
        for (const std::string& button : buttons) {
            // Each button is given up to 120 steps to appear, and the first that stays away or
            // refuses the press ends the walk with false.
            if (!StepUntil([&] { return Shown(button); }, 120) || !Press(button)) return false;
            Step();
        }
        return true;
    }

    /// Wins the level on screen by standing still in its spot, then goes on to its summary.
    bool WinTheLevelOnScreen() {
        velbrook::UIManager* ui = nullptr;
        // The cast gives `auto` a pointer type, so the condition below can assign to it.
        auto* car = static_cast<VehicleController*>(nullptr);
        // Waits until both the HUD and a driven vehicle exist, storing them as it goes. The
        // vehicle is only asked for once the HUD is there.
        if (!StepUntil([&] { return (ui = Hud()) && (car = VehicleController::ActiveVehicle()); }, 900)) return false;
        auto up = [](const Ref<GameObject>& go) { return go && go->activeSelf(); };
        // A first session covers the level with tutorial pages. They are clicked away one per
        // step, ten at most, and a level without the overlay skips the loop.
        for (int i = 0; i < 10 && up(ui->_backdropOverlay); ++i) {
            if (up(ui->_tutorialNextButton)) ui->_tutorialNextButton->GetComponent<Button>()->Press();
            Step();
        }
        auto* spot = FindObjectOfType<velbrook::ParkingSpot>();
        if (!spot) return false;
        ui->_gearChangeSlider->SetValue(velbrook::content::HudScene::SLIDER_DRIVE);
        Pedal("BrakePedal")->SetValue(1.0f);
        Vector3 at = spot->transform()->position();
        // Only x and z come from the spot, and the height is set just above the ground. D and the
        // brake are already set, so the car stands still from the moment it arrives.
        car->rigidbody->MovePosition({at.x, 0.1f, at.z});
        car->rigidbody->MoveRotation(spot->transform()->rotation());
        // Covers both the time until the spot accepts the car and the countdown that follows.
        if (!StepUntil([&] { return ui->_levelFinished; }, 500)) return false;
        // The review question may or may not come up, so each round looks at what is shown and
        // picks the button that leads on.
        for (int i = 0; i < 20 && !up(ui->_summaryScreen); ++i) {
            std::string button = up(ui->_reviewQuestionPopup) ? "NoButton" : "ContinueButton";
            if (GameObject* go = GameObject::Find(button)) go->GetComponent<Button>()->Press();
            Step(10);
        }
        Step(5);  // the win's upload would answer now
        return up(ui->_summaryScreen);
    }
};

TEST_F(MainMenuCloudTest, AFreshInstallWithProgressInTheCloudOpensTheMainScreenWithItsCoins) {
    SeedSlot(player_test::Access::Encode(player_test::SignedRecord(2500, 3)));
    MainMenuManager* menu = Launch();
    ASSERT_NE(menu, nullptr) << "the main screen never came: the first session jumped into the level";
    // The record holds 2500 and the counter shows it with a thousands separator, so this checks
    // the display, while the next line checks the record behind it.
    EXPECT_EQ(TextAt("Canvas/CoinCounter/Coins"), "2,500");
    EXPECT_EQ(velbrook::Singleton<velbrook::PlayerDataManager>::Instance()->LevelsFinished(), 3);
    EXPECT_EQ(Log::Count(LogLevel::Info, "Startup cloud sync result => Success=True, Action=DownloadedCloudToLocal"), 1);
}

TEST_F(MainMenuCloudTest, ThePanelShowsItsStateAndItsButtonsWorkByName) {
    SeedSlot(player_test::Access::Encode(player_test::SignedRecord(2500, 3)));
    MainMenuManager* menu = Launch();
    ASSERT_NE(menu, nullptr);
    // The screen is switched on directly and not through its button, so the cloud panel is
    // refreshed by hand.
    menu->_gameSettingsScreen->SetActive(true);
    menu->RefreshCloudUI();
    EXPECT_FALSE(Shown(std::string(PANEL) + "CloudWarningPanel")) << "ready after the start-up import";
    EXPECT_TRUE(Shown(std::string(PANEL) + "CloudSyncButton"));
    EXPECT_FALSE(Shown(std::string(PANEL) + "CloudConnectButton"));

    // The import re-saved locally with a newer time, so the first sync uploads; then both agree.
    ASSERT_TRUE(Press(std::string(PANEL) + "CloudSyncButton"));
    StepUntil([&] { return Shown(std::string(PANEL) + "CloudToast"); }, 30);
    EXPECT_EQ(TextAt(std::string(PANEL) + "CloudToast/CloudToastLabel"), Localized("Cloud_ProgressSaved"));
    // The second press comes with nothing changed in between, so it must report that both sides
    // are up to date instead of uploading again.
    ASSERT_TRUE(Press(std::string(PANEL) + "CloudSyncButton"));
    Step(5);
    EXPECT_EQ(TextAt(std::string(PANEL) + "CloudToast/CloudToastLabel"), Localized("Cloud_ProgressUpToDate"));

    ASSERT_TRUE(Press(std::string(PANEL) + "CloudSaveButton"));
    Step(5);
    EXPECT_EQ(TextAt(std::string(PANEL) + "CloudToast/CloudToastLabel"), Localized("Cloud_ProgressSaved"));

    ASSERT_TRUE(Press(std::string(PANEL) + "CloudLoadButton"));
    // Checked without a step in between: the press itself has to open the question, and nothing is
    // loaded until Yes is pressed.
    EXPECT_EQ(TextAt(std::string(PANEL) + "CloudLoadConfirmation/Question"), Localized("Cloud_LoadQuestion"));
    ASSERT_TRUE(Press(std::string(PANEL) + "CloudLoadConfirmation/YesButton"));
    Step(5);
    EXPECT_FALSE(Shown(std::string(PANEL) + "CloudLoadConfirmation"));
    EXPECT_EQ(TextAt(std::string(PANEL) + "CloudToast/CloudToastLabel"), Localized("Cloud_ProgressLoaded"));

    // Signed out: the warning, and the connect button in place of the set.
    velbrook::Singleton<CloudSaveManager>::Instance()->SetAvailabilityState(
        CloudSaveManager::CloudAvailabilityState::NoPlatformLogin);
    menu->RefreshCloudUI();
    EXPECT_EQ(TextAt(std::string(PANEL) + "CloudWarningPanel/CloudWarningText"),
              Localized("Cloud_Android_NoPlatformLogin"));
    EXPECT_TRUE(Shown(std::string(PANEL) + "CloudConnectButton"));
    EXPECT_FALSE(Shown(std::string(PANEL) + "CloudLoadButton"));
    ASSERT_TRUE(Press(std::string(PANEL) + "CloudConnectButton"));
    // Read straight after the press with no step, so the busy text must be set by the press and
    // not by a later answer.
    EXPECT_EQ(TextAt(std::string(PANEL) + "CloudBusyLabel"), Localized("Cloud_Syncing"));
}

TEST_F(MainMenuCloudTest, TheGaragesBackButtonUploadsTheSaveItWrites) {
    SeedSlot(player_test::Access::Encode(player_test::SignedRecord(2500, 3)));
    MainMenuManager* menu = Launch();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/GarageButton"));
    Step();
    ASSERT_TRUE(Press("Canvas/GarageScreen/BackButton"));
    Step(3);  // the local slot answers a frame later
    EXPECT_TRUE(menu->_mainMenuScreen->activeSelf());
    // Exactly one upload, so entering the garage must not have caused one of its own.
    EXPECT_EQ(Log::Count(LogLevel::Info, "[CloudSave] Success: Settings Are Dirty"), 1);
    std::ifstream in(LocalSavedGames::DataPath("main_save"), std::ios::binary);
    const std::vector<std::uint8_t> slot{std::istreambuf_iterator<char>(in), {}};
    // The import stored the local save with a newer time, so equal bytes mean that the slot now
    // holds the session's own save and no longer the seeded one.
    EXPECT_EQ(slot, velbrook::Singleton<velbrook::PlayerDataManager>::Instance()->ExportCurrentSaveBytes());
}

// A reinstall whose start-up read of the cloud fails once is sent into car level 1; its win
// must not replace the cloud's progress, which the next launch then brings back.
TEST_F(MainMenuCloudTest, AFailedStartUpReadKeepsTheCloudProgressForTheNextLaunch) {
    const std::vector<std::uint8_t> thirtyLevels = player_test::Access::Encode(player_test::SignedRecord(2500, 30));
    // The scripted services have to be in place before the first scene loads, because the sync
    // begins during start-up.
    auto* games = &GameServices::Use<ScriptedGameServices>().savedGames();
    games->Seed("main_save", thirtyLevels);
    games->SetOpenStatus(SavedGameRequestStatus::TimeoutError);
    // Launch is not used, since it waits for the main screen and this start goes into the level
    // instead.
    SceneManager::LoadScene("Start");
    ASSERT_TRUE(StepUntil([] { return Log::Count(LogLevel::Info, "Startup cloud sync result => ") == 1; }, 900));
    // Put back only after the sync has logged its result, so that exactly the start-up read fails
    // and the win finds a working cloud.
    games->SetOpenStatus(SavedGameRequestStatus::Success);
    // A failed read still ends as a success that kept the local save, so the result line alone
    // does not show that the cloud was never read.
    EXPECT_EQ(Log::Count(LogLevel::Info, "Startup cloud sync result => Success=True, Action=KeptLocal"), 1);

    ASSERT_TRUE(WinTheLevelOnScreen());
    auto* record = velbrook::Singleton<velbrook::PlayerDataManager>::Instance();
    EXPECT_EQ(record->LevelsFinished(), 1);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "[CloudSave] Skipped/failed: LevelFinish | Cloud save has not been read "
                                            "by a sync this launch."),
              1);
    // The failed open at start-up is not counted as a read, so the one read belongs to the win.
    EXPECT_EQ(games->reads(), 1) << "the win read the slot before it gave way";
    EXPECT_EQ(games->commits(), 0);
    // Slot returns an optional. The assertion also makes sure it holds a value before the next
    // line takes it out.
    ASSERT_EQ(games->Slot("main_save"), thirtyLevels);
    // Copied by value, because the services are set up anew after FreshEngine and have to be
    // seeded again with what the cloud held.
    const std::vector<std::uint8_t> cloudSlot = *games->Slot("main_save");

    // The next launch: the same cloud, the local save holding the one win.
    FreshEngine();
    games = &GameServices::Use<ScriptedGameServices>().savedGames();
    games->Seed("main_save", cloudSlot);
    ASSERT_NE(Launch(), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Info, "Startup cloud sync result => Success=True, Action=DownloadedCloudToLocal, "
                                         "Message=Cloud save won. Experience equal, cloud pallets delivered is higher"),
              1);
    // The cloud's 30 levels replace the one level won locally.
    EXPECT_EQ(velbrook::Singleton<velbrook::PlayerDataManager>::Instance()->LevelsFinished(), 30);
    EXPECT_EQ(TextAt("Canvas/CoinCounter/Coins"), "2,500");
}

// The same failed start-up read with the local save ahead: the win reads the slot and uploads.
TEST_F(MainMenuCloudTest, AfterAFailedStartUpReadTheWinUploadsWhenTheLocalSaveIsAhead) {
    // Three finished levels here against one in the cloud put the local save ahead.
    WriteLocalSave(player_test::Access::Encode(player_test::SignedRecord(2500, 3)));
    auto* games = &GameServices::Use<ScriptedGameServices>().savedGames();
    games->Seed("main_save", player_test::Access::Encode(player_test::SignedRecord(900, 1)));
    games->SetOpenStatus(SavedGameRequestStatus::TimeoutError);
    ASSERT_NE(Launch(), nullptr);
    ASSERT_TRUE(StepUntil([] { return Log::Count(LogLevel::Info, "Startup cloud sync result => ") == 1; }));
    EXPECT_EQ(Log::Count(LogLevel::Info, "Startup cloud sync result => Success=True, Action=KeptLocal"), 1);
    games->SetOpenStatus(SavedGameRequestStatus::Success);
    // Confirms that start-up counted no read, so the single read expected after the win can only
    // come from the win.
    ASSERT_EQ(games->reads(), 0);

    // Level 4 follows the three that the record counts as finished, so winning it raises the count
    // to 4.
    ASSERT_TRUE(OpenCarLevel(4));
    ASSERT_TRUE(WinTheLevelOnScreen());
    EXPECT_EQ(velbrook::Singleton<velbrook::PlayerDataManager>::Instance()->LevelsFinished(), 4);
    EXPECT_EQ(games->reads(), 1) << "the win read the slot first";
    EXPECT_EQ(Log::Count(LogLevel::Info, "[CloudSave] Success: LevelFinish"), 1);
    // Compared as an optional, so a commit that never happened fails the test instead of reading
    // an empty value.
    EXPECT_EQ(games->lastCommitDescription(), std::optional<std::string>("LevelFinish"));
    EXPECT_EQ(games->Slot("main_save"), LiveSave());
}

/// A damaged slot in a later session's folder, put there before the launch.
struct SlotDamage {
    // Used both when the parameter is printed and as the ending of the test's name, so it may hold
    // only letters, digits and underscores.
    const char* name;
    // Receives the slot's path, whose folder already exists, and must leave the damaged entry at
    // exactly that path.
    void (*make)(const std::filesystem::path&);
};
void PrintTo(const SlotDamage& d, std::ostream* os) { *os << d.name; }

// Adds only the parameter, so the damaged-slot tests share all helpers with the plain cloud tests.
class MainMenuDamagedSlotTest : public MainMenuCloudTest, public ::testing::WithParamInterface<SlotDamage> {};

// Nothing in the slot can be a save: the start-up sync replaces it with the local save, the
// win after it is uploaded, and the launch after that finds both sides alike.
TEST_P(MainMenuDamagedSlotTest, TheNextStartHealsItAndTheWinAfterItIsUploaded) {
    const std::filesystem::path slot = LocalSavedGames::DataPath("main_save");
    WriteLocalSave(player_test::Access::Encode(player_test::SignedRecord(2500, 3)));
    // Nothing has been launched yet, so the folder is made here for the damage to be placed in.
    std::filesystem::create_directories(slot.parent_path());
    GetParam().make(slot);
    ASSERT_NE(Launch(), nullptr);
    ASSERT_TRUE(StepUntil([] { return Log::Count(LogLevel::Info, "Startup cloud sync result => ") == 1; }));
    EXPECT_EQ(Log::Count(LogLevel::Info, "Startup cloud sync result => Success=True, Action=UploadedLocalToCloud, "
                                         "Message=Cloud save was empty. Uploaded local save."),
              1);
    // Only a file is read back: a pipe still in place would hold the read.
    ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(slot)));
    // By now the check above, which does not follow links, has ruled out a link or pipe. Reading
    // through a link to /dev/zero would never come to an end.
    EXPECT_EQ(SlotFile(), LiveSave());
    EXPECT_EQ(Log::Count(LogLevel::Error, slot.string()), 1) << "one error names the slot";

    // Steps of 0.25 seconds pass the 46 seconds in 184 steps. Without the wait the throttle could
    // hold back the win's upload.
    StepSeconds(46.0f, 0.25f);  // past the throttle that the healing upload started
    ASSERT_TRUE(OpenCarLevel(4));
    ASSERT_TRUE(WinTheLevelOnScreen());
    EXPECT_EQ(velbrook::Singleton<velbrook::PlayerDataManager>::Instance()->LevelsFinished(), 4);
    EXPECT_EQ(Log::Count(LogLevel::Info, "[CloudSave] Success: LevelFinish"), 1);
    EXPECT_EQ(SlotFile(), LiveSave());

    // The slot and the local save are files, so both outlast the engine, and the next start
    // compares what the win left on each side.
    FreshEngine();
    ASSERT_NE(Launch(), nullptr);
    ASSERT_TRUE(StepUntil([] { return Log::Count(LogLevel::Info, "Startup cloud sync result => ") == 1; }));
    EXPECT_EQ(Log::Count(LogLevel::Info, "Startup cloud sync result => Success=True, Action=KeptLocal, "
                                         "Message=Local and cloud saves are identical. Kept local."),
              1);
    EXPECT_TRUE(UnexpectedErrors().empty()) << Joined(UnexpectedErrors());
}

// Fills the slot with 17 x 1,048,576 = 17,825,792 bytes of noise. The seed is fixed, so every run
// writes the same bytes and a failure can be repeated.
void MakeJunk(const std::filesystem::path& p) {
    std::vector<char> junk(std::size_t{17} << 20);
    std::uint32_t x = 2463534242u;
    for (char& c : junk) {
        // A xorshift step, whose three parts must run in this order. The state must not start at
        // zero, as it would then stay zero and fill the file with one value.
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = static_cast<char>(x);
    }
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when the launch reads it.
    std::ofstream(p, std::ios::binary).write(junk.data(), static_cast<std::streamsize>(junk.size()));
}
// The device yields zero bytes without end, so a reader that waits for the end of the file would
// never finish.
void MakeLinkToDevZero(const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }
// Opening a pipe for reading normally blocks until someone writes to it, so a start-up that simply
// opens the slot would hang here.
void MakePipe(const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }

// The names end up in the test names, so a failing kind of damage can be picked out and run alone.
INSTANTIATE_TEST_SUITE_P(Slots, MainMenuDamagedSlotTest,
                         ::testing::Values(SlotDamage{"JunkOfSeventeenMiB", MakeJunk},
                                           SlotDamage{"LinkToDevZero", MakeLinkToDevZero},
                                           SlotDamage{"Pipe", MakePipe}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace content_test
