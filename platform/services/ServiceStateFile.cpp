/*
 * Keeps integers in a JSON file without holding its values in memory: a get parses the file
 * afresh, and a set reads the object, changes one key and writes the whole back. The only thing
 * remembered between calls is the last problem reported.
 */
#include "platform/services/ServiceStateFile.h"

#include <limits>
#include <system_error>

#include "platform/core/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/services/CappedFile.h"

namespace engine {

std::filesystem::path ServiceStateFile::Path() const {
    return std::filesystem::path(Application::persistentDataPath()) / fileName_;
}

nlohmann::json ServiceStateFile::Read() const {
    CappedFile::Object read = CappedFile::ReadObject(Path(), MAX_BYTES, MAX_DEPTH);
    if (read.outcome == CappedFile::Outcome::Refused) Report(read.problem + "; read as empty");
    return std::move(read.value);
}

void ServiceStateFile::Report(const std::string& problem) const {
    // Only the latest text is compared, so two problems that alternate are logged at each change.
    if (problem == reported_) return;
    reported_ = problem;
    Log::Error(problem);
}

int ServiceStateFile::GetInt(std::string_view key, int defaultValue) const {
    const nlohmann::json state = Read();
    const auto it = state.find(key);
    if (it == state.end()) return defaultValue;
    if (it->is_number_integer()) {
        const auto min = std::numeric_limits<int>::min(), max = std::numeric_limits<int>::max();
        // The parser stores integers as signed or unsigned, so each is compared in its own type:
        // 3000000000 exceeds 2147483647 and is reported, where get<int>() alone would convert it
        // silently.
        if (it->is_number_unsigned() ? it->get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
                                     : it->get<std::int64_t>() >= min && it->get<std::int64_t>() <= max)
            return it->get<int>();
    }
    Report(Path().string() + ": \"" + std::string(key) + "\" is not a whole number in range; read as absent");
    return defaultValue;
}

bool ServiceStateFile::SetInt(std::string_view key, int value) {
    nlohmann::json state = Read();
    state[std::string(key)] = value;
    try {
        AtomicFile::WriteReplacing(Path().string(), state.dump());
    } catch (const std::exception& e) {
        Log::Error("Could not write " + Path().string() + ": " + e.what());
        return false;
    }
    // After a good write, the same damage appearing again is logged anew.
    reported_.clear();
    return true;
}

void ServiceStateFile::Clear() {
    std::error_code ec;
    std::filesystem::remove(Path(), ec);
}

}  // namespace engine
