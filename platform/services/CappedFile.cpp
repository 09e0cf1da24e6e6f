/*
 * Reads a whole file under a size limit and reports it as missing, read or refused, with a reason
 * for a refusal. ReadObject builds on ReadBytes, then parses the bytes and adds its own refusals
 * for depth, syntax and a root that is not an object.
 */
#include "platform/services/CappedFile.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/core/BoundedRead.h"

namespace engine {

CappedFile::Bytes CappedFile::ReadBytes(const std::filesystem::path& path, std::size_t maxBytes) {
    Bytes result;
    ReadRefusal refusal;
    const std::optional<std::string> text = ReadFileBounded(path, maxBytes, &refusal);
    if (text) {
        result.data.assign(text->begin(), text->end());
        result.outcome = Outcome::Read;
        return result;
    }
    // A file that does not exist is no refusal: the result keeps its initial Missing outcome and
    // an empty problem.
    if (refusal.kind == ReadRefusal::Kind::CantRead && refusal.error == ENOENT) return result;
    result.outcome = Outcome::Refused;
    result.refusal = refusal.kind;
    switch (refusal.kind) {
        case ReadRefusal::Kind::CantRead:
            result.problem = path.string() + ": could not be read (" + std::strerror(refusal.error) + ")";
            break;
        case ReadRefusal::Kind::NotRegularFile: result.problem = path.string() + ": not a regular file"; break;
        case ReadRefusal::Kind::TooLarge:
            result.problem = path.string() + ": larger than " + std::to_string(maxBytes) + " bytes";
            break;
    }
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
        // The root starts at depth 0, so with maxDepth 2 the text {"a":{"b":{}}} is refused: the
        // containers start at depths 0, 1 and 2, and 2 >= 2. Once the flag is set, the callback
        // rejects whatever follows.
        if (opens && depth >= maxDepth) tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json value = nlohmann::json::parse(bytes.data.begin(), bytes.data.end(), limit, false);
    // The final false turns off exceptions, so a syntax error comes back as a discarded value.
    // Depth is tested first because rejecting values in the callback can also leave a discarded
    // result, which would be reported as invalid JSON.
    if (tooDeep) return refuse("nested deeper than " + std::to_string(maxDepth) + " levels");
    if (value.is_discarded()) return refuse("not valid JSON");
    if (!value.is_object()) return refuse("not a JSON object");
    result.value = std::move(value);
    return result;
}

}  // namespace engine
