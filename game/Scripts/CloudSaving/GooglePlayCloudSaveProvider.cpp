/*
 * Stores one save slot through the platform's saved games. Initialize must succeed before
 * Authenticate will start, and loading and saving both require a signed-in local player. Each of
 * those two is a chain of asynchronous steps: open the slot, then read it or commit to it from
 * inside the open callback. A failure at any step ends the chain and reports which step failed,
 * together with the platform's status name.
 */
#include "game/Scripts/CloudSaving/GooglePlayCloudSaveProvider.h"

#include <utility>

#include "platform/core/Time.h"
#include "platform/services/GameServices.h"

namespace velbrook {

namespace {

std::string Name(engine::SavedGameRequestStatus status) {
    return std::string(engine::SavedGameRequestStatusName(status));
}

}  // namespace

bool GooglePlayCloudSaveProvider::IsAuthenticated() const {
    engine::GameServices& services = engine::GameServices::Get();
    return services.HasLocalPlayer() && services.IsAuthenticated();
}

void GooglePlayCloudSaveProvider::Initialize(OnComplete onComplete) {
    std::string error;
    if (engine::GameServices::Get().TryActivate(error)) {
        _isInitialized = true;
        if (onComplete) onComplete(true, "Google Play Games initialized.");
        return;
    }
    // A failed repeat call also clears an earlier success, so Authenticate refuses again until an
    // activation works.
    _isInitialized = false;
    if (onComplete) onComplete(false, "Google Play Games initialization failed: " + error);
}

void GooglePlayCloudSaveProvider::Authenticate(OnComplete onComplete) {
    if (!_isInitialized) {
        if (onComplete) onComplete(false, "Google Play Games is not initialized.");
        return;
    }
    // The callback holds a weak pointer and no pointer to the provider, so a pending sign-in
    // neither keeps the provider alive nor touches it after destruction.
    std::weak_ptr<int> alive = _alive;
    auto answer = [alive, onComplete](engine::SignInStatus status) {
        // Once the provider is destroyed its shared pointer is gone, the weak one has expired, and
        // the late answer is dropped.
        if (alive.expired() || !onComplete) return;
        if (status == engine::SignInStatus::Success)
            onComplete(true, "Google Play Games authentication succeeded.");
        else
            onComplete(false, "Google Play Games authentication failed: " +
                                  std::string(engine::SignInStatusName(status)));
    };
    std::string startError;
    // The lambda holds its own copy of onComplete, so this one is still usable after answer is
    // moved away. This branch covers a sign-in that could not be started; startError carries the
    // reason.
    if (!engine::GameServices::Get().AuthenticateWithStatus(std::move(answer), startError) && onComplete)
        onComplete(false, "Google Play Games authentication exception: " + startError);
}

void GooglePlayCloudSaveProvider::LoadBytes(OnBytes onSuccess, OnError onError) {
    if (!IsAuthenticated()) {
        if (onError) onError("Google Play Games is not authenticated.");
        return;
    }
    engine::SavedGames& games = engine::GameServices::Get().SavedGame();
    // The same requester goes to the open and to the read, so both answers depend on the provider
    // still being there.
    engine::SavedGameRequester requester = _alive;
    games.OpenWithAutomaticConflictResolution(
        SAVE_FILENAME, engine::SavedGameDataSource::ReadCacheOrNetwork,
        engine::SavedGameConflictResolution::UseLongestPlaytime, requester,
        [&games, requester, onSuccess, onError](engine::SavedGameRequestStatus status,
                                                std::optional<engine::SavedGameMetadata> game) {
            // Metadata is optional and is dereferenced below, so a success status without it also
            // ends here; the message then carries the name of the success status.
            if (status != engine::SavedGameRequestStatus::Success || !game) {
                if (onError) onError("OpenSnapshotForRead failed: " + Name(status));
                return;
            }
            // The read can start only now, because it needs the metadata that the open delivered.
            // The inner callback captures just the caller's two callbacks, since nothing else is
            // used after this step.
            games.ReadBinaryData(*game, requester,
                                 [onSuccess, onError](engine::SavedGameRequestStatus read, Bytes bytes) {
                                     if (read == engine::SavedGameRequestStatus::Success) {
                                         // Empty bytes are passed on as a success; telling an
                                         // empty slot from a real save is left to the caller.
                                         if (onSuccess) onSuccess(bytes);
                                     } else if (onError) {
                                         onError("ReadBinaryData failed: " + Name(read));
                                     }
                                 });
        });
}

void GooglePlayCloudSaveProvider::SaveBytes(const Bytes& data, const std::string& description,
                                            OnSuccess onSuccess, OnError onError) {
    if (!IsAuthenticated()) {
        if (onError) onError("Google Play Games is not authenticated.");
        return;
    }
    // Refused before the slot is opened, so an empty export cannot replace a stored save.
    if (data.empty()) {
        if (onError) onError("SaveBytes received empty data.");
        return;
    }
    engine::SavedGames& games = engine::GameServices::Get().SavedGame();
    engine::SavedGameRequester requester = _alive;
    // A copy, like the captured data below: both parameters are references that may no longer be
    // valid when the platform answers.
    const std::string text = description.empty() ? DEFAULT_DESCRIPTION : description;
    games.OpenWithAutomaticConflictResolution(
        SAVE_FILENAME, engine::SavedGameDataSource::ReadCacheOrNetwork,
        engine::SavedGameConflictResolution::UseLongestPlaytime, requester,
        [&games, requester, data, text, onSuccess, onError](engine::SavedGameRequestStatus status,
                                                            std::optional<engine::SavedGameMetadata> game) {
            // Nothing has been written at this point, so a failed open leaves the slot's content
            // as it was.
            if (status != engine::SavedGameRequestStatus::Success || !game) {
                if (onError) onError("OpenSnapshotForWrite failed: " + Name(status));
                return;
            }
            // The description and played time travel in the same commit as the bytes, so they
            // describe the save they were stored with.
            engine::SavedGameMetadataUpdate update;
            update.description = text;
            update.playedTimeSeconds = engine::Time::realtimeSinceStartupAsDouble();
            games.CommitUpdate(*game, update, data, requester,
                               [onSuccess, onError](engine::SavedGameRequestStatus commit,
                                                    std::optional<engine::SavedGameMetadata>) {
                                   // Success is reported only after the commit, not after the
                                   // open. The returned metadata is not needed and stays unnamed.
                                   if (commit == engine::SavedGameRequestStatus::Success) {
                                       if (onSuccess) onSuccess();
                                   } else if (onError) {
                                       onError("CommitUpdate failed: " + Name(commit));
                                   }
                               });
        });
}

}  // namespace velbrook
