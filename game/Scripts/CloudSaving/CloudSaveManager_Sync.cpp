/*
 * Brings the local save and the cloud save into agreement: it picks one of nine cases from whether
 * each side exists, is valid and is further along, then uploads, imports or leaves both alone. The
 * start-up entry initialises and signs in before it reaches SyncLocalAndCloud, which captures the
 * local bytes, loads the cloud's and hands both to Decide. A shared SyncRun travels through the
 * callbacks with the caller's functions and the captured bytes. The manager's _isSyncing admits
 * one run at a time, and only the run that set it may clear it through Report. Steps run inside
 * Guarded, so a throw still becomes a result.
 */
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "game/Scripts/CloudSaving/CloudSaveManager.h"
#include "game/Scripts/PlayerDataManager.h"

namespace velbrook {

namespace {

const char* Flag(bool b) { return b ? "True" : "False"; }

// The reference is to a polymorphic type, so typeid gives the thrown class rather than
// std::exception. With a null buffer __cxa_demangle allocates the text itself, which is why it is
// copied into a string before free; on failure the mangled name is used and free receives null,
// which does nothing.
std::string TypeOf(const std::exception& e) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(e).name();
    std::free(name);
    return out;
}

}  // namespace

/// One sync under way: its callbacks, whether it got past the entry guards (and so owns
/// _isSyncing), the local bytes captured at entry, and whether its result has gone out (once).
struct CloudSaveManager::SyncRun {
    OnSyncComplete onComplete;
    OnError onError;
    bool ownsSyncFlag = false;
    bool hasLocal = false;
    // The upload cases send exactly these bytes, the ones the decision weighed. Exporting again
    // after the cloud load could send a save that was never compared.
    Bytes localBytes;
    bool completed = false;
};

// ---- entry points ----

void CloudSaveManager::TryStartupSyncOnce(OnSyncComplete onComplete, OnError onError) {
    // A later call counts as a success with nothing done, and only the result callback hears of
    // it. It does not wait for a first attempt that is still running.
    if (_startupSyncAttempted) {
        CloudSyncResult result;
        result.Success = true;
        result.Action = CloudSyncAction::None;
        result.Message = "Startup cloud sync was already attempted this launch.";
        if (onComplete) onComplete(result);
        return;
    }
    // Set before the work starts rather than when it succeeds, so a failed attempt is not repeated
    // and a call made while the first is running takes the early answer above.
    _startupSyncAttempted = true;
    InitializeAuthenticateAndSync(
        [this, onComplete](const CloudSyncResult& result) {
            // Success does not prove that the cloud was reached: a failed cloud load also reports
            // success with the local save kept. Only Unknown is therefore raised to Ready, and a
            // state such as NoCloudStorage set on the way stays.
            if (result.Success && _availabilityState == CloudAvailabilityState::Unknown)
                SetAvailabilityState(CloudAvailabilityState::Ready);
            engine::Log::Info("Startup cloud sync result => " + result.ToString());
            if (onComplete) onComplete(result);
        },
        [this, onError](const std::string& error) {
            UpdateAvailabilityFromError(error);
            engine::Log::Warning("Startup cloud sync error => " + error);
            if (onError) onError(error);
        });
}

// Chains three steps, each started from the callback of the one before. The run made here serves
// only the two early failures; once signed in, SyncLocalAndCloud gets copies of the callbacks and
// makes its own run. This run never owns the sync flag, so its failures cannot release a sync
// started elsewhere.
void CloudSaveManager::InitializeAuthenticateAndSync(OnSyncComplete onComplete, OnError onError) {
    auto run = std::make_shared<SyncRun>();
    run->onComplete = std::move(onComplete);
    run->onError = std::move(onError);
    Initialize([this, run](bool initialized, const std::string& m) {
        if (!initialized) {
            // Capturing by reference is sound because Guarded calls the step before it returns.
            // Callbacks that may answer later capture the run by value instead.
            Guarded(run, [&] {
                SetAvailabilityState(CloudAvailabilityState::Error);
                Report(run, &m, false, CloudSyncAction::Failed, "Initialize failed: " + m);
            });
            return;
        }
        Authenticate([this, run](bool signedIn, const std::string& m2) {
            if (!signedIn) {
                // Being signed out is reported as unsuccessful but with KeptLocal, not Failed:
                // neither save has been touched and the game can go on with the local one.
                Guarded(run, [&] {
                    UpdateAvailabilityFromError(m2);
                    Report(run, &m2, false, CloudSyncAction::KeptLocal,
                           "Authentication failed. Kept local save. " + m2);
                });
                return;
            }
            SyncLocalAndCloud(run->onComplete, run->onError);
        });
    });
}

