/*
 * Checks that a localized text component writes the translation of its key into the label on the
 * same object, be it a flat text or a 3D one. The fixture installs a provider that looks keys up
 * in one of two small tables, and a test switches language by changing a string and then
 * announcing it. Active labels follow the announcement, hidden ones when they are shown again.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "platform/ui/LocalizedText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLabel3D.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class LocalizedTextTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The lambda reads the language at each lookup, so a test need not install it again after
        // a switch. A key missing from the table comes back unchanged.
        LocalizedText::SetProvider([this](const std::string& key) {
            auto& table = language == "English" ? english : german;
            auto it = table.find(key);
            return it == table.end() ? key : it->second;
        });
    }
    std::string language = "English";
    std::map<std::string, std::string> english{{"MainMenu_Level", "Level"}, {"Settings_Off", "Off"}};
    std::map<std::string, std::string> german{{"MainMenu_Level", "Stufe"}, {"Settings_Off", "Aus"}};
};

}  // namespace

TEST_F(LocalizedTextTest, LabelShowsTheKeysTextWhenActiveAndFollowsTheLanguage) {
    // Built the way a scene is: wired first, woken after.
    GameObject* go = nullptr;
    Text* label = nullptr;
    // Registering just stores the builder; both pointers stay null until LoadScene has run it,
    // which is why they are captured by reference.
    SceneManager::Register("Menu", [&] {
        go = GameObject::Create("Caption");
        label = go->AddComponent<Text>();
        label->SetText("scene text");
        go->AddComponent<LocalizedText>()->SetKey("MainMenu_Level");
    });
    SceneManager::LoadScene("Menu");
    Step();
    EXPECT_EQ(label->text(), "Level");

    language = "German";
    LocalizedText::OnLanguageChanged();
    EXPECT_EQ(label->text(), "Stufe");

    // A hidden label catches up when it shows again.
    go->SetActive(false);
    language = "English";
    LocalizedText::OnLanguageChanged();
    // Still the German text, since the announcement passed over the inactive object.
    EXPECT_EQ(label->text(), "Stufe");
    go->SetActive(true);
    EXPECT_EQ(label->text(), "Level");

    go->GetComponent<LocalizedText>()->SetKey("Settings_Off");
    EXPECT_EQ(label->text(), "Off") << "a new key shows at once";
}

TEST_F(LocalizedTextTest, BindsA3DLabelAndLeavesLabelsWithoutAKeyAlone) {
    GameObject* meter = GameObject::Create("Meter");
    auto* label3d = meter->AddComponent<TextLabel3D>();
    meter->AddComponent<LocalizedText>()->SetKey("Settings_Off");
    EXPECT_EQ(label3d->text(), "Off");

    GameObject* plain = GameObject::Create("Plain");
    auto* text = plain->AddComponent<Text>();
    text->SetText("12");
    plain->AddComponent<LocalizedText>();
    // With no key set, even a language change must not overwrite the "12".
    LocalizedText::OnLanguageChanged();
    EXPECT_EQ(text->text(), "12");
}

TEST_F(LocalizedTextTest, WithoutAWorkingProviderTheKeyShows) {
    LocalizedText::SetProvider(nullptr);
    EXPECT_EQ(LocalizedText::Localize("Cloud_Syncing"), "Cloud_Syncing");

    LocalizedText::SetProvider([](const std::string&) -> std::string {
        throw std::runtime_error("table not loaded");
    });
    EXPECT_EQ(LocalizedText::Localize("Cloud_Syncing"), "Cloud_Syncing");
    // The one error comes from the provider that threw; having no provider at all is not reported.
    EXPECT_EQ(ErrorCount(), 1);

    // The provider belongs to the engine it was installed in.
    Engine::Reset();
    EXPECT_EQ(LocalizedText::Localize("MainMenu_Level"), "MainMenu_Level");
}
