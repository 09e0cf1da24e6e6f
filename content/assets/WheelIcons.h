#pragma once

#include <memory>
#include <string>

#include "platform/ui/Sprite.h"

namespace velbrook {
class WheelsSpritesData;
}

namespace velbrook::content {

/// The garage's wheel-set icons: for each vehicle of the garage, one icon per wheel set.
class WheelIcons {
public:
    WheelIcons() = delete;

    static constexpr int SETS_PER_VEHICLE = 10;

    /// Name of the icon of wheel set `set` of vehicle model `model`.
    static std::string IconName(const std::string& model, int set);
    /// Name of the wheel mesh of that set (the customisation swaps the wheels to it).
    static std::string MeshName(const std::string& model, int set);
    /// The icons asset, indexed by vehicle number and wheel-set number.
    static const std::shared_ptr<WheelsSpritesData>& Asset();
};

}  // namespace velbrook::content
