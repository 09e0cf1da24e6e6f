/*
 * Finds the log among the current engine's services and counts entries by a linear scan for an
 * exact, case-sensitive clip name.
 */
#include "platform/audio/AudioLog.h"

#include <algorithm>

namespace engine {

AudioLog& AudioLog::Current() { return Engine::Get().GetService<AudioLog>(); }

int AudioLog::Count(std::string_view clip) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [clip](const Entry& e) { return e.clip == clip; }));
}

}  // namespace engine
