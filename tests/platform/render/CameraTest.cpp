/*
 * Checks which cameras render in a frame, in what order, and how the callbacks around a render
 * behave. Most tests build cameras through the fixture's helper, whose callbacks append to the
 * shared Recorder event list, then advance frames with Step and compare that list, a render count
 * or a value sampled inside a callback. Destroy takes effect at the end of a frame, so tests that
 * rely on it step once before looking at the result.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/render/Camera.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::EngineFixture;
using testing_support::Recorder;

namespace {

class CameraTest : public EngineFixture {
protected:
    /// A camera on its own object whose callbacks record "<name>:pre" and "<name>:post".
    Camera* MakeCamera(const std::string& name, float depth,
                       CameraRenderType type = CameraRenderType::Base) {
        auto* cam = GameObject::Create(name)->AddComponent<Camera>();
        cam->SetDepth(depth);
        cam->SetRenderType(type);
        // The name is captured by value because the callback runs long after this call has
        // returned, when the parameter may be gone.
        cam->AddPreRender([name](Camera&) { Recorder::Events().push_back(name + ":pre"); });
        cam->AddPostRender([name](Camera&) { Recorder::Events().push_back(name + ":post"); });
        return cam;
    }
};

// Marks where the script phases fall relative to the cameras, so one event list shows both.
struct FrameRecorder : Recorder {
    FrameRecorder() : Recorder("frame") {}
    // Left empty so that fixed steps add no events and the expected list does not depend on how
    // many of them a frame runs.
    void FixedUpdate() override {}
    void OnGUI() override { Add("OnGUI"); }
};

// Base cameras render in ascending depth, here -1, 0, 5, and each is followed at once by the
// overlays in its stack. The whole pass sits after LateUpdate and before OnGUI.
TEST_F(CameraTest, CamerasRenderByDepthWithStacksBetweenLateUpdateAndOnGui) {
    GameObject::Create("Rec")->AddComponent<FrameRecorder>();
    Camera* world = MakeCamera("world", 0);
    Camera* hood = MakeCamera("hood", -1);
    Camera* mirror = MakeCamera("mirror", 5);
    // The lowest depth of all, yet it does not render first: an overlay's place comes from the
    // stacks that list it, not from its depth.
    Camera* hud = MakeCamera("hud", -100, CameraRenderType::Overlay);
    Camera* loose = MakeCamera("loose", -50, CameraRenderType::Overlay);  // in no stack
    (void)loose;
    hood->cameraStack().push_back(hud);
    world->cameraStack().push_back(hud);
    world->cameraStack().push_back(hud);  // listed twice, renders once
    (void)mirror;

    // Drops whatever setup recorded. Start is still expected below, so it runs in the first step
    // and not when the component is added.
    Recorder::Events().clear();
    Step(2);
    std::vector<std::string> frame = {
        "frame:Update", "frame:LateUpdate",
        "hood:pre", "hood:post", "hud:pre", "hud:post",
        "world:pre", "world:post", "hud:pre", "hud:post",
        "mirror:pre", "mirror:post",
        "frame:OnGUI"};
    // Start appears once, ahead of the first frame's Update; the two frames are otherwise
    // identical.
    std::vector<std::string> expected = {"frame:Start"};
    expected.insert(expected.end(), frame.begin(), frame.end());
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(Recorder::Events(), expected);
    // Two frames times two stacks, hood's and world's, gives 4. Counting the duplicate entry in
    // world's stack would give 6.
    EXPECT_EQ(hud->renderCount(), 4);
    EXPECT_EQ(world->renderCount(), 2);
}

TEST_F(CameraTest, DisabledInactiveDestroyedAndNonOverlayCamerasAreSkipped) {
    Camera* base = MakeCamera("base", 0);
    Camera* off = MakeCamera("off", 1);
    Camera* hidden = MakeCamera("hidden", 2);
    Camera* overlayOff = MakeCamera("overlayOff", 0, CameraRenderType::Overlay);
    Camera* overlayGone = MakeCamera("overlayGone", 0, CameraRenderType::Overlay);
    Camera* otherBase = MakeCamera("otherBase", 3);
    Camera* overlay = MakeCamera("overlay", 0, CameraRenderType::Overlay);
    off->SetEnabled(false);
    hidden->gameObject()->SetActive(false);
    overlayOff->SetEnabled(false);
    // One entry for each case: disabled, destroyed, not an overlay, and valid. Just the last
    // renders with base; otherBase still renders once, in its own turn at depth 3.
    base->cameraStack() = {overlayOff, overlayGone, otherBase, overlay};
    // An overlay's own stack is never rendered.
    overlay->cameraStack().push_back(MakeCamera("nested", 0, CameraRenderType::Overlay));
    EXPECT_TRUE(base->HasCameraStack());
    // False although the stack now holds a camera, because the answer also depends on the render
    // type.
    EXPECT_FALSE(overlay->HasCameraStack());
    Destroy(overlayGone->gameObject());
    Step();  // the destroy lands at the end of this frame

    // Cleared after the extra step, so the compared frame is the first one that begins with
    // overlayGone already destroyed. The test never takes it out of base's stack, so rendering has
    // to cope with the entry.
    Recorder::Events().clear();
    Step();
    EXPECT_EQ(Recorder::Events(),
              (std::vector<std::string>{"base:pre", "base:post", "overlay:pre", "overlay:post",
                                        "otherBase:pre", "otherBase:post"}));

    base->SetEnabled(false);
    Recorder::Events().clear();
    Step();
    EXPECT_EQ(Recorder::Events(), (std::vector<std::string>{"otherBase:pre", "otherBase:post"}))
        << "an overlay renders only with its base";
}

// A time scale of 0 stops game time but not frames: three steps still give three renders.
TEST_F(CameraTest, CamerasRenderWhileTheGameIsPaused) {
    Camera* cam = MakeCamera("cam", 0);
    Time::SetTimeScale(0);
    Step(3);
    EXPECT_EQ(cam->renderCount(), 3);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveMainCameraObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Made first, so a lookup that ignored tags would return it.
    Camera* untagged = MakeCamera("untagged", 0);
    Camera* disabled = MakeCamera("disabled", 0);
    Camera* inactive = MakeCamera("inactive", 0);
    Camera* first = MakeCamera("first", 0);
    Camera* second = MakeCamera("second", 0);
    // The disabled and inactive cameras were created ahead of the other two, so they would win if
    // their state were ignored. With equal depths, first is expected over second.
    for (Camera* c : {disabled, inactive, first, second}) c->gameObject()->SetTag("MainCamera");
    disabled->SetEnabled(false);
    inactive->gameObject()->SetActive(false);
    (void)untagged;

    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    Destroy(second->gameObject());
    // The destroy is deferred, so second would still be found without this step.
    Step();
    EXPECT_EQ(Camera::main(), nullptr);
    inactive->gameObject()->SetActive(true);
    // Eligibility is judged at the time of the call: reactivating the object is enough, with no
    // step in between.
    EXPECT_EQ(Camera::main(), inactive);
}

TEST_F(CameraTest, PreAndPostRenderScopeAStateChangeToOneCamera) {
    // The shadow-free camera pattern: off just before this camera renders, back just after.
    QualitySettings::SetShadowDistance(40);
    Camera* noShadows = MakeCamera("noShadows", 0);
    Camera* other = MakeCamera("other", 1);
    float stored = 0;
    std::vector<float> seen;
    noShadows->AddPreRender([&](Camera&) {
        stored = QualitySettings::shadowDistance();
        QualitySettings::SetShadowDistance(0);
    });
    noShadows->AddPostRender([&](Camera&) { QualitySettings::SetShadowDistance(stored); });
    // Has to be added after the callback that sets 0, since callbacks run in the order they were
    // added; registered earlier it would read 40.
    noShadows->AddPreRender([&](Camera&) { seen.push_back(QualitySettings::shadowDistance()); });
    // This camera's depth of 1 puts it after noShadows has finished, post-render included, so it
    // sees the restored 40.
    other->AddPreRender([&](Camera&) { seen.push_back(QualitySettings::shadowDistance()); });

    Step();
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 40.0f}));
    EXPECT_EQ(QualitySettings::shadowDistance(), 40.0f);
}

TEST_F(CameraTest, CallbacksAreRemovedByIdOrWithTheirOwnerAndFailuresAreContained) {
    Camera* cam = MakeCamera("cam", 0);
    auto* owner = GameObject::Create("Owner")->AddComponent<Recorder>();
    int owned = 0, removed = 0, after = 0;
    // Passing an owner ties the callback's life to that component; the ones below have none and
    // stay until removed by id or until the camera goes.
    cam->AddPreRender([&](Camera&) { ++owned; }, owner);
    int id = cam->AddPreRender([&](Camera&) { ++removed; });
    cam->AddPreRender([](Camera&) { throw std::runtime_error("boom"); });
    cam->AddPreRender([&](Camera&) { ++after; });

    Step();
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(after, 1) << "a throwing callback does not stop the next one";
    EXPECT_EQ(Log::Count(LogLevel::Error, "boom"), 1);

    cam->RemoveRenderCallback(id);
    Destroy(owner->gameObject());
    Step();  // the owner dies at the end of this frame
    Step();
    // Owned runs in the first two frames, because its owner dies only at the end of the second,
    // and not in the third. Removed stops at 1 since it was taken out before the second frame,
    // while after runs in all three despite the throw ahead of it.
    EXPECT_EQ(owned, 2);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(after, 3);
}

TEST_F(CameraTest, ACallbackThatDestroysTheNextCameraNowSkipsIt) {
    Camera* first = MakeCamera("first", 0);
    Camera* second = MakeCamera("second", 1);
    // DestroyImmediate acts inside the call, unlike Destroy, so second disappears in the middle of
    // the camera pass, after the frame has begun but before its turn.
    first->AddPostRender([&](Camera&) { DestroyImmediate(second->gameObject()); });
    Step();
    EXPECT_EQ(Recorder::Events(), (std::vector<std::string>{"first:pre", "first:post"}));
}

}  // namespace

TEST_F(CameraTest, EachCameraRecordsTheShadowDistanceItRenderedWith) {
    QualitySettings::SetShadowDistance(80.0f);
    Camera* driving = MakeCamera("driving", 0);
    Camera* mirror = MakeCamera("mirror", 1);
    // A negative value stands for "never rendered", which keeps it distinct from a real distance
    // of 0.
    EXPECT_LT(driving->lastShadowDistance(), 0.0f) << "not rendered yet";
    float before = -1.0f;
    mirror->AddPreRender([&](Camera&) {
        before = QualitySettings::shadowDistance();
        QualitySettings::SetShadowDistance(0.0f);
    });
    mirror->AddPostRender([](Camera&) { QualitySettings::SetShadowDistance(80.0f); });
    Step();
    EXPECT_EQ(before, 80.0f);
    // The value is taken between the two kinds of callback: earlier it would be 80, and after the
    // post-render callback it would be 80 again.
    EXPECT_EQ(mirror->lastShadowDistance(), 0.0f) << "recorded after its pre-render callbacks";
    EXPECT_EQ(driving->lastShadowDistance(), 80.0f);
}
