#pragma once

// Damaged and hostile files from outside, put in place of a file the code under test reads.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

/// One way to damage a file: its name for the failure message and how to make it at a path.
struct Damage {
    std::string name;
    std::function<void(const std::filesystem::path&)> make;
};

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

/// `depth` arrays or objects inside each other, closed properly.
inline std::string Nested(int depth, bool objects) {
    std::string text;
    text.reserve(static_cast<std::size_t>(depth) * 6);
    for (int i = 0; i < depth; ++i) text += objects ? "{\"a\":" : "[";
    text += "1";
    for (int i = 0; i < depth; ++i) text += objects ? "}" : "]";
    return text;
}

/// A file of `bytes` that holds no data blocks, so a huge one costs nothing to make.
inline Damage Sparse(std::string name, std::uintmax_t bytes) {
    return {std::move(name), [bytes](const std::filesystem::path& path) {
                WriteText(path, "");
                std::filesystem::resize_file(path, bytes);
            }};
}

/// Damage that fits any file: a folder, a link to an endless device, a pipe nobody writes.
inline std::vector<Damage> DamageOfAnyFile() {
    return {
        {"a folder",
         [](const std::filesystem::path& path) {
             std::filesystem::create_directories(path / "inside");
         }},
        {"a link to /dev/zero",
         [](const std::filesystem::path& path) {
             std::filesystem::create_directories(path.parent_path());
             std::filesystem::create_symlink("/dev/zero", path);
         }},
        {"a pipe",
         [](const std::filesystem::path& path) {
             std::filesystem::create_directories(path.parent_path());
             ::mkfifo(path.c_str(), 0600);
         }},
    };
}

/// Runs `work` on a thread and waits for it up to 10 s. A call still stuck then (on the pipe
/// at `path`) is let go by a reader opened there, so the test fails instead of holding the
/// suite. True when it had to be let go.
inline bool WaitedOnFile(const std::filesystem::path& path, const std::function<void()>& work) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool waited = !done;
    const int release = waited ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    worker.join();
    if (release >= 0) ::close(release);
    return waited;
}

/// Text for a JSON object file: damage of its structure rather than of its fields.
inline std::vector<Damage> DamageOfAJsonObject() {
    auto text = [](std::string name, std::string content) {
        return Damage{std::move(name), [content](const std::filesystem::path& path) { WriteText(path, content); }};
    };
    std::vector<Damage> all = DamageOfAnyFile();
    all.push_back(text("truncated", "{\"a\": 1, \"b"));
    all.push_back(text("not an object", "[1, 2]"));
    // Within the readers' size caps, so only the nesting refuses them; then one over.
    all.push_back(text("10,000 nested objects", Nested(10'000, true)));
    all.push_back(text("30,000 nested arrays", "{\"a\": " + Nested(30'000, false) + "}"));
    all.push_back(text("100,000 nested objects", Nested(100'000, true)));
    all.push_back(Sparse("2 GiB", std::uintmax_t{2} << 30));
    return all;
}

}  // namespace testing_support
