#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Scripts/CloudSaving/ICloudSaveProvider.h"
#include "game/Scripts/Small/Singleton.h"

namespace velbrook {

/// The one process-wide way to the platform's saved games: owns the provider, keeps the
/// cloud's availability state, and offers the basic operations (initialise, sign in, load and
/// save bytes), the throttled and manual uploads, the manual load and the start-up sync.
/// Every answer comes through a callback, exactly once; a request of a kind already in flight
/// is refused with a fixed text, never queued.
///
/// Implementation by area: CloudSaveManager.cpp (state and basic operations),
/// _Uploads.cpp (uploads and manual load), _Sync.cpp (the sync and its decision table).
class CloudSaveManager : public Singleton<CloudSaveManager> {
public:
    using Bytes = ICloudSaveProvider::Bytes;
    using OnComplete = ICloudSaveProvider::OnComplete;
    using OnBytes = ICloudSaveProvider::OnBytes;
    using OnSuccess = ICloudSaveProvider::OnSuccess;
    using OnError = ICloudSaveProvider::OnError;

    enum class CloudAvailabilityState : std::int32_t {
        Unknown = 0,
        Ready = 1,
        NoPlatformLogin = 2,
        NoCloudStorage = 3,
        Error = 4,
    };
    enum class CloudSyncAction : std::int32_t {
        None = 0,
        UploadedLocalToCloud = 1,
        DownloadedCloudToLocal = 2,
        KeptLocal = 3,
        KeptCloud = 4,
        Failed = 5,
    };
    /// One reported sync outcome.
    class CloudSyncResult {
    public:
        bool Success = false;
        CloudSyncAction Action = CloudSyncAction::None;
        std::string Message;
        /// "Success={0}, Action={1}, Message={2}".
        std::string ToString() const;
    };
    using OnSyncComplete = std::function<void(const CloudSyncResult&)>;

    static std::string_view StateName(CloudAvailabilityState state);
    static std::string_view ActionName(CloudSyncAction action);

    void Awake() override;

    // ---- state ----

    bool IsInitialized() const { return _provider && _provider->IsInitialized(); }
    bool IsAuthenticated() const { return _provider && _provider->IsAuthenticated(); }
    std::string ProviderName() const { return _provider ? _provider->ProviderName() : "None"; }
    bool CanUseCloud() const { return _provider && IsInitialized() && IsAuthenticated(); }
    CloudAvailabilityState AvailabilityState() const { return _availabilityState; }

    // ---- basic operations ----

    void Initialize(OnComplete onComplete);
    void Authenticate(OnComplete onComplete);
    void InitializeAndAuthenticate(OnComplete onComplete);
    void LoadCloudBytes(OnBytes onSuccess, OnError onError);
    void SaveCloudBytes(const Bytes& data, const std::string& description, OnSuccess onSuccess,
                        OnError onError);
    void SetAvailabilityState(CloudAvailabilityState state);
    std::string GetCloudAvailabilityMessage() const;

    // ---- uploads and manual load ----

    /// True while less than 45 s of real time have passed since the last successful save.
    bool ShouldThrottleCloudUpload() const;
    /// The milestone upload. Refused, in this order: cloud not usable, a sync in flight, the
    /// throttle, no player record. Until this launch has read the slot, it reads it first and
    /// goes ahead only where the sync would upload the local save or keep it.
    void SaveCurrentLocalToCloudIfAvailableThrottled(const std::string& description, OnSuccess onSuccess,
                                                     OnError onError);
    /// The pause and quit upload: silent while anything is in flight or the throttle holds;
    /// otherwise the milestone upload's refusals are logged.
    void TrySaveOnAppPause();
    /// The save button's upload: not throttled.
    void SaveCurrentLocalToCloud(OnSuccess onSuccess, OnError onError);
    /// Downloads the cloud save into the player record, whatever either holds.
    void LoadCloudIntoLocal(OnSuccess onSuccess, OnError onError);

    // ---- sync ----

    /// The start-up sync, once per launch; later calls answer at once with `None`.
    void TryStartupSyncOnce(OnSyncComplete onComplete, OnError onError);
    void InitializeAuthenticateAndSync(OnSyncComplete onComplete, OnError onError);
    void SyncLocalAndCloud(OnSyncComplete onComplete, OnError onError);

    // ---- tests ----

