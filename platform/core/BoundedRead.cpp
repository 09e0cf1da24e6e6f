#include "platform/core/BoundedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::optional<std::string> ReadFileBounded(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                           ReadRefusal* refusal) {
    using Kind = ReadRefusal::Kind;
    auto refuse = [&](Kind kind) -> std::optional<std::string> {
        if (refusal) {
            refusal->kind = kind;
            refusal->error = kind == Kind::CantRead ? errno : 0;
            switch (kind) {
                case Kind::CantRead: refusal->reason = "can't be read"; break;
                case Kind::NotRegularFile: refusal->reason = "is not a regular file"; break;
                case Kind::TooLarge: refusal->reason = "is larger than " + std::to_string(maxBytes) + " bytes"; break;
            }
        }
        return std::nullopt;
    };
    // Non-blocking, so a pipe put where the file should be can't stall the open; the type is
    // taken from the open descriptor, so the file can't be swapped between check and read.
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) return refuse(Kind::CantRead);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return refuse(Kind::CantRead);
    if (!S_ISREG(info.st_mode)) return refuse(Kind::NotRegularFile);
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > maxBytes) return refuse(Kind::TooLarge);

    std::string text;
    text.reserve(static_cast<size_t>(size));
    char chunk[64 * 1024];
    for (;;) {
        // One byte past the cap is enough to show a file that grew since its size was taken.
        const std::uintmax_t left = maxBytes - text.size();
        const size_t want = left < sizeof chunk ? static_cast<size_t>(left) + 1 : sizeof chunk;
        const ssize_t got = ::read(fd.get(), chunk, want);
        if (got < 0) {
            if (errno == EINTR) continue;
            return refuse(Kind::CantRead);
        }
        if (got == 0) return text;
        text.append(chunk, static_cast<size_t>(got));
        if (text.size() > maxBytes) return refuse(Kind::TooLarge);
    }
}

}  // namespace engine
