/*
 * Draws numbers from a generator held by the engine, so equal seeds and equal call sequences
 * repeat the same results within one build.
 */
#include "platform/core/Random.h"

#include <random>

#include "platform/core/Engine.h"

namespace engine {

namespace {
Random::EntropySource& Source() {
    static Random::EntropySource source;
    return source;
}
}  // namespace

void Random::InitState(std::uint32_t seed) {
    Engine& e = Engine::Get();
    e.rng.seed(seed);
    e.rngSeed = seed;
}

std::uint32_t Random::seed() { return Engine::Get().rngSeed; }

void Random::SetEntropySource(EntropySource source) { Source() = std::move(source); }

std::uint32_t Random::EntropySeed() {
    // An empty function tests false, so clearing the source falls back to the system device.
    if (const EntropySource& s = Source()) return s();
    return std::random_device{}();
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // This distribution includes both ends, hence the minus one: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(Engine::Get().rng);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // The real distribution excludes its upper end, so the bound moves one float up to make max
    // reachable; the clamp below catches overshoot.
    std::uniform_real_distribution<float> d(min, std::nextafter(max, max + 1.0f));
    float r = d(Engine::Get().rng);
    return r > max ? max : r;
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace engine
