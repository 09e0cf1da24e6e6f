/*
 * Checks how settings are read from a JSON file, how defaults stand in for what cannot be used,
 * and which warnings that leaves in the log. Settings is used through static calls, so its values
 * are shared state that a test replaces with Load or Reset. Most tests write a file, load it, then
 * compare the getters' answers and the captured warnings.
 */
#include "platform/services/Settings.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/EngineFixture.h"

namespace {

class SettingsTest : public testing_support::EngineFixture {
protected:
    std::filesystem::path Write(const std::string& text) {
        const auto path = dataDir / "settings.json";
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // in the file before Load opens it. Opening it also drops the text of an earlier call.
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(SettingsTest, ValuesComeFromTheFileAndDefaultsFillTheGaps) {
    // The value of "big" does not fit an int, but it is not read here and so gives no warning.
    ASSERT_TRUE(engine::Settings::Load(Write(R"({"name": "abc", "count": 7, "big": 3000000000})")));
    EXPECT_EQ(engine::Settings::GetString("name", "x"), "abc");
    EXPECT_EQ(engine::Settings::GetInt("count", 1), 7);
    EXPECT_EQ(engine::Settings::GetString("missing", "x"), "x");
    EXPECT_EQ(engine::Settings::GetInt("missing", -3), -3);
    EXPECT_TRUE(engine::Settings::Has("name"));
    EXPECT_FALSE(engine::Settings::Has("missing"));
    EXPECT_EQ(WarningCount(), 0);
}

TEST_F(SettingsTest, AValueOfTheWrongTypeGivesTheDefaultWithOneWarning) {
    ASSERT_TRUE(engine::Settings::Load(Write(R"({"name": 5, "count": "7", "big": 3000000000})")));
    EXPECT_EQ(engine::Settings::GetString("name", "x"), "x");
    EXPECT_EQ(engine::Settings::GetString("name", "x"), "x");
    EXPECT_EQ(engine::Settings::GetInt("count", 1), 1);
    EXPECT_EQ(engine::Settings::GetInt("big", 2), 2);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "'name'"), 1);
    // One warning each for "name", "count" and "big"; the repeated read of "name" adds none.
    EXPECT_EQ(WarningCount(), 3);
}

TEST_F(SettingsTest, AnUnreadableFileLeavesOnlyDefaults) {
    // An array at the top level, broken syntax and an empty file are all refused.
    for (const std::string& text :
         {std::string("[1, 2]"), std::string("{ not json"), std::string()}) {
        engine::Log::ClearCapture();
        EXPECT_FALSE(engine::Settings::Load(Write(text))) << text;
        EXPECT_EQ(engine::Settings::GetString("name", "d"), "d");
        EXPECT_EQ(WarningCount(), 1) << text;
    }
    const std::filesystem::path file = dataDir / "settings.json";
    const struct {
        const char* what;
        std::function<void()> make;
        std::string line;
    } unread[] = {
        {"missing", [] {}, "Settings: cannot read '" + file.string() + "'; using built-in defaults."},
        {"too large", [&] { std::ofstream(file) << std::string(engine::Settings::kMaxFileBytes + 1, ' '); },
         "Settings: '" + file.string() + "' is larger than 65536 bytes; using built-in defaults."},
        {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); },
         "Settings: '" + file.string() + "' is not a regular file; using built-in defaults."},
    };
    for (const auto& c : unread) {
        SCOPED_TRACE(c.what);
        // Gives the failed Load something to drop: the getter below must answer "d", not "set".
        engine::Settings::SetString("name", "set");
        engine::Log::ClearCapture();
        // Clears the file or link of the round before, since create_symlink fails on a name
        // already taken. For the "missing" case this is the whole setup.
        std::filesystem::remove(file);
        c.make();
        EXPECT_FALSE(engine::Settings::Load(file));
        EXPECT_EQ(engine::Settings::GetString("name", "d"), "d");
        EXPECT_EQ(Lines(engine::LogLevel::Warning), std::vector<std::string>{c.line});
    }
}

TEST_F(SettingsTest, ValuesSetInCodeStandOverTheFile) {
    engine::Settings::Load(Write(R"({"name": "file"})"));
    engine::Settings::SetString("name", "code");
    engine::Settings::SetInt("count", 4);
    EXPECT_EQ(engine::Settings::GetString("name", ""), "code");
    EXPECT_EQ(engine::Settings::GetInt("count", 0), 4);
    // Reset drops both the loaded file and the values set in code, so the 4 is gone.
    engine::Settings::Reset();
    EXPECT_EQ(engine::Settings::GetInt("count", 0), 0);  // the default file has no such key
}

TEST_F(SettingsTest, TheShippedFileIsReadByDefault) {
    engine::Settings::Reset();
    // Only the length is compared, so another value of 32 characters passes as well.
    EXPECT_EQ(engine::Settings::GetString("save_signature_salt", "").size(), 32u);
    EXPECT_FALSE(engine::Settings::GetString("save_library_name", "").empty());
    EXPECT_EQ(WarningCount(), 0);
}

}  // namespace
