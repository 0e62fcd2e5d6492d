// Arbitrary bytes as a scene file read by the pixel-data image reader: it either refuses them
// or gives pixel data whose level tables agree with its format, and once the reader is gone
// nothing it read is left.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/image/NiNifPixelDataReader.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"

namespace {

struct Fixture {
    TempFolder Folder;

    Fixture() {
        if (!Folder.IsValid()) {
            std::abort();
        }
        NiInit();
    }
};

Fixture& GetFixture() {
    static Fixture fixture;
    return fixture;
}

// Whether every level lies inside its face and every face inside the block.
bool TablesAgree(const NiPixelData& image) {
    std::uint64_t offset = 0;
    for (std::uint32_t level = 0; level < image.GetMipmapLevels(); level++) {
        if (image.GetOffset(level) != offset) {
            return false;
        }
        offset += NiPixelData::ComputeLevelSize(image.GetPixelFormat(), image.GetWidth(level),
                                                image.GetHeight(level));
    }
    return offset == image.GetSizeInBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& fixture = GetFixture();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!fixture.Folder.WriteFile("input.nif", bytes)) {
        std::abort();
    }
    const std::uint32_t liveBefore = NiRefObject::GetLiveObjectCount();
    {
        NiNifPixelDataReader reader;
        NiFile file(fixture.Folder.PathOf("input.nif").c_str(), NiFile::READ_ONLY);
        NiRefPtr<NiPixelData> image = reader.ReadFile(file, nullptr);
        if (image) {
            if (!TablesAgree(*image)) {
                std::abort();
            }
            // The last byte of the last face is there to be read.
            const std::uint32_t faces = image->GetFaces();
            const std::uint32_t levels = image->GetMipmapLevels();
            if (faces && levels && image->GetSizeInBytes(levels - 1)) {
                volatile std::uint8_t last =
                    image->GetPixels(levels - 1, faces - 1)[image->GetSizeInBytes(levels - 1) - 1];
                (void)last;
            }
        }
    }
    if (NiRefObject::GetLiveObjectCount() != liveBefore) {
        std::abort(); // objects of the read outlived the reader
    }
    return 0;
}