void CloudSaveManager::SyncLocalAndCloud(OnSyncComplete onComplete, OnError onError) {
    engine::Log::Info("CloudSaveManager SyncLocalAndCloud started.");
    auto run = std::make_shared<SyncRun>();
    run->onComplete = std::move(onComplete);
    run->onError = std::move(onError);
    // Answers a request turned away at one of the guards below. The run does not own the flag yet,
    // so Report leaves _isSyncing as it is; otherwise a second request refused during a sync would
    // unlock the first one.
    auto refuse = [&](const std::string& error, const std::string& message) {
        Guarded(run, [&] { Report(run, &error, false, CloudSyncAction::Failed, message); });
    };
    if (!_provider) {
        engine::Log::Error("Sync aborted: _provider is null.");
        SetAvailabilityState(CloudAvailabilityState::Error);
        refuse("No cloud provider available.", "No cloud provider available.");
        return;
    }
    if (!CanUseCloud()) {
        engine::Log::Warning(std::string("Sync aborted: CanUseCloud=false, IsInitialized=") + Flag(IsInitialized()) +
                             ", IsAuthenticated=" + Flag(IsAuthenticated()) + ", Provider=" + ProviderName());
        UpdateAvailabilityFromError("Cloud provider is not authenticated or not ready.");
        refuse("Cloud provider is not ready (initialize/authenticate first).", "Cloud provider is not ready.");
        return;
    }
    if (_isSyncing) {
        engine::Log::Warning("Sync aborted: _isSyncing already true.");
        refuse("Cloud sync is already in progress.", "Cloud sync is already in progress.");
        return;
    }
    PlayerDataManager* record = Singleton<PlayerDataManager>::Instance();
    if (!record) {
        engine::Log::Error("Sync aborted: PlayerDataManager.Instance is null.");
        SetAvailabilityState(CloudAvailabilityState::Error);
        refuse("PlayerDataManager instance is missing.", "PlayerDataManager instance is missing.");
        return;
    }

    // Taken only after every guard has passed, together with the ownership mark. From here each
    // way out has to lead to Report, SyncException or an explicit clear, or every later sync would
    // be refused as already in progress.
    _isSyncing = true;
    run->ownsSyncFlag = true;
    run->hasLocal = TryGetLocalSaveBytes(run->localBytes);
    if (!run->hasLocal) run->localBytes.clear();
    // A default save made at this start holds no progress worth defending, yet it could beat a
    // real cloud save on version or on ticks. Counted as absent, it leads to case 2 when the cloud
    // is valid, which imports it, and to case 1 without an upload when the cloud is empty.
    if (record->StartupCreatedDefaultSave() && !record->HadPhysicalSaveAtStartup()) {
        engine::Log::Info("[SYNC] Treating startup default local save as NO LOCAL for sync.");
        run->hasLocal = false;
        run->localBytes.clear();
    }
    engine::Log::Info(std::string("[SYNC] Local bytes fetched. hasLocal=") + Flag(run->hasLocal) +
                      ", localLen=" + std::to_string(run->localBytes.size()));

    LoadCloudBytes(
        [this, run](const Bytes& cloudBytes) {
            // Set before the decision, so the slot counts as read even if the decision or its
            // import fails. An empty slot counts too, whereas a failed load leaves the mark unset.
            _cloudReadThisLaunch = true;
            Guarded(run, [&] { Decide(run, cloudBytes); });
        },
        [this, run](const std::string& e) { Guarded(run, [&] { CloudLoadFailed(run, e); }); });
}

