#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AnswerQueue.h"

namespace engine {

/// Answer of a saved-games request.
enum class SavedGameRequestStatus { Success, TimeoutError, InternalError, AuthenticationError, BadInputError };

std::string_view SavedGameRequestStatusName(SavedGameRequestStatus status);

/// Where an open may read the saved game from.
enum class SavedGameDataSource { ReadCacheOrNetwork, ReadNetworkOnly };
/// Which of two conflicting versions an open keeps.
enum class SavedGameConflictResolution { UseLongestPlaytime, UseMostRecentlySaved };

/// What the platform tells about one saved game.
struct SavedGameMetadata {
    std::string filename;
    std::string description;
    double totalTimePlayedSeconds = 0.0;
    std::int64_t lastModifiedUnixMs = 0;
};

/// The metadata a commit writes; an absent member keeps the saved game's value.
struct SavedGameMetadataUpdate {
    std::optional<std::string> description;
    std::optional<double> playedTimeSeconds;
};

/// One version of a saved game: its bytes and metadata.
struct SavedGameVersion {
    std::vector<std::uint8_t> data;
    SavedGameMetadata metadata;
};

/// Whoever asked: an answer whose requester has expired is dropped, so a callback never
/// reaches an object that is gone.
using SavedGameRequester = std::weak_ptr<const void>;

/// Stand-in for the platform's saved games: named slots opened with automatic conflict
/// resolution, read, and committed with a metadata update. Answers come on the main thread,
/// inside the call, on a later frame, or when released, as the implementation says; the
/// engine's game services run the due ones once per frame.
class SavedGames {
public:
    using OpenDone = std::function<void(SavedGameRequestStatus, std::optional<SavedGameMetadata>)>;
    using ReadDone = std::function<void(SavedGameRequestStatus, std::vector<std::uint8_t>)>;
    using CommitDone = std::function<void(SavedGameRequestStatus, std::optional<SavedGameMetadata>)>;

    virtual ~SavedGames() = default;

    void OpenWithAutomaticConflictResolution(const std::string& filename, SavedGameDataSource source,
                                             SavedGameConflictResolution resolution,
                                             SavedGameRequester requester, OpenDone onDone);
    /// Reads the data of a saved game that an open answered.
    void ReadBinaryData(const SavedGameMetadata& game, SavedGameRequester requester, ReadDone onDone);
    /// Replaces a saved game's data and applies the update to its metadata.
    void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                      std::vector<std::uint8_t> data, SavedGameRequester requester, CommitDone onDone);

    int opens() const { return opens_; }
    int reads() const { return reads_; }
    int commits() const { return commits_; }
    bool answerPending() const { return answers_.pending(); }

    /// Runs the answers that are due.
    void AnswerDue();
    /// Runs every held answer now, in request order.
    void ReleaseHeld();

protected:
    /// The versions a slot holds (none for a slot never written; more than one is a conflict),
    /// or nothing when the slot cannot be read: its open then answers empty metadata, so that
    /// a commit may replace it, and its read answers InternalError.
    virtual std::optional<std::vector<SavedGameVersion>> Versions(const std::string& filename) = 0;
    /// Stores the one version that remains after a commit or a resolved conflict; false when it
    /// could not be kept (the commit then answers InternalError).
    virtual bool Store(const std::string& filename, const SavedGameVersion& version) = 0;
    /// The status of the next open, read or commit; Success unless an implementation says.
    virtual SavedGameRequestStatus OpenStatus() { return SavedGameRequestStatus::Success; }
    virtual SavedGameRequestStatus ReadStatus() { return SavedGameRequestStatus::Success; }
    virtual SavedGameRequestStatus CommitStatus() { return SavedGameRequestStatus::Success; }
    /// An open that succeeds but hands no metadata.
    virtual bool OpenWithoutMetadata() { return false; }
    /// A read that succeeds with no bytes.
    virtual bool ReadEmpty() { return false; }
    /// Sees every commit as it is asked for.
    virtual void OnCommit(const SavedGameMetadataUpdate& update, const std::vector<std::uint8_t>& data) {
        (void)update;
        (void)data;
    }
    /// Frames until an answer: 0 inside the call, n later frames, negative held until released.
    virtual int AnswerDelayFrames() const { return 1; }

private:
    void Answer(SavedGameRequester requester, std::function<void()> answer);

    int opens_ = 0;
    int reads_ = 0;
    int commits_ = 0;
    AnswerQueue answers_;
};

}  // namespace engine
