#pragma once

#include <vector>

#include "platform/render/Color.h"

namespace velbrook {

/// The paint palette asset: paint i is colour i.
class ColorsData {
public:
    std::vector<engine::Color> _colors;
};

}  // namespace velbrook
