/*
 * Keeps integers by key in a JSON file without caching them, so a read parses the file afresh and
 * a write reads the object, changes one key and writes it all back.
 */
#include "platform/services/ServiceStateFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

nlohmann::json ReadObject(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return nlohmann::json::object();
    // With exceptions off, text that does not parse gives a discarded value, which is not an
    // object and so reads as empty.
    nlohmann::json value = nlohmann::json::parse(in, nullptr, false);
    return value.is_object() ? value : nlohmann::json::object();
}

}  // namespace

std::filesystem::path ServiceStateFile::Path() const {
    return std::filesystem::path(Application::persistentDataPath()) / fileName_;
}

int ServiceStateFile::GetInt(std::string_view key, int defaultValue) const {
    const nlohmann::json state = ReadObject(Path());
    const auto it = state.find(key);
    return it != state.end() && it->is_number_integer() ? it->get<int>() : defaultValue;
}

bool ServiceStateFile::SetInt(std::string_view key, int value) {
    nlohmann::json state = ReadObject(Path());
    state[std::string(key)] = value;
    std::ofstream out(Path(), std::ios::trunc);
    out << state.dump();
    // A failed open also leaves the stream in a failed state, so this check covers it.
    if (!out) {
        Log::Warning("Could not write " + Path().string());
        return false;
    }
    return true;
}

void ServiceStateFile::Clear() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing.
    std::filesystem::remove(Path(), ec);
}

}  // namespace engine
