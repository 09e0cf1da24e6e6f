/*
 * Gives each test a reset engine, an empty log capture and event list, and its own temporary data
 * folder, then removes the folder afterwards. The stepping helpers all drive the engine through
 * Step, one frame at a time.
 */
#include "tests/support/EngineFixture.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace testing_support {

void EngineFixture::SetUp() {
    engine::Engine::Reset();
    // Setting the variable to any value, even an empty one, turns console output on.
    engine::Log::SetConsoleEnabled(std::getenv("VELBROOK_TEST_LOG") != nullptr);
    engine::Log::ClearCapture();
    Recorder::Events().clear();
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised test names contain slashes, which would otherwise split the folder name into
    // nested directories.
    for (char& c : name)
        if (c == '/') c = '_';
    dataDir = std::filesystem::temp_directory_path() /
              ("velbrook-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
               "-" + name);
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    engine::Application::SetPersistentDataPath(dataDir.string());
}

void EngineFixture::TearDown() {
    engine::Engine::Reset();
    // With an error code passed in, a failed removal is ignored instead of throwing out of the
    // teardown.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    // The save's legacy copy lies beside the folder.
    std::filesystem::remove(dataDir.string() + ".dat", ec);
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
