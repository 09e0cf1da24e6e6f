// The settings screen's privacy-options button and the consent popups of the menu.
#include <gtest/gtest.h>

#include "platform/services/ScriptedConsentService.h"
#include "tests/game/menu/MenuFixture.h"

using namespace engine;
using velbrook::MainMenuManager;

namespace menu_test {
namespace {

// Installs the scripted consent service before the menu opens, so the menu's own start-up already
// runs against it. The button and popups are then plain objects assigned by hand, and the tests
// read only whether they are shown.
class MenuPrivacyTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        consent = &ConsentService::Use<ScriptedConsentService>();
        menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        menu->_privacyButton = GameObject::Create("PrivacyButton");
        menu->_popupNoConsent = GameObject::Create("PopupNoConsent");
        menu->_popupNoInternet = GameObject::Create("PopupNoInternet");
        // The objects were created a moment ago and start active, so both popups are hidden here
        // to give each test the same starting point.
        menu->HideConsentOrInternetMessage();
    }
    ScriptedConsentService* consent = nullptr;
    MainMenuManager* menu = nullptr;
};

TEST_F(MenuPrivacyTest, TheButtonShowsOnlyWhilePrivacyOptionsAreRequired) {
    struct Case {
        PrivacyOptionsRequirementStatus status;
        bool shown;
    };
    // Each status that hides the button follows one that shows it, and Required comes a second
    // time after NotRequired. An update that worked in one direction only would fail.
    for (const Case c : {Case{PrivacyOptionsRequirementStatus::Required, true},
                         Case{PrivacyOptionsRequirementStatus::NotRequired, false},
                         Case{PrivacyOptionsRequirementStatus::Required, true},
                         Case{PrivacyOptionsRequirementStatus::Unknown, false}}) {
        consent->SetPrivacyStatus(c.status);
        menu->UpdatePrivacyButton();
        EXPECT_EQ(Shown(menu->_privacyButton), c.shown) << static_cast<int>(c.status);
    }
}

TEST_F(MenuPrivacyTest, TheFormHidesBothPopupsOnlyWhenTheNoConsentOneIsUp) {
    menu->ShowNoInternetMessage();
    // Only the no-connection popup is up at this point. The form is still requested, but nothing
    // is hidden.
    menu->ShowPrivacyForm();
    EXPECT_TRUE(Shown(menu->_popupNoInternet)) << "the no-connection popup alone stays";
    EXPECT_EQ(consent->privacyFormsShown(), 1);

    menu->ShowNoConsentMessage();
    // The no-connection popup is still up from the first half, so both are showing now. The
    // no-consent one triggers the hiding, and it takes the other with it.
    menu->ShowPrivacyForm();
    EXPECT_FALSE(Shown(menu->_popupNoConsent));
    EXPECT_FALSE(Shown(menu->_popupNoInternet));
    EXPECT_EQ(consent->privacyFormsShown(), 2);
    EXPECT_EQ(Lines(LogLevel::Info).back(), "Showing privacy options form.");
}

TEST_F(MenuPrivacyTest, AFormErrorIsLoggedEvenAfterTheMenuHasGone) {
    consent->SetPrivacyFormError("form unavailable");
    // The scene change follows without a step in between, and the log is read only after Menu()
    // has become null, so the error line may not depend on the menu still being there.
    menu->ShowPrivacyForm();
    SceneManager::Register("Other", [] { GameObject::Create("Other"); });
    SceneManager::LoadScene("Other");
    Step(3);
    EXPECT_EQ(Menu(), nullptr);
    ASSERT_FALSE(Lines(LogLevel::Error).empty());
    EXPECT_EQ(Lines(LogLevel::Error).back(),
              "Error showing privacy options form with error: form unavailable");
}

TEST_F(MenuPrivacyTest, TryAgainHidesBothPopupsAndTheCheatResetsTheServiceAlone) {
    menu->ShowNoConsentMessage();
    menu->ShowNoInternetMessage();
    menu->NoInternetTryAgain();
    EXPECT_FALSE(Shown(menu->_popupNoConsent));
    EXPECT_FALSE(Shown(menu->_popupNoInternet));

    // Gives the start-up's consent flow some frames to run, so the flag is read after it has
    // settled.
    Step(5);
    const bool flowStarted = record->_adsInitializationStarted;
    menu->Cheat_ResetConsent();
    EXPECT_EQ(consent->resets(), 1);
    EXPECT_EQ(record->_adsInitializationStarted, flowStarted) << "the flow's own state stays";
    // Still the single update from the start-up: resetting consent does not ask the service for a
    // new one.
    EXPECT_EQ(consent->updates(), 1);
}

}  // namespace
}  // namespace menu_test