void CloudSaveManager::CloudLoadFailed(const std::shared_ptr<SyncRun>& run, const std::string& e) {
    engine::Log::Warning("[SYNC] LoadCloudBytes failed: " + e);
    _isSyncing = false;
    UpdateAvailabilityFromError(e);
    // The state was just derived from the error text, so it selects the wording: the two known
    // causes get an explanation, anything else carries the raw error.
    std::string message;
    if (_availabilityState == CloudAvailabilityState::NoPlatformLogin)
        message = "Cloud save unavailable. Kept local save because Game Center is not signed in.";
    else if (_availabilityState == CloudAvailabilityState::NoCloudStorage)
        message =
            "Cloud save unavailable. Kept local save because iCloud Drive is not enabled or the user is not "
            "signed into iCloud.";
    else
        message = "Cloud load failed. Kept local save. Error: " + e;
    // Both callbacks fire here: the error text goes to onError, while the result says success
    // because keeping the local save is a valid end. A caller must not take an error call to mean
    // that Success will be false.
    Report(run, &e, true, CloudSyncAction::KeptLocal, message);
}

// ---- the decision ----

bool CloudSaveManager::SyncDecision::UploadsLocal() const {
    // Only case 1 has to ask about validity, since it covers an empty cloud with or without a
    // usable local save. Cases 3, 6 and 9 are reached only with a valid local save.
    return (caseNumber == 1 && localValid) || caseNumber == 3 || caseNumber == 6 || caseNumber == 9;
}

// Only reads, and writes neither save nor any state, so an upload can ask what a sync would do
// without starting one. Empty cloud bytes mean that there is no cloud save.
CloudSaveManager::SyncDecision CloudSaveManager::DecideSyncCase(bool hasLocal, const Bytes& local,
                                                                const Bytes& cloudBytes) const {
    SyncDecision d;
    d.hasLocal = hasLocal;
    d.hasCloud = !cloudBytes.empty();
    // Validation is skipped for an absent side, which leaves its reason empty. Absent and invalid
    // both give false here, and the cases below tell them apart through hasLocal and hasCloud.
    d.localValid = hasLocal && IsValidSaveBytes(local, d.localReason);
    d.cloudValid = d.hasCloud && IsValidSaveBytes(cloudBytes, d.cloudReason);
    d.localCmp = TryGetComparisonData(local, d.localVersion, d.localTicks, d.localTotal);
    d.cloudCmp = TryGetComparisonData(cloudBytes, d.cloudVersion, d.cloudTicks, d.cloudTotal);

    // The order matters. Case 2 takes a missing local save before case 4 can, so case 4 means
    // present but invalid. Case 5 also takes a missing local save beside an invalid cloud one:
    // hasLocal false makes localValid false, and cloudValid is false as well.
    if (!d.hasCloud)
        d.caseNumber = 1;
    else if (d.cloudValid && !hasLocal)
        d.caseNumber = 2;
    else if (d.localValid && !d.cloudValid)
        d.caseNumber = 3;
    else if (d.cloudValid && !d.localValid)
        d.caseNumber = 4;
    else if (!d.localValid && !d.cloudValid)
        d.caseNumber = 5;
    // Zero here means that both saves exist and are valid, the only situation in which comparing
    // their progress makes sense.
    if (d.caseNumber != 0) return d;

    d.compare = CompareSaveMetadata(local, cloudBytes, d.compareReason);
    d.bytesEqual = AreByteArraysEqual(local, cloudBytes);
    // For example, equal versions with 12 levels locally and 10 in the cloud compare as 1 and give
    // case 6; the reverse gives -1 and case 7. On 0 the bytes settle it: identical is case 8,
    // different is case 9.
    d.caseNumber = d.compare == 1 ? 6 : d.compare == -1 ? 7 : d.bytesEqual ? 8 : 9;
    return d;
}

