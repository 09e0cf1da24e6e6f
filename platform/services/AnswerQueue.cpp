/*
 * Stores callbacks with the frame they are due on and runs them when asked. AnswerDue and Release
 * share Run, which picks either the items whose frame has come or the held ones.
 */
#include "platform/services/AnswerQueue.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

void AnswerQueue::Post(int frames, std::function<void()> answer) {
    if (frames == 0) {
        if (answer) answer();
        return;
    }
    // Posting with 2 on frame 10 stores 12. Any negative count is stored as -1, the mark for held
    // that Run and held() test for.
    items_.push_back({frames < 0 ? -1 : Time::frameCount() + frames, std::move(answer)});
}

void AnswerQueue::AnswerDue() {
    Run(false);
}

void AnswerQueue::Release() {
    Run(true);
}

int AnswerQueue::held() const {
    return static_cast<int>(
        std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.dueFrame < 0; }));
}

void AnswerQueue::Run(bool held) {
    if (items_.empty()) return;
    const std::int64_t frame = Time::frameCount();
    // Taken out first: an answer may post the next request.
    std::vector<Item> due;
    std::erase_if(items_, [&](Item& item) {
        // Comparing with <= means an answer whose frame was passed without a call still runs at
        // the next one.
        const bool ready = held ? item.dueFrame < 0 : item.dueFrame >= 0 && item.dueFrame <= frame;
        if (ready) due.push_back(std::move(item));
        return ready;
    });
    for (Item& item : due) {
        if (!item.answer) continue;
        // The caller's callback failed; the other answers of the frame are still owed.
        try {
            item.answer();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in a service answer: ") + e.what());
        } catch (...) {
            Log::Error("Exception in a service answer: unknown exception");
        }
    }
}

}  // namespace engine
