/*
 * Renders three cameras, one of them marked with DisableCameraShadows, and compares the shadow
 * distance each last used with the global setting.
 */
#include <gtest/gtest.h>

#include "game/Scripts/Small/DisableCameraShadows.h"
#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using velbrook::DisableCameraShadows;

namespace {
class DisableCameraShadowsTest : public testing_support::EngineFixture {};
}  // namespace

TEST_F(DisableCameraShadowsTest, OnlyTheMarkedCameraRendersWithoutShadows) {
    QualitySettings::SetShadowDistance(60.0f);
    auto* driving = GameObject::Create("DrivingCamera")->AddComponent<Camera>();
    auto* mirror = GameObject::Create("MirrorCamera")->AddComponent<Camera>();
    mirror->SetDepth(1);
    auto* after = GameObject::Create("AfterCamera")->AddComponent<Camera>();
    // Depths 1 and 2 make this camera render after the marked one, where a distance left at 0
    // would show.
    after->SetDepth(2);
    mirror->gameObject()->AddComponent<DisableCameraShadows>();

    Step();
    EXPECT_EQ(driving->lastShadowDistance(), 60.0f);
    EXPECT_EQ(mirror->lastShadowDistance(), 0.0f);
    EXPECT_EQ(after->lastShadowDistance(), 60.0f) << "restored right after the marked camera";
    EXPECT_EQ(QualitySettings::shadowDistance(), 60.0f);

    // A new quality setting is what it puts back.
    QualitySettings::SetShadowDistance(25.0f);
    // A component that had remembered the first distance would put back 60 here, not 25.
    Step();
    EXPECT_EQ(mirror->lastShadowDistance(), 0.0f);
    EXPECT_EQ(after->lastShadowDistance(), 25.0f);
    EXPECT_EQ(QualitySettings::shadowDistance(), 25.0f);

    // Switched off, it leaves its camera's shadows alone.
    mirror->gameObject()->GetComponent<DisableCameraShadows>()->SetEnabled(false);
    Step();
    EXPECT_EQ(mirror->lastShadowDistance(), 25.0f);

    Destroy(mirror->gameObject()->GetComponent<DisableCameraShadows>());
    // Removing the component while it is switched off must change nothing: its camera keeps the
    // global 25.
    Step(2);
    EXPECT_EQ(mirror->lastShadowDistance(), 25.0f);
}