void CloudSaveManager::Decide(const std::shared_ptr<SyncRun>& run, const Bytes& cloudBytes) {
    const SyncDecision d = DecideSyncCase(run->hasLocal, run->localBytes, cloudBytes);

    using engine::Log;
    Log::Info("========== CLOUD SYNC DEBUG ==========");
    Log::Info(std::string("[SYNC] hasLocal=") + Flag(d.hasLocal) +
              ", localLen=" + std::to_string(run->localBytes.size()) + ", localValid=" + Flag(d.localValid) +
              ", localValidationReason=" + d.localReason);
    Log::Info(std::string("[SYNC] hasCloud=") + Flag(d.hasCloud) + ", cloudLen=" + std::to_string(cloudBytes.size()) +
              ", cloudValid=" + Flag(d.cloudValid) + ", cloudValidationReason=" + d.cloudReason);
    // The number printed as pallets is the total of completed levels read from the save. When
    // cmpOk is False, the zeros beside it are defaults and not values from the save.
    Log::Info(std::string("[SYNC] LOCAL cmpOk=") + Flag(d.localCmp) + ", version=" + std::to_string(d.localVersion) +
              ", ticks=" + std::to_string(d.localTicks) + ", pallets=" + std::to_string(d.localTotal));
    Log::Info(std::string("[SYNC] CLOUD cmpOk=") + Flag(d.cloudCmp) + ", version=" + std::to_string(d.cloudVersion) +
              ", ticks=" + std::to_string(d.cloudTicks) + ", pallets=" + std::to_string(d.cloudTotal));
    // The comparison fields are filled only when both saves were valid, so for cases 1 to 5 they
    // would print meaningless defaults.
    if (d.caseNumber >= 6) {
        Log::Info("[SYNC] Compare result=" + std::to_string(d.compare) + ", reason=" + d.compareReason);
        Log::Info(std::string("[SYNC] Byte equality=") + Flag(d.bytesEqual));
        Log::Info("======================================");
    }

    switch (d.caseNumber) {
        case 1:
            Log::Info("[SYNC] Branch: Case 1 - cloud missing/empty.");
            if (d.localValid) {
                Log::Info("[SYNC] Uploading local because cloud is empty.");
                SyncUpload(run, 1, "Initial cloud sync from local", "Cloud save was empty. Uploaded local save.",
                           CloudSyncAction::Failed, "Cloud was empty, but upload failed: ");
                return;
            }
            // Nothing needs to move, so this ends as a success with None and the cloud marked
            // Ready: the slot was read and found empty. An invalid local save is not uploaded,
            // which keeps it out of the slot.
            Log::Info("[SYNC] Case 1 ended with no upload because local is unavailable or invalid.");
            SetAvailabilityState(CloudAvailabilityState::Ready);
            Report(run, nullptr, true, CloudSyncAction::None, "Both local and cloud saves are empty or unavailable.");
            return;
        case 2:
            Log::Info("[SYNC] Branch: Case 2 - no local, cloud valid. Importing cloud.");
            SyncImport(run, 2, cloudBytes, "Local save was missing. Imported cloud save.",
                       "Failed to import cloud save into local.", "Local save missing, but cloud import failed.");
            return;
        case 3:
            Log::Warning("[SYNC] Branch: Case 3 - local valid, cloud invalid. Self-healing cloud. Cloud reason: " +
                         d.cloudReason);
            SyncUpload(run, 3, "Self-healed invalid cloud save from valid local save",
                       "Cloud save was invalid. Replaced it with valid local save.", CloudSyncAction::KeptLocal,
                       "Cloud save was invalid. Kept local save, but self-heal upload failed: ");
            return;
        case 4:
            Log::Warning("[SYNC] Branch: Case 4 - local invalid, cloud valid. Importing cloud. Local reason: " +
                         d.localReason);
            SyncImport(run, 4, cloudBytes, "Local save was invalid. Restored valid cloud save.",
                       "Local save invalid, cloud valid, but cloud import failed.",
                       "Local invalid, cloud valid, but import failed.");
            return;
        case 5: {
            Log::Error("[SYNC] Branch: Case 5 - both invalid. Local reason: " + d.localReason +
                       " | Cloud reason: " + d.cloudReason);
            // Neither save is touched, because copying either one would only spread an invalid
            // save over the other.
            SetAvailabilityState(CloudAvailabilityState::Error);
            const std::string error = "Both local and cloud saves are invalid.";
            Report(run, &error, false, CloudSyncAction::Failed, "Both local and cloud saves are invalid.");
            return;
        }
        case 6:
            Log::Info("[SYNC] Branch: Case 6 - local wins. Uploading local to cloud.");
            SyncUpload(run, 6, "Synced newer local save to cloud", "Local save won. " + d.compareReason,
                       CloudSyncAction::Failed, "Local save won, but upload failed: ");
            return;
        case 7:
            Log::Info("[SYNC] Branch: Case 7 - cloud wins. Importing cloud to local.");
            SyncImport(run, 7, cloudBytes, "Cloud save won. " + d.compareReason,
                       "Cloud save won, but import into local failed.", "Cloud save won, but import failed.");
            return;
        case 8:
            Log::Info("[SYNC] Branch: Case 8 - metadata equal and bytes identical. Keeping local.");
            SetAvailabilityState(CloudAvailabilityState::Ready);
            Report(run, nullptr, true, CloudSyncAction::KeptLocal, "Local and cloud saves are identical. Kept local.");
            return;
        default:
            // Reached when version, levels and ticks all match, or when neither side's comparison
            // data could be read, and the bytes still differ. The tie goes to the local save,
            // which replaces the cloud copy.
            Log::Warning("[SYNC] Branch: Case 9 - metadata equal but bytes differ. Uploading local.");
            SyncUpload(run, 9, "Synced local save to cloud after equal metadata comparison",
                       "Metadata was equal/undecidable, but bytes differed. Uploaded local save to cloud.",
                       CloudSyncAction::Failed, "Metadata was equal/undecidable, bytes differed, but upload failed: ");
            return;
    }
}

