// Arbitrary bytes as a PNG file: the reader either refuses them, saying why, or gives pixel data
// whose size agrees with its format, and nothing it made outlives the image.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPngImageReader.h"
#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"

namespace {

struct Fixture {
    TempFolder Folder;
    NiPngImageReader Reader;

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& fixture = GetFixture();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!fixture.Folder.WriteFile("input.png", bytes)) {
        std::abort();
    }
    const std::uint32_t liveBefore = NiRefObject::GetLiveObjectCount();
    {
        NiFile file(fixture.Folder.PathOf("input.png").c_str(), NiFile::READ_ONLY);
        NiRefPtr<NiPixelData> image = fixture.Reader.ReadFile(file, nullptr);
        if ((image != nullptr) != (fixture.Reader.GetLastError()[0] == '\0')) {
            std::abort(); // a refused file without a reason, or a reason for a success
        }
        if (image) {
            const std::uint64_t pixels =
                static_cast<std::uint64_t>(image->GetWidth()) * image->GetHeight();
            const std::uint64_t expected =
                image->GetPixelStride() ? pixels * image->GetPixelStride() : pixels / 2;
            if (image->GetSizeInBytes() != expected || image->GetMipmapLevels() != 1) {
                std::abort(); // the image does not hold what its format says
            }
            // Every byte is there to be read.
            volatile std::uint8_t sum = 0;
            const std::uint8_t* pixelBytes = image->GetPixels();
            for (std::uint32_t i = 0; i < image->GetSizeInBytes(); i++) {
                sum = static_cast<std::uint8_t>(sum + pixelBytes[i]);
            }
        }
    }
    if (NiRefObject::GetLiveObjectCount() != liveBefore) {
        std::abort(); // objects of the read outlived it
    }
    return 0;
}
