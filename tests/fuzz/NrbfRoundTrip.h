#pragma once

// The property the NRBF reader keeps on any input, shared by the fuzz target and the corpus
// test: a stream is either rejected with a reason, or accepted, and then what the writer makes
// of the record reads back and writes again to the same bytes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/format/NrbfReader.h"
#include "platform/format/NrbfWriter.h"

namespace fuzz_support {

/// Empty when the property holds; otherwise what broke. `accepted` tells whether the reader
/// took the bytes.
inline std::string NrbfRoundTripFault(std::span<const std::uint8_t> bytes, bool* accepted = nullptr) {
    std::string error;
    const auto record = engine::NrbfReader::ReadSingleClassRecord(bytes, &error);
    if (accepted) *accepted = record.has_value();
    if (!record) return error.empty() ? "rejected without an error text" : "";

    const std::vector<std::uint8_t> written = engine::NrbfWriter::Write(*record);
    const auto reread = engine::NrbfReader::ReadSingleClassRecord(written, &error);
    if (!reread) return "own output rejected: " + error;
    if (engine::NrbfWriter::Write(*reread) != written) return "write-read-write changed the bytes";
    return {};
}

}  // namespace fuzz_support