void CloudSaveManager::SyncImport(const std::shared_ptr<SyncRun>& run, int caseNumber, const Bytes& cloudBytes,
                                  const std::string& successMessage, const std::string& error,
                                  const std::string& failMessage) {
    // The record is fetched again because the cloud load may have answered long after the entry
    // guard looked at it. If it is gone by now, this counts as a failed import.
    PlayerDataManager* record = Singleton<PlayerDataManager>::Instance();
    // The import validates and repairs the bytes before anything of them reaches the record.
    const bool imported = record && record->ImportSaveBytes(cloudBytes, true);
    _isSyncing = false;
    const std::string number = std::to_string(caseNumber);
    if (imported) {
        engine::Log::Info("[SYNC] Case " + number + " import success.");
        SetAvailabilityState(CloudAvailabilityState::Ready);
        Report(run, nullptr, true, CloudSyncAction::DownloadedCloudToLocal, successMessage);
        return;
    }
    engine::Log::Error("[SYNC] Case " + number + " import failed.");
    SetAvailabilityState(CloudAvailabilityState::Error);
    Report(run, &error, false, CloudSyncAction::Failed, failMessage);
}

// Shared by cases 1, 3, 6 and 9. A failure always reports Success false, but the action varies:
// case 3 gives KeptLocal because the local save is still good, the others give Failed. The flag
// stays set until the save answers, so no second sync can start during the upload.
void CloudSaveManager::SyncUpload(const std::shared_ptr<SyncRun>& run, int caseNumber,
                                  const std::string& description, const std::string& successMessage,
                                  CloudSyncAction failAction, const std::string& failPrefix) {
    const std::string what = caseNumber == 3 ? "self-heal upload" : "upload";
    const std::string prefix = "[SYNC] Case " + std::to_string(caseNumber) + " " + what;
    // The answer may come after this method has returned, so the lambdas copy the texts and hold
    // the run by shared pointer. That also keeps localBytes alive.
    SaveCloudBytes(
        run->localBytes, description,
        [this, run, prefix, successMessage] {
            Guarded(run, [&] {
                engine::Log::Info(prefix + " success.");
                _isSyncing = false;
                SetAvailabilityState(CloudAvailabilityState::Ready);
                Report(run, nullptr, true, CloudSyncAction::UploadedLocalToCloud, successMessage);
            });
        },
        [this, run, prefix, failAction, failPrefix](const std::string& e) {
            Guarded(run, [&] {
                engine::Log::Error(prefix + " failed: " + e);
                _isSyncing = false;
                UpdateAvailabilityFromError(e);
                Report(run, &e, false, failAction, failPrefix + e);
            });
        });
}

