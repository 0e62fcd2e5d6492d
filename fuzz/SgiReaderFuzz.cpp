// Arbitrary bytes as a SGI file: see ImageReaderFuzz.h for what must hold.

#include <cstddef>
#include <cstdint>

#include "engine/renderer/image/NiSGIImageReader.h"
#include "fuzz/ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return ImageReaderFuzz::Run<NiSGIImageReader>(data, size);
}
