/*
 * Checks that a page scroller keeps its index within its pages and raises its change event when
 * the index really moves, and that a page view passes on the news of becoming active. Pages are
 * plain objects held in order, and the test collects the reported indices in a list to compare at
 * the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/PageScroller.h"
#include "platform/ui/PageView.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class PageScrollerTest : public testing_support::EngineFixture {};

class CountingPage : public PageView {
public:
    int refreshed = 0;
    void BecomeActivePage() override {
        ++refreshed;
        PageView::BecomeActivePage();
    }
};

}  // namespace

TEST_F(PageScrollerTest, ScrollingClampsToThePagesAndReportsEachChangeOnce) {
    auto* scroller = GameObject::Create("Levels")->AddComponent<PageScroller>();
    for (int i = 0; i < 4; ++i) scroller->AddPage(GameObject::Create("Page" + std::to_string(i)));
    std::vector<int> changes;
    scroller->onPageChanged.AddListener([&](int p) { changes.push_back(p); });

    struct Case {
        int to;
        int page;
    };
    // From page 0 this goes 2, 2, 3 (9 clamped), 0 (-1 clamped), 0, 3. The two calls that stay on
    // the same page report nothing, which leaves the four changes 2, 3, 0, 3.
    for (Case c : {Case{2, 2}, Case{2, 2}, Case{9, 3}, Case{-1, 0}, Case{0, 0}, Case{3, 3}}) {
        scroller->ScrollToPage(c.to);
        EXPECT_EQ(scroller->currentPage(), c.page) << "to " << c.to;
    }
    EXPECT_EQ(changes, (std::vector<int>{2, 3, 0, 3}));
    EXPECT_EQ(scroller->GetPage(3)->name(), "Page3");
    EXPECT_EQ(scroller->GetPage(4), nullptr);

    // Fewer pages than the current index: the scroller moves onto the last one left.
    scroller->SetPages({scroller->GetPage(0), scroller->GetPage(1)});
    EXPECT_EQ(scroller->currentPage(), 1);

    auto* empty = GameObject::Create("Empty")->AddComponent<PageScroller>();
    int emptyChanges = 0;
    empty->onPageChanged.AddListener([&](int) { ++emptyChanges; });
    empty->ScrollToPage(5);
    EXPECT_EQ(empty->currentPage(), 0);
    EXPECT_EQ(emptyChanges, 0);
}

TEST_F(PageScrollerTest, PageViewHearsItBecomesTheActivePage) {
    auto* view = GameObject::Create("Page")->AddComponent<CountingPage>();
    int wired = 0;
    view->onBecameActive.AddListener([&] { ++wired; });
    // Calling through the base pointer proves that the override is reached; it then hands on to
    // the base, which fires the event.
    PageView* asBase = view;
    asBase->BecomeActivePage();
    EXPECT_EQ(view->refreshed, 1);
    EXPECT_EQ(wired, 1);
}