void CloudSaveManager::Report(const std::shared_ptr<SyncRun>& run, const std::string* error, bool success,
                              CloudSyncAction action, const std::string& message) {
    // Cleared before the callbacks, so a caller may start another sync from its result callback
    // without being refused.
    if (run->ownsSyncFlag) _isSyncing = false;
    // A null error means there is nothing to tell onError. When both callbacks apply, the error
    // text comes first and the result last, so onComplete marks the end of the run.
    if (error && run->onError) run->onError(*error);
    // Marked only now: an error callback that throws has not reported, and the result follows.
    run->completed = true;
    if (run->onComplete) run->onComplete({success, action, message});
}

// The steps run inside provider callbacks and call the caller's functions, so an exception could
// otherwise unwind into code that does not expect it and leave _isSyncing set. The second handler
// catches thrown values that do not derive from std::exception.
void CloudSaveManager::Guarded(const std::shared_ptr<SyncRun>& run, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        SyncException(run, TypeOf(e) + ": " + e.what(), e.what());
    } catch (...) {
        SyncException(run, "unknown exception", "unknown exception");
    }
}

void CloudSaveManager::SyncException(const std::shared_ptr<SyncRun>& run, const std::string& description,
                                     const std::string& message) {
    engine::Log::Error("[SYNC] Exception: " + description);
    // An error raised by a caller's result callback must not answer a second time.
    if (run->completed) return;
    // The step may have thrown before it reached Report, so the flag is released here too, again
    // only by the run that took it.
    if (run->ownsSyncFlag) _isSyncing = false;
    SetAvailabilityState(CloudAvailabilityState::Error);
    // The caller's callbacks may throw again: each is guarded, and the result still goes out once.
    auto callerStep = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const std::exception& e) {
            engine::Log::Error("[SYNC] Exception: " + TypeOf(e) + ": " + e.what());
        } catch (...) {
            engine::Log::Error("[SYNC] Exception: unknown exception");
        }
    };
    // The two callbacks get different detail. For std::runtime_error("disk full") onError receives
    // "Sync exception: disk full", while the result's message also names the type: "Sync
    // exception: std::runtime_error: disk full".
    callerStep([&] {
        if (run->onError) run->onError("Sync exception: " + message);
    });
    run->completed = true;
    callerStep([&] {
        if (run->onComplete) run->onComplete({false, CloudSyncAction::Failed, "Sync exception: " + description});
    });
}

// ---- helpers ----

bool CloudSaveManager::TryGetLocalSaveBytes(Bytes& localBytes) {
    localBytes.clear();
    PlayerDataManager* record = Singleton<PlayerDataManager>::Instance();
    if (!record) return false;
    try {
        // Bytes set for a test replace the export, though a player record must still exist. An
        // export that throws is logged and treated as no local save, so the sync can go on and may
        // restore the cloud's.
        localBytes = _localBytesForTesting ? *_localBytesForTesting : record->ExportCurrentSaveBytes();
    } catch (const std::exception& e) {
        engine::Log::Error("TryGetLocalSaveBytes failed: " + TypeOf(e) + ": " + e.what());
        localBytes.clear();
        return false;
    }
    // An empty export counts as no local save, in the same way as empty cloud bytes count as no
    // cloud save.
    return !localBytes.empty();
}

