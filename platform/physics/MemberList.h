#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// The world's colliders or bodies in instance-id order: the order they are resolved and handed
/// to Bullet in, so the same scene simulates the same way. Removing leaves a hole that Compact
/// closes later, so taking out a whole level costs one pass rather than one per member.
/// Iteration skips the holes; removing during an iteration is safe, adding is not.
template <class T>
class MemberList {
    struct Entry {
        std::uint64_t id;
        T* item;  // nullptr: removed, not compacted yet
    };

public:
    class Iterator {
    public:
        Iterator(const Entry* at, const Entry* end) : at_(at), end_(end) { Skip(); }
        T* operator*() const { return at_->item; }
        Iterator& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return at_ != other.at_; }

    private:
        void Skip() {
            while (at_ != end_ && !at_->item) ++at_;
        }
        const Entry* at_;
        const Entry* end_;
    };

    Iterator begin() const { return {entries_.data(), entries_.data() + entries_.size()}; }
    Iterator end() const {
        const Entry* last = entries_.data() + entries_.size();
        return {last, last};
    }

    void Insert(T* item) {
        const std::uint64_t id = item->instanceId();
        // Ids grow with creation, so a new member almost always goes at the end.
        if (entries_.empty() || entries_.back().id < id) {
            entries_.push_back({id, item});
            return;
        }
        auto it = Find(id);
        if (it != entries_.end() && it->id == id) {
            if (!it->item) --holes_;
            it->item = item;
            return;
        }
        entries_.insert(it, {id, item});
    }

    void Remove(const T* item) {
        auto it = Find(item->instanceId());
        if (it == entries_.end() || it->item != item) return;
        it->item = nullptr;
        ++holes_;
    }

    /// Closes the holes; not while iterating.
    void Compact() {
        if (holes_ == 0) return;
        std::erase_if(entries_, [](const Entry& e) { return e.item == nullptr; });
        holes_ = 0;
    }

    std::size_t size() const { return entries_.size() - holes_; }
    std::vector<T*> Items() const {
        std::vector<T*> out;
        out.reserve(size());
        for (T* item : *this) out.push_back(item);
        return out;
    }

private:
    typename std::vector<Entry>::iterator Find(std::uint64_t id) {
        return std::lower_bound(entries_.begin(), entries_.end(), id,
                                [](const Entry& e, std::uint64_t key) { return e.id < key; });
    }

    std::vector<Entry> entries_;
    std::size_t holes_ = 0;
};

}  // namespace engine
