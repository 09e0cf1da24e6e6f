/*
 * Arms a hide timer on enable and cancels it on disable, so an earlier showing's timer cannot cut
 * a replay short.
 */
#include "content/scenes/TimedPopup.h"

#include "platform/core/GameObject.h"

namespace velbrook::content {

namespace {
constexpr const char* kHide = "Hide";
}  // namespace

void TimedPopup::OnEnable() {
    Invoke(kHide, showSeconds, [this] { gameObject()->SetActive(false); });
}

void TimedPopup::OnDisable() {
    CancelInvoke(kHide);
}

}  // namespace velbrook::content
