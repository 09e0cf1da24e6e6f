#pragma once

#include <memory>
#include <string>

namespace engine {

/// A picture asset shared by the images that show it (vehicle icons, wheel icons). Only its
/// name is kept: a front end looks the pixels up by it.
class Sprite {
public:
    explicit Sprite(std::string name) : name_(std::move(name)) {}
    static std::shared_ptr<const Sprite> Create(std::string name);

    const std::string& name() const { return name_; }

private:
    std::string name_;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
