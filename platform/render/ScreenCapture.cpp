#include "platform/render/ScreenCapture.h"

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/core/AtomicFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

struct CaptureLog final : EngineService {
    std::vector<std::string> paths;
};

// A valid 1x1 opaque black PNG.
constexpr std::uint8_t kBlankPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90,
    0x77, 0x53, 0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x60,
    0x60, 0x60, 0x00, 0x00, 0x00, 0x04, 0x00, 0x01, 0xF6, 0x17, 0x38, 0x55, 0x00, 0x00, 0x00,
    0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

}  // namespace

bool ScreenCapture::CaptureScreenshot(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    try {
        // Replaced whole like every file the game writes, and never opened in place: a pipe
        // or a link at the name is replaced, not waited on or written through.
        AtomicFile::WriteReplacing(path, std::span<const std::uint8_t>(kBlankPng));
    } catch (const std::exception& e) {
        Log::Error("Screenshot could not be written: " + path + ": " + e.what());
        return false;
    }
    Engine::Get().GetService<CaptureLog>().paths.push_back(path);
    return true;
}

const std::vector<std::string>& ScreenCapture::Captured() {
    return Engine::Get().GetService<CaptureLog>().paths;
}

}  // namespace engine
