#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

/// Per-engine record of every sound started, for tests and the headless runner.
class AudioLog : public EngineService {
public:
    struct Entry {
        std::string source;  ///< name of the source's object
        std::string clip;
        float volume;        ///< the source's volume when it started
        float volumeScale;   ///< the one-shot's scale (1 for Play)
        bool oneShot;
        bool loop;           ///< the source's loop flag when it started
        double time;         ///< game time
    };

    /// The current engine's log.
    static AudioLog& Current();

    void Add(Entry entry) { entries_.push_back(std::move(entry)); }
    const std::vector<Entry>& entries() const { return entries_; }
    /// Entries of the named clip.
    int Count(std::string_view clip) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
