// libFuzzer target for the NRBF reader. Besides "never crash", checks that whatever the
// reader accepts survives a write and a second read unchanged: Write(Read(x)) is a fixed point.
// Seeds and every input it ever broke on live in corpus/nrbf_reader/, which a plain test also
// replays in every build.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/fuzz/NrbfRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = fuzz_support::NrbfRoundTripFault({data, size});
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        __builtin_trap();
    }
    return 0;
}
