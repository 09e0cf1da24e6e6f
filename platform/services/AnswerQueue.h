#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

/// The answers a service stand-in owes, each due on a frame, inside the call or held until
/// released. Answers run on the main thread, in the order they were posted; one that throws
/// is logged as an error and the others still run.
class AnswerQueue {
public:
    static constexpr int HOLD = -1;

    /// frames 0 answers now, inside the call; n > 0 answers n frames later; HOLD (< 0) keeps the
    /// answer until Release().
    void Post(int frames, std::function<void()> answer);
    /// Runs the answers that are due; the service's host calls it once per frame.
    void AnswerDue();
    /// Runs every held answer now.
    void Release();
    bool pending() const { return !items_.empty(); }
    int held() const;

private:
    struct Item {
        std::int64_t dueFrame;  ///< < 0: held
        std::function<void()> answer;
    };
    void Run(bool held);

    std::vector<Item> items_;
};

}  // namespace engine
