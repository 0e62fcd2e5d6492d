// Arbitrary bytes as a scene file holding pixel data, handed to the full image converter: the
// block decoder, every conversion between the predefined formats with and without mipmaps,
// mipmap chains and bump maps either refuse the image or give images whose tables agree with
// their formats, without reading or writing past any image, and nothing made is left behind.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/image/NiTexture.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiTypeRecord.h"
#include "engine/renderer/image/NiDXTDecoder.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"

namespace {

using F = NiPixelFormat;

const NiPixelFormat* const g_apkFormats[] = {
    &F::PAL4,   &F::PALA4,  &F::PAL8,   &F::PALA8,      &F::RGB24,  &F::RGBA32,
    &F::RGBA16, &F::BGRA16, &F::BUMP16, &F::BUMPLUMA32, &F::DXT1,   &F::DXT5,
    &F::BGR565, &F::BGR24,  &F::BGRA32, &F::BGRA4444,   &F::RGBX32, &F::RGBA64,
};

// Whether every level lies inside its face at the size its format gives it.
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

void Check(const NiPixelData* image) {
    if (image && !TablesAgree(*image)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = [] {
        NiInit();
        return true;
    }();
    (void)started;
    const std::uint32_t liveBefore = NiRefObject::GetLiveObjectCount();
    {
        NiObjectStream stream;
        if (!stream.Load(reinterpret_cast<const char*>(data), static_cast<std::uint32_t>(size)) ||
            stream.GetObjectCount() == 0) {
            return 0;
        }
        NiRefPtr<NiPixelData> image = NiDynamicCast<NiPixelData>(stream.GetObjectAt(0));
        if (!image) {
            return 0;
        }
        NiFullImageConverterPtr converter = new NiFullImageConverter;
        NiDXTDecoder decoder;
        NiRefPtr<NiPixelData> decoded = decoder.Decompress(*image);
        Check(decoded);

        for (const NiPixelFormat* format : g_apkFormats) {
            for (bool mipmap : {false, true}) {
                NiRefPtr<NiPixelData> converted =
                    converter->ConvertPixelData(*image, *format, nullptr, mipmap);
                Check(converted);
                // Into an image of that format and the source's size, and back.
                if (converted && converted != image) {
                    NiRefPtr<NiPixelData> back = converter->ConvertPixelData(
                        *converted, image->GetPixelFormat(), image, false);
                    Check(back);
                }
            }
            NiRefPtr<NiPixelData> bumped = converter->MakeBumpMap(*image, *format);
            Check(bumped);
        }
        NiRefPtr<NiPixelData> mipmapped = converter->GenerateMipmaps(*image, nullptr);
        Check(mipmapped);
        NiRefPtr<NiPixelData> inPlace = converter->GenerateMipmaps(*image, image);
        Check(inPlace);
        for (std::uint32_t layout = 0; layout < 14; layout++) {
            const NiTexture::FormatPrefs prefs(layout, 3, 2);
            NiRefPtr<NiPixelData> preferred =
                converter->ConvertToPreferredFormat(4, prefs, *image, image->GetPixelFormat());
            Check(preferred);
        }
    }
    if (NiRefObject::GetLiveObjectCount() != liveBefore) {
        std::abort(); // an image made on the way outlived the conversion
    }
    return 0;
}
