// Replays the fuzz corpus through the NRBF reader and the save layer in every build, so that a
// regression on any seed or on anything the fuzzer once broke on fails here, sanitizers or not.
//
// A file's name gives its verdict:
//   good_*     a save record: the reader takes it and so does the save layer
//   foreign_*  a valid stream the save layer refuses (another class, members of the wrong type)
//   bad_*      a damaged stream the reader refuses
//   any other  a fuzzer's find: only the round trip and no crash are asked of it

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/Scripts/PlayerDataManager.h"
#include "tests/fuzz/NrbfRoundTrip.h"
#include "tests/support/EngineFixture.h"

namespace {

class NrbfCorpusTest : public testing_support::EngineFixture {};

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Starts(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

TEST_F(NrbfCorpusTest, EveryFileReadsAsItsNameSaysAndRoundTrips) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(VELBROOK_NRBF_CORPUS))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    const velbrook::PlayerDataManager* record = velbrook::Singleton<velbrook::PlayerDataManager>::Instance();
    ASSERT_NE(record, nullptr);
    int good = 0, foreign = 0, bad = 0;
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> bytes = ReadAll(file);
        bool accepted = false;
        EXPECT_EQ(fuzz_support::NrbfRoundTripFault(bytes, &accepted), "");
        std::string reason;
        const bool isSave = record->IsSaveBytesValid(bytes, reason);
        if (!isSave) {
            EXPECT_FALSE(reason.empty()) << "a refusal says why";
        }

        if (Starts(name, "good_")) {
            ++good;
            EXPECT_TRUE(accepted);
            EXPECT_TRUE(isSave) << reason;
        } else if (Starts(name, "foreign_")) {
            ++foreign;
            EXPECT_TRUE(accepted);
            EXPECT_FALSE(isSave);
        } else if (Starts(name, "bad_")) {
            ++bad;
            EXPECT_FALSE(accepted);
            EXPECT_FALSE(isSave);
        }
    }
    // A moved or emptied folder must not pass as a clean corpus.
    EXPECT_GE(good, 2);
    EXPECT_GE(foreign, 1);
    EXPECT_GE(bad, 10);
}

}  // namespace
