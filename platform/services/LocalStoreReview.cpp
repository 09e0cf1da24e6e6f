#include "platform/services/LocalStoreReview.h"

#include <limits>

namespace engine {

std::optional<std::string> LocalStoreReview::LaunchError() {
    const int launches = state_.GetInt("launches", 0);
    // A count at the top of its range stays there.
    const int next = launches < std::numeric_limits<int>::max() ? launches + 1 : launches;
    if (!state_.SetInt("launches", next)) return "The review launch could not be recorded.";
    return std::nullopt;
}

}  // namespace engine
