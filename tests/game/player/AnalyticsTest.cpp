// The analytics log and the starter of the analytics service.
#include "game/Scripts/AnalyticsServiceStarter.h"
#include "game/Scripts/FEAnalytics.h"
#include "platform/services/AnalyticsSdk.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace player_test {
namespace {

using velbrook::AnalyticsParameter;
using velbrook::AnalyticsServiceStarter;
using velbrook::FEAnalytics;

// Compares what FEAnalytics logs with what reaches the SDK. The player record is created only in
// the test that needs it, because its first launch logs an event of its own and would add to the
// lists the other tests compare.
class AnalyticsTest : public PlayerFixture {
protected:
    static engine::AnalyticsSdk& Sdk() { return engine::AnalyticsSdk::Get(); }
    // Adding the component begins the start-up, but the SDK answers on a later frame. A test has
    // to step at least once before it can expect the service to be ready.
    static AnalyticsServiceStarter* StartService() {
        return engine::GameObject::Create("Analytics")->AddComponent<AnalyticsServiceStarter>();
    }
    static std::vector<std::string> SentNames() {
        std::vector<std::string> names;
        for (const auto& e : Sdk().LoggedEvents()) names.push_back(e.name);
        return names;
    }
};

// The events are logged before any starter exists, so they can only wait in the queue.
TEST_F(AnalyticsTest, QueuedEventsFollowTheReadinessEventInTheirOrder) {
    FEAnalytics::Log("one");
    FEAnalytics::Log("two", {{"level_id", "3"}});
    FEAnalytics::Log("three");
    EXPECT_EQ(InfoCount("[Analytics QUEUED] "), 3);
    EXPECT_EQ(FEAnalytics::QueuedEvents().size(), 3u);

    AnalyticsServiceStarter* starter = StartService();
    EXPECT_FALSE(starter->IsReady());  // the SDK answers on a later frame
    EXPECT_TRUE(SentNames().empty());
    Step();
    EXPECT_TRUE(starter->IsReady());
    EXPECT_TRUE(Sdk().hasDefaultInstance());
    EXPECT_TRUE(Sdk().analyticsCollectionEnabled());
    EXPECT_EQ(InfoCount("[AnalyticsService] Ready"), 1);
    // The SDK receives four events: the readiness event goes first and the queue follows, oldest
    // first.
    EXPECT_EQ(SentNames(), (std::vector<std::string>{AnalyticsServiceStarter::READY_EVENT, "one",
                                                     "two", "three"}));
    EXPECT_EQ(InfoCount("[Analytics] Flushed queued events: 3"), 1);
    // One fewer than the SDK received. The readiness event does not go through FEAnalytics::Log
    // and so leaves no SENT line.
    EXPECT_EQ(InfoCount("[Analytics SENT] "), 3);
    EXPECT_TRUE(FEAnalytics::QueuedEvents().empty());
    // Index 0 is the readiness event and index 1 is "one", so "two" with its parameter sits at
    // index 2.
    EXPECT_EQ(Sdk().LoggedEvents()[2].parameters,
              (std::vector<AnalyticsParameter>{{"level_id", "3"}}));
}

TEST_F(AnalyticsTest, AfterTheFlushEventsGoOutAtOnce) {
    StartService();
    Step();
    // Clears the lines of the start-up's own flush, so the checks below see only this event and
    // the repeated flush.
    engine::Log::ClearCapture();
    FEAnalytics::Log("level_start", {{"level_id", "1"}, {"seconds", std::int64_t{4}}});
    EXPECT_EQ(InfoCount("[Analytics CALL] level_start"), 1);
    EXPECT_EQ(InfoCount("[Analytics SENT] level_start"), 1);
    EXPECT_EQ(InfoCount("QUEUED"), 0);
    EXPECT_EQ(SentNames().back(), "level_start");
    FEAnalytics::FlushQueuedEvents();  // the one flush has happened
    EXPECT_EQ(InfoCount("Flushed"), 0);
}

TEST_F(AnalyticsTest, EventsWithoutParametersAreSentByNameAlone) {
    StartService();
    Step();
    FEAnalytics::Log("bare");
    FEAnalytics::Log("empty_list", {});
    FEAnalytics::Log("with", {{"n", 1}});
    const auto& events = Sdk().LoggedEvents();
    // The readiness event takes index 0, so the three logged here are at 1 to 3. An empty list
    // counts as no parameters, just like leaving it out.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_FALSE(events[1].withParameters);
    EXPECT_FALSE(events[2].withParameters);
    EXPECT_TRUE(events[3].withParameters);
}

TEST_F(AnalyticsTest, AFailedDependencyCheckLeavesEveryEventQueued) {
    // Has to be set before the starter is created, since the check runs once during its start-up.
    Sdk().SetDependencyStatus(engine::DependencyStatus::UnavailableUpdateRequired);
    AnalyticsServiceStarter* starter = StartService();
    Step(3);
    EXPECT_FALSE(starter->IsReady());
    EXPECT_EQ(
        ErrorCount("[AnalyticsService] Could not resolve dependencies: UnavailableUpdateRequired"),
        1);
    // The check has already failed by now. Each event still gets its CALL line, then joins the
    // queue, and no later frame sends it or repeats the check.
    FEAnalytics::Log("a");
    FEAnalytics::Log("b");
    Step(3);
    EXPECT_EQ(InfoCount("[Analytics CALL] "), 2);
    EXPECT_EQ(InfoCount("[Analytics QUEUED] "), 2);
    EXPECT_EQ(InfoCount("SENT"), 0);
    EXPECT_TRUE(Sdk().LoggedEvents().empty());
    EXPECT_EQ(FEAnalytics::QueuedEvents().size(), 2u);
    EXPECT_EQ(Sdk().dependencyChecks(), 1);
}

TEST_F(AnalyticsTest, ASecondStarterRemovesItselfAndTheServiceStartsOnce) {
    AnalyticsServiceStarter* first = StartService();
    Step();
    // The scene brings its own starter, as happens when a scene with such an object is loaded
    // again while the first one lives on.
    engine::SceneManager::Register("Menu", [] {
        engine::GameObject::Create("Analytics")->AddComponent<AnalyticsServiceStarter>();
    });
    engine::SceneManager::LoadScene("Menu");
    Step(3);
    EXPECT_EQ(AnalyticsServiceStarter::Instance(), first);
    EXPECT_TRUE(first->alive());  // kept across the scene load
    EXPECT_EQ(engine::FindObjectsOfType<AnalyticsServiceStarter>().size(), 1u);
    // The second starter is removed before it can start the service, so there is still one
    // dependency check and one readiness event.
    EXPECT_EQ(Sdk().dependencyChecks(), 1);
    EXPECT_EQ(SentNames(), (std::vector<std::string>{AnalyticsServiceStarter::READY_EVENT}));
}

TEST_F(AnalyticsTest, TheNewPlayerEventOfTheFirstLaunchWaitsForTheService) {
    // Creating the record on a first launch logs the event. No starter exists yet, so it is queued
    // and then sent behind the readiness event.
    Record();
    EXPECT_EQ(InfoCount("[Analytics QUEUED] new_player_start"), 1);
    StartService();
    Step();
    EXPECT_EQ(SentNames(),
              (std::vector<std::string>{AnalyticsServiceStarter::READY_EVENT, "new_player_start"}));
}

TEST_F(AnalyticsTest, UserPropertiesAreSetOnlyOnceTheServiceIsReady) {
    // Unlike events, a property set too early is not kept for later. Both calls together leave one
    // property line, the one from the second call.
    FEAnalytics::SetUserProperty("tier", "gold");
    EXPECT_TRUE(Sdk().UserProperties().empty());
    StartService();
    Step();
    FEAnalytics::SetUserProperty("tier", "gold");
    EXPECT_EQ(Sdk().UserProperties().at("tier"), "gold");
    EXPECT_EQ(InfoCount("[Analytics Property] tier = gold"), 1);
}

}  // namespace
}  // namespace player_test
