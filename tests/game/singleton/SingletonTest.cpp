/*
 * Checks how a per-type singleton finds, creates and loses its single instance. Instance() takes a
 * component a scene already holds, or else creates an object that survives scene loads. The three
 * manager types differ only in the handlers they override, and that decides the outcome: with the
 * base's handlers, quitting or destruction leaves Instance() answering null, while a type that
 * replaces both goes on answering. The last test covers an exception thrown during creation.
 */
#include <gtest/gtest.h>

#include <thread>

#include "game/Scripts/Small/Singleton.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::EngineFixture;

namespace velbrook {

// Keeps the base's shut-down handling.
class PlainManager : public Singleton<PlainManager> {
public:
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
};

// Replaces both handlers, so it never shuts down.
class KeptManager : public Singleton<KeptManager> {
public:
    bool quitSeen = false;
    void OnApplicationQuit() override { quitSeen = true; }
    void OnDestroy() override {}
};

// Its creation handler fails.
class FailingManager : public Singleton<FailingManager> {
public:
    void Awake() override { throw std::runtime_error("no save file today"); }
};

namespace {

class SingletonTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // An empty scene: whatever is found after loading it was carried over, not placed by it.
        SceneManager::Register("Level", [] {});
        SceneManager::Register("WithManager", [] { GameObject::Create("Placed")->AddComponent<PlainManager>(); });
    }
};

TEST_F(SingletonTest, FirstCallCreatesOneObjectKeptAcrossLoads) {
    PlainManager* first = PlainManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "PlainManager (Singleton)");
    EXPECT_EQ(first->awakeCount, 1) << "created and awoken inside the first call";
    EXPECT_EQ(PlainManager::Instance(), first);

    SceneManager::LoadScene("Level");
    Step();
    EXPECT_EQ(PlainManager::Instance(), first);
    EXPECT_EQ(FindObjectsOfType<PlainManager>().size(), 1u);
    EXPECT_EQ(first->gameObject()->scene().name(), "DontDestroyOnLoad");
}

TEST_F(SingletonTest, APlacedComponentIsTakenAndNothingIsCreated) {
    SceneManager::LoadScene("WithManager");
    Step();
    // Counted after the load and before the first call, so an object created by Instance() would
    // show up as a difference.
    size_t objects = Engine::Get().objects().size();
    PlainManager* found = PlainManager::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->gameObject()->name(), "Placed");
    EXPECT_EQ(Engine::Get().objects().size(), objects);
}

TEST_F(SingletonTest, DestroyedWithoutShutdownHandlersSearchesAgainAndCreatesAnew) {
    KeptManager* first = KeptManager::Instance();
    Destroy(first->gameObject());
    Step();
    KeptManager* second = KeptManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->alive());
    EXPECT_EQ(FindObjectsOfType<KeptManager>().size(), 1u);
    // The search after destruction is an ordinary path here, unlike the null answer after
    // shutdown, which logs a warning.
    EXPECT_EQ(WarningCount(), 0);
}

TEST_F(SingletonTest, AfterQuitTheBaseAnswersNullWithAWarningWhileAnOverriderStillAnswers) {
    PlainManager* plain = PlainManager::Instance();
    KeptManager* kept = KeptManager::Instance();
    ASSERT_TRUE(plain && kept);
    Application::NotifyQuit();
    EXPECT_TRUE(kept->quitSeen);
    EXPECT_EQ(PlainManager::Instance(), nullptr);
    EXPECT_EQ(PlainManager::Instance(), nullptr);
    // One line per refused call: the two calls above give two warnings, so the message is not
    // limited to the first.
    EXPECT_EQ(Lines(LogLevel::Warning),
              (std::vector<std::string>(2, "[Singleton] Instance 'PlainManager' already destroyed. Returning null.")));
    EXPECT_EQ(KeptManager::Instance(), kept);
}

TEST_F(SingletonTest, DestroyingABaseSingletonShutsItDownForGood) {
    PlainManager* plain = PlainManager::Instance();
    Destroy(plain->gameObject());
    Step();
    EXPECT_EQ(PlainManager::Instance(), nullptr);
    // This load places a live PlainManager, so a null answer shows that the shutdown state wins
    // over searching the scene.
    SceneManager::LoadScene("WithManager");
    Step();
    EXPECT_EQ(PlainManager::Instance(), nullptr) << "whatever the scenes hold";
}

TEST_F(SingletonTest, CreationFailurePassesToTheCallerAndReleasesTheLock) {
    EXPECT_THROW(FailingManager::Instance(), std::runtime_error);
    // Another thread gets the lock (a held lock would hang here) and finds the component the
    // failed call left behind.
    FailingManager* found = nullptr;
    // The second call must find the component and not create one: creating would run the throwing
    // Awake again, and an exception leaving a thread's function ends the process. The join comes
    // before the check, so reading the captured pointer does not race with the thread.
    std::thread other([&] { found = FailingManager::Instance(); });
    other.join();
    EXPECT_NE(found, nullptr);
}

}  // namespace
}  // namespace velbrook
