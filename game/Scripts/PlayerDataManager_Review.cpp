// The store review prompt: when to ask, and the store's review flow with the store page as its
// fallback.
#include <algorithm>
#include <array>
#include <memory>

#include "game/Scripts/GameSettings.h"
#include "game/Scripts/PlayerDataManager.h"
#include "platform/services/Settings.h"

namespace velbrook {

namespace {

constexpr int SETTING_REVIEW_DONE = GameSettings::REVIEW_DONE;
constexpr int FIRST_QUESTION_PROGRESS = 5;
constexpr std::array<int, 9> MILESTONES{15, 30, 60, 100, 150, 200, 250, 300, 350};
constexpr const char* STORE_PAGE_SETTING = "store_page_url";

// The store's answers, shared with their callbacks: an answer may come after the routine has
// gone.
struct RequestAnswer {
    bool done = false;
    std::optional<engine::ReviewInfo> info;
};
struct LaunchAnswer {
    bool done = false;
    std::optional<std::string> error;
};

std::shared_ptr<RequestAnswer> RequestReview() {
    auto answer = std::make_shared<RequestAnswer>();
    engine::StoreReview::Get().RequestReviewFlow(
        [answer](std::optional<engine::ReviewInfo> info, const std::string&) {
            answer->info = info;
            answer->done = true;
        });
    return answer;
}

std::shared_ptr<LaunchAnswer> LaunchReview(const engine::ReviewInfo& info) {
    auto answer = std::make_shared<LaunchAnswer>();
    engine::StoreReview::Get().LaunchReviewFlow(info, [answer](std::optional<std::string> error) {
        answer->error = std::move(error);
        answer->done = true;
    });
    return answer;
}

}  // namespace

bool PlayerDataManager::ShowReviewQuestion() {
    if (GetGameSettings(SETTING_REVIEW_DONE) != 0) return false;
    const int t = TotalLevelsFinished();
    if (t == _lastQuestionShownAtLevel) return false;
    if (t <= FIRST_QUESTION_PROGRESS) {
        if (t != FIRST_QUESTION_PROGRESS) return false;
        _lastQuestionShownAtLevel = FIRST_QUESTION_PROGRESS;
        return true;
    }
    // Only the mode screen can reach this before a level: the summary counts its level first.
    if (_levelsCompletedThisSession == 0 && !_reviewShownAtStartOfApp) {
        _reviewShownAtStartOfApp = true;
        return true;
    }
    if (std::find(MILESTONES.begin(), MILESTONES.end(), t) == MILESTONES.end()) return false;
    _lastQuestionShownAtLevel = t;
    return true;
}

void PlayerDataManager::StartReviewProcess() {
    StartCoroutine("ReviewFlow", ReviewFlow());
}

void PlayerDataManager::RateAndReview() {
    StartReviewProcess();
}

engine::Routine PlayerDataManager::ReviewFlow() {
    engine::Log::Warning("Launch review");

    if (!_playReviewInfo) {
        engine::Log::Warning(std::string("Init review, ") + "True");
        const std::shared_ptr<RequestAnswer> request = RequestReview();
        while (!request->done) co_await engine::NextFrame();
        if (request->info)
            _playReviewInfo = request->info;
        else
            OpenStorePage();
    }
    // The request failed and the store page is open: the question may come again.
    if (!_playReviewInfo) co_return;

    const std::shared_ptr<LaunchAnswer> launch = LaunchReview(*_playReviewInfo);
    while (!launch->done) co_await engine::NextFrame();

    _playReviewInfo.reset();
    if (launch->error)
        OpenStorePage();
    else
        engine::Log::Warning("Launch review done, no error. ");
    // Written to disk by the record's next save.
    ChangeGameSettings(SETTING_REVIEW_DONE, 1);
}

void PlayerDataManager::OpenStorePage() {
    engine::Log::Warning("Launch review done, error, directly opening. ");
    engine::Application::OpenURL(engine::Settings::GetString(STORE_PAGE_SETTING, ""));
}

}  // namespace velbrook
