// Arbitrary bytes as a DDS file: see ImageReaderFuzz.h for what must hold.

#include <cstddef>
#include <cstdint>

#include "engine/renderer/image/NiDDSImageReader.h"
#include "fuzz/ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return ImageReaderFuzz::Run<NiDDSImageReader>(data, size);
}
