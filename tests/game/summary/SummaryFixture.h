/*
 * Takes a test from a chosen session to a finished summary. Begin writes the session into the
 * record, starts the attempt and has WireSummary hand new interface objects to the ui; Win then
 * shows the summary, and CloseAnnouncements clears the unlock screens in front of it. The members
 * keep pointers to the same objects the ui was given, so a test reads its results directly from
 * them. They are null before Begin, which therefore has to come before Win, CloseAnnouncements and
 * Announcement.
 */
#pragma once

// The HUD test level with the summary's panels, labels, announcement folders and icons wired
// in, and an orbit camera; an attempt is won the way the countdown wins it.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/WheelsSpritesData.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/format/NumberFormat.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "tests/game/hud/HudFixture.h"

namespace velbrook::summary_test {

using namespace engine;
using hud_test::HudTest;

// Mode numbers in the form record->_currentMode holds them. They are plain ints, so parameterized
// tests can pass them straight to Begin.
constexpr int CAR = 1;
constexpr int TRAILER = 2;
constexpr int TRUCK = 3;
constexpr int BUS = 4;
constexpr int FREE_DRIVE = 5;

/// Vehicles by money multiplier.
constexpr int VEHICLE_X050 = 0;
constexpr int VEHICLE_X100 = 5;
constexpr int VEHICLE_X125 = 8;
constexpr int VEHICLE_X145 = 12;

// WireSummary puts the orbit camera at this distance, which gives tests a known start value to
// compare with.
constexpr float RIG_DISTANCE = 9.5f;

class SummaryTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Fixed level totals make the last level of a mode known to the tests: with 250 car
        // levels, car level 250 is the last one. The base SetUp runs first because the record is
        // used here.
        record->_totalCarLevels = 250;
        record->_totalTrailerLevels = 50;
        record->_totalTruckLevels = 50;
        record->_totalBusLevels = 50;
        record->_totalSurvivalLevels = 18;
    }

    /// The session the attempt starts in, then the attempt itself, picked up and wired.
    void Begin(int mode, int level, int vehicleId, bool survival = false, bool korvan = false) {
        // The session goes into the record before StartAttempt, so that the attempt starts with
        // these values and not with those of an earlier one.
        record->_currentMode = mode;
        record->_currentLevel = level;
        record->_survivalMode = survival;
        record->_korvanMode = korvan;
        record->SetCurrentVehicle(vehicleId);
        StartAttempt();
        // A failed ASSERT leaves only Begin, not the test that called it. Callers wrap Begin in
        // ASSERT_NO_FATAL_FAILURE so they do not go on with members that were never wired.
        ASSERT_EQ(ui->_currentVehicleController.get(), vehicle);
        ASSERT_TRUE(ui->_levelManager);
        WireSummary();
    }

    // Each chained assignment runs from right to left: the new object is stored in the fixture's
    // member first and then handed to the ui field. The ordinary summary panel is not created
    // here, since summary is inherited.
    void WireSummary() {
        ui->_coinsCountObject = coins = Panel("Coins");
        ui->_coinsCountLabel = coinsLabel = Label("CoinsLabel");
        ui->_coinsAddCountObject = coinsAdd = Panel("CoinsAdd");
        ui->_coinsAddCountLabel = coinsAddLabel = Label("CoinsAddLabel");
        ui->_addMoneyColor = Color::green();
        // The ui field and the fixture member have different names here and on the next line.
        // Tests use the member names, collisionsLabel and penaltyLabel.
        ui->_levelLabel = collisionsLabel = Label("LevelLabel");
        ui->_bestTimeCount = penaltyLabel = Label("BestTimeCount");
        ui->_yourTimeCount = timeLabel = Label("YourTimeCount");
        ui->_cashEarnedCount = cashLabel = Label("CashEarnedCount");
        ui->_nextButton = nextButton = Panel("Next", true);
        ui->_backToMenuButton = backButton = Panel("BackToMenu", true);
        ui->_menuButtonOnLastLevel = lastMenuButton = Panel("MenuOnLast");
        ui->_x2ButtonBase = x2Button = Panel("X2", true);
        ui->_reviewQuestionPopup = reviewPopup = Panel("ReviewQuestion");

        // The korvan summary has its own panel, buttons and labels, separate from the ordinary
        // ones. Win picks between the two screens by record->_korvanMode.
        ui->_summaryScreen_Korvan = korvanSummary = Panel("SummaryKorvan");
        ui->_nextButton_Korvan = korvanNext = Panel("NextKorvan", true);
        ui->_backToMenuButton_Korvan = korvanBack = Panel("BackKorvan", true);
        ui->_menuButtonOnLastLevel_Korvan = korvanLastMenu = Panel("MenuOnLastKorvan");
        ui->_korvancompleted = korvanCompleted = Panel("KorvanCompleted");
        ui->_levelLabel_Korvan = korvanLevelLabel = Label("LevelLabelKorvan");
        ui->_cashEarnedCount_Korvan = korvanCashLabel = Label("CashKorvan");

        ui->_newItemsUnlockedScreen = unlockScreen = Panel("NewItems");
        ui->_newGameModesFolder = modesFolder = Panel("Modes");
        ui->_newCarFolder = carFolder = Panel("Cars");
        ui->_newWheelsFolder = wheelsFolder = Panel("Wheels");
        ui->_newColorsFolder = colorsFolder = Panel("Colors");
        ui->_newPlatesFolder = platesFolder = Panel("Plates");
        ui->_newSensorsFolder = sensorsFolder = Panel("Sensors");
        // The position of an icon in its list is the number that Announcement prints, so the order
        // and the counts matter.
        ui->_gameModesIcons = modeIcons = Icons("Mode", 5);
        ui->_carIcons = carIcons = Icons("Car", 15);
        ui->_colorsIcons = colorIcons = Icons("Color", 35);
        ui->_platesIcons = plateIcons = Icons("Plate", 20);
        ui->_sensorsIcons = sensorIcons = Icons("Sensor", 4);
        ui->_wheelsIcon = wheelsIcon = GameObject::Create("WheelsIcon")->AddComponent<Image>();
        // Starts hidden, so an icon seen later was switched on by the ui.
        wheelsIcon->gameObject()->SetActive(false);
        auto sprites = std::make_shared<WheelsSpritesData>();
        // Each of the 15 vehicles gets 10 wheel sprites whose names carry both indexes. Wheel 2 of
        // vehicle 5 is "wheels_5_2", so a test can tell from the name which sprite was picked.
        for (int v = 0; v < 15; ++v) {
            WheelsSpritesData::VehicleReference ref;
            for (int w = 0; w < 10; ++w)
                ref._wheels.push_back(
                    Sprite::Create("wheels_" + std::to_string(v) + "_" + std::to_string(w)));
            sprites->_vehicles.push_back(ref);
        }
        ui->_wheelsSpritesData = sprites;

        rig->distance = RIG_DISTANCE;
    }

    std::vector<Ref<GameObject>> Icons(const std::string& prefix, int count) {
        std::vector<Ref<GameObject>> icons;
        for (int i = 0; i < count; ++i) icons.push_back(Panel(prefix + std::to_string(i)));
        return icons;
    }

    /// What the countdown does when it wins the attempt.
    void Win(float time = 42.5f) {
        // Time and finished flag are set before the screen is shown, so the summary opens on an
        // attempt that is already over.
        ui->timer = time;
        ui->_levelFinished = true;
        if (record->_korvanMode)
            ui->ShowLevelSummaryScreen_Korvan();
        else
            ui->ShowLevelSummaryScreen();
    }

    /// Closes announcements until a summary panel shows; how many were closed.
    int CloseAnnouncements() {
        int closed = 0;
        // Either summary panel ends the loop, and a summary already on screen gives 0. The limit
        // of 20 keeps a test from hanging when no panel ever appears.
        while (!summary->activeSelf() && !korvanSummary->activeSelf() && closed < 20) {
            ui->HideNewItemUnlockedScreen();
            ++closed;
        }
        return closed;
    }

    /// The announcement on screen: "mode:1", "colors:22,23", ... or "" when none shows.
    std::string Announcement() const {
        // Icons can still be on inside a closed screen, so the screen itself is checked first.
        if (!unlockScreen->activeSelf()) return "";
        struct Folder {
            const char* name;
            GameObject* folder;
            const std::vector<Ref<GameObject>>* icons;
        };
        // The table is built on each call because the folder pointers are set only by Begin. Its
        // order is the order of the parts in the result.
        const Folder folders[] = {
            {"mode", modesFolder, &modeIcons},     {"car", carFolder, &carIcons},
            {"wheels", wheelsFolder, nullptr},     {"colors", colorsFolder, &colorIcons},
            {"plates", platesFolder, &plateIcons}, {"sensor", sensorsFolder, &sensorIcons}};
        std::string out;
        for (const Folder& f : folders) {
            if (!f.folder->activeSelf()) continue;
            // Folders shown together are separated by a space, as in "car:3 colors:22,23".
            if (!out.empty()) out += " ";
            out += f.name;
            out += ":";
            // Wheels have one shared image instead of a list of icons, so the sprite's name stands
            // in for the index, and "?" means that no sprite was set.
            if (!f.icons) {
                out += wheelsIcon->sprite() ? wheelsIcon->sprite()->name() : "?";
                continue;
            }
            // Icons of earlier announcements stay switched on inside their hidden folders.
            std::string ids;
            // An open folder with no icon switched on gives its name and colon alone, such as
            // "mode:", which differs from the empty text of a hidden screen.
            for (size_t i = 0; i < f.icons->size(); ++i) {
                if (!(*f.icons)[i]->activeSelf()) continue;
                if (!ids.empty()) ids += ",";
                ids += std::to_string(i);
            }
            out += ids;
        }
        return out;
    }

    /// The progress total stored in the save file; -1 when it does not read.
    int SavedTotal() const {
        const std::vector<char> bytes = SaveFileBytes();
        // The reader takes unsigned bytes, while the file helper returns chars.
        std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
        std::int32_t version = 0, total = -1;
        std::int64_t ticks = 0;
        // Returns -1 explicitly on failure, so the result does not depend on what the reader left
        // in total. Version and ticks are read but not used.
        if (!record->TryReadSaveComparisonData(raw, version, ticks, total)) return -1;
        return total;
    }

    static std::string N0(long long v) { return NumberFormat::FormatN0(v); }
    AudioSource* SfxSource() const { return sfx->GetComponent<AudioSource>(); }

    // Raw pointers that the fixture does not own; they are only good while the engine keeps the
    // objects alive. A second Begin assigns them again.
    GameObject* coins = nullptr;
    Text* coinsLabel = nullptr;
    GameObject* coinsAdd = nullptr;
    Text* coinsAddLabel = nullptr;
    Text* collisionsLabel = nullptr;
    Text* penaltyLabel = nullptr;
    Text* timeLabel = nullptr;
    Text* cashLabel = nullptr;
    GameObject* nextButton = nullptr;
    GameObject* backButton = nullptr;
    GameObject* lastMenuButton = nullptr;
    GameObject* x2Button = nullptr;
    GameObject* reviewPopup = nullptr;
    GameObject* korvanSummary = nullptr;
    GameObject* korvanNext = nullptr;
    GameObject* korvanBack = nullptr;
    GameObject* korvanLastMenu = nullptr;
    GameObject* korvanCompleted = nullptr;
    Text* korvanLevelLabel = nullptr;
    Text* korvanCashLabel = nullptr;
    GameObject* unlockScreen = nullptr;
    GameObject* modesFolder = nullptr;
    GameObject* carFolder = nullptr;
    GameObject* wheelsFolder = nullptr;
    GameObject* colorsFolder = nullptr;
    GameObject* platesFolder = nullptr;
    GameObject* sensorsFolder = nullptr;
    std::vector<Ref<GameObject>> modeIcons, carIcons, colorIcons, plateIcons, sensorIcons;
    Image* wheelsIcon = nullptr;
};

}  // namespace velbrook::summary_test
