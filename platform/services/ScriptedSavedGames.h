#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/SavedGames.h"

namespace engine {

/// Saved games that tests drive: the status of each kind of call, an open that succeeds
/// without metadata, a read that succeeds with no bytes, when answers come (inside the call,
/// after n frames, or held until released), slots seeded and read directly (with a second,
/// conflicting version if wanted) and what the last commit carried.
class ScriptedSavedGames final : public SavedGames {
public:
    void SetOpenStatus(SavedGameRequestStatus s) { open_ = s; }
    void SetReadStatus(SavedGameRequestStatus s) { read_ = s; }
    void SetCommitStatus(SavedGameRequestStatus s) { commit_ = s; }
    void SetOpenWithoutMetadata(bool on) { noMetadata_ = on; }
    void SetReadEmpty(bool on) { readEmpty_ = on; }
    /// 0: inside the call; n: n frames later.
    void SetAnswerDelayFrames(int frames) { delay_ = frames < 0 ? 0 : frames; }
    /// Holds every answer until ReleaseHeld().
    void HoldAnswers() { delay_ = -1; }

    /// Puts bytes into a slot as one version with this played time.
    void Seed(const std::string& filename, std::vector<std::uint8_t> data, double playedSeconds = 0.0,
              std::string description = "") {
        slots_[filename] = {SavedGameVersion{std::move(data), {filename, std::move(description), playedSeconds, 0}}};
    }
    /// Adds a conflicting version; the next open keeps the one with the longest played time.
    void SeedConflict(const std::string& filename, std::vector<std::uint8_t> data, double playedSeconds) {
        slots_[filename].push_back(SavedGameVersion{std::move(data), {filename, "", playedSeconds, 0}});
    }
    /// The slot's bytes (its first version), or none when never written.
    std::optional<std::vector<std::uint8_t>> Slot(const std::string& filename) const {
        auto it = slots_.find(filename);
        if (it == slots_.end() || it->second.empty()) return std::nullopt;
        return it->second.front().data;
    }

    /// What the last successful or failed commit carried.
    const std::optional<std::string>& lastCommitDescription() const { return lastDescription_; }
    const std::optional<double>& lastCommitPlayedTime() const { return lastPlayedTime_; }
    const std::vector<std::uint8_t>& lastCommitData() const { return lastData_; }

protected:
    std::optional<std::vector<SavedGameVersion>> Versions(const std::string& filename) override {
        auto it = slots_.find(filename);
        return it == slots_.end() ? std::vector<SavedGameVersion>{} : it->second;
    }
    bool Store(const std::string& filename, const SavedGameVersion& version) override {
        slots_[filename] = {version};
        return true;
    }
    SavedGameRequestStatus OpenStatus() override { return open_; }
    SavedGameRequestStatus ReadStatus() override { return read_; }
    SavedGameRequestStatus CommitStatus() override { return commit_; }
    bool OpenWithoutMetadata() override { return noMetadata_; }
    bool ReadEmpty() override { return readEmpty_; }
    int AnswerDelayFrames() const override { return delay_; }
    void OnCommit(const SavedGameMetadataUpdate& update, const std::vector<std::uint8_t>& data) override {
        lastDescription_ = update.description;
        lastPlayedTime_ = update.playedTimeSeconds;
        lastData_ = data;
    }

private:
    SavedGameRequestStatus open_ = SavedGameRequestStatus::Success;
    SavedGameRequestStatus read_ = SavedGameRequestStatus::Success;
    SavedGameRequestStatus commit_ = SavedGameRequestStatus::Success;
    bool noMetadata_ = false;
    bool readEmpty_ = false;
    int delay_ = 1;
    std::map<std::string, std::vector<SavedGameVersion>> slots_;
    std::optional<std::string> lastDescription_;
    std::optional<double> lastPlayedTime_;
    std::vector<std::uint8_t> lastData_;
};

}  // namespace engine
