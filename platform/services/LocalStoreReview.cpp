#include "platform/services/LocalStoreReview.h"

namespace engine {

std::optional<std::string> LocalStoreReview::LaunchError() {
    // The count is only a record; failing to write it does not fail the review.
    state_.SetInt("launches", state_.GetInt("launches", 0) + 1);
    return std::nullopt;
}

}  // namespace engine
