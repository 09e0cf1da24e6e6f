#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// Replaces whole files so that a crash, a kill or a full disk leaves either the old contents
/// or the new ones, never a short file: the data goes to a temporary beside the target whose
/// name is unique to the process and the call (`path` + ".tmp." + process id + "." + count,
/// created exclusively), every write, the flush to the disk and the close are checked, and
/// only then is the temporary renamed over the target and the folder synced so the new name
/// survives a power loss. On any failure before the rename the temporary is removed, the
/// target is left as it was and a std::system_error (or std::filesystem::filesystem_error for
/// the rename) names the step and the file. A failed folder sync after the rename is one
/// warning: the replacement has happened.
class AtomicFile {
public:
    /// Replaces `path` with `bytes`.
    static void WriteReplacing(const std::string& path, std::span<const std::uint8_t> bytes);
    static void WriteReplacing(const std::string& path, std::string_view text);
    /// Replaces `to` with a copy of the file at `from`, read through the capped reader: a
    /// source that is missing, unreadable, not a regular file or larger than `maxBytes` is
    /// refused with a std::system_error naming it before anything is written.
    static void CopyReplacing(const std::string& from, const std::string& to,
                              std::uintmax_t maxBytes);

    /// The steps of one replacement, in order.
    enum class Step { Create, Write, Sync, Close, Rename, SyncFolder };
    /// Called before each step with the target file of the replacement (the temporary's name
    /// is not known in advance); a non-zero errno it returns fails the step as the system
    /// would. Lets tests play a full disk or a failing rename; empty by default.
    using FaultHook = std::function<int(Step step, const std::string& path)>;
    static void SetFaultHookForTesting(FaultHook hook);

    /// The call that flushes an open file or folder to the disk, with fsync's contract (0, or
    /// -1 and errno). Tests wrap the real fsync to see which descriptors reach the disk; empty
    /// restores fsync.
    using SyncCall = std::function<int(int fd)>;
    static void SetSyncCallForTesting(SyncCall call);

    /// Removes from `folder` the temporaries that replacements killed before their rename left
    /// there: the files and links (never followed) named `name` + ".tmp." + digits + "." +
    /// digits, of any `name` when it is empty. Nothing is recursed into. Only for a folder no
    /// other process is replacing files in. A missing folder holds none; an entry or a folder
    /// that can't be cleared is one warning each. Returns how many went.
    static int RemoveLeftoverTemporaries(const std::string& folder, std::string_view name = {});
};

}  // namespace engine
