/*
 * Checks that a localized text comes from the current language, then from English, then from the
 * key itself, and that a table that fails to load leaves only English with keys as texts. Tests
 * that need known texts load a small table into the one shared instance; the shipped table is
 * checked as the fixture provides it. The current language is state of that instance, so a switch
 * affects later lookups and also labels already bound to a key, with no frame in between. Captured
 * warnings are counted to show that each refusal is reported once and that good data is silent.
 */
#include "platform/services/LocalizationTable.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/ui/LocalizedText.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::LocalizationTable;

class LocalizationTableTest : public testing_support::EngineFixture {
protected:
    static LocalizationTable& Table() { return LocalizationTable::Get(); }
    // The table has gaps on purpose: Polish has an empty text for one key, and the other key has
    // no English text. A failed ASSERT here leaves only this helper, not the test that called it.
    static void LoadSmallTable() {
        ASSERT_TRUE(Table().LoadFromString(R"({
            "languages": ["English", "Deutsch", "Polski"],
            "texts": {
                "Hello": {"English": "Hello", "Deutsch": "Hallo", "Polski": ""},
                "OnlyGerman": {"Deutsch": "Nur"}
            }})"));
    }
};

TEST_F(LocalizationTableTest, TextsFallBackToEnglishThenToTheKey) {
    LoadSmallTable();
    struct Case {
        const char* language;
        const char* key;
        const char* text;
    };
    // The empty Polish "Hello" counts as missing and gives the English text. "OnlyGerman" read in
    // English has nothing left to fall back on and gives the key, as does a key the table does not
    // know.
    const Case cases[] = {
        {"English", "Hello", "Hello"},    {"Deutsch", "Hello", "Hallo"},
        {"Polski", "Hello", "Hello"},     {"English", "OnlyGerman", "OnlyGerman"},
        {"Deutsch", "OnlyGerman", "Nur"}, {"Deutsch", "Unknown_Key", "Unknown_Key"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Table().SetCurrentLanguage(c.language));
        EXPECT_EQ(Table().GetText(c.key), c.text) << c.language << " " << c.key;
    }
}

TEST_F(LocalizationTableTest, AnUnknownLanguageKeepsTheCurrentOne) {
    LoadSmallTable();
    ASSERT_TRUE(Table().SetCurrentLanguage("Deutsch"));
    EXPECT_FALSE(Table().SetCurrentLanguage("Klingon"));
    EXPECT_EQ(Table().CurrentLanguage(), "Deutsch");
    // The one warning is for the refused language; loading the table and the accepted switch to
    // German add none.
    EXPECT_EQ(WarningCount(), 1);
}

TEST_F(LocalizationTableTest, ABrokenTableLeavesEnglishAndTheKeys) {
    // The four cases are a root that is no object, an empty language list, a language listed
    // twice, and a text that is a number. Each refuses the whole table, not only the faulty entry.
    for (const char* json :
         {"[]", R"({"languages": []})", R"({"languages": ["English", "English"]})",
          R"({"languages": ["English"], "texts": {"K": {"English": 3}}})"}) {
        // The capture is emptied in each round so that the count below covers this case alone.
        engine::Log::ClearCapture();
        EXPECT_FALSE(Table().LoadFromString(json)) << json;
        EXPECT_EQ(Table().Languages(), std::vector<std::string>{"English"});
        EXPECT_EQ(Table().GetText("MainMenu_Level"), "MainMenu_Level");
        EXPECT_EQ(WarningCount(), 1) << json;
    }
}

TEST_F(LocalizationTableTest, AFileThatCantBeReadIsOneWarningNamingItAndLeavesEnglishAndTheKeys) {
    const std::filesystem::path file = dataDir / "localization.json";
    // Each case builds its own file and gives the full warning expected for it. The size case is
    // one byte over the limit, and its message spells the limit out, so changing kMaxFileBytes
    // means changing that text too.
    const struct {
        const char* what;
        std::function<void()> make;
        std::string line;
    } cases[] = {
        {"missing", [] {}, "Localization: cannot read '" + file.string() + "'."},
        {"too large", [&] { std::ofstream(file) << std::string(LocalizationTable::kMaxFileBytes + 1, ' '); },
         "Localization: '" + file.string() + "' is larger than 1048576 bytes."},
        {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); },
         "Localization: '" + file.string() + "' is not a regular file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A good table is loaded first to show that a failed load does not keep it. The language
        // list shrinking from three to one proves this; "Hello" would read the same as a text or
        // as a key.
        LoadSmallTable();
        engine::Log::ClearCapture();
        // The path must be free, since create_symlink fails on an existing entry. For a link,
        // remove deletes the link itself and leaves its target alone.
        std::filesystem::remove(file);
        c.make();
        EXPECT_FALSE(Table().Load(file));
        EXPECT_EQ(Lines(engine::LogLevel::Warning), std::vector<std::string>{c.line});
        EXPECT_EQ(Table().Languages(), std::vector<std::string>{"English"});
        EXPECT_EQ(Table().GetText("Hello"), "Hello");
    }
    // The last case leaves a link to an endless device, which is taken away before the fixture
    // cleans up.
    std::filesystem::remove(file);
}

