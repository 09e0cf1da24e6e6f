/*
 * Checks ReadFileBounded against a table of paths, from a missing file to a pipe and a file under
 * /proc. A row's make puts something at the shared path or names another one; the loop then
 * compares the text given back, or the kind, reason and errno of the refusal.
 */
#include "platform/core/BoundedRead.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "tests/support/EngineFixture.h"

namespace {

using engine::ReadFileBounded;
using Kind = engine::ReadRefusal::Kind;
using testing_support::EngineFixture;

// The expected reasons spell out "16 bytes", so they change together with this.
constexpr std::uintmax_t kCap = 16;

class BoundedReadTest : public EngineFixture {};

TEST_F(BoundedReadTest, GivesTheWholeFileUpToTheCapAndRefusesAnythingElseWithItsReason) {
    const std::filesystem::path file = dataDir / "file.json";
    auto write = [&](const std::string& text) {
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before the path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    };
    auto link = [&](const std::filesystem::path& to) {
        std::filesystem::create_symlink(to, file);
        return file;
    };
    struct Case {
        const char* what;
        std::function<std::filesystem::path()> make;
        std::optional<std::string> text;  ///< what the read gives; none: refused
        // Left as {} in rows that give text, where it is not compared.
        Kind kind;
        const char* reason;
        int error = 0;  ///< the errno a refusal carries
    };
    const Case cases[] = {
        {"missing", [&] { return file; }, std::nullopt, Kind::CantRead, "can't be read", ENOENT},
        {"empty", [&] { return write(""); }, "", {}, ""},
        {"at the cap", [&] { return write(std::string(kCap, 'a')); }, std::string(kCap, 'a'), {}, ""},
        {"one over the cap", [&] { return write(std::string(kCap + 1, 'a')); }, std::nullopt, Kind::TooLarge,
         "is larger than 16 bytes"},
        {"a link to a file", [&] { std::ofstream(dataDir / "real.json") << "{}"; return link(dataDir / "real.json"); },
         "{}", {}, ""},
        {"a folder", [&] { std::filesystem::create_directory(file); return file; }, std::nullopt,
         Kind::NotRegularFile, "is not a regular file"},
        {"a link to /dev/zero", [&] { return link("/dev/zero"); }, std::nullopt, Kind::NotRegularFile,
         "is not a regular file"},
        // A pipe nobody writes to would block an ordinary open for good.
        {"a pipe", [&] { EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0); return file; }, std::nullopt,
         Kind::NotRegularFile, "is not a regular file"},
        // Its stated size is 0 but it holds more: the cap still holds during the read.
        {"longer than its stated size", [] { return std::filesystem::path("/proc/self/status"); }, std::nullopt,
         Kind::TooLarge, "is larger than 16 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the last row left: create_symlink and mkfifo fail on a name that exists, and
        // a write would go through an old link. A link is removed itself, not what it points to.
        std::filesystem::remove_all(file);
        const std::filesystem::path path = c.make();
        engine::ReadRefusal refusal;
        // A marker that has to survive a successful read, which must leave the refusal alone.
        refusal.reason = "untouched";
        const std::optional<std::string> text = ReadFileBounded(path, kCap, &refusal);
        // An empty file gives an empty string, which differs from no value.
        EXPECT_EQ(text, c.text);
        if (c.text) {
            EXPECT_EQ(refusal.reason, "untouched");
        } else {
            EXPECT_EQ(refusal.kind, c.kind);
            EXPECT_EQ(refusal.reason, c.reason);
            EXPECT_EQ(refusal.error, c.error);
        }
    }
    std::filesystem::remove_all(file);
}

}  // namespace
