#pragma once

#include <string>
#include <vector>

namespace engine {

/// Screenshots. Nothing is drawn here, so a capture writes a blank one-pixel PNG of the frame
/// and records its path.
class ScreenCapture {
public:
    /// False, with an error line, when the file can't be written.
    static bool CaptureScreenshot(const std::string& path);
    /// Paths captured since the engine started, in order.
    static const std::vector<std::string>& Captured();
};

}  // namespace engine
