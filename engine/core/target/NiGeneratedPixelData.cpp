#include "engine/core/target/NiGeneratedPixelData.h"

#include <cstring>
#include <new>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/object/NiRefPtr.h"

namespace {

constexpr std::uint32_t ID_HIGH_BIT = 0x80000000u;
constexpr std::uint32_t ID_SLOT_MASK = 0x7FFFFFFFu;
// The squares of the checkerboard are half the image.
constexpr std::uint32_t SQUARE_SIZE = NI_GENERATED_IMAGE_SIZE / 2;

constexpr NiColorRGBA BLUE(0.0f, 0.0f, 1.0f, 1.0f);
constexpr NiColorRGBA GREEN(0.0f, 1.0f, 0.0f, 1.0f);
constexpr NiColorRGBA RED(1.0f, 0.0f, 0.0f, 1.0f);
constexpr NiColorRGBA CYAN(0.0f, 1.0f, 1.0f, 1.0f);
constexpr NiColorRGBA MAGENTA(1.0f, 0.0f, 1.0f, 1.0f);
constexpr NiColorRGBA YELLOW(1.0f, 1.0f, 0.0f, 1.0f);

struct GeneratedImage {
    std::uint32_t m_uiFaces;
    NiColorRGBA m_kColorA; // the top-left and bottom-right squares
    NiColorRGBA m_kColorB; // the other two
};

// By the id's low 31 bits; id 0 builds the image of id 5.
constexpr GeneratedImage akImages[NI_GENERATED_IMAGE_COUNT] = {
    {1, MAGENTA, MAGENTA}, {1, BLUE, YELLOW},     {6, GREEN, RED}, {1, CYAN, YELLOW},
    {1, RED, YELLOW},      {1, MAGENTA, MAGENTA}, {1, CYAN, CYAN}, {6, GREEN, YELLOW},
    {6, GREEN, MAGENTA},   {6, GREEN, CYAN},
};

// The format is all zero until the renderer sets one.
NiPixelFormat MakeZeroFormat() {
    const NiPixelFormat::ComponentSlot kZero = {0, 0, 0, 0};
    NiPixelFormat kFormat(0, 0, kZero, kZero, kZero, kZero);
    kFormat.SetFlags(0);
    kFormat.SetRendererHint(0);
    kFormat.SetExtraData(0);
    return kFormat;
}

NiPixelFormat g_kGeneratedFormat = MakeZeroFormat();
NiRefPtr<NiPixelData> g_aspGenerated[NI_GENERATED_IMAGE_COUNT];
NiGeneratedPixelDataCreator g_pfnCreator = nullptr;

// PackComponent
//   One colour component as the format stores it: truncated to 0..255, moved to its place and
//   cut to its bits.
std::uint32_t PackComponent(const NiPixelFormat& kFormat, std::uint32_t eComponent, float fValue) {
    const std::uint32_t uiValue = static_cast<std::uint32_t>(fValue * 255.0f);
    const std::uint32_t uiShift = kFormat.GetShift(eComponent);
    // A component placed beyond 32 bits has no place in the packed value.
    const std::uint32_t uiPlaced = uiShift < 32 ? uiValue << uiShift : 0;
    return uiPlaced & kFormat.GetMask(eComponent);
}

std::uint32_t PackColor(const NiPixelFormat& kFormat, const NiColorRGBA& kColor) {
    return PackComponent(kFormat, NiPixelFormat::COMP_RED, kColor.r) |
           PackComponent(kFormat, NiPixelFormat::COMP_GREEN, kColor.g) |
           PackComponent(kFormat, NiPixelFormat::COMP_BLUE, kColor.b) |
           PackComponent(kFormat, NiPixelFormat::COMP_ALPHA, kColor.a);
}

// BuildImage
//   The checkerboard of a table entry in the generated format; null when it cannot be made.
NiRefPtr<NiPixelData> BuildImage(const GeneratedImage& kImage) {
    NiRefPtr<NiPixelData> spData = new (std::nothrow) NiPixelData(
        NI_GENERATED_IMAGE_SIZE, NI_GENERATED_IMAGE_SIZE, g_kGeneratedFormat, 1, kImage.m_uiFaces);
    if (!spData || !spData->GetPixels(0, 0)) {
        return nullptr;
    }
    // Formats of fewer than 8 bits, or whose pixels take less room than their bit count says,
    // keep zeros rather than leaving the bytes as the allocation found them.
    const std::uint32_t uiFaceSize = spData->GetSizeInBytes();
    const std::uint32_t uiBytesPerPixel = g_kGeneratedFormat.GetBitsPerPixel() / 8u;
    const bool bFits =
        NI_GENERATED_IMAGE_SIZE * NI_GENERATED_IMAGE_SIZE * uiBytesPerPixel <= uiFaceSize;
    const std::uint32_t uiA = PackColor(g_kGeneratedFormat, kImage.m_kColorA);
    const std::uint32_t uiB = PackColor(g_kGeneratedFormat, kImage.m_kColorB);

    for (std::uint32_t uiFace = 0; uiFace < kImage.m_uiFaces; uiFace++) {
        std::uint8_t* pucPixels = spData->GetPixels(0, uiFace);
        std::memset(pucPixels, 0, uiFaceSize);
        if (!bFits) {
            continue;
        }
        for (std::uint32_t uiY = 0; uiY < NI_GENERATED_IMAGE_SIZE; uiY++) {
            for (std::uint32_t uiX = 0; uiX < NI_GENERATED_IMAGE_SIZE; uiX++) {
                const std::uint32_t uiValue = uiX / SQUARE_SIZE == uiY / SQUARE_SIZE ? uiA : uiB;
                std::uint8_t* pucPixel =
                    pucPixels + (uiY * NI_GENERATED_IMAGE_SIZE + uiX) * uiBytesPerPixel;
                for (std::uint32_t uiByte = 0; uiByte < uiBytesPerPixel; uiByte++) {
                    pucPixel[uiByte] =
                        static_cast<std::uint8_t>(uiByte < 4 ? uiValue >> (8 * uiByte) : 0);
                }
            }
        }
    }
    return spData;
}

} // namespace

