#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/core/BoundedRead.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// A function-local static is built on first use, so the hook does not depend on the order of
// static initialisers.
AtomicFile::FaultHook& Hook() {
    static AtomicFile::FaultHook hook;
    return hook;
}

int InjectedError(AtomicFile::Step step, const std::string& path) {
    const AtomicFile::FaultHook& hook = Hook();
    return hook ? hook(step, path) : 0;
}

AtomicFile::SyncCall& SyncCallSlot() {
    static AtomicFile::SyncCall call;
    return call;
}

// 0, or the errno of the failed flush.
int SyncToDisk(int fd) {
    const AtomicFile::SyncCall& call = SyncCallSlot();
    return (call ? call(fd) : ::fsync(fd)) == 0 ? 0 : errno;
}

// Names already taken can only be leftovers of a killed process that had the same id; a few
// more tries step past them.
constexpr int kCreateAttempts = 100;

std::string TemporaryName(const std::string& target) {
    static std::atomic<unsigned long> count{0};
    return target + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(count++);
}

[[noreturn]] void Fail(int error, const std::string& what, const std::string& path) {
    throw std::system_error(error, std::generic_category(), what + " '" + path + "'");
}

// The temporary file of one replacement; removed again unless Commit() renamed it. Its name
// is unique to the process and the call and it is created exclusively, so two processes (or
// two calls) replacing the same file never write into or rename each other's temporary.
class TempFile {
public:
    explicit TempFile(std::string target) : _target(std::move(target)) {
        _temp = TemporaryName(_target);
        int error = InjectedError(AtomicFile::Step::Create, _target);
        for (int attempt = 1; error == 0; ++attempt) {
            _fd = ::open(_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (_fd >= 0) return;
            error = errno;
            if (error != EEXIST || attempt == kCreateAttempts) break;
            error = 0;
            _temp = TemporaryName(_target);
        }
        Fail(error, "Could not create", _temp);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (_fd >= 0) ::close(_fd);
        if (!_committed) ::unlink(_temp.c_str());
    }

    void Write(const std::uint8_t* data, std::size_t size) {
        while (size > 0) {
            int error = InjectedError(AtomicFile::Step::Write, _target);
            ssize_t n = -1;
            if (error == 0) {
                n = ::write(_fd, data, size);
                if (n < 0) error = errno;
            }
            if (error == EINTR) continue;
            if (error != 0) Fail(error, "Could not write", _temp);
            data += n;
            size -= static_cast<std::size_t>(n);
        }
    }

    // A full disk may only show at the flush or the close, so both are checked before the
    // rename makes the new contents the file.
    void Commit() {
        int error = InjectedError(AtomicFile::Step::Sync, _target);
        if (error == 0) error = SyncToDisk(_fd);
        if (error != 0) Fail(error, "Could not flush", _temp);

        error = InjectedError(AtomicFile::Step::Close, _target);
        const int fd = std::exchange(_fd, -1);
        if (::close(fd) != 0 && error == 0) error = errno;
        if (error != 0) Fail(error, "Could not close", _temp);

        if (const int injected = InjectedError(AtomicFile::Step::Rename, _target); injected != 0)
            throw fs::filesystem_error("Could not replace the file", _temp, _target,
                                       std::error_code(injected, std::generic_category()));
        std::error_code ec;
        fs::rename(_temp, _target, ec);
        if (ec) throw fs::filesystem_error("Could not replace the file", _temp, _target, ec);
        _committed = true;

        SyncFolder();
    }

private:
    void SyncFolder() const {
        fs::path folder = fs::path(_target).parent_path();
        if (folder.empty()) folder = ".";
        int error = InjectedError(AtomicFile::Step::SyncFolder, _target);
        if (error == 0) {
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0) {
                error = errno;
            } else {
                error = SyncToDisk(fd);
                ::close(fd);
            }
        }
        // The new file is already in place: failing here would tell the caller that it is not
        // and stop work that depends on it (a file system may refuse folder syncs outright).
        if (error != 0)
            Log::Warning("Could not sync the folder of '" + _target + "': " +
                         std::generic_category().message(error) + "; the new file is in place.");
    }

    std::string _target;
    std::string _temp;
    int _fd = -1;
    bool _committed = false;
};

}  // namespace

void AtomicFile::WriteReplacing(const std::string& path, std::span<const std::uint8_t> bytes) {
    TempFile file(path);
    file.Write(bytes.data(), bytes.size());
    file.Commit();
}

void AtomicFile::WriteReplacing(const std::string& path, std::string_view text) {
    WriteReplacing(path,
                   std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void AtomicFile::CopyReplacing(const std::string& from, const std::string& to,
                               std::uintmax_t maxBytes) {
    // A source far past what the caller expects is not copied: it would cost the disk space
    // of a file nobody can read back.
    ReadRefusal refusal;
    const std::optional<std::string> contents = ReadFileBounded(from, maxBytes, &refusal);
    if (!contents) {
        int error = EIO;
        switch (refusal.kind) {
            case ReadRefusal::Kind::CantRead:
                if (refusal.error != 0) error = refusal.error;
                break;
            case ReadRefusal::Kind::NotRegularFile: error = EINVAL; break;
            case ReadRefusal::Kind::TooLarge: error = EFBIG; break;
        }
        throw std::system_error(error, std::generic_category(),
                                "Could not copy '" + from + "', which " + refusal.reason);
    }
    WriteReplacing(to, *contents);
}

void AtomicFile::SetFaultHookForTesting(FaultHook hook) {
    Hook() = std::move(hook);
}

void AtomicFile::SetSyncCallForTesting(SyncCall call) {
    SyncCallSlot() = std::move(call);
}

namespace {

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `entry` is named as TemporaryName names a temporary of `name` (of any file when
// `name` is empty).
bool IsTemporaryName(std::string_view entry, std::string_view name) {
    for (int field = 0; field < 2; ++field) {  // the count, then the process id
        const std::size_t dot = entry.rfind('.');
        if (dot == std::string_view::npos || !AllDigits(entry.substr(dot + 1))) return false;
        entry = entry.substr(0, dot);
    }
    constexpr std::string_view kMark = ".tmp";
    if (!entry.ends_with(kMark) || entry.size() == kMark.size()) return false;
    return name.empty() || entry.substr(0, entry.size() - kMark.size()) == name;
}

}  // namespace

int AtomicFile::RemoveLeftoverTemporaries(const std::string& folder, std::string_view name) {
    int removed = 0;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        if (ec != std::errc::no_such_file_or_directory)
            Log::Warning("Could not look for leftover temporaries in '" + folder +
                         "': " + ec.message());
        return 0;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path path = it->path();
        if (!IsTemporaryName(path.filename().string(), name)) continue;
        // symlink_status: a link is removed itself, whatever it points at.
        const fs::file_type type = it->symlink_status(ec).type();
        if (ec || (type != fs::file_type::regular && type != fs::file_type::symlink)) continue;
        if (fs::remove(path, ec))
            ++removed;
        else if (ec)
            Log::Warning("Could not remove the leftover temporary '" + path.string() +
                         "': " + ec.message());
    }
    if (ec)
        Log::Warning("Could not look for leftover temporaries in '" + folder +
                     "': " + ec.message());
    return removed;
}

}  // namespace engine