bool CloudSaveManager::IsValidSaveBytes(const Bytes& bytes, std::string& reason) const {
    reason.clear();
    PlayerDataManager* record = Singleton<PlayerDataManager>::Instance();
    if (!record) {
        reason = "PlayerDataManager instance is missing.";
        return false;
    }
    return record->IsSaveBytesValid(bytes, reason);
}

// The outputs are zeroed first, so the early return for empty bytes and the one for a missing
// record leave defined values for the log.
bool CloudSaveManager::TryGetComparisonData(const Bytes& bytes, std::int32_t& version, std::int64_t& ticks,
                                            std::int32_t& totalLevelsCompleted) const {
    version = 0;
    ticks = 0;
    totalLevelsCompleted = 0;
    if (bytes.empty()) return false;
    PlayerDataManager* record = Singleton<PlayerDataManager>::Instance();
    return record && record->TryReadSaveComparisonData(bytes, version, ticks, totalLevelsCompleted);
}

// Returns 1 when the local save wins, -1 when the cloud wins and 0 for a tie. A side with readable
// data beats one without. After that version, completed levels and ticks are tried in turn, each
// only when the one before is equal.
int CloudSaveManager::CompareSaveMetadata(const Bytes& localBytes, const Bytes& cloudBytes,
                                          std::string& reason) const {
    reason.clear();
    std::int32_t lv = 0, cv = 0, lt = 0, ct = 0;
    std::int64_t lk = 0, ck = 0;
    const bool localOk = TryGetComparisonData(localBytes, lv, lk, lt);
    const bool cloudOk = TryGetComparisonData(cloudBytes, cv, ck, ct);
    // Takes the winner's value first, so the text reads as a true inequality for either side:
    // versions 3 locally and 5 in the cloud give "(5 > 3)".
    auto pair = [](auto a, auto b) { return " (" + std::to_string(a) + " > " + std::to_string(b) + ")."; };
    if (!localOk && !cloudOk) {
        reason = "Neither local nor cloud comparison data is valid.";
        return 0;
    }
    if (!cloudOk) {
        reason = "Local comparison data is valid, cloud comparison data is invalid.";
        return 1;
    }
    if (!localOk) {
        reason = "Cloud comparison data is valid, local comparison data is invalid.";
        return -1;
    }
    if (lv != cv) {
        if (lv > cv) {
            reason = "Local save_version is newer" + pair(lv, cv);
            return 1;
        }
        reason = "Cloud save_version is newer" + pair(cv, lv);
        return -1;
    }
    // Progress outranks recency: at equal versions a local save with 40 levels beats a cloud save
    // with 35, even if the cloud's ticks are later. "Experience equal" in the reason means that
    // the versions matched.
    if (lt != ct) {
        if (lt > ct) {
            reason = "Experience equal, local pallets delivered is higher" + pair(lt, ct);
            return 1;
        }
        reason = "Experience equal, cloud pallets delivered is higher" + pair(ct, lt);
        return -1;
    }
    if (lk != ck) {
        if (lk > ck) {
            reason = "Progress equal, but local utcTicks is newer" + pair(lk, ck);
            return 1;
        }
        reason = "Progress equal, but cloud utcTicks is newer" + pair(ck, lk);
        return -1;
    }
    reason = "Progress is equal (version=" + std::to_string(lv) + ", levels completed=" + std::to_string(lt) +
             ", ticks=" + std::to_string(lk) + ").";
    return 0;
}

bool CloudSaveManager::AreByteArraysEqual(const Bytes& a, const Bytes& b) {
    if (&a == &b) return true;
    // The sizes are compared first because this form of std::equal reads as many bytes from b as a
    // holds, and would run past the end of a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace velbrook
