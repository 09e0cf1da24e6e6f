#include "platform/services/CappedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

CappedFile::Bytes CappedFile::ReadBytes(const std::filesystem::path& path, std::size_t maxBytes) {
    Bytes result;
    auto refuse = [&](const std::string& why) {
        result.outcome = Outcome::Refused;
        result.data.clear();
        result.problem = path.string() + ": " + why;
        return result;
    };
    // Non-blocking, so that a pipe in the file's place answers at once instead of waiting.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) return result;
        return refuse(std::string("could not be opened (") + std::strerror(error) + ")");
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat info {};
    if (::fstat(fd, &info) != 0) return refuse(std::string("could not be read (") + std::strerror(errno) + ")");
    if (!S_ISREG(info.st_mode)) return refuse("not a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return refuse("larger than " + std::to_string(maxBytes) + " bytes (" + std::to_string(info.st_size) + ")");

    result.data.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == result.data.size()) {
            if (got > maxBytes) return refuse("grew past " + std::to_string(maxBytes) + " bytes while read");
            result.data.resize(std::min(maxBytes + 1, got * 2 + 1));
        }
        const ssize_t n = ::read(fd, result.data.data() + got, result.data.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return refuse(std::string("could not be read (") + std::strerror(errno) + ")");
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    result.data.resize(got);
    result.outcome = Outcome::Read;
    return result;
}

CappedFile::Object CappedFile::ReadObject(const std::filesystem::path& path, std::size_t maxBytes, int maxDepth) {
    Object result;
    Bytes bytes = ReadBytes(path, maxBytes);
    result.outcome = bytes.outcome;
    result.problem = std::move(bytes.problem);
    if (bytes.outcome != Outcome::Read) return result;

    auto refuse = [&](const std::string& why) {
        result.outcome = Outcome::Refused;
        result.value = nlohmann::json::object();
        result.problem = path.string() + ": " + why;
        return result;
    };
    bool tooDeep = false;
    // The callback's depth counts the containers around the one that starts.
    const nlohmann::json::parser_callback_t limit = [&](int depth, nlohmann::json::parse_event_t event,
                                                        nlohmann::json&) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                           event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= maxDepth) tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json value = nlohmann::json::parse(bytes.data.begin(), bytes.data.end(), limit, false);
    if (tooDeep) return refuse("nested deeper than " + std::to_string(maxDepth) + " levels");
    if (value.is_discarded()) return refuse("not valid JSON");
    if (!value.is_object()) return refuse("not a JSON object");
    result.value = std::move(value);
    return result;
}

}  // namespace engine
