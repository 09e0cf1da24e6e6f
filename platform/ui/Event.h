#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// A list of callbacks fired together, as UI controls and scene wiring use them (a button's
/// click, a slider's value change).
///
/// Invoke runs the listeners in the order they were added, over the list as it stood when the
/// call began: a listener added meanwhile first runs on the next Invoke, one removed meanwhile
/// does not run any more (it may belong to an object that is going away).
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    /// Adds a listener; the id removes it again. An empty function is ignored (id 0).
    ListenerId AddListener(Listener fn) {
        if (!fn) return 0;
        auto entry = std::make_shared<Entry>(Entry{++lastId_, std::move(fn), false});
        entries_.push_back(entry);
        return entry->id;
    }

    /// False when no listener has this id (already removed, or never added).
    bool RemoveListener(ListenerId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id != id) continue;
            (*it)->removed = true;
            entries_.erase(it);
            return true;
        }
        return false;
    }

    void RemoveAllListeners() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }

    int listenerCount() const { return static_cast<int>(entries_.size()); }

    /// Runs every listener. Safe when a listener adds or removes listeners, or destroys the
    /// object that owns this event.
    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (!e->removed) e->fn(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
        bool removed;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId lastId_ = 0;
};

}  // namespace engine
