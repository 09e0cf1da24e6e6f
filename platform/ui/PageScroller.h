#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Event.h"

namespace engine {

class GameObject;

/// A horizontal scroller that snaps to whole pages. No pixels: it keeps the page list and which
/// page is on screen.
class PageScroller : public Behaviour {
public:
    /// Fired with the new page index whenever the page on screen changes.
    Event<int> onPageChanged;

    void SetPages(std::vector<GameObject*> pages);
    void AddPage(GameObject* page);
    int pageCount() const { return static_cast<int>(pages_.size()); }
    /// The page at an index, or nullptr when out of range or destroyed.
    GameObject* GetPage(int index) const;

    int currentPage() const { return currentPage_; }
    /// Brings a page on screen. An index outside the pages is clamped to the nearest page; with no
    /// pages the scroller stays on page 0. Fires onPageChanged when the page changes.
    void ScrollToPage(int index);

private:
    std::vector<Ref<GameObject>> pages_;
    int currentPage_ = 0;
};

}  // namespace engine
