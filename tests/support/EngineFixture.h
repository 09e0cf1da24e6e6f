#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Core.h"

namespace testing_support {

/// A fresh engine with a temporary persistent folder, a captured, quiet log and a fixed random
/// seed. Frames step at 1/60 s unless told otherwise.
class EngineFixture : public ::testing::Test {
public:
    /// The random seed of every engine a test makes.
    static constexpr std::uint32_t TEST_SEED = 12345u;

protected:
    void SetUp() override;
    void TearDown() override;

    /// Plays `frames` frames of `dt` seconds.
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    /// Plays frames of `dt` until `seconds` of real time have passed.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);
    /// Plays frames until the condition holds; false if it never did within maxFrames.
    template <class F>
    bool StepUntil(F&& condition, int maxFrames = 600, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Step(1, dt);
        }
        return condition();
    }

    static int ErrorCount() { return engine::Log::Count(engine::LogLevel::Error); }
    static int WarningCount() { return engine::Log::Count(engine::LogLevel::Warning); }
    /// Every captured line of a level, for readable failure messages.
    static std::vector<std::string> Lines(engine::LogLevel level);

    /// The persistent data folder of this test; it and everything beside it go at TearDown.
    std::filesystem::path dataDir;

private:
    std::filesystem::path rootDir;
};

/// Records the messages it receives, in order, into a shared list ("name:Message").
class Recorder : public engine::Behaviour {
public:
    explicit Recorder(std::string label_ = "rec") : label(std::move(label_)) {}
    static std::vector<std::string>& Events();
    std::string label;

    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void OnApplicationPause(bool p) override { Add(p ? "Pause:true" : "Pause:false"); }
    void OnApplicationQuit() override { Add("Quit"); }

    void Add(const std::string& what) { Events().push_back(label + ":" + what); }
};

}  // namespace testing_support
