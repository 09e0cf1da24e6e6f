/*
 * Runs a traffic light through its phases in game time and checks which lamp is lit and whether
 * the red-light zone is active. The helper builds the lamps and the zone as children of the light,
 * and Shows turns their states into a short text. The tests cover the full cycle, a paused game
 * and a zone that is already on at the start.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/Scripts/Small/TrafficLight.h"
#include "platform/core/Core.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using velbrook::TrafficLight;

namespace {

class TrafficLightTest : public testing_support::EngineFixture {
protected:
    TrafficLight* MakeLight(int green, int yellow, int red, bool zoneOn = false) {
        GameObject* go = GameObject::Create("TrafficLight");
        auto lamp = [go](const char* name) {
            GameObject* l = GameObject::Create(name);
            l->transform()->SetParent(go->transform(), false);
            return l;
        };
        zone = lamp("RedLightZone");
        // Set before the component is added, so the light meets the zone in the state the test
        // chose.
        zone->SetActive(zoneOn);
        auto* light = go->AddComponent<TrafficLight>();
        light->RedLight = lamp("Red");
        light->YellowLight = lamp("Yellow");
        light->GreenLight = lamp("Green");
        light->RedLightTrigger = zone;
        light->_greenLightTime = green;
        light->_changeTime = yellow;
        light->_redLightTime = red;
        return light;
    }
    /// "G", "Y" or "R" (or a mix, which would be a fault), and "+zone" while the zone is on.
    std::string Shows(const TrafficLight& l) const {
        std::string s;
        if (l.RedLight->activeSelf()) s += "R";
        if (l.YellowLight->activeSelf()) s += "Y";
        if (l.GreenLight->activeSelf()) s += "G";
        if (zone->activeSelf()) s += "+zone";
        return s;
    }

    GameObject* zone = nullptr;
};

}  // namespace

TEST_F(TrafficLightTest, CyclesGreenYellowRedYellowGreenOnItsPhaseTimes) {
    TrafficLight* light = MakeLight(5, 2, 4);
    struct Sample {
        float at;
        const char* shows;
    };
    // Green 0-5, yellow 5-7, red 7-11, yellow 11-13, green 13-18, yellow 18-20, red 20-24.
    const Sample samples[] = {{0.5f, "G"},  {4.9f, "G"},   {5.1f, "Y"},       {6.9f, "Y"},
                              {7.1f, "R+zone"}, {10.9f, "R+zone"}, {11.1f, "Y"}, {12.9f, "Y"},
                              {13.1f, "G"}, {17.9f, "G"},  {18.1f, "Y"},      {20.1f, "R+zone"}};
    for (const Sample& s : samples) {
        // Time just runs forward, so the samples must stay in ascending order. They lie at least
        // 0.1 s from a phase change, so a frame more or less does not matter.
        StepUntil([&] { return Time::time() >= s.at; }, 3000);
        EXPECT_EQ(Shows(*light), s.shows) << "at " << Time::time() << " s";
    }
}

TEST_F(TrafficLightTest, APausedGameFreezesThePhase) {
    TrafficLight* light = MakeLight(5, 2, 4);
    // One second into red, which lasts from 7 to 11 s, so three seconds remain.
    StepSeconds(8.0f);
    ASSERT_EQ(Shows(*light), "R+zone");
    Time::SetTimeScale(0.0f);
    StepSeconds(20.0f);
    EXPECT_EQ(Shows(*light), "R+zone");
    Time::SetTimeScale(1.0f);
    // Those three seconds run out and half a second of yellow has passed. Had the timer run on
    // during the pause, the light would be elsewhere in its cycle.
    StepSeconds(3.5f);
    EXPECT_EQ(Shows(*light), "Y") << "the red phase resumed where it stood";
}

TEST_F(TrafficLightTest, TheFirstGreenLeavesTheZoneAsTheSceneHasIt) {
    TrafficLight* light = MakeLight(5, 2, 4, true);
    StepSeconds(1.0f);
    EXPECT_EQ(Shows(*light), "G+zone");
    // At 6 s the light is inside its first yellow, from 5 to 7 s.
    StepSeconds(5.0f);
    EXPECT_EQ(Shows(*light), "Y") << "the first yellow switches it off";
}
