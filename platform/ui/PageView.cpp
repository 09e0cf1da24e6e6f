/*
 * Passes a page's activation on to the listeners of its event.
 */
#include "platform/ui/PageView.h"

namespace engine {

void PageView::BecomeActivePage() { onBecameActive.Invoke(); }

}  // namespace engine
