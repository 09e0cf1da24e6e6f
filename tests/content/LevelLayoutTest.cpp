/*
 * Checks how JSON level layouts become scenes, first with small layouts written in the tests and
 * then with the game's own level files. Text goes through LevelLayoutFile's Parse or Load, which
 * give a shared file object, or null and a line in the log. The fixture's Load turns one level of
 * that object into a running scene, whose named roots, colliders and bounds the tests then read.
 * The captured log is the second result under test: many checks compare its exact lines or counts,
 * so loops over cases clear it before each case.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelLayoutFile.h"
#include "content/scenes/LevelScenes.h"
#include "content/templates/TrailerTemplate.h"
#include "content/templates/VehicleCatalog.h"
#include "game/Scripts/Small/ParkingSpot.h"
#include "game/Scripts/VehicleSpawner.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/vehicle/Trailer.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/content/ContentFixture.h"

using namespace engine;
using velbrook::content::LevelBuilder;
using velbrook::content::LevelLayoutFile;

namespace content_test {
namespace {

// Shared helpers for building one level and finding things in it; GameLevelsTest derives from this
// class to use them on the real level files.
class LevelLayoutTest : public testing_support::EngineFixture {
protected:
    /// Loads level `n` of `file` as a scene of its own (replacing the one before).
    static Scene Load(const std::shared_ptr<const LevelLayoutFile>& file, int n) {
        // The name comes from the mode and the level number: level 2 of a mode 1 file is
        // "Level_1_2", the form that also appears in the log lines checked below.
        std::string name = LevelBuilder::SceneName(file->mode(), n);
        // The builder runs when the scene loads, not here. It captures the shared pointer by
        // value, so the layout stays alive as long as the registration does, even after the caller
        // has let go of it.
        SceneManager::Register(name, [file, n] { LevelBuilder::Build(*file, n); });
        SceneManager::LoadScene(name);
        // One frame of 1/60 s passes before the scene is handed out, so the tests see a level that
        // has already run its first step.
        Engine::Get().Step(1.0f / 60.0f);
        return SceneManager::GetSceneByName(name);
    }
    // Looks at root objects alone and returns the first with that name, so children such as a
    // ParkingSpot have to be reached through their manager. Null means there is no such root,
    // which the tests use as proof that an object was left out.
    static Transform* Root(const Scene& scene, const std::string& name) {
        for (GameObject* go : scene.GetRootGameObjects())
            if (go->name() == name) return go->transform();
        return nullptr;
    }
    // Euler angles are read as 0 to 360, while mirrored levels are described with negative yaws.
    // 330 becomes -30; exactly 180 stays 180.
    static float SignedYaw(const Transform* t) {
        float y = t->eulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }
    // Puts each log line on an indented line of its own, so a failed count shows what was really
    // logged.
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string out;
        for (const auto& l : lines) out += "\n  " + l;
        return out;
    }
};

/// A Unix socket at `path`. Socket addresses hold about a hundred bytes, less than a test's
/// data folder may need, so it is bound under a short name and then moved into place.
void MakeSocket(const std::filesystem::path& path) {
    // The process id keeps test processes that run at the same time from binding the same name.
    const std::filesystem::path bound =
        std::filesystem::temp_directory_path() / ("velbrook-" + std::to_string(::getpid()) + ".sock");
    // bind refuses a path that already exists, so a leftover from an interrupted run with the same
    // process id has to go first. Removing a path that isn't there is no error.
    std::filesystem::remove(bound);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // An ASSERT returns from this function only. The calling test carries on, with the failure
    // recorded.
    ASSERT_GE(fd, 0) << std::strerror(errno);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying at most one byte less than the array, into a struct that starts zeroed, leaves the
    // path terminated even if it had to be cut.
    std::strncpy(address.sun_path, bound.c_str(), sizeof address.sun_path - 1);
    // bind creates the socket's entry in the file system, and that entry outlives the descriptor.
    // This is why it can be closed at once and the file moved afterwards.
    const int result = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(fd);
    ASSERT_EQ(result, 0) << std::strerror(errno);
    // With an error code instead of an exception, a failed rename (for example across two file
    // systems) still reaches the removal below before the failure is reported.
    std::error_code ec;
    std::filesystem::rename(bound, path, ec);
    // After a successful rename there is nothing left under the short name; after a failed one
    // this clears the socket away.
    std::filesystem::remove(bound);
    ASSERT_FALSE(ec) << ec.message();
}

/// The kinds of file that can stand where a layout should, none of them readable as one, each
/// with the line it gives.
struct NotARegularFile {
    const char* what;
    // Creates the file at the given path, which must be free: mkfifo and create_symlink fail when
    // something is already there. Callers therefore clear the path first.
    std::function<void(const std::filesystem::path&)> make;
    const char* why;  ///< follows the file's name in the line
};
// Used twice: on LevelLayoutFile::Load directly, and on a whole level folder going through
// LevelScenes::Register.
const NotARegularFile kNotRegularFiles[] = {
    {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
     ": it is not a regular file"},
    // Nobody writes to it: an ordinary open would wait for good.
    {"a pipe", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
     ": it is not a regular file"},
    {"a socket", MakeSocket, ""},
    {"a link to /dev/zero", [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); },
     ": it is not a regular file"},
};

// The level entry's yaw cycle replaces the layout's default of 15, so 15 must not turn up at any
// level. The kerb and the prop carry no name, which makes the test check the names they get by
// default.
const char* kVariedFile = R"({
  "mode": 3,
  "layouts": {
    "bay": {
      "params": {"x": {"cycle": [0, 2, -2]}, "w": {"start": 3.0, "step": -0.5, "min": 2.0}, "yaw": 15},
      "objects": [
        {"kind": "spawner", "position": ["$x", 0.1, -10], "rotation": [0, "$yaw", 0], "spawn": false},
        {"kind": "parkingSpot", "position": ["$x+1", 0, 10], "size": ["$w", 2, 6]},
        {"kind": "wall", "name": "W", "position": ["-$x*0.5-$w", 0, 5], "size": [1, 1.5, 1]},
        {"kind": "kerb", "position": [3, 0, 0], "size": [0.3, 0.15, 5]},
        {"kind": "prop", "mesh": "Cone", "position": [1, 0, 1], "scale": [2, 2, 2], "collider": [0.5, 1, 0.5]}
      ]
    }
  },
  "levels": [{"from": 4, "to": 7, "layout": "bay", "mirror": "alternate", "params": {"yaw": {"cycle": [0, 30]}}}]
})";

// Builds all four levels from one layout and compares positions, turns and sizes with values
// worked out by hand. This covers cycles, ramps, the ramp's minimum, expressions, overrides and
// mirroring together.
TEST_F(LevelLayoutTest, OneLayoutVariesDeterministicallyByLevelNumber) {
    auto file = LevelLayoutFile::Parse(kVariedFile, "varied.json");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->LevelNumbers(), (std::vector<int>{4, 5, 6, 7}));
    // i = n - 4: x cycles 0, 2, -2; w ramps 3, 2.5, 2 and stays at its minimum; yaw cycles
    // 0, 30; odd i are mirrored across X = 0.
    struct Row {
        int level;
        float spawnerX, yaw, spotX, spotWidth, wallX;
    };
    // Level 5 traced: i = 1 gives x = 2, w = 2.5 and yaw = 30. Unmirrored, the spawner is at 2,
    // the spot at 2 + 1 = 3 and the wall at -2 * 0.5 - 2.5 = -3.5. Since i is odd, every X and the
    // yaw change sign: -2, -3, 3.5 and -30. Widths are not touched by mirroring. At level 7 the
    // ramp would reach 1.5, but its minimum holds it at 2.
    const Row rows[] = {
        {4, 0, 0, 1, 3.0f, -3.0f},
        {5, -2, -30, -3, 2.5f, 3.5f},
        {6, -2, 0, -1, 2.0f, -1.0f},
        {7, 0, -30, -1, 2.0f, 2.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        Scene scene = Load(file, row.level);
        ASSERT_TRUE(scene.isLoaded());
        Transform* spawner = Root(scene, "VehicleSpawner");
        ASSERT_NE(spawner, nullptr);
        EXPECT_NEAR(spawner->position().x, row.spawnerX, 1e-4f);
        EXPECT_NEAR(spawner->position().z, -10.0f, 1e-4f);
        EXPECT_NEAR(SignedYaw(spawner), row.yaw, 1e-3f);
        // The layout says "spawn": false, and that choice has to arrive in the component.
        EXPECT_FALSE(spawner->gameObject()->GetComponent<velbrook::VehicleSpawner>()->_spawnVehicle);

        // Parking spots are not roots: the builder gathers them under one manager, so the spot is
        // looked up as its child.
        Transform* manager = Root(scene, "ParkingSpotManager");
        ASSERT_NE(manager, nullptr);
        EXPECT_NEAR(manager->Find("ParkingSpot")->position().x, row.spotX, 1e-4f);
        auto* box = manager->Find("ParkingSpot")->gameObject()->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger());
        EXPECT_NEAR(box->size().x, row.spotWidth, 1e-4f);
        // The spot is placed at y = 0 with a height of 2. A box centred on that position would
        // begin at -1.
        EXPECT_NEAR(box->bounds().min().y, 0.0f, 1e-4f) << "stands on the ground";

        Transform* wall = Root(scene, "W");
        ASSERT_NE(wall, nullptr);
        EXPECT_NEAR(wall->position().x, row.wallX, 1e-4f);
        EXPECT_EQ(wall->gameObject()->tag(), "Untagged") << "a wall is no road";
        // A wall's position is its foot: placed at y = 0 and 1.5 high, it must end at 1.5, not at
        // the 0.75 of a centred box.
        EXPECT_NEAR(wall->gameObject()->GetComponent<BoxCollider>()->bounds().max().y, 1.5f, 1e-4f);

        // An unnamed kerb is called after its kind, an unnamed prop after its mesh.
        Transform* kerb = Root(scene, "Kerb");
        ASSERT_NE(kerb, nullptr);
        // The Road tag sets a kerb apart from a wall. GameLevelsTest leaves Road colliders out of
        // the solids that spots and starts must be clear of.
        EXPECT_EQ(kerb->gameObject()->tag(), "Road");
        Transform* cone = Root(scene, "Cone");
        ASSERT_NE(cone, nullptr);
        EXPECT_EQ(cone->localScale(), (Vector3{2, 2, 2}));
        EXPECT_EQ(cone->gameObject()->GetComponent<MeshFilter>()->sharedMesh()->name(), "Cone");
        EXPECT_NE(cone->gameObject()->GetComponent<BoxCollider>(), nullptr);
    }
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
    EXPECT_EQ(WarningCount(), 0) << Joined(Lines(LogLevel::Warning));
}

// A one-layout file around the given objects, parameters and level entries; `tail` ends the
// object list (a start, a spot and a wall to keep by default).
std::string File(const std::string& objects, const std::string& params = "{}",
                 const std::string& levels = R"([{"from": 1, "to": 2, "layout": "l"}])",
                 const std::string& tail = R"({"kind": "spawner", "spawn": false},
                     {"kind": "parkingSpot", "position": [0, 0, 10], "size": [3, 2, 6]},
                     {"kind": "wall", "name": "Keep", "size": [1, 1, 1]})") {
    // The given objects come first, so the one under test is object 0 in the log lines. A comma
    // always follows them, so `objects` must hold at least one object for the text to be valid
    // JSON.
    return R"({"mode": 1, "layouts": {"l": {"params": )" + params + R"(, "objects": [)" + objects + ", " +
           tail + R"(]}}, "levels": )" + levels + "}";
}

// One mistake in a layout and what must come of it: the log level and wording of the report, and
// whether level 1 can still be built.
struct BadCase {
    const char* what;
    std::string text;
    LogLevel level;
    const char* line;  // a fragment of the first line of that level
    // True when only an object or a field is at fault, so level 1 still loads; false when the
    // mistake costs the level itself.
    bool levelsRemain;
    // The exact number of lines at `level`. Just the first of them is compared with `line`.
    size_t lines = 1;
};

// Where the object itself is at fault, it stands first in the list, ahead of a good spawner, spot
// and wall "Keep". Finding "Keep" afterwards shows that reading and building went on past the bad
// object.
TEST_F(LevelLayoutTest, BadDataIsOneClearLineAndTheRestStillBuilds) {
    const BadCase cases[] = {
        {"unknown kind", File(R"({"kind": "windmill", "position": [0, 0, 0]})"), LogLevel::Warning,
         "Level layout bad.json, layout 'l', object 0: unknown kind 'windmill'; skipped.", true},
        {"unknown field", File(R"({"kind": "wall", "name": "Skip", "size": [1, 1, 1], "rotaton": [0, 9, 0]})"),
         LogLevel::Warning, "object 0 (wall): unknown field 'rotaton' ignored.", true},
        {"text for a number", File(R"({"kind": "wall", "name": "Skip", "size": ["abc", 1, 1]})"), LogLevel::Error,
         "layout 'l', object 0: expression \"abc\": a number or a $parameter was expected; the object is left out.", true},
        {"negative size", File(R"({"kind": "wall", "name": "Skip", "size": [-1, 1, 1]})"), LogLevel::Error,
         "object 0: 'size' must be three lengths above 0; the object is left out.", true},
        {"two numbers", File(R"({"kind": "prop", "name": "Skip", "mesh": "Cone", "position": [1, 2]})"),
         LogLevel::Error, "'position' must be a list of three numbers", true},
        {"unknown parameter", File(R"({"kind": "wall", "name": "Skip", "size": ["$nope", 1, 1]})"),
         LogLevel::Error, "the layout has no parameter 'nope'", true},
        {"missing size", File(R"({"kind": "kerb", "name": "Skip"})"), LogLevel::Error, "'size' is missing", true},
        {"prop without mesh", File(R"({"kind": "prop", "name": "Skip"})"), LogLevel::Error, "'mesh' is missing", true},
        {"no kind", File(R"({"name": "Skip"})"), LogLevel::Error, "'kind' is missing", true},
        {"movable prop without collider", File(R"({"kind": "movableProp", "name": "Skip", "mesh": "Cone"})"),
         LogLevel::Error, "object 0: 'collider' is missing; the object is left out.", true},
        {"weightless prop", File(R"({"kind": "movableProp", "name": "Skip", "mesh": "Cone", "collider": [1, 1, 1], "mass": 0})"),
         LogLevel::Error, "'mass' must be above 0", true},
        {"fail zone without size", File(R"({"kind": "failZone", "name": "Skip"})"), LogLevel::Error,
         "object 0: 'size' is missing", true},
        {"gate without id", File(R"({"kind": "gate", "name": "Skip", "size": [6, 3, 8]})"), LogLevel::Error,
         "object 0: 'id' is missing", true},
        {"gate without size", File(R"({"kind": "gate", "name": "Skip", "id": "A"})"), LogLevel::Error,
         "object 0: 'size' is missing", true},
        {"negative phase", File(R"({"kind": "trafficLight", "name": "Skip", "red": -1})"), LogLevel::Error,
         "phase times must not be below 0", true},
        {"rider with one point", File(R"({"kind": "splineRider", "name": "Skip", "points": [[0, 0, 0]]})"),
         LogLevel::Error, "'points' must list two points or more", true},
        {"ride times the wrong way round",
         File(R"({"kind": "splineRider", "name": "Skip", "points": [[0, 0, 0], [9, 0, 0]], "rideTime": [6, 3]})"),
         LogLevel::Error, "'rideTime' must run from 0 or more up to max", true},
        {"unknown placing method",
         File(R"({"kind": "splineDecoration", "name": "Skip", "points": [[0, 0, 0], [9, 0, 0]], "items": ["Tree"], "method": "random"})"),
         LogLevel::Error, "'method' must be count, spacing or linear, not 'random'", true},
        {"decoration without items", File(R"({"kind": "splineDecoration", "name": "Skip", "points": [[0, 0, 0], [9, 0, 0]]})"),
         LogLevel::Error, "'items' must be a list of decoration names", true},
        {"unknown layout", File(R"({"kind": "spawner", "spawn": false})", "{}", R"([{"level": 1, "layout": "nope"}])"),
         LogLevel::Error, "levels entry 0: there is no layout 'nope'; its levels are left out.", false},
        {"unknown override", File(R"({"kind": "spawner", "spawn": false})", "{}",
                                  R"([{"level": 1, "layout": "l", "params": {"gap": 2}}])"),
         LogLevel::Error, "layout 'l' has no parameter 'gap'", false},
        {"bad mirror", File(R"({"kind": "spawner", "spawn": false})", "{}",
                            R"([{"level": 1, "layout": "l", "mirror": "sideways"}])"),
         LogLevel::Error, "'mirror' must be none, alternate or always, not 'sideways'", false},
        {"levels out of order", File(R"({"kind": "spawner", "spawn": false})", "{}",
                                     R"([{"from": 3, "to": 2, "layout": "l"}])"),
         LogLevel::Error, "levels must run from 1", false},
        {"empty cycle", File(R"({"kind": "spawner", "spawn": false})", R"({"x": {"cycle": []}})"),
         LogLevel::Error, "parameter 'x': 'cycle' must be a list of numbers", false, 2},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case parses a file for the same mode and level, so its scene has the same name as
        // the one before; the engine is reset between them. The capture is cleared because the
        // lines are counted exactly.
        Engine::Reset();
        Log::ClearCapture();
        auto file = LevelLayoutFile::Parse(c.text, "bad.json");
        ASSERT_NE(file, nullptr);
        std::vector<std::string> lines = Lines(c.level);
        ASSERT_EQ(lines.size(), c.lines) << Joined(lines);
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
        // Checks the other level too: a case that expects an error must give no warning, and one
        // that expects a warning no error.
        EXPECT_EQ(Log::Count(c.level == LogLevel::Error ? LogLevel::Warning : LogLevel::Error), 0);
        if (!c.levelsRemain) {
            // Two outcomes count as a lost level: the file lists no levels at all, or it has none
            // numbered 1.
            EXPECT_TRUE(file->LevelNumbers().empty() || file->FindLevel(1) == nullptr);
            continue;
        }
        Scene scene = Load(file, 1);
        EXPECT_NE(Root(scene, "Keep"), nullptr) << "the rest of the layout is built";
        // An unknown field is merely ignored, so that object alone must exist. In the other cases
        // that reach this line, a root named "Skip" would mean a faulty object was built after
        // all.
        EXPECT_EQ(Root(scene, "Skip") != nullptr, std::string(c.what) == "unknown field")
            << "a bad object is left out, one with an unknown field is built";
    }
}

// A level needs a start and a parking spot. Parse reports what is missing once per levels entry,
// not once per level, and still keeps the levels, so they can be loaded and looked at.
TEST_F(LevelLayoutTest, ALevelThatCanNeverBeWonIsOneErrorNamingTheFileAndItsLevels) {
    const std::string wall = R"({"kind": "wall", "name": "W", "size": [1, 1, 1]})";
    const std::string spawner = R"({"kind": "spawner"})";
    // A vehicle placed by the layout counts as a start just as a spawner does.
    const std::string truck = R"({"kind": "vehicle", "vehicle": "BoxTruck"})";
    const std::string spot = R"({"kind": "parkingSpot", "position": [0, 0, 10], "size": [3, 2, 6]})";
    const std::string one = R"([{"level": 6, "layout": "l"}])";
    struct Case {
        const char* what;
        std::string objects;
        std::string levels;
        const char* line;  // empty: no error
    };
    const Case cases[] = {
        {"no start", spot, one,
         "Level layout plain.json, level 6: layout 'l' has no start (a spawner or a vehicle); it can never be won."},
        {"no spot", spawner, R"([{"from": 1, "to": 5, "layout": "l"}])",
         "Level layout plain.json, levels 1 to 5: layout 'l' has no parking spot; they can never be won."},
        {"neither", wall, one, "level 6: layout 'l' has no start (a spawner or a vehicle) and no parking spot;"},
        {"each entry", spawner, R"([{"level": 1, "layout": "l"}, {"from": 2, "to": 3, "layout": "l"}])",
         "level 1: layout 'l' has no parking spot"},
        {"a spawner and a spot", spawner + ", " + spot, one, ""},
        {"a level vehicle and a spot", truck + ", " + spot, one, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::ClearCapture();
        // The wall replaces File's default tail, whose spawner and spot would otherwise supply the
        // very things these cases leave out.
        auto file = LevelLayoutFile::Parse(File(c.objects, "{}", c.levels, wall), "plain.json");
        ASSERT_NE(file, nullptr);
        const std::vector<std::string> errors = Lines(LogLevel::Error);
        if (*c.line == '\0') {
            EXPECT_TRUE(errors.empty()) << Joined(errors);
            continue;
        }
        // Two entries use the same incomplete layout in that case, and each gets its own line: one
        // for level 1, one for levels 2 to 3.
        const size_t entries = std::string(c.what) == "each entry" ? 2 : 1;
        ASSERT_EQ(errors.size(), entries) << Joined(errors);
        EXPECT_NE(errors[0].find(c.line), std::string::npos) << errors[0];
        EXPECT_FALSE(file->LevelNumbers().empty()) << "the levels still load";
    }
}

// The width ramps from 1 by -1: it is 1 at level 1 and 0 at level 2. The layout is sound as text,
// so Parse has nothing to report; the error appears when level 2 is built, and it names the scene,
// the layout and the object.
TEST_F(LevelLayoutTest, AValueThatGoesBadAtOneLevelLeavesOutThatObjectThere) {
    auto file = LevelLayoutFile::Parse(
        File(R"({"kind": "wall", "name": "Shrinking", "size": ["$w", 1, 1]})", R"({"w": {"start": 1, "step": -1}})"),
        "ramp.json");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_NE(Root(Load(file, 1), "Shrinking"), nullptr);
    Scene second = Load(file, 2);
    EXPECT_EQ(Root(second, "Shrinking"), nullptr);
    EXPECT_NE(Root(second, "Keep"), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error,
                         "Level_1_2: layout 'l', object 0 (wall) 'Shrinking': 'size' is not above 0 at this level; left out."),
              1)
        << Joined(Lines(LogLevel::Error));
}

// A fault in the file's outer shape costs the whole file: the result is null, with one line that
// says why. The first loop feeds text to Parse, the other two put real files in front of Load.
TEST_F(LevelLayoutTest, FilesThatAreNotLayoutsGiveNoLevels) {
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"{ not json", "Level layout broken.json is not a JSON object; no levels from it."},
        {R"({"mode": 9, "layouts": {}, "levels": []})", "'mode' must be 1 to 6; no levels from it."},
        {R"({"mode": 1, "levels": []})", "'layouts' must be an object; no levels from it."},
        {R"({"mode": 1, "layouts": {}})", "'levels' must be a list; no levels from it."},
    };
    for (const Case& c : cases) {
        Log::ClearCapture();
        EXPECT_EQ(LevelLayoutFile::Parse(c.text, "broken.json"), nullptr) << c.text;
        EXPECT_EQ(Log::Count(LogLevel::Error, c.line), 1) << Joined(Lines(LogLevel::Error));
    }
    const std::filesystem::path file = dataDir / "car.json";
    const struct {
        const char* what;
        std::function<void()> make;
        std::string line;
    } unread[] = {
        {"missing", [] {}, "Can't read the level layout " + file.string() + "."},
        {"too large", [&] { std::ofstream(file) << std::string(LevelLayoutFile::MAX_FILE_BYTES + 1, ' '); },
         "Can't read the level layout " + file.string() + ": it is larger than 1048576 bytes."},
        {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); },
         "Can't read the level layout " + file.string() + ": it is not a regular file."},
    };
    for (const auto& c : unread) {
        SCOPED_TRACE(c.what);
        Log::ClearCapture();
        // Each case begins with nothing at the path. For a link this removes the link itself, not
        // what it points to.
        std::filesystem::remove(file);
        c.make();
        EXPECT_EQ(LevelLayoutFile::Load(file), nullptr);
        // Comparing the whole list also rules out a second error for the same file.
        EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{c.line});
    }
    for (const auto& c : kNotRegularFiles) {
        SCOPED_TRACE(c.what);
        Log::ClearCapture();
        // remove_all also deals with the folder that the first kind leaves behind, and it doesn't
        // follow links either.
        std::filesystem::remove_all(file);
        c.make(file);
        EXPECT_EQ(LevelLayoutFile::Load(file), nullptr);
        EXPECT_EQ(Lines(LogLevel::Error),
                  std::vector<std::string>{"Can't read the level layout " + file.string() + c.why + "."});
    }
    std::filesystem::remove_all(file);
}

// The game's own level folder with its car file replaced: the file is one line naming it, its
// levels are missing, and every other file's levels are there.
TEST_F(LevelLayoutTest, ALevelFileThatIsNotARegularFileIsOneErrorNamingIt) {
    const std::filesystem::path folder = dataDir / "levels";
    // Works on a copy, so the game's own folder is left as it is. Without options, copy creates
    // the target folder and takes the files directly inside, not those in subfolders.
    std::filesystem::copy(velbrook::content::LevelScenes::Folder(), folder);
    const std::filesystem::path car = folder / "car.json";
    ASSERT_TRUE(std::filesystem::is_regular_file(car));
    for (const auto& c : kNotRegularFiles) {
        SCOPED_TRACE(c.what);
        // Registrations from the kind before must not linger: they could hide levels that this
        // pass failed to register.
        Engine::Reset();
        Log::ClearCapture();
        std::filesystem::remove_all(car);
        c.make(car);
        velbrook::content::LevelScenes::Register(folder);
        EXPECT_EQ(Lines(LogLevel::Error),
                  std::vector<std::string>{"Can't read the level layout " + car.string() + c.why + "."});
        EXPECT_FALSE(SceneManager::IsRegistered("Level_1_1"));
        for (const char* scene : {"Level_2_1", "Level_3_1", "Level_4_1", "Level_5_1", "Level_6_1"})
            EXPECT_TRUE(SceneManager::IsRegistered(scene)) << scene;
    }
}

// Both files define level 1, and b.json also defines level 2. The clash costs b.json that one
// level: Level_1_2 is still registered, and Level_1_1 holds the wall from a.json. The order
// matters because the error has to name b.json, while listing a directory promises no order of its
// own.
TEST_F(LevelLayoutTest, ALevelTwoFilesDefineStaysWithTheFirstFile) {
    auto write = [&](const char* name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Register reads it.
        std::ofstream(dataDir / name) << text;
    };
    std::filesystem::path folder = dataDir;
    write("a.json", File(R"({"kind": "wall", "name": "FromA", "size": [1, 1, 1]})", "{}", R"([{"level": 1, "layout": "l"}])"));
    write("b.json", File(R"({"kind": "wall", "name": "FromB", "size": [1, 1, 1]})", "{}", R"([{"from": 1, "to": 2, "layout": "l"}])"));
    write("notes.txt", "not a layout");
    velbrook::content::LevelScenes::Register(folder);
    EXPECT_EQ(Log::Count(LogLevel::Error, "Level layout b.json: Level_1_1 is already defined by another file"), 1)
        << Joined(Lines(LogLevel::Error));
    // The clash is the only error, so notes.txt was passed over without a complaint.
    EXPECT_EQ(ErrorCount(), 1);
    ASSERT_TRUE(SceneManager::IsRegistered("Level_1_2"));
    SceneManager::LoadScene("Level_1_1");
    Step();
    EXPECT_NE(GameObject::Find("FromA"), nullptr);
    EXPECT_EQ(GameObject::Find("FromB"), nullptr);

    Log::ClearCapture();
    velbrook::content::LevelScenes::Register(dataDir / "no-such-folder");
    EXPECT_EQ(Log::Count(LogLevel::Error, "Can't list the level layouts"), 1);
}

// The game's own levels, file by file: every spot takes the largest vehicle of its mode, lies
// inside the level's walls and is clear of them; the start is clear too; a trailer stands
// behind the start, its drawbar within backing distance.
struct ModeFile {
    // The file's name inside the game's level folder. Up to the dot it also names the test case.
    const char* file;
    int levels;
    // Decides which size a spot must take: the largest of the garage, that size with a trailer
    // behind it, or the model the level itself carries.
    enum Vehicle { Garage, WithTrailer, LevelVehicle } vehicle;
    int spots;  ///< at least, per level
    // Must be set for LevelVehicle, where it is looked up in the catalogue and compared with the
    // vehicle's name; the other kinds don't read it.
    const char* levelVehicle = nullptr;  ///< the model levels of a LevelVehicle file carry
};

class GameLevelsTest : public LevelLayoutTest, public testing::WithParamInterface<ModeFile> {};

// Takes the greatest width and the greatest length separately, so the result may match no single
// vehicle: 1.8 x 5.0 and 2.1 x 4.5 give 2.1 x 5.0. Height plays no part and is left at 0.
Vector3 LargestOf(const std::vector<velbrook::content::VehicleDef>& defs) {
    Vector3 out;
    for (const auto& v : defs) out = {std::max(out.x, v.size.x), 0, std::max(out.z, v.size.z)};
    return out;
}

// Keeps vehicles and trailers out of the level's solids; otherwise a level's own vehicle would
// count as an obstacle on its own start.
bool PartOfAVehicle(const BoxCollider* c) {
    return c->GetComponentInParent<VehicleController>(true) || c->GetComponentInParent<Trailer>(true);
}

// First works out the size every spot must take, then loads each level in turn and measures it. A
// failed ASSERT ends the run at that level, while failed EXPECTs let the later levels be checked
// as well.
TEST_P(GameLevelsTest, EverySpotTakesTheLargestVehicleInsideTheLevelAndClearOfWalls) {
    using velbrook::content::TrailerTemplate;
    using velbrook::content::VehicleCatalog;
    const ModeFile& param = GetParam();
    Vector3 largest = LargestOf(VehicleCatalog::Garage());
    if (param.vehicle == ModeFile::LevelVehicle) {
        const velbrook::content::VehicleDef* own = VehicleCatalog::FindLevelVehicle(param.levelVehicle);
        ASSERT_NE(own, nullptr);
        largest = own->size;
    }
    // The trailer widens the size only if it is wider than every garage vehicle, but always
    // lengthens it, since the two park as one row. A 5 m vehicle needs 5.25 m plus the drawbar and
    // the rear of the trailer.
    if (param.vehicle == ModeFile::WithTrailer) {
        largest.x = std::max(largest.x, TrailerTemplate::WIDTH);
        largest.z += 0.25f + TrailerTemplate::DRAWBAR_LENGTH + TrailerTemplate::REAR_LENGTH;
    }
    auto file = LevelLayoutFile::Load(velbrook::content::LevelScenes::Folder() / param.file);
    ASSERT_NE(file, nullptr);
    const std::vector<int> numbers = file->LevelNumbers();
    ASSERT_EQ(numbers.size(), static_cast<size_t>(param.levels));
    // Together with the count above, this shows gaps: 50 numbers ending in 51 would mean that one
    // was skipped.
    EXPECT_EQ(numbers.back(), param.levels) << "numbered 1 to n without gaps";
    for (int n : numbers) {
        SCOPED_TRACE(std::string(param.file) + " level " + std::to_string(n));
        Scene scene = Load(file, n);
        Transform* manager = Root(scene, LevelBuilder::SPOT_MANAGER_NAME);
        ASSERT_NE(manager, nullptr);
        std::vector<velbrook::ParkingSpot*> spots;
        for (auto* spot : manager->gameObject()->GetComponentsInChildren<velbrook::ParkingSpot>(true))
            spots.push_back(spot);
        ASSERT_GE(spots.size(), static_cast<size_t>(param.spots));

        std::vector<BoxCollider*> solids;
        Bounds level;
        bool first = true;
        for (GameObject* root : scene.GetRootGameObjects())
            for (BoxCollider* c : root->GetComponentsInChildren<BoxCollider>()) {
                // Triggers, roads with their kerbs, and vehicles don't block a spot. Everything
                // else with a box collider does, loose props included.
                if (c->isTrigger() || c->CompareTag("Road") || PartOfAVehicle(c)) continue;
                solids.push_back(c);
                // The first solid sets the box. Growing a default box instead would count that box
                // as part of the level.
                if (first) level = c->bounds();
                first = false;
                level.Encapsulate(c->bounds().min());
                level.Encapsulate(c->bounds().max());
            }
        for (velbrook::ParkingSpot* spot : spots) {
            auto* box = spot->GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr);
            // Measured along the spot's own axes, so a turned spot is judged by its true width and
            // length. The 0.3 m is for both sides together, 0.15 m each when the vehicle stands in
            // the middle.
            EXPECT_GT(box->size().x, largest.x + 0.3f);
            EXPECT_GT(box->size().z, largest.z + 0.3f);
            // The world box, by contrast, is axis-aligned and grows as the spot turns: 3 x 6 m at
            // 45 degrees fills about 6.4 x 6.4 m. The checks for walls are therefore stricter for
            // turned spots.
            const Bounds b = box->bounds();
            EXPECT_TRUE(level.min().x <= b.min().x && b.max().x <= level.max().x &&
                        level.min().z <= b.min().z && b.max().z <= level.max().z)
                << "inside the walls";
            for (BoxCollider* solid : solids)
                EXPECT_FALSE(solid->bounds().Intersects(b)) << spot->name() << " is not clear of "
                                                            << solid->gameObject()->name();
        }

        Transform* start = Root(scene, "VehicleSpawner");
        // These levels bring their vehicle along, so they must have no spawner, and the vehicle's
        // own transform serves as the start for the checks below.
        if (param.vehicle == ModeFile::LevelVehicle) {
            auto* own = FindObjectOfType<VehicleController>();
            ASSERT_NE(own, nullptr) << "the level's own vehicle";
            EXPECT_EQ(own->name(), param.levelVehicle);
            EXPECT_EQ(start, nullptr) << "and no spawner";
            start = own->transform();
        }
        ASSERT_NE(start, nullptr);
        // With a trailer, the vehicle alone: the trailer stands behind it.
        const float startSize = param.vehicle == ModeFile::WithTrailer ? 8.0f : largest.z;
        // A square as wide as the vehicle is long, so the start may face along either axis. Raised
        // by 1 and 2 high, it covers y = 0 to 2 for a start at ground level.
        const Bounds startArea(start->position() + Vector3{0, 1, 0}, {startSize, 2, startSize});
        for (BoxCollider* solid : solids)
            EXPECT_FALSE(solid->bounds().Intersects(startArea)) << "the start is clear of "
                                                                << solid->gameObject()->name();
        if (param.vehicle == ModeFile::WithTrailer) {
            auto* trailer = FindObjectOfType<Trailer>();
            ASSERT_NE(trailer, nullptr);
            ASSERT_TRUE(trailer->attachmentPoint);
            // Seen from the start's own frame, behind is negative z whatever way the start faces,
            // in world space and in mirrored levels alike.
            const Vector3 behind = start->InverseTransformPoint(trailer->attachmentPoint->position());
            EXPECT_NEAR(behind.x, 0.0f, 0.01f) << "straight behind the start";
            // The hitch's trigger reaches 0.65 m behind the bumper.
            const float hitchReach = LargestOf(VehicleCatalog::Garage()).z * 0.5f + 0.65f;
            // If the longest vehicle were 5 m, the reach would be 2.5 + 0.65 = 3.15 and the
            // drawbar would have to lie between 3.15 and 6 m back. Both limits can hold only while
            // that vehicle is shorter than 10.7 m.
            EXPECT_LT(behind.z, -hitchReach) << "clear of the longest vehicle's hitch";
            EXPECT_GT(behind.z, -6.0f) << "a short way back";
        }
    }
    // The log is not cleared between levels, so this one check covers the building of all of them.
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
}

// Level counts must match exactly, so adding levels to a file means changing its row here; the
// number of spots is a minimum for each level.
INSTANTIATE_TEST_SUITE_P(
    Files, GameLevelsTest,
    testing::Values(ModeFile{"car.json", 150, ModeFile::Garage, 1},
                    ModeFile{"trailer.json", 100, ModeFile::WithTrailer, 1},
                    ModeFile{"truck.json", 50, ModeFile::LevelVehicle, 1, "BoxTruck"},
                    ModeFile{"bus.json", 50, ModeFile::LevelVehicle, 1, "CityBus"},
                    ModeFile{"freedrive.json", 4, ModeFile::Garage, 1},
                    ModeFile{"survival.json", 18, ModeFile::Garage, 5}),
    [](const testing::TestParamInfo<ModeFile>& info) {
        // Test names in GoogleTest may not contain a dot, so "car.json" becomes "car".
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace content_test
