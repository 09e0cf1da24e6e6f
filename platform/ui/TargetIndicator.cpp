/*
 * Combines an indicator's own active state with the global visibility switch.
 */
#include "platform/ui/TargetIndicator.h"

#include "platform/ui/TargetIndicators.h"

namespace engine {

bool TargetIndicator::isShown() const { return isActiveAndEnabled() && TargetIndicators::visible(); }

}  // namespace engine
