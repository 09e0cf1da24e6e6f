#pragma once

#include "platform/services/ServiceStateFile.h"
#include "platform/services/StoreReview.h"

namespace engine {

/// The review flow on this machine: requests succeed and each launch is counted in
/// "store_review.json" of the persistent folder; a launch whose count cannot be written
/// answers an error.
class LocalStoreReview final : public StoreReview {
public:
    static constexpr const char* STATE_FILE = "store_review.json";

protected:
    std::optional<std::string> RequestError() override { return std::nullopt; }
    std::optional<std::string> LaunchError() override;

private:
    ServiceStateFile state_{STATE_FILE};
};

}  // namespace engine
