#pragma once

#include <memory>
#include <string>

namespace engine {

/// A sound asset: a name and a length. Shared between sources by shared_ptr.
class AudioClip {
public:
    AudioClip(std::string name, float lengthSeconds);
    /// Negative or non-finite lengths become 0 (a clip that ends at once).
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds);

    const std::string& name() const { return name_; }
    /// Seconds of game time one pass takes.
    float length() const { return length_; }

private:
    std::string name_;
    float length_;
};

}  // namespace engine
