/*
 * Runs the provider's operations behind checks made in a fixed order: a provider exists, it is
 * initialised, it is signed in, and no request of the same kind is in flight. A failed check
 * answers through the callback at once. Otherwise a busy flag goes up, and the provider's answer
 * lowers it before the caller's callback runs, so that callback may start the next request.
 * Outcomes feed one availability state, partly by searching error texts for known phrases, and the
 * state selects the message returned by GetCloudAvailabilityMessage.
 */
#include "game/Scripts/CloudSaving/CloudSaveManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "game/Scripts/CloudSaving/GooglePlayCloudSaveProvider.h"
#include "platform/core/Time.h"
#include "platform/services/LocalizationTable.h"

namespace velbrook {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which bytes above 127 give where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

const char* Flag(bool b) { return b ? "True" : "False"; }

}  // namespace

std::string_view CloudSaveManager::StateName(CloudAvailabilityState state) {
    switch (state) {
        case CloudAvailabilityState::Unknown:
            return "Unknown";
        case CloudAvailabilityState::Ready:
            return "Ready";
        case CloudAvailabilityState::NoPlatformLogin:
            return "NoPlatformLogin";
        case CloudAvailabilityState::NoCloudStorage:
            return "NoCloudStorage";
        case CloudAvailabilityState::Error:
            return "Error";
    }
    // Reached only by a number outside the enumerators, since each of them returns above.
    return "Error";
}

std::string_view CloudSaveManager::ActionName(CloudSyncAction action) {
    switch (action) {
        case CloudSyncAction::None:
            return "None";
        case CloudSyncAction::UploadedLocalToCloud:
            return "UploadedLocalToCloud";
        case CloudSyncAction::DownloadedCloudToLocal:
            return "DownloadedCloudToLocal";
        case CloudSyncAction::KeptLocal:
            return "KeptLocal";
        case CloudSyncAction::KeptCloud:
            return "KeptCloud";
        case CloudSyncAction::Failed:
            return "Failed";
    }
    return "Failed";
}

std::string CloudSaveManager::CloudSyncResult::ToString() const {
    return std::string("Success=") + Flag(Success) + ", Action=" + std::string(ActionName(Action)) +
           ", Message=" + Message;
}

void CloudSaveManager::Awake() {
    // The provider callbacks capture plain this, so the manager has to stay alive while an answer
    // is pending; a scene load would otherwise destroy it.
    engine::DontDestroyOnLoad(gameObject());
    _provider = std::make_unique<GooglePlayCloudSaveProvider>();
}

// ---- basic operations ----

void CloudSaveManager::Initialize(OnComplete onComplete) {
    if (!_provider) {
        SetAvailabilityState(CloudAvailabilityState::Error);
        if (onComplete) onComplete(false, "No cloud provider available.");
        return;
    }
    // Counts as success, so a chain such as InitializeAndAuthenticate can be run again and go
    // straight on to the sign-in.
    if (_provider->IsInitialized()) {
        if (onComplete) onComplete(true, "Cloud provider already initialized: " + ProviderName());
        return;
    }
    // Being busy answers false but leaves the availability state alone, because the request in
    // flight is still undecided.
    if (_isInitializing) {
        if (onComplete) onComplete(false, "Cloud provider is already initializing.");
        return;
    }
    // Set before the call: the provider may answer inside it.
    _isInitializing = true;
    _provider->Initialize([this, onComplete](bool success, const std::string& message) {
        _isInitializing = false;
        engine::Log::Info(std::string("CloudSaveManager Initialize => success=") + Flag(success) +
                          ", provider=" + ProviderName() + ", message=" + message);
        // Success does not raise the state to Ready: an initialised provider may still lack a
        // sign-in or storage. A completed load or save raises it.
        if (!success) SetAvailabilityState(CloudAvailabilityState::Error);
        if (onComplete) onComplete(success, message);
    });
}

void CloudSaveManager::Authenticate(OnComplete onComplete) {
    if (!_provider) {
        SetAvailabilityState(CloudAvailabilityState::Error);
        if (onComplete) onComplete(false, "No cloud provider available.");
        return;
    }
    // Sign-in does not initialise on demand. The caller must have seen Initialize succeed first,
    // as InitializeAndAuthenticate does.
    if (!_provider->IsInitialized()) {
        SetAvailabilityState(CloudAvailabilityState::Error);
        if (onComplete) onComplete(false, "Cloud provider is not initialized.");
        return;
    }
    if (_provider->IsAuthenticated()) {
        if (onComplete) onComplete(true, "Already authenticated with " + ProviderName());
        return;
    }
    if (_isAuthenticating) {
        if (onComplete) onComplete(false, "Cloud authentication already in progress.");
        return;
    }
    _isAuthenticating = true;
    _provider->Authenticate([this, onComplete](bool success, const std::string& message) {
        _isAuthenticating = false;
        engine::Log::Info(std::string("CloudSaveManager Authenticate => success=") + Flag(success) +
                          ", provider=" + ProviderName() + ", message=" + message);
        if (!success) UpdateAvailabilityFromError(message);
        if (onComplete) onComplete(success, message);
    });
}

void CloudSaveManager::InitializeAndAuthenticate(OnComplete onComplete) {
    // Sign-in starts only from the success answer, since Authenticate refuses an uninitialised
    // provider. The caller hears the message of the step that failed, or else that of the sign-in.
    Initialize([this, onComplete](bool success, const std::string& message) {
        if (!success) {
            if (onComplete) onComplete(false, message);
            return;
        }
        Authenticate(onComplete);
    });
}

