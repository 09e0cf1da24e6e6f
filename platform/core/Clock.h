#pragma once

namespace engine {

/// Source of real time for realtimeSinceStartup.
class IClock {
public:
    virtual ~IClock() = default;
    /// Seconds since the clock started.
    virtual double Now() = 0;
    /// Called by Engine::Step with the frame's unscaled time; a stepped clock advances by it.
    virtual void OnFrame(double dt) { (void)dt; }
};

/// Advances only with the frames (tests and the headless runner), plus explicit advances.
class SteppedClock final : public IClock {
public:
    double Now() override { return now_; }
    void OnFrame(double dt) override { now_ += dt; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0.0;
};

/// The wall clock (interactive runs).
class WallClock final : public IClock {
public:
    WallClock();
    double Now() override;

private:
    long long startNs_;
};

}  // namespace engine