NiPixelData* GetGeneratedPixelData(NiTexture* pkContext, std::int32_t iID) {
    if (iID >= 0) {
        return nullptr;
    }
    if (!g_pfnCreator) {
        g_pfnCreator = NiDefaultGeneratedPixelDataCreator;
    }
    return g_pfnCreator(pkContext, iID);
}

NiPixelData* NiDefaultGeneratedPixelDataCreator(NiTexture* /*pkContext*/, std::int32_t iID) {
    const std::uint32_t uiID = static_cast<std::uint32_t>(iID);
    if ((uiID & ID_HIGH_BIT) == 0) {
        return nullptr;
    }
    const std::uint32_t uiSlot = uiID & ID_SLOT_MASK;
    if (uiSlot >= NI_GENERATED_IMAGE_COUNT) {
        return nullptr;
    }
    if (!g_aspGenerated[uiSlot]) {
        g_aspGenerated[uiSlot] = BuildImage(akImages[uiSlot]);
    }
    return g_aspGenerated[uiSlot];
}

NiGeneratedPixelDataCreator SetGeneratedPixelDataCreator(NiGeneratedPixelDataCreator pfnCreator) {
    const NiGeneratedPixelDataCreator pfnOld = g_pfnCreator;
    g_pfnCreator = pfnCreator;
    return pfnOld;
}

NiGeneratedPixelDataCreator GetGeneratedPixelDataCreator() {
    return g_pfnCreator;
}

void SetGeneratedPixelFormat(const NiPixelFormat& kFormat) {
    g_kGeneratedFormat = kFormat;
    ReleaseGeneratedPixelData();
}

const NiPixelFormat& GetGeneratedPixelFormat() {
    return g_kGeneratedFormat;
}

void ReleaseGeneratedPixelData() {
    for (NiRefPtr<NiPixelData>& spData : g_aspGenerated) {
        spData = nullptr;
    }
}
