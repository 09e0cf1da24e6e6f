/*
 * Checks when scenes load, activate and unload, and which objects survive. The fixture registers
 * small scenes whose builders each create one root object with a Recorder, so a test can tell from
 * object names and recorded events what has run. A load request only queues work: tests call
 * Step() to let the frame finish before looking at the result. Asynchronous operations are
 * followed through their progress and isDone().
 */
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::EngineFixture;
using testing_support::Recorder;

namespace {

class ScenesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (const char* name : {"A", "B", "C"}) {
            // Registration only stores the builder, which runs when the scene loads. It captures a
            // pointer to a string literal, which lives as long as the program. The order matters
            // too: B comes second and so has build index 1.
            SceneManager::Register(name, [name] {
                GameObject::Create(std::string(name) + "_root")->AddComponent<Recorder>(name);
            });
        }
    }
};

TEST_F(ScenesTest, SingleLoadKeepsDontDestroyOnLoadObjectsAndDropsTheRest) {
    SceneManager::LoadScene("A");
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
    GameObject* kept = GameObject::Create("Kept");
    DontDestroyOnLoad(kept);
    GameObject* dropped = GameObject::Create("Dropped");
    EXPECT_EQ(dropped->scene().name(), "A");
    // Refs are taken before the load because a raw pointer to the dropped object could not be
    // tested afterwards.
    Ref<GameObject> keptRef(kept), droppedRef(dropped);

    SceneManager::LoadScene("B");
    Step();
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(droppedRef);
    EXPECT_EQ(GameObject::Find("A_root"), nullptr);
    EXPECT_NE(GameObject::Find("B_root"), nullptr);
    EXPECT_NE(GameObject::Find("Kept"), nullptr);
    // The kept object moves to a scene of its own. That scene is left out of the count below,
    // which covers B alone.
    EXPECT_EQ(kept->scene().name(), "DontDestroyOnLoad");
    EXPECT_FALSE(SceneManager::GetSceneByName("A").IsValid());
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(ScenesTest, AdditiveLoadsAndUnloads) {
    SceneManager::LoadScene("A");
    Step();
    SceneManager::LoadScene("B", LoadSceneMode::Additive);
    Step();
    Scene b = SceneManager::GetSceneByName("B");
    ASSERT_TRUE(b.IsValid());
    EXPECT_TRUE(b.isLoaded());
    EXPECT_EQ(b.rootCount(), 1);
    EXPECT_EQ(b.GetRootGameObjects()[0]->name(), "B_root");
    // An additive load does not change the active scene, so new objects would still go to A.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
    EXPECT_EQ(b.buildIndex(), 1);

    auto op = SceneManager::UnloadSceneAsync("B");
    ASSERT_NE(op, nullptr);
    Step();
    EXPECT_TRUE(op->isDone());
    // The handle taken before the unload can still be asked and now reports the scene as not
    // loaded.
    EXPECT_FALSE(b.isLoaded());
    EXPECT_FALSE(SceneManager::GetSceneByName("B").IsValid());
    EXPECT_NE(GameObject::Find("A_root"), nullptr);
}

TEST_F(ScenesTest, AsyncLoadReportsRisingProgressBeforeItsSceneIsActive) {
    SceneManager::LoadScene("A");
    Step();
    auto op = SceneManager::LoadSceneAsync("B");
    ASSERT_NE(op, nullptr);
    // Holds the finished load back from activating. Progress then climbs and stops at 0.9, and the
    // old scene stays active however many frames pass.
    op->allowSceneActivation = false;
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        Step();
        seen.push_back(op->progress());
        EXPECT_FALSE(op->isDone());
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
    }
    // Only the first samples must rise strictly; later ones may repeat once the operation waits at
    // 0.9.
    EXPECT_LT(seen[0], seen[1]);
    EXPECT_LT(seen[1], seen[2]);
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    op->allowSceneActivation = true;
    bool completed = false;
    // The callback writes to a local by reference, so the operation has to finish before the test
    // returns. One frame after activation is allowed is enough.
    op->OnCompleted([&](AsyncOperation&) { completed = true; });
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
}

TEST_F(ScenesTest, SceneObjectsAwakeAfterTheBuilderAndStartNextFrame) {
    SceneManager::LoadScene("A");
    EXPECT_TRUE(Recorder::Events().empty()) << "loads wait for the end of the frame";
    Step();
    // Building the scene, Awake and OnEnable all happen within the frame that ends the load. Start
    // waits for the next frame and so becomes the third event.
    EXPECT_EQ(Recorder::Events(), (std::vector<std::string>{"A:Awake", "A:OnEnable"}));
    Step(1, 0.01f);
    EXPECT_EQ(Recorder::Events()[2], "A:Start");
}

TEST_F(ScenesTest, UnknownNamesAreErrorsNotCrashes) {
    SceneManager::LoadScene("Nope");
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nope"), nullptr);
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Nope"), nullptr);
    Step();
    // One error for each of the three calls: the direct load, the asynchronous load and the
    // unload. The asynchronous ones return null, so callers must check before using the operation.
    EXPECT_EQ(ErrorCount(), 3);
    EXPECT_TRUE(Log::Contains("Scene 'Nope' couldn't be loaded"));
    EXPECT_FALSE(SceneManager::GetSceneByName("Nope").IsValid());
    EXPECT_EQ(SceneManager::GetSceneByName("Nope").name(), "");
}

TEST_F(ScenesTest, RoutineAwaitsAnAsyncLoad) {
    struct Loader : Behaviour {
        std::vector<float> progress;
        bool done = false;
        Routine Load() {
            auto op = SceneManager::LoadSceneAsync("C", LoadSceneMode::Additive);
            while (!op->isDone()) {
                progress.push_back(op->progress());
                // Without this wait the loop would never give control back, and the load it is
                // watching could not advance.
                co_await NextFrame();
            }
            done = true;
        }
    };
    auto* l = GameObject::Create("Loader")->AddComponent<Loader>();
    DontDestroyOnLoad(l->gameObject());
    l->StartCoroutine("Load", l->Load());
    // The limit of 20 frames turns a load that never finishes into a failed test instead of a
    // hang.
    EXPECT_TRUE(StepUntil([&] { return l->done; }, 20));
    EXPECT_GE(l->progress.size(), 3u);
    EXPECT_TRUE(SceneManager::GetSceneByName("C").isLoaded());
}

}  // namespace
