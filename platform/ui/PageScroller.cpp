/*
 * Tracks a page list and a current index that stays in range when pages are replaced or scrolled.
 */
#include "platform/ui/PageScroller.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace engine {

void PageScroller::SetPages(std::vector<GameObject*> pages) {
    pages_.clear();
    for (GameObject* p : pages) pages_.emplace_back(p);
    // Shrinking from five pages to two moves index 4 to 1, without firing onPageChanged. The inner
    // max keeps the upper bound at 0 for an empty list.
    currentPage_ = std::clamp(currentPage_, 0, std::max(0, pageCount() - 1));
}

void PageScroller::AddPage(GameObject* page) { pages_.emplace_back(page); }

GameObject* PageScroller::GetPage(int index) const {
    if (index < 0 || index >= pageCount()) return nullptr;
    return pages_[static_cast<size_t>(index)].get();
}

void PageScroller::ScrollToPage(int index) {
    int page = std::clamp(index, 0, std::max(0, pageCount() - 1));
    if (page == currentPage_) return;
    // Stored before the event, so listeners already read the new page.
    currentPage_ = page;
    onPageChanged.Invoke(page);
}

}  // namespace engine
