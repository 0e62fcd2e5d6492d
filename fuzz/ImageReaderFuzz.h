#pragma once

// The check the image-file reader targets share: arbitrary bytes as a file of the reader's
// kind. The reader either refuses them, or gives pixel data that agrees with what its header
// read reported, whose levels fill their faces as its format says, whose palette (for the
// palette formats) names every index, and which it fills again when handed back for reuse.
// A refusal says why (GetLastError), a success leaves no reason. Nothing it made outlives the
// image.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/image/NiImageFileReader.h"
#include "engine/core/image/NiPalette.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"

namespace ImageReaderFuzz {

template <class Reader>
struct Fixture {
    TempFolder Folder;
    Reader ImageReader;

    Fixture() {
        if (!Folder.IsValid()) {
            std::abort();
        }
        NiInit();
    }
};

// Whether the level tables agree with the format and every byte of every face is there.
inline bool LevelsAgree(const NiPixelData& image) {
    std::uint64_t offset = 0;
    for (std::uint32_t level = 0; level < image.GetMipmapLevels(); level++) {
        if (image.GetOffset(level) != offset) {
            return false;
        }
        offset += NiPixelData::ComputeLevelSize(image.GetPixelFormat(), image.GetWidth(level),
                                                image.GetHeight(level));
    }
    if (offset != image.GetSizeInBytes()) {
        return false;
    }
    volatile std::uint8_t sum = 0;
    for (std::uint32_t face = 0; face < image.GetFaces(); face++) {
        const std::uint8_t* pixels = image.GetPixels(0, face);
        for (std::uint32_t i = 0; i < image.GetSizeInBytes(); i++) {
            sum = static_cast<std::uint8_t>(sum + pixels[i]);
        }
    }
    return true;
}

// Whether a palette format's image has a palette of an entry for every index.
inline bool PaletteAgrees(const NiPixelData& image) {
    const std::uint32_t format = image.GetPixelFormat().GetFormat();
    if (format != NiPixelFormat::FORMAT_PAL && format != NiPixelFormat::FORMAT_PALALPHA) {
        return true;
    }
    const NiPalette* palette = image.GetPalette();
    return palette && palette->GetNumEntries() >= (1u << image.GetPixelFormat().GetBitsPerPixel());
}

// Whether the reader's last error is empty exactly when its last read succeeded.
inline bool GivesReasonOnlyForRefusal(const NiImageFileReader& reader, bool succeeded) {
    return succeeded == (reader.GetLastError()[0] == '\0');
}

template <class Reader>
int Run(const std::uint8_t* data, std::size_t size) {
    static Fixture<Reader> fixture;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!fixture.Folder.WriteFile("input", bytes)) {
        std::abort();
    }
    const std::string path = fixture.Folder.PathOf("input");
    const std::uint32_t liveBefore = NiRefObject::GetLiveObjectCount();
    {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        NiPixelFormat format;
        bool mipmap = false;
        std::uint32_t faces = 0;
        bool header = false;
        {
            NiFile file(path.c_str(), NiFile::READ_ONLY);
            header = fixture.ImageReader.ReadHeader(file, width, height, format, mipmap, faces);
            if (!GivesReasonOnlyForRefusal(fixture.ImageReader, header)) {
                std::abort(); // a refused header without a reason, or a reason for a success
            }
        }
        NiFile file(path.c_str(), NiFile::READ_ONLY);
        NiPixelDataPtr image = fixture.ImageReader.ReadFile(file, nullptr);
        if (!GivesReasonOnlyForRefusal(fixture.ImageReader, image != nullptr)) {
            std::abort(); // a refused file without a reason, or a reason for a success
        }
        if (image) {
            if (!header || image->GetWidth(0) != width || image->GetHeight(0) != height ||
                image->GetPixelFormat() != format || image->GetFaces() != faces) {
                std::abort(); // the image is not what its header read said
            }
            if (!LevelsAgree(*image) || !PaletteAgrees(*image)) {
                std::abort(); // the image does not hold what its format says
            }
            NiFile again(path.c_str(), NiFile::READ_ONLY);
            NiPixelDataPtr reused = fixture.ImageReader.ReadFile(again, image);
            if (reused != image) {
                std::abort(); // an image of the file's own kind is not filled again
            }
        }
    }
    if (NiRefObject::GetLiveObjectCount() != liveBefore) {
        std::abort(); // objects of the read outlived it
    }
    return 0;
}

} // namespace ImageReaderFuzz
