#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"

namespace velbrook {
class ColorsData;
}

namespace velbrook::content {

/// The garage's paint palette: paint i is colour i. The first fourteen are the factory paints
/// of vehicles 0 to 13 (a fresh record paints vehicle v with paint v).
class Palette {
public:
    Palette() = delete;

    static constexpr int PAINT_COUNT = 35;

    struct Paint {
        std::string_view name;
        engine::Color color;
    };

    /// PAINT_COUNT paints in palette order.
    static const std::vector<Paint>& Paints();
    /// The colours alone, in palette order.
    static const std::vector<engine::Color>& Colors();
    /// The palette asset the vehicles and the garage share.
    static const std::shared_ptr<ColorsData>& Asset();
};

}  // namespace velbrook::content
