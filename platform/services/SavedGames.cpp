/*
 * Runs open, read and commit requests on saved-game slots as delayed answers. Each request counts
 * itself and fixes its status at the call, then posts a closure through Answer. The slot is
 * touched only when AnswerDue runs that closure, which goes through the implementation's Versions
 * and Store and then calls the requester back.
 */
#include "platform/services/SavedGames.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/core/Log.h"

namespace engine {

std::string_view SavedGameRequestStatusName(SavedGameRequestStatus status) {
    switch (status) {
        case SavedGameRequestStatus::Success:
            return "Success";
        case SavedGameRequestStatus::TimeoutError:
            return "TimeoutError";
        case SavedGameRequestStatus::InternalError:
            return "InternalError";
        case SavedGameRequestStatus::AuthenticationError:
            return "AuthenticationError";
        case SavedGameRequestStatus::BadInputError:
            return "BadInputError";
    }
    // A value with no case above is named as an internal error.
    return "InternalError";
}

void SavedGames::OpenWithAutomaticConflictResolution(const std::string& filename, SavedGameDataSource source,
                                                     SavedGameConflictResolution resolution,
                                                     SavedGameRequester requester, OpenDone onDone) {
    (void)source;
    ++opens_;
    // Taken now and captured, so a later change in what the implementation answers does not alter
    // a request already made.
    const SavedGameRequestStatus status = OpenStatus();
    const bool withoutMetadata = OpenWithoutMetadata();
    Answer(requester, [this, filename, resolution, status, withoutMetadata, onDone = std::move(onDone)] {
        std::optional<SavedGameMetadata> metadata;
        if (status == SavedGameRequestStatus::Success) {
            // A slot that Versions cannot read opens like an empty one; the read is what answers
            // InternalError for it.
            std::vector<SavedGameVersion> versions = Versions(filename).value_or(std::vector<SavedGameVersion>{});
            if (versions.size() > 1) {
                // A less-than for max_element, which keeps the first of equals: with played times
                // 50, 90 and 90 the second version wins.
                auto better = [resolution](const SavedGameVersion& a, const SavedGameVersion& b) {
                    return resolution == SavedGameConflictResolution::UseLongestPlaytime
                               ? a.metadata.totalTimePlayedSeconds < b.metadata.totalTimePlayedSeconds
                               : a.metadata.lastModifiedUnixMs < b.metadata.lastModifiedUnixMs;
                };
                SavedGameVersion kept = *std::max_element(versions.begin(), versions.end(), better);
                Store(filename, kept);
                metadata = kept.metadata;
            } else if (versions.size() == 1) {
                metadata = versions.front().metadata;
            } else {
                // An empty slot still opens with Success and blank metadata, which gives the
                // caller something to pass to its first commit.
                metadata = SavedGameMetadata{filename, "", 0.0, 0};
            }
            // Reads and commits find their slot by this name, so it must be the one that was
            // opened, whatever the stored metadata says.
            metadata->filename = filename;
            if (withoutMetadata) metadata.reset();
        }
        Log::Info("[SavedGames] open \"" + filename + "\": " + std::string(SavedGameRequestStatusName(status)));
        if (onDone) onDone(status, std::move(metadata));
    });
}

void SavedGames::ReadBinaryData(const SavedGameMetadata& game, SavedGameRequester requester, ReadDone onDone) {
    ++reads_;
    const SavedGameRequestStatus status = ReadStatus();
    const bool empty = ReadEmpty();
    Answer(requester, [this, filename = game.filename, status, empty, onDone = std::move(onDone)] {
        std::vector<std::uint8_t> data;
        SavedGameRequestStatus answered = status;
        if (status == SavedGameRequestStatus::Success && !empty) {
            // No value means a damaged slot and answers InternalError; an empty list stays a
            // Success with no bytes. With several versions the first is taken, as settling a
            // conflict belongs to the open.
            std::optional<std::vector<SavedGameVersion>> versions = Versions(filename);
            if (!versions)
                answered = SavedGameRequestStatus::InternalError;
            else if (!versions->empty())
                data = std::move(versions->front().data);
        }
        if (answered != status)
            Log::Info("[SavedGames] read \"" + filename + "\": " + std::string(SavedGameRequestStatusName(answered)));
        if (onDone) onDone(answered, std::move(data));
    });
}

void SavedGames::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                              std::vector<std::uint8_t> data, SavedGameRequester requester, CommitDone onDone) {
    ++commits_;
    // Must come before the closure is built, which moves the bytes out of data.
    OnCommit(update, data);
    const SavedGameRequestStatus status = CommitStatus();
    // Mutable so that the bytes can be moved on into the version; in a const closure the same move
    // would copy them.
    Answer(requester, [this, game, update, status, data = std::move(data), onDone = std::move(onDone)]() mutable {
        std::optional<SavedGameMetadata> metadata;
        SavedGameRequestStatus answered = status;
        if (status == SavedGameRequestStatus::Success) {
            // Starts from the metadata the caller handed in, and a field missing from the update
            // keeps its value: a game at 120 seconds, updated with only a description, stays at
            // 120.
            SavedGameVersion version{std::move(data), game};
            if (update.description) version.metadata.description = *update.description;
            if (update.playedTimeSeconds) version.metadata.totalTimePlayedSeconds = *update.playedTimeSeconds;
            // The time is that of the answer, not of the request, so it includes the delay.
            version.metadata.lastModifiedUnixMs =
                std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
            if (Store(game.filename, version))
                metadata = version.metadata;
            else
                answered = SavedGameRequestStatus::InternalError;
        }
        Log::Info("[SavedGames] commit \"" + game.filename + "\": " +
                  std::string(SavedGameRequestStatusName(answered)));
        if (onDone) onDone(answered, std::move(metadata));
    });
}

void SavedGames::Answer(SavedGameRequester requester, std::function<void()> answer) {
    const int delay = AnswerDelayFrames();
    // Any negative delay, be it -1 or -5, becomes the queue's one value for holding an answer.
    answers_.Post(delay < 0 ? AnswerQueue::HOLD : delay,
                  [requester = std::move(requester), answer = std::move(answer)] {
                      // The closure holds the slot work as well as the callback, so a commit whose
                      // requester has expired by then writes nothing.
                      if (!requester.expired()) answer();
                  });
}

void SavedGames::AnswerDue() { answers_.AnswerDue(); }

void SavedGames::ReleaseHeld() { answers_.Release(); }

}  // namespace engine