    /// Puts another provider in place of the platform's (none removes it).
    void SetProviderForTesting(std::unique_ptr<ICloudSaveProvider> provider) { _provider = std::move(provider); }
    /// The sync's local side as these bytes in place of the record's export (none: the export).
    void SetLocalSaveBytesForTesting(std::optional<Bytes> bytes) { _localBytesForTesting = std::move(bytes); }
    float LastCloudSaveTimeForTesting() const { return _lastCloudSaveTime; }
    bool IsSyncingForTesting() const { return _isSyncing; }

private:
    void UpdateAvailabilityFromError(const std::string& error);
    void MarkCloudUploadTimeNow();

    /// The sync's decision table applied to a local and a cloud save: its inputs and the case
    /// that holds. The sync acts on it; an upload before this launch has read the slot asks it
    /// whether the sync would let the local save stand.
    struct SyncDecision {
        int caseNumber = 0;  ///< 1 to 9
        bool hasLocal = false;
        bool hasCloud = false;
        bool localValid = false;
        bool cloudValid = false;
        std::string localReason;
        std::string cloudReason;
        bool localCmp = false;
        bool cloudCmp = false;
        std::int32_t localVersion = 0, cloudVersion = 0, localTotal = 0, cloudTotal = 0;
        std::int64_t localTicks = 0, cloudTicks = 0;
        int compare = 0;  ///< cases 6 to 9: CompareSaveMetadata's answer
        std::string compareReason;
        bool bytesEqual = false;
        /// Cases 1 (with a valid local save), 3, 6 and 9.
        bool UploadsLocal() const;
    };
    SyncDecision DecideSyncCase(bool hasLocal, const Bytes& localBytes, const Bytes& cloudBytes) const;

    // Sync steps.
    struct SyncRun;
    bool TryGetLocalSaveBytes(Bytes& localBytes);
    bool IsValidSaveBytes(const Bytes& bytes, std::string& reason) const;
    bool TryGetComparisonData(const Bytes& bytes, std::int32_t& version, std::int64_t& ticks,
                              std::int32_t& totalLevelsCompleted) const;
    int CompareSaveMetadata(const Bytes& localBytes, const Bytes& cloudBytes, std::string& reason) const;
    static bool AreByteArraysEqual(const Bytes& a, const Bytes& b);
    /// Runs one step of a sync; an error it raises ends the sync as a sync exception.
    void Guarded(const std::shared_ptr<SyncRun>& run, const std::function<void()>& step);
    /// The sync's cloud load failed: the local save is kept.
    void CloudLoadFailed(const std::shared_ptr<SyncRun>& run, const std::string& error);
    void Decide(const std::shared_ptr<SyncRun>& run, const Bytes& cloudBytes);
    void SyncImport(const std::shared_ptr<SyncRun>& run, int caseNumber, const Bytes& cloudBytes,
                    const std::string& successMessage, const std::string& error, const std::string& failMessage);
    void SyncUpload(const std::shared_ptr<SyncRun>& run, int caseNumber, const std::string& description,
                    const std::string& successMessage, CloudSyncAction failAction, const std::string& failPrefix);
    /// Clears _isSyncing (when the run set it), then the error text (if any) and the result.
    /// Runs inside Guarded: an error callback that throws still leaves the result to come.
    void Report(const std::shared_ptr<SyncRun>& run, const std::string* error, bool success,
                CloudSyncAction action, const std::string& message);
    void SyncException(const std::shared_ptr<SyncRun>& run, const std::string& description,
                       const std::string& message);

    std::unique_ptr<ICloudSaveProvider> _provider;
    bool _isInitializing = false;
    bool _isAuthenticating = false;
    bool _isLoadingCloud = false;
    bool _isSavingCloud = false;
    bool _isSyncing = false;
    bool _startupSyncAttempted = false;
    /// This launch has read the cloud slot (or found it empty): a sync, the load button, or an
    /// upload that read it first. Until then a milestone or pause upload reads the slot itself,
    /// so that it cannot replace progress this launch has never seen.
    bool _cloudReadThisLaunch = false;
    std::optional<Bytes> _localBytesForTesting;
    float _lastCloudSaveTime = -9999.0f;
    CloudAvailabilityState _availabilityState = CloudAvailabilityState::Unknown;
    float _minSecondsBetweenCloudUploads = 45.0f;
};

}  // namespace velbrook
