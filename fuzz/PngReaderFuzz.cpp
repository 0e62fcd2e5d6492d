// Arbitrary bytes as a PNG file: see ImageReaderFuzz.h for what must hold.

#include <cstddef>
#include <cstdint>

#include "engine/core/image/NiPngImageReader.h"
#include "fuzz/ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return ImageReaderFuzz::Run<NiPngImageReader>(data, size);
}
