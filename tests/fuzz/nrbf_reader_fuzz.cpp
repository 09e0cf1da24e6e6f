// libFuzzer target for the NRBF reader. Besides "never crash", checks that whatever the
// reader accepts survives a write and a second read unchanged: Write(Read(x)) is a fixed point.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "platform/format/NrbfReader.h"
#include "platform/format/NrbfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto record = engine::NrbfReader::ReadSingleClassRecord({data, size}, &error);
    if (!record) {
        if (error.empty()) {
            std::fprintf(stderr, "rejected without an error text\n");
            __builtin_trap();
        }
        return 0;
    }

    const std::vector<std::uint8_t> written = engine::NrbfWriter::Write(*record);
    const auto reread = engine::NrbfReader::ReadSingleClassRecord(written, &error);
    if (!reread) {
        std::fprintf(stderr, "own output rejected: %s\n", error.c_str());
        __builtin_trap();
    }
    if (engine::NrbfWriter::Write(*reread) != written) {
        std::fprintf(stderr, "write-read-write changed the bytes\n");
        __builtin_trap();
    }
    return 0;
}