void CloudSaveManager::LoadCloudBytes(OnBytes onSuccess, OnError onError) {
    if (!_provider) {
        SetAvailabilityState(CloudAvailabilityState::Error);
        if (onError) onError("No cloud provider available.");
        return;
    }
    if (!_provider->IsInitialized()) {
        SetAvailabilityState(CloudAvailabilityState::Error);
        if (onError) onError("Cloud provider is not initialized.");
        return;
    }
    if (!_provider->IsAuthenticated()) {
        SetAvailabilityState(CloudAvailabilityState::NoPlatformLogin);
        if (onError) onError("Cloud provider is not authenticated.");
        return;
    }
    if (_isLoadingCloud) {
        if (onError) onError("Cloud load already in progress.");
        return;
    }
    // Loading and saving have separate flags, so a load in flight refuses only a second load and
    // not a save.
    _isLoadingCloud = true;
    _provider->LoadBytes(
        [this, onSuccess](const Bytes& bytes) {
            _isLoadingCloud = false;
            engine::Log::Info("CloudSaveManager LoadCloudBytes success. Bytes=" + std::to_string(bytes.size()));
            // A delivered answer means Ready even when it holds zero bytes; the sync reads those
            // as an empty cloud.
            SetAvailabilityState(CloudAvailabilityState::Ready);
            if (onSuccess) onSuccess(bytes);
        },
        [this, onError](const std::string& error) {
            _isLoadingCloud = false;
            UpdateAvailabilityFromError(error);
            engine::Log::Warning("CloudSaveManager LoadCloudBytes failed: " + error);
            if (onError) onError(error);
        });
}

void CloudSaveManager::SaveCloudBytes(const Bytes& data, const std::string& description, OnSuccess onSuccess,
                                      OnError onError) {
    if (!_provider) {
        SetAvailabilityState(CloudAvailabilityState::Error);
        if (onError) onError("No cloud provider available.");
        return;
    }
    // Tested before the sign-in checks and without touching the availability state, because an
    // empty payload says nothing about the cloud. It also keeps a blank from replacing an existing
    // save.
    if (data.empty()) {
        if (onError) onError("Cannot save empty cloud data.");
        return;
    }
    if (!_provider->IsInitialized()) {
        SetAvailabilityState(CloudAvailabilityState::Error);
        if (onError) onError("Cloud provider is not initialized.");
        return;
    }
    if (!_provider->IsAuthenticated()) {
        SetAvailabilityState(CloudAvailabilityState::NoPlatformLogin);
        if (onError) onError("Cloud provider is not authenticated.");
        return;
    }
    if (_isSavingCloud) {
        if (onError) onError("Cloud save already in progress.");
        return;
    }
    _isSavingCloud = true;
    _provider->SaveBytes(
        data, description,
        [this, onSuccess] {
            _isSavingCloud = false;
            // Only a completed save moves this time, so a failed one does not hold back the next
            // throttled upload. With the 45 second minimum, a save finished at 100 s throttles
            // uploads until 145 s.
            MarkCloudUploadTimeNow();
            SetAvailabilityState(CloudAvailabilityState::Ready);
            engine::Log::Info("CloudSaveManager SaveCloudBytes success.");
            if (onSuccess) onSuccess();
        },
        [this, onError](const std::string& error) {
            _isSavingCloud = false;
            UpdateAvailabilityFromError(error);
            engine::Log::Warning("CloudSaveManager SaveCloudBytes failed: " + error);
            if (onError) onError(error);
        });
}

void CloudSaveManager::SetAvailabilityState(CloudAvailabilityState state) {
    // Setting the same state again is silent, so repeated failures of one kind give a single log
    // line.
    if (state == _availabilityState) return;
    _availabilityState = state;
    engine::Log::Info("[Cloud] Availability = " + std::string(StateName(state)));
}

std::string CloudSaveManager::GetCloudAvailabilityMessage() const {
    const char* key = nullptr;
    switch (_availabilityState) {
        case CloudAvailabilityState::Unknown:
            return "Checking cloud save availability...";
        case CloudAvailabilityState::Ready:
            key = "Cloud_Ready";
            break;
        case CloudAvailabilityState::NoPlatformLogin:
            key = "Cloud_Android_NoPlatformLogin";
            break;
        case CloudAvailabilityState::NoCloudStorage:
            key = "Cloud_Android_NoCloudStorage";
            break;
        case CloudAvailabilityState::Error:
            key = "Cloud_Error";
            break;
    }
    return engine::LocalizationTable::Get().GetText(key);
}

// Sorts an error text into a state by the phrases found in it. The login phrases are tried first,
// so "Snapshot failed: not signed in" gives NoPlatformLogin although it also names a snapshot.
// "Quota exceeded" gives NoCloudStorage, and an empty or unmatched text gives Error. Rewording an
// error that is passed here can therefore change the resulting state.
void CloudSaveManager::UpdateAvailabilityFromError(const std::string& error) {
    // The phrases must be written in lower case, since only the error text is converted, once,
    // when the lambda is made.
    auto containsAny = [text = Lower(error)](std::initializer_list<std::string_view> words) {
        return std::any_of(words.begin(), words.end(),
                           [&](std::string_view w) { return text.find(w) != std::string::npos; });
    };
    CloudAvailabilityState state = CloudAvailabilityState::Error;
    if (error.empty())
        state = CloudAvailabilityState::Error;
    else if (containsAny({"google play", "play games", "not authenticated", "not signed in", "authentication failed"}))
        state = CloudAvailabilityState::NoPlatformLogin;
    else if (containsAny({"snapshot", "cloud save", "quota"}))
        state = CloudAvailabilityState::NoCloudStorage;
    SetAvailabilityState(state);
}

void CloudSaveManager::MarkCloudUploadTimeNow() { _lastCloudSaveTime = engine::Time::realtimeSinceStartup(); }

}  // namespace velbrook
