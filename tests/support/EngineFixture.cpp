#include "tests/support/EngineFixture.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

#include "platform/core/AtomicFile.h"

namespace testing_support {

void EngineFixture::SetUp() {
    // Every engine a test makes draws the same numbers; a test that wants others seeds it.
    engine::Random::SetEntropySource([] { return TEST_SEED; });
    engine::Engine::Reset();
    engine::Log::SetConsoleEnabled(std::getenv("VELBROOK_TEST_LOG") != nullptr);
    engine::Log::ClearCapture();
    Recorder::Events().clear();
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    // The data folder sits inside a folder of its own, so whatever the code under test writes
    // beside it (the save's legacy copy) goes when that folder goes.
    rootDir = std::filesystem::temp_directory_path() /
              ("velbrook-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
               "-" + name);
    dataDir = rootDir / "data";
    std::filesystem::remove_all(rootDir);
    std::filesystem::create_directories(dataDir);
    engine::Application::SetPersistentDataPath(dataDir.string());
}

void EngineFixture::TearDown() {
    engine::Engine::Reset();
    engine::Random::SetEntropySource({});
    engine::AtomicFile::SetFaultHookForTesting({});
    engine::AtomicFile::SetSyncCallForTesting({});
    std::error_code ec;
    std::filesystem::remove_all(rootDir, ec);
}

void EngineFixture::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine::Engine::Get().Step(dt);
}

void EngineFixture::StepSeconds(float seconds, float dt) {
    // Rounds to the nearest whole frame: 0.25 s at 1/60 s gives 15.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    Step(frames, dt);
}

std::vector<std::string> EngineFixture::Lines(engine::LogLevel level) {
    std::vector<std::string> out;
    for (auto& e : engine::Log::Captured())
        if (e.level == level) out.push_back(e.text);
    return out;
}

std::vector<std::string>& Recorder::Events() {
    static std::vector<std::string> events;
    return events;
}

}  // namespace testing_support
