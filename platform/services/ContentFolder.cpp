/*
 * Keeps one process-wide content path and builds data file paths from it at each call, so a later
 * SetPath affects only paths built afterwards.
 */
#include "platform/services/ContentFolder.h"

#include <utility>

namespace engine {

namespace {
std::filesystem::path& Slot() {
    static std::filesystem::path path = VELBROOK_CONTENT_DIR;
    return path;
}
}  // namespace

const std::filesystem::path& ContentFolder::Path() {
    return Slot();
}

void ContentFolder::SetPath(std::filesystem::path path) {
    Slot() = std::move(path);
}

std::filesystem::path ContentFolder::DataFile(std::string_view name) {
    return Slot() / "data" / std::filesystem::path(name);
}

}  // namespace engine
