/*
 * Plays scripted inserts, removals and compactions against a MemberList and checks that it reads
 * in ascending id order without the removed members. The list is given plain pointers; the items
 * belong to vectors of unique_ptr in the tests, declared before the list so that they outlive it.
 * A second test removes members from inside a range-for loop over the list.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/physics/MemberList.h"

using engine::MemberList;

namespace {

struct Item {
    std::uint64_t id;
    std::uint64_t instanceId() const { return id; }
};

// Builds the text by walking the list itself, so a hole that the iterator failed to skip would
// show up here. An empty list gives an empty string.
std::string Order(const MemberList<Item>& list) {
    std::string out;
    for (const Item* item : list) out += (out.empty() ? "" : " ") + std::to_string(item->id);
    return out;
}

// Steps like "+3 +1 -3 c": insert, remove, compact. The list must read in id order after every
// step, whatever the history.
struct Case {
    const char* name;
    const char* steps;
    const char* expected;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name << ": " << c.steps; }
};

class MemberListTest : public ::testing::TestWithParam<Case> {};

TEST_P(MemberListTest, ReadsInIdOrderWhateverTheHistory) {
    const Case& c = GetParam();
    std::vector<std::unique_ptr<Item>> items;
    // Returns the same object whenever an id comes back, so "+2 +2" inserts one pointer twice and
    // "-3" takes out the item that "+3" put in. An id first seen in a removal gets an item that
    // was never inserted.
    auto itemFor = [&](std::uint64_t id) {
        for (auto& it : items)
            if (it->id == id) return it.get();
        items.push_back(std::make_unique<Item>(Item{id}));
        return items.back().get();
    };
    MemberList<Item> list;
    std::istringstream in(c.steps);
    std::string step;
    while (in >> step) {
        if (step == "c") {
            list.Compact();
            continue;
        }
        Item* item = itemFor(std::stoull(step.substr(1)));
        if (step[0] == '+')
            list.Insert(item);
        else
            list.Remove(item);
    }
    EXPECT_EQ(Order(list), c.expected);
    // Runs before the Compact below, so both counts must agree while removals may have left holes.
    EXPECT_EQ(list.size(), list.Items().size());
    list.Compact();
    EXPECT_EQ(Order(list), c.expected) << "after compacting";
}

INSTANTIATE_TEST_SUITE_P(
    Histories, MemberListTest,
    ::testing::Values(Case{"appends", "+1 +2 +3", "1 2 3"},
                      Case{"out of order", "+3 +1 +2", "1 2 3"},
                      Case{"twice", "+1 +2 +2", "1 2"},
                      Case{"holes before and between", "+1 +2 +3 +4 -1 -3", "2 4"},
                      Case{"everything out", "+1 +2 +3 -2 -1 -3", ""},
                      Case{"back into its hole", "+1 +2 +3 -2 +2", "1 2 3"},
                      Case{"below a hole", "+2 +4 -4 +3", "2 3"},
                      Case{"appended after holes", "+1 +2 -1 -2 +3 c +4", "3 4"},
                      Case{"removed twice", "+1 +2 -1 -1 c", "2"},
                      Case{"never added", "+1 -5 +6", "1 6"}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "out of
        // order" becomes "out_of_order".
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

// Taking members out while walking the list (as exits do) neither skips nor repeats the rest.
TEST(MemberListIteration, RemovingDuringAWalkVisitsEachRemainingMemberOnce) {
    std::vector<std::unique_ptr<Item>> items;
    MemberList<Item> list;
    for (std::uint64_t id = 1; id <= 6; ++id) {
        items.push_back(std::make_unique<Item>(Item{id}));
        list.Insert(items.back().get());
    }
    std::string seen;
    for (const Item* item : list) {
        // The member is written to seen before it leaves, so 2 appears in the walk and 3 does not.
        seen += std::to_string(item->id);
        if (item->id == 2) {
            list.Remove(items[1].get());  // itself
            list.Remove(items[2].get());  // the next one
        }
    }
    EXPECT_EQ(seen, "12456");
    EXPECT_EQ(Order(list), "1 4 5 6");
}

}  // namespace