TEST_F(LocalizationTableTest, ShippedTableHasTheSeventeenLanguagesAndEveryKeyInEnglish) {
    const std::vector<std::string> languages{
        "English",   "Français", "Italiano", "Deutsch",   "Español",     "Polski",
        "Português", "Русский",  "日本語",   "简体中文",  "Nederlandse", "Magyar",
        "Română",    "Český",    "Türk",     "Indonesia", "Українець"};
    // The vectors are compared element by element, so the order of the languages is checked as
    // well as their names.
    EXPECT_EQ(Table().Languages(), languages);
    EXPECT_EQ(Table().CurrentLanguage(), "English");
    for (const char* key : {"MainMenu_Level",
                            "MainMenu_PlayLevel",
                            "MainMenu_FreeRide",
                            "MainMenu_GameMode_Survival",
                            "MainMenu_GameMode_Korvan",
                            "MainMenu_GameMode_Korvan_Description",
                            "MainMenu_GameMode_Korvan_ATV_Unlock",
                            "Garage_CompleteToUnlock",
                            "Garage_Stats_Power_Hp",
                            "Garage_Stats_Engine_Electric",
                            "Garage_Stats_Engine_Ice",
                            "Garage_Stats_Difficulty_Easy",
                            "Garage_Stats_Difficulty_Normal",
                            "Garage_Stats_Difficulty_Medium",
                            "Garage_Stats_Difficulty_Hard",
                            "Garage_Stats_Drive_FWD",
                            "Garage_Stats_Drive_RWD",
                            "Garage_Stats_Drive_AWD",
                            "Settings_On",
                            "Settings_Off",
                            "Settings_Quality_Low",
                            "Settings_Quality_Medium",
                            "Settings_Quality_High",
                            "Settings_Quality_Ultra",
                            "Settings_DefaultCamera_Outside",
                            "Settings_DefaultCamera_Inside",
                            "Settings_DefaultCamera_Hood",
                            "Cloud_Syncing",
                            "Cloud_Connecting",
                            "Cloud_LoadingFromCloud",
                            "Cloud_ProgressUpToDate",
                            "Cloud_ProgressSaved",
                            "Cloud_ProgressLoaded",
                            "Cloud_SyncFailed",
                            "Cloud_Ready",
                            "Cloud_Android_NoPlatformLogin",
                            "Cloud_Android_NoCloudStorage",
                            "Cloud_Error"}) {
        EXPECT_TRUE(Table().HasKey(key)) << key;
        // HasKey alone does not show that there is an English text, and a lookup without one would
        // return the key. A result that differs from the key rules that out.
        EXPECT_NE(Table().GetText(key, "English"), key) << key;
    }
    // Formats keep their argument; the power unit is read as literal format characters.
    EXPECT_NE(Table().GetText("Garage_CompleteToUnlock").find("{0}"), std::string::npos);
    EXPECT_NE(Table().GetText("MainMenu_GameMode_Korvan_Description").find("{0}"),
              std::string::npos);
    // One character of this set anywhere in the text is enough to fail; find_first_of looks for
    // any of them, not for the whole string.
    EXPECT_EQ(Table().GetText("Garage_Stats_Power_Hp").find_first_of("0#.,%E{}'\"\\;"),
              std::string::npos);
    EXPECT_EQ(WarningCount(), 0);
}

TEST_F(LocalizationTableTest, BoundLabelsShowTheTableTextAndFollowTheLanguage) {
    LoadSmallTable();
    engine::GameObject* go = engine::GameObject::Create("Label");
    // The label component is on the same object before the binding is added, and the binding
    // writes its text there as soon as the key is set.
    auto* text = go->AddComponent<engine::Text>();
    auto* binding = go->AddComponent<engine::LocalizedText>();
    binding->SetKey("Hello");
    EXPECT_EQ(text->text(), "Hello");
    Table().SetCurrentLanguage("Deutsch");
    EXPECT_EQ(text->text(), "Hallo");
    // The static lookup needs no label and uses the current language, still German here, so the
    // key without an English text is found.
    EXPECT_EQ(engine::LocalizedText::Localize("OnlyGerman"), "Nur");
}

}  // namespace
