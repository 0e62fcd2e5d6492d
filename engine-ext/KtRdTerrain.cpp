/*
 * Loads a height-map terrain from a text descriptor, builds one shape per tile and layer, and
 * answers height queries and cuts decal patches from the same grid. Load first runs LoadData,
 * which fills settings, heights, textures and blend weights; BuildTiles then assigns layers to
 * tiles and BuildTileLayers makes their shapes under m_spRootNode. Heights are stored row by row
 * and shared: BuildBlockGeometry writes base plus offset into m_pfHeights, which GetHeight and
 * BuildDecalMesh read. Both of these refuse while the root node or the heights are missing.
 */
#include "engine-ext/KtRdTerrain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "engine-ext/AseHeightReader.h"
#include "engine-ext/TextTreeParser.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeDynamicData.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint2.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/MessageBox.h"
#include "platform/system/PlatformFile.h"

namespace {

// The blend textures' preferences: true colour, default alpha, mipmapped.
constexpr NiTexture::FormatPrefs kBlendPrefs(2, 3, 1);

// v truncated towards zero and held within [lLow, lHigh]; lLow for a value that is no number.
std::int64_t TruncClamp(double v, std::int64_t lLow, std::int64_t lHigh) {
    // The negated comparison also catches a NaN, which fails every comparison. Both tests come
    // before the cast because converting a value the integer type cannot hold is undefined.
    if (!(v >= static_cast<double>(lLow))) {
        return lLow;
    }
    if (v >= static_cast<double>(lHigh)) {
        return lHigh;
    }
    return static_cast<std::int64_t>(v);
}

// An array of n floats, null when it cannot be allocated.
std::unique_ptr<float[]> NewFloats(std::uint64_t n, bool bZero) {
    // Keeps the byte count from wrapping where size_t has 32 bits: 2^30 floats would need 2^32
    // bytes and are refused.
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(float)) {
        return nullptr;
    }
    // The trailing parentheses zero the array. Without bZero the values are indeterminate and the
    // caller has to fill them all.
    float* pf = bZero ? new (std::nothrow) float[static_cast<std::size_t>(n)]()
                      : new (std::nothrow) float[static_cast<std::size_t>(n)];
    return std::unique_ptr<float[]>(pf);
}

// Reads uiCount little-endian floats after a count that must equal uiCount.
bool ReadCountedFloats(const char* pcPath, std::uint32_t uiCount, float* pfOut) {
    std::unique_ptr<PlatformFile> spFile = PlatformFile::Open(pcPath, "rb");
    if (!spFile) {
        return false;
    }
    std::uint8_t aucCount[4];
    // A file made for another grid size is refused here: a 257 x 257 grid needs a stored count of
    // 66049.
    if (spFile->Read(aucCount, 4) != 4 || LittleEndian::LoadU32(aucCount) != uiCount) {
        return false;
    }
    std::uint8_t aucChunk[4096];
    std::uint32_t uiDone = 0;
    while (uiDone < uiCount) {
        // Reads at most 1024 floats, the 4096 bytes of the buffer, at a time. A short read fails
        // with pfOut partly written, so the caller must not use its contents after false.
        const std::uint32_t uiTake = std::min<std::uint32_t>(uiCount - uiDone, 1024);
        if (spFile->Read(aucChunk, uiTake * 4) != uiTake * 4) {
            return false;
        }
        for (std::uint32_t i = 0; i < uiTake; i++) {
            const std::uint32_t uiBits = LittleEndian::LoadU32(aucChunk + i * 4);
            // Copies the bit pattern into the float; the bytes were already put in order by
            // LoadU32.
            std::memcpy(&pfOut[uiDone + i], &uiBits, 4);
        }
        uiDone += uiTake;
    }
    return true;
}

// The image of pcPath through the engine's converter, or null.
NiRefPtr<NiPixelData> ReadImage(const char* pcPath) {
    NiImageConverter* pkConverter = NiImageConverter::GetInstance();
    if (!pkConverter) {
        return nullptr;
    }
    return NiRefPtr<NiPixelData>(pkConverter->ReadImageFile(pcPath, nullptr));
}

// The extension of a path as the C library's path splitting gives it: from the last dot of
// the file name, the dot included.
std::string Extension(const std::string& kPath) {
    const std::size_t uiSlash = kPath.find_last_of("\\/");
    const std::size_t uiDot = kPath.find_last_of('.');
    // A dot before the last slash belongs to a folder: "maps.v2/ground" has no extension, while
    // "maps.v2/ground.HTD" gives ".HTD".
    if (uiDot == std::string::npos || (uiSlash != std::string::npos && uiDot < uiSlash)) {
        return std::string();
    }
    return kPath.substr(uiDot);
}

// Goes through a signed 32-bit value, so "-1" becomes 4294967295; text without digits gives 0.
// LoadData refuses either one as a grid width or height.
std::uint32_t ToUnsigned(const std::string& kText) {
    return static_cast<std::uint32_t>(
        static_cast<std::int32_t>(std::strtoll(kText.c_str(), nullptr, 10)));
}

// Text that does not start with a number gives 0. The decimal point is that of the current C
// locale.
float ToFloat(const std::string& kText) {
    return std::strtof(kText.c_str(), nullptr);
}

// QuadTriangles
//   The six corners of quad (column, row) as two triangles from its corners k0 (x, y), k1
//   (x + 1, y), k2 (x, y + 1) and k3 (x + 1, y + 1): the diagonal alternates as a checkerboard,
//   k1-k2 on even quads, k0-k3 on odd ones. The tile meshes, the decal patch and the height
//   query's triangle table follow the same rule.
template <class TINDEX>
void QuadTriangles(std::int64_t lColumn, std::int64_t lRow, TINDEX k0, TINDEX k1, TINDEX k2,
                   TINDEX k3, TINDEX* pkOut) {
    // In both tables the corners run counter-clockwise seen from above (+z), so all triangles face
    // the same way.
    const TINDEX akEven[6] = {k0, k1, k2, k2, k1, k3};
    const TINDEX akOdd[6] = {k0, k1, k3, k0, k3, k2};
    // The column and row must be those of the whole grid, not of a block or patch, or neighbouring
    // pieces would pick different diagonals. Quad (2, 3) has the odd sum 5 and is split along
    // k0-k3.
    const TINDEX* pkCorners = ((lColumn + lRow) % 2 == 0) ? akEven : akOdd;
    std::copy(pkCorners, pkCorners + 6, pkOut);
}

} // namespace

std::uint32_t CKtTerrainLayer::CountTexelsAbove(float fLeft, float fTop, float fRight,
                                                float fBottom, float fThreshold) const {
    if (!m_pfBlendWeights || m_uiBlendWidth == 0 || m_uiBlendHeight == 0) {
        return 0;
    }
    const std::int64_t lBw = m_uiBlendWidth;
    const std::int64_t lBh = m_uiBlendHeight;
    // Holding the edges within 2^40 keeps their differences within 2^41, well inside 64 bits, for
    // any float input.
    constexpr std::int64_t kLimit = std::int64_t(1) << 40;
    const std::int64_t c0 = TruncClamp(double(lBw) * fLeft, -kLimit, kLimit);
    const std::int64_t c1 = TruncClamp(double(lBw) * fRight, -kLimit, kLimit);
    const std::int64_t r0 = TruncClamp(double(lBh) * fTop, -kLimit, kLimit);
    const std::int64_t r1 = TruncClamp(double(lBh) * fBottom, -kLimit, kLimit);
    if (c0 >= c1 || r0 >= r1) {
        return 0;
    }
    if (c1 - c0 <= lBw && r1 - r0 <= lBh) {
        std::uint32_t uiCount = 0;
        for (std::int64_t r = r0; r < r1; r++) {
            // The remainder of a negative number is negative in C++: -1 % 256 is -1, and adding
            // 256 before the second remainder turns it into row 255.
            const std::int64_t lRow = ((r % lBh) + lBh) % lBh;
            for (std::int64_t c = c0; c < c1; c++) {
                const std::int64_t lColumn = ((c % lBw) + lBw) % lBw;
                if (m_pfBlendWeights[static_cast<std::size_t>(lRow * lBw + lColumn)] > fThreshold) {
                    uiCount++;
                }
            }
        }
        return uiCount;
    }
    // A range longer than the map passes some texels more than once: each texel counts as
    // often as the range passes it, found per row and column instead of per pass.
    const auto Passes = [](std::int64_t lFrom, std::int64_t lTo, std::int64_t k, std::int64_t n) {
        // Integer division truncates towards zero, but numbers left of the origin have to round
        // down: FloorDiv(-2, 4) is -((2 + 3) / 4) = -1, where -2 / 4 gives 0.
        const auto FloorDiv = [](std::int64_t a, std::int64_t b) {
            return a >= 0 ? a / b : -((-a + b - 1) / b);
        };
        // Counts the numbers from lFrom up to but not including lTo that fall on texel k of a map
        // n long. For 0 to 10, k = 1 and n = 4 this is FloorDiv(8, 4) - FloorDiv(-2, 4) = 2 + 1 =
        // 3, namely 1, 5 and 9.
        return FloorDiv(lTo - 1 - k, n) - FloorDiv(lFrom - 1 - k, n);
    };
    std::uint64_t ulCount = 0;
    for (std::int64_t lRow = 0; lRow < lBh; lRow++) {
        const std::int64_t lRowPasses = Passes(r0, r1, lRow, lBh);
        if (lRowPasses == 0) {
            continue;
        }
        std::uint64_t ulRow = 0;
        for (std::int64_t lColumn = 0; lColumn < lBw; lColumn++) {
            const std::int64_t lColumnPasses = Passes(c0, c1, lColumn, lBw);
            if (lColumnPasses != 0 &&
                m_pfBlendWeights[static_cast<std::size_t>(lRow * lBw + lColumn)] > fThreshold) {
                ulRow += static_cast<std::uint64_t>(lColumnPasses);
            }
        }
        // Each factor is below 2^41: a product past 2^32 saturates before it could wrap.
        if (ulRow == 0) {
            continue;
        }
        if (ulRow > 0xFFFFFFFFu || static_cast<std::uint64_t>(lRowPasses) > 0xFFFFFFFFu) {
            return 0xFFFFFFFFu;
        }
        ulCount += ulRow * static_cast<std::uint64_t>(lRowPasses);
        // The total stops at the largest 32-bit value instead of wrapping to a small count.
        if (ulCount >= 0xFFFFFFFFu) {
            return 0xFFFFFFFFu;
        }
    }
    return static_cast<std::uint32_t>(ulCount);
}

NiRefPtr<NiSourceTexture> LoadFirstLayerBlendMap(const char* pcPath,
                                                 std::unique_ptr<float[]>& pfWeights, float fFill,
                                                 std::uint32_t& uiWidth, std::uint32_t& uiHeight) {
    // Cleared before anything can fail, so after a null result the layer has no weights and the
    // code that tests m_pfBlendWeights passes it over.
    pfWeights.reset();
    uiWidth = uiHeight = 0;
    NiRefPtr<NiPixelData> spImage = ReadImage(pcPath);
    if (!spImage) {
        MessageBoxA(nullptr, pcPath, "LayerImageNotFound", MB_OK);
        return nullptr;
    }
    // Only the size of the image is used. Every weight becomes fFill, so the bottom layer shows
    // everywhere within its extent whatever the picture holds.
    const std::uint32_t w = spImage->GetWidth();
    const std::uint32_t h = spImage->GetHeight();
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(w, h, NiPixelFormat::RGBA32, 1, 1);
    std::unique_ptr<float[]> spWeights = NewFloats(std::uint64_t(w) * h, false);
    if (!spPixels->GetPixels() || !spWeights) {
        return nullptr;
    }
    std::fill(spWeights.get(), spWeights.get() + std::size_t(w) * h, fFill);
    // memset writes the low byte of the value: a fill of 255 sets all four channels of each texel
    // to 0xFF.
    std::memset(spPixels->GetPixels(), static_cast<int>(fFill), std::size_t(w) * h * 4);
    // The outputs are set only once both buffers exist, so weights and size always belong
    // together.
    pfWeights = std::move(spWeights);
    uiWidth = w;
    uiHeight = h;
    return NiSourceTexture::CreateFromPixelData(spPixels, kBlendPrefs);
}

NiRefPtr<NiSourceTexture> LoadLayerBlendMap(const char* pcPath, std::unique_ptr<float[]>& pfWeights,
                                            std::uint32_t& uiWidth, std::uint32_t& uiHeight) {
    pfWeights.reset();
    uiWidth = uiHeight = 0;
    NiRefPtr<NiPixelData> spImage = ReadImage(pcPath);
    // The copy loop steps through the source three bytes at a time, so any other pixel size is
    // refused.
    if (!spImage || spImage->GetPixelStride() != 3 || !spImage->GetPixels()) {
        return nullptr;
    }
    const std::uint32_t w = spImage->GetWidth();
    const std::uint32_t h = spImage->GetHeight();
    // The loop reads w * h * 3 bytes of the first level; an image that holds fewer is refused
    // before it.
    if (spImage->GetSizeInBytes(0) < std::uint64_t(w) * h * 3) {
        return nullptr;
    }
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(w, h, NiPixelFormat::RGBA32, 1, 1);
    std::unique_ptr<float[]> spWeights = NewFloats(std::uint64_t(w) * h, false);
    if (!spPixels->GetPixels() || !spWeights) {
        return nullptr;
    }
    const std::uint8_t* pucSource = spImage->GetPixels();
    std::uint8_t* pucTarget = spPixels->GetPixels();
    for (std::uint32_t y = 0; y < h; y++) {
        for (std::uint32_t x = 0; x < w; x++) {
            const std::uint8_t* pucTexel = pucSource + (std::size_t(y) * w + x) * 3;
            // Rows are turned upside down: with h = 256, source row 0 lands in row 255. Weights
            // and texture use the same index and so stay aligned.
            const std::size_t t = std::size_t(h - 1 - y) * w + x;
            // Two source channels serve two purposes: the first byte becomes the weight, from 0 to
            // 255, used for deciding which quads are built, and the second is repeated over all
            // four channels of the texture.
            spWeights[t] = pucTexel[0];
            std::memset(pucTarget + t * 4, pucTexel[1], 4);
        }
    }
    pfWeights = std::move(spWeights);
    uiWidth = w;
    uiHeight = h;
    return NiSourceTexture::CreateFromPixelData(spPixels, kBlendPrefs);
}

KtRdTerrain::KtRdTerrain() = default;

KtRdTerrain::~KtRdTerrain() = default;

std::string KtRdTerrain::Resolve(const std::string& kRelative) {
    return MakeResourcePath(m_kPath, kRelative.c_str());
}

// Called by WalkTextTree for the descriptor's nodes: the node's text is the key and its first
// child's text the value. It answers true in every case, for unknown keys too.
bool KtRdTerrain::ApplyKey(TextTreeNode* pkNode, void* pvTerrain, int) {
    KtRdTerrain& kTerrain = *static_cast<KtRdTerrain*>(pvTerrain);
    const std::string& kKey = pkNode->m_kText;
    // Handled before the test for a value, because a layer counts even without one. A "Layer" node
    // has to be visited before its own keys, which go to the latest layer.
    if (kKey == "Layer") {
        kTerrain.m_kLayers.emplace_back();
        kTerrain.m_uiLayerCount++;
        return true;
    }
    if (pkNode->m_kChildren.empty() || !pkNode->m_kChildren.front()) {
        return true; // a key without a value
    }
    const std::string& kValue = pkNode->m_kChildren.front()->m_kText;
    if (kKey == "KTFILE") {
        kTerrain.m_kFileKind = kValue;
    } else if (kKey == "FILE_VER") {
        kTerrain.m_kFileVersion = kValue;
    } else if (kKey == "VerTexColorTexture") {
        kTerrain.m_kVertexColorFileName = kValue;
    } else if (kKey == "HeightFileName") {
        kTerrain.m_kHeightFileName = kValue;
    } else if (kKey == "HEIGHTMAP_WIDTH") {
        kTerrain.m_uiWidth = ToUnsigned(kValue);
        // The width counts samples, not quads: 257 gives last column 256. A width of 0 wraps here,
        // and LoadData later refuses anything below 2.
        kTerrain.m_uiLastColumn = kTerrain.m_uiWidth - 1;
    } else if (kKey == "HEIGHTMAP_HEIGHT") {
        kTerrain.m_uiHeight = ToUnsigned(kValue);
        kTerrain.m_uiLastRow = kTerrain.m_uiHeight - 1;
    } else if (kKey == "OneBlockWidth") {
        kTerrain.m_fQuadWidth = ToFloat(kValue);
    } else if (kKey == "OneBlockHeight") {
        kTerrain.m_fQuadHeight = ToFloat(kValue);
    } else if (kKey == "QuadsWide") {
        kTerrain.m_uiQuadsWide = ToUnsigned(kValue);
        kTerrain.m_uiTileVertsX = kTerrain.m_uiQuadsWide + 1;
    } else if (kKey == "QuadsHigh") {
        kTerrain.m_uiQuadsHigh = ToUnsigned(kValue);
        kTerrain.m_uiTileVertsY = kTerrain.m_uiQuadsHigh + 1;
    } else if (!kTerrain.m_kLayers.empty()) {
        // Layer keys apply to the latest layer; before the first one they are ignored.
        CKtTerrainLayer& kLayer = kTerrain.m_kLayers.back();
        if (kKey == "DiffuseFileName") {
            kLayer.m_kDiffuseFileName = kValue;
        } else if (kKey == "BlendFileName") {
            kLayer.m_kBlendFileName = kValue;
        } else if (kKey == "StartPos_X") {
            kLayer.m_fStartX = ToFloat(kValue);
        } else if (kKey == "StartPos_Y") {
            kLayer.m_fStartY = ToFloat(kValue);
        } else if (kKey == "Width") {
            kLayer.m_fWidth = ToFloat(kValue);
        } else if (kKey == "Height") {
            kLayer.m_fHeight = ToFloat(kValue);
        } else if (kKey == "UVScaleDiffuse") {
            kLayer.m_fUVScaleDiffuse = ToFloat(kValue);
        } else if (kKey == "UVScaleBlend") {
            kLayer.m_fUVScaleBlend = ToFloat(kValue);
        }
    }
    return true;
}

bool KtRdTerrain::LoadHtdHeights(const std::string& kPath) {
    {
        // This trial open, closed again at the end of the scope, tells a file that cannot be
        // opened, which shows a message, from one with the wrong count or length, which only
        // returns false.
        std::unique_ptr<PlatformFile> spFile = PlatformFile::Open(kPath.c_str(), "rb");
        if (!spFile) {
            MessageBoxA(nullptr, kPath.c_str(), "FileOpenError", MB_OK);
            return false;
        }
    }
    if (!ReadCountedFloats(kPath.c_str(), m_kVertexDims.m_uiCount, m_pfHeights.get())) {
        return false;
    }
    // The loaded heights are kept apart as the base, so that offsets are added to them and not to
    // an earlier sum.
    std::copy(m_pfHeights.get(), m_pfHeights.get() + m_kVertexDims.m_uiCount,
              m_pfBaseHeights.get());
    m_fHeightScale = 1.0f;
    m_fHeightOffset = 0.0f;
    // The offsets lie beside the heights with a "G" added to the name, as in "map.HTD" and
    // "map.HTDG". The result is ignored because the file is optional: without it the offsets are
    // 0.
    LoadHeightOffsets((kPath + "G").c_str());
    return true;
}

bool KtRdTerrain::LoadAseHeights(const std::string& kPath) {
    AseHeightReader kReader;
    kReader.Load(kPath.c_str());
    // Copies no more than both sides hold. Samples the reader does not supply stay 0, so a reader
    // without heights gives a flat grid, and the answer is still true.
    const std::uint32_t uiCopy =
        kReader.m_pfHeights ? std::min(kReader.m_uiCount, m_kVertexDims.m_uiCount) : 0;
    std::fill(m_pfHeights.get(), m_pfHeights.get() + m_kVertexDims.m_uiCount, 0.0f);
    std::copy(kReader.m_pfHeights, kReader.m_pfHeights + uiCopy, m_pfHeights.get());
    std::copy(m_pfHeights.get(), m_pfHeights.get() + m_kVertexDims.m_uiCount,
              m_pfBaseHeights.get());
    m_fHeightScale = 1.0f;
    m_fHeightOffset = 0.0f;
    return true;
}

bool KtRdTerrain::LoadData(const char* pcDescriptorPath) {
    if (!pcDescriptorPath || !PlatformFile::Open(pcDescriptorPath, "r")) {
        return false;
    }
    // ApplyKey appends layers, so those of an earlier load have to go first.
    m_uiLayerCount = 0;
    m_kLayers.clear();
    TextTreeParser kParser;
    TextTreeNode* pkRoot = kParser.ParseFile(pcDescriptorPath);
    if (!pkRoot) {
        return false;
    }
    WalkTextTree(pkRoot, &KtRdTerrain::ApplyKey, this);
    // Both are compared as text, so the version must be spelled exactly "0.01".
    if (m_kFileKind != "HeightMap" || m_kFileVersion != "0.01") {
        return false;
    }
    // A grid the tiles and their 16-bit shapes can hold.
    const std::uint64_t uiSamples = std::uint64_t(m_uiWidth) * m_uiHeight;
    const std::uint64_t uiTileSamples =
        (std::uint64_t(m_uiQuadsWide) + 1) * (std::uint64_t(m_uiQuadsHigh) + 1);
    // Fewer than two samples make no quad, and zero quads per tile would divide by zero where the
    // tiles are counted. The negated comparisons also refuse a quad size that is not a number.
    if (m_uiWidth < 2 || m_uiHeight < 2 || uiSamples > 0xFFFFFFFFu || m_uiQuadsWide == 0 ||
        m_uiQuadsHigh == 0 || uiTileSamples > kMaxTileSamples || !(m_fQuadWidth > 0.0f) ||
        !(m_fQuadHeight > 0.0f)) {
        return false;
    }
    // The comparison is case-sensitive: ".HTD" passes and ".htd" is refused, before any memory is
    // taken.
    const std::string kExtension = Extension(m_kHeightFileName);
    if (kExtension != ".ASE" && kExtension != ".HTD") {
        return false;
    }
    m_pfHeights = NewFloats(uiSamples, false);
    m_pfBaseHeights = NewFloats(uiSamples, false);
    m_pfHeightOffsets = NewFloats(uiSamples, true);
    // The arrays are kept or dropped together, since later code takes m_pfHeights as the sign that
    // heights exist.
    if (!m_pfHeights || !m_pfBaseHeights || !m_pfHeightOffsets) {
        m_pfHeights.reset();
        m_pfBaseHeights.reset();
        m_pfHeightOffsets.reset();
        return false;
    }
    // The height loaders take the number of samples from m_kVertexDims, so it has to be set before
    // they run.
    m_kVertexDims = {m_uiWidth, m_uiHeight, static_cast<std::uint32_t>(uiSamples)};
    const std::string kHeightPath = Resolve(m_kHeightFileName);
    const bool bHeights =
        kExtension == ".ASE" ? LoadAseHeights(kHeightPath) : LoadHtdHeights(kHeightPath);
    if (!bHeights) {
        return false;
    }
    // Without a usable image this stays null, and BuildBlockGeometry then gives the vertices
    // white.
    m_spVertexColorImage = nullptr;
    if (!m_kVertexColorFileName.empty()) {
        NiRefPtr<NiPixelData> spImage = ReadImage(Resolve(m_kVertexColorFileName).c_str());
        // The vertices address the image by the terrain's width: only a W x H image serves.
        if (spImage && spImage->GetWidth() == m_uiWidth && spImage->GetHeight() == m_uiHeight &&
            spImage->GetPixelStride() >= 3 && spImage->GetPixels() &&
            spImage->GetSizeInBytes(0) >= uiSamples * spImage->GetPixelStride()) {
            m_spVertexColorImage = spImage;
        }
    }
    for (std::size_t i = 0; i < m_kLayers.size(); i++) {
        CKtTerrainLayer& kLayer = m_kLayers[i];
        const std::string kBlendPath = Resolve(kLayer.m_kBlendFileName);
        // The bottom layer is filled with weight 255; only the layers above it take their weights
        // from their image.
        kLayer.m_spBlendTexture =
            i == 0 ? LoadFirstLayerBlendMap(kBlendPath.c_str(), kLayer.m_pfBlendWeights, 255.0f,
                                            kLayer.m_uiBlendWidth, kLayer.m_uiBlendHeight)
                   : LoadLayerBlendMap(kBlendPath.c_str(), kLayer.m_pfBlendWeights,
                                       kLayer.m_uiBlendWidth, kLayer.m_uiBlendHeight);
        kLayer.m_spDiffuseTexture = NiSourceTexture::Create(
            Resolve(kLayer.m_kDiffuseFileName).c_str(), NiSourceTexture::GetDefaultFormatPrefs());
        if (kLayer.m_pfBlendWeights) {
            // The step is the size of a blend texel in grid samples. A layer 257 samples wide
            // spans 256 quads, so with a map of 512 texels each one covers (257 - 1) / 512 = 0.5
            // of a quad.
            kLayer.m_fTexelStepX = (kLayer.m_fWidth - 1.0f) / float(kLayer.m_uiBlendWidth);
            kLayer.m_fTexelStepY = (kLayer.m_fHeight - 1.0f) / float(kLayer.m_uiBlendHeight);
        }
    }
    // Only whole tiles are made: a width of 257 with 32 quads per tile gives 256 / 32 = 8 tiles,
    // and a width of 260 gives 8 as well.
    m_uiTilesX = (m_uiWidth - 1) / m_uiQuadsWide;
    m_uiTilesY = (m_uiHeight - 1) / m_uiQuadsHigh;
    m_uiTileCount = m_uiTilesX * m_uiTilesY; // at most (W - 1)(H - 1) / 1
    // Compares the layers with one another, so it has to wait until all of them have their weights
    // and texel steps.
    HideCoveredTexels();
    return true;
}

bool KtRdTerrain::LoadHeightOffsets(const char* pcPath) {
    m_pfHeightOffsets = NewFloats(m_kVertexDims.m_uiCount, true);
    if (!m_pfHeightOffsets) {
        return false;
    }
    if (!ReadCountedFloats(pcPath, m_kVertexDims.m_uiCount, m_pfHeightOffsets.get())) {
        // The read may have stopped halfway, so the part already written is zeroed again.
        std::fill(m_pfHeightOffsets.get(), m_pfHeightOffsets.get() + m_kVertexDims.m_uiCount, 0.0f);
        return false;
    }
    return true;
}

void KtRdTerrain::HideCoveredTexels() {
    if (m_uiLayerCount < 2) {
        return;
    }
    // Going from the bottom up, each layer is compared with higher layers whose weights are still
    // as loaded; a weight already set to 0 there would read as not covering. The top layer has
    // nothing above it and is left out.
    for (std::uint32_t i = 0; i + 1 < m_uiLayerCount; i++) {
        HideCoveredLayerTexels(i);
    }
}

void KtRdTerrain::HideCoveredLayerTexels(std::uint32_t uiLayer) {
    if (uiLayer >= m_uiLayerCount || m_kLayers[uiLayer].m_uiBlendHeight == 0 ||
        !m_kLayers[uiLayer].m_pfBlendWeights) {
        return;
    }
    CKtTerrainLayer& kLayer = m_kLayers[uiLayer];
    for (std::uint32_t v = 0; v < kLayer.m_uiBlendHeight; v++) {
        // Texel indices are turned into grid samples, the one measure the layers share, since
        // their blend maps may differ in size and position.
        const float fY0 = kLayer.m_fStartY + float(v) * kLayer.m_fTexelStepY;
        for (std::uint32_t u = 0; u < kLayer.m_uiBlendWidth; u++) {
            const float fX0 = kLayer.m_fStartX + float(u) * kLayer.m_fTexelStepX;
            for (std::uint32_t j = uiLayer + 1; j < m_uiLayerCount; j++) {
                // One higher layer has to cover the whole texel at weight 255 by itself; two
                // layers that cover half of it each do not add up.
                if (IsAreaCovered(j, fX0, fY0, fX0 + kLayer.m_fTexelStepX,
                                  fY0 + kLayer.m_fTexelStepY, 255.0f)) {
                    // Only the weight changes, not the blend texture. BuildBlockGeometry counts
                    // these weights, so a quad whose texels are all hidden can be left out of the
                    // lower layer.
                    kLayer.m_pfBlendWeights[std::size_t(v) * kLayer.m_uiBlendWidth + u] = 0.0f;
                }
            }
        }
    }
}

bool KtRdTerrain::IsAreaCovered(std::uint32_t uiLayer, float fX0, float fY0, float fX1, float fY1,
                                float fThreshold) const {
    if (uiLayer >= m_kLayers.size()) {
        return false;
    }
    const CKtTerrainLayer& kLayer = m_kLayers[uiLayer];
    // Without a blend map (or with steps that measure nothing) a layer covers nothing.
    if (!kLayer.m_pfBlendWeights || !(kLayer.m_fTexelStepX > 0.0f) ||
        !(kLayer.m_fTexelStepY > 0.0f)) {
        return false;
    }
    const float fEx = kLayer.m_fStartX + kLayer.m_fWidth - 1.0f;
    const float fEy = kLayer.m_fStartY + kLayer.m_fHeight - 1.0f;
    // A rectangle beside the layer is not covered. One that overlaps it is clipped next, and only
    // the part inside the layer is judged.
    if (fX0 > fEx || fX1 < kLayer.m_fStartX || fY0 > fEy || fY1 < kLayer.m_fStartY) {
        return false;
    }
    fX0 = std::max(fX0, kLayer.m_fStartX);
    fX1 = std::min(fX1, fEx);
    fY0 = std::max(fY0, kLayer.m_fStartY);
    fY1 = std::min(fY1, fEy);
    const std::int64_t lBw = kLayer.m_uiBlendWidth;
    const std::int64_t lBh = kLayer.m_uiBlendHeight;
    // Turns a grid position into a texel index. For an upper edge a fraction above 0.01 counts as
    // one more texel, so 12.5 becomes 13 while 12.005, which may be mere rounding error, stays 12.
    const auto Texel = [](float f, float fStart, float fStep, bool bRoundUp) {
        const double d = (double(f) - fStart) / fStep;
        std::int64_t l = TruncClamp(d, -1, std::int64_t(1) << 32);
        if (bRoundUp && d - double(l) > 0.01) {
            l++;
        }
        return l;
    };
    // The range is widened by one texel on each side and held inside the map; the upper ends are
    // exclusive. A rectangle from texel edge 10 to 11 gives c0 = 9 and c1 = 12, so columns 9, 10
    // and 11 must all reach the threshold.
    const std::int64_t c0 =
        std::max<std::int64_t>(Texel(fX0, kLayer.m_fStartX, kLayer.m_fTexelStepX, false) - 1, 0);
    const std::int64_t r0 =
        std::max<std::int64_t>(Texel(fY0, kLayer.m_fStartY, kLayer.m_fTexelStepY, false) - 1, 0);
    const std::int64_t c1 = std::min<std::int64_t>(
        Texel(fX1, kLayer.m_fStartX, kLayer.m_fTexelStepX, true) + 1, lBw - 1);
    const std::int64_t r1 = std::min<std::int64_t>(
        Texel(fY1, kLayer.m_fStartY, kLayer.m_fTexelStepY, true) + 1, lBh - 1);
    if (r0 >= r1) {
        return true;
    }
    for (std::int64_t r = r0; r < r1; r++) {
        for (std::int64_t c = c0; c < c1; c++) {
            if (kLayer.m_pfBlendWeights[static_cast<std::size_t>(r * lBw + c)] < fThreshold) {
                return false;
            }
        }
    }
    return true;
}

bool KtRdTerrain::Load(const char* pcDescriptorPath) {
    if (!LoadData(pcDescriptorPath)) {
        return false;
    }
    NiAlphaProperty* pkAlpha = new NiAlphaProperty;
    // Blending source alpha onto inverse source alpha, no alpha test, no sorting.
    pkAlpha->SetFlags(0x20ED);
    // The root node has to exist before BuildTileLayers runs, because BuildBlockGeometry attaches
    // each shape to it. The alpha property sits on this node and reaches the shapes when
    // UpdateProperties runs at the end.
    m_spRootNode = new NiNode;
    m_spRootNode->AttachPropertyRef(pkAlpha);
    BuildTiles();
    BuildTileLayers();
    m_spRootNode->UpdateProperties();
    return true;
}

void KtRdTerrain::BuildTiles() {
    m_pkTiles.reset(new CKtTerrainTile[m_uiTileCount]);
    for (std::uint32_t ty = 0; ty < m_uiTilesY; ty++) {
        for (std::uint32_t tx = 0; tx < m_uiTilesX; tx++) {
            CKtTerrainTile& kTile = m_pkTiles[tx + ty * m_uiTilesX];
            // Neighbouring tiles share their border samples: with 32 quads per tile the first one
            // uses columns 0 to 32 and the second 32 to 64, which leaves no gap between them.
            kTile.m_uiStartX = tx * m_uiQuadsWide;
            kTile.m_uiStartY = ty * m_uiQuadsHigh;
            kTile.m_uiVertsX = m_uiQuadsWide + 1;
            kTile.m_uiVertsY = m_uiQuadsHigh + 1;
            kTile.m_uiQuadsX = m_uiQuadsWide;
            kTile.m_uiQuadsY = m_uiQuadsHigh;
        }
    }
    // Without tiles in one direction, m_uiTilesX - 1 or m_uiTilesY - 1 below would wrap to a huge
    // upper limit.
    if (m_uiTileCount == 0) {
        return;
    }
    for (std::uint32_t i = 0; i < m_uiLayerCount; i++) {
        const CKtTerrainLayer& kLayer = m_kLayers[i];
        const float fEx = kLayer.m_fWidth - 1.0f + kLayer.m_fStartX;
        const float fEy = kLayer.m_fHeight - 1.0f + kLayer.m_fStartY;
        // A layer wholly beside the grid has to be skipped here, because the clamping below would
        // otherwise put it on the tiles at the edge.
        if (kLayer.m_fStartX > float(m_uiWidth) || fEx < 0.0f) {
            continue;
        }
        if (kLayer.m_fStartY > float(m_uiHeight) || fEy < 0.0f) {
            continue;
        }
        // Finds the first and last tile the layer touches. A layer starting at 40 with a width of
        // 65 ends at sample 104; with 32 quads per tile, 1.25 and 3.25 truncate to tiles 1 to 3.
        const std::int64_t tx0 =
            TruncClamp(kLayer.m_fStartX * (1.0f / float(m_uiQuadsWide)), 0, m_uiTilesX - 1);
        const std::int64_t tx1 = TruncClamp(fEx * (1.0f / float(m_uiQuadsWide)), 0, m_uiTilesX - 1);
        const std::int64_t ty0 =
            TruncClamp(kLayer.m_fStartY / float(m_uiQuadsHigh), 0, m_uiTilesY - 1);
        const std::int64_t ty1 = TruncClamp(fEy / float(m_uiQuadsHigh), 0, m_uiTilesY - 1);
        for (std::int64_t ty = ty0; ty <= ty1; ty++) {
            for (std::int64_t tx = tx0; tx <= tx1; tx++) {
                m_pkTiles[static_cast<std::size_t>(tx + ty * m_uiTilesX)].m_kLayerIndices.insert(i);
            }
        }
    }
}

void KtRdTerrain::BuildTileLayers() {
    for (std::uint32_t t = 0; t < m_uiTileCount; t++) {
        CKtTerrainTile& kTile = m_pkTiles[t];
        const std::int64_t lTileX1 = std::int64_t(kTile.m_uiStartX) + m_uiQuadsWide;
        const std::int64_t lTileY1 = std::int64_t(kTile.m_uiStartY) + m_uiQuadsHigh;
        for (std::uint32_t i : kTile.m_kLayerIndices) {
            CKtTerrainLayer& kLayer = m_kLayers[i];
            constexpr std::int64_t kLimit = std::int64_t(1) << 40;
            // Blocks consist of whole quads, so the layer's start is truncated to a sample, and
            // its end is counted from that truncated start.
            const std::int64_t lx0 = TruncClamp(kLayer.m_fStartX, -kLimit, kLimit);
            const std::int64_t lx1 =
                TruncClamp(double(kLayer.m_fWidth) - 1.0 + double(lx0), -kLimit, kLimit);
            const std::int64_t ly0 = TruncClamp(kLayer.m_fStartY, -kLimit, kLimit);
            const std::int64_t ly1 =
                TruncClamp(double(kLayer.m_fHeight) - 1.0 + double(ly0), -kLimit, kLimit);
            boost::shared_ptr<CKtBlockObject> spBlock(new CKtBlockObject);
            // The block points into m_kLayers, so that vector must not grow or be cleared while
            // blocks are in use.
            spBlock->m_pkLayer = &kLayer;
            // The block is the overlap of tile and layer in samples: a tile from 32 to 64 and a
            // layer from 40 to 104 give 40 to 64, which is 24 quads. The tile's start is never
            // negative, so the casts below get no negative number.
            const std::int64_t x0 = std::max<std::int64_t>(kTile.m_uiStartX, lx0);
            const std::int64_t x1 = std::min(lTileX1, lx1);
            const std::int64_t y0 = std::max<std::int64_t>(kTile.m_uiStartY, ly0);
            const std::int64_t y1 = std::min(lTileY1, ly1);
            // An empty clip keeps a rectangle without quads.
            spBlock->m_uiX0 = static_cast<std::uint32_t>(x0);
            spBlock->m_uiY0 = static_cast<std::uint32_t>(y0);
            spBlock->m_uiX1 = static_cast<std::uint32_t>(std::max(x1, x0));
            spBlock->m_uiY1 = static_cast<std::uint32_t>(std::max(y1, y0));
            auto kInserted = kTile.m_kBlocks.insert({i, spBlock});
            // Works on the block the tile's map holds, so the shape is recorded where the tile can
            // find it.
            BuildBlockGeometry(*kInserted.first->second);
        }
    }
}

bool KtRdTerrain::BuildBlockGeometry(CKtBlockObject& kBlock) {
    const CKtTerrainLayer& kLayer = *kBlock.m_pkLayer;
    if (!kLayer.m_pfBlendWeights) {
        return false;
    }
    // The blend coordinate gained per grid sample: a layer 257 wide with a blend scale of 1 gives
    // 1 / 256, so the map spans the layer's width exactly once.
    const float s = kLayer.m_fUVScaleBlend / (kLayer.m_fWidth - 1.0f);
    const float fUs = (float(kBlock.m_uiX0) - kLayer.m_fStartX) * s;
    const float fVs = (float(kBlock.m_uiY0) - kLayer.m_fStartY) * s;
    std::map<std::uint32_t, std::uint32_t> kVertexOf;
    std::vector<std::uint32_t> kSamples; // by local vertex number
    std::vector<std::uint16_t> kIndices;
    // Gives grid sample (x, y) its vertex number within this block, in order of first use.
    // Neighbouring quads thus share their corners, and samples touched by no visible quad get no
    // vertex.
    const auto VertexOf = [&](std::uint32_t x, std::uint32_t y) {
        const std::uint32_t g = y * m_uiWidth + x;
        auto kFound = kVertexOf.find(g);
        if (kFound != kVertexOf.end()) {
            return kFound->second;
        }
        const std::uint32_t k = static_cast<std::uint32_t>(kSamples.size());
        kVertexOf.emplace(g, k);
        kSamples.push_back(g);
        return k;
    };
    for (std::uint32_t y = kBlock.m_uiY0; y < kBlock.m_uiY1; y++) {
        for (std::uint32_t x = kBlock.m_uiX0; x < kBlock.m_uiX1; x++) {
            const float ua = float(x - kBlock.m_uiX0) * s + fUs;
            const float ub = float(x - kBlock.m_uiX0 + 1) * s + fUs;
            const float va = float(y - kBlock.m_uiY0) * s + fVs;
            const float vb = float(y - kBlock.m_uiY0 + 1) * s + fVs;
            // The quad is built only when at least one blend texel under it weighs more than
            // m_fVisibleWeight, so a layer costs no triangles where it does not show.
            if (kLayer.CountTexelsAbove(ua, va, ub, vb, m_fVisibleWeight) == 0) {
                continue;
            }
            const std::uint32_t k0 = VertexOf(x, y);
            const std::uint32_t k1 = VertexOf(x + 1, y);
            const std::uint32_t k2 = VertexOf(x, y + 1);
            const std::uint32_t k3 = VertexOf(x + 1, y + 1);
            std::uint32_t auiCorners[6];
            QuadTriangles<std::uint32_t>(x, y, k0, k1, k2, k3, auiCorners);
            for (const std::uint32_t uiCorner : auiCorners) {
                // This cast could cut a number off, but a block with more than 65535 vertices is
                // given up below before its indices are used.
                kIndices.push_back(static_cast<std::uint16_t>(uiCorner));
            }
        }
    }
    // The shape counts vertices and triangles in 16 bits: a larger block makes no shape.
    const std::size_t uiTriangles = kIndices.size() / 3;
    if (kSamples.empty() || kSamples.size() > 0xFFFF || uiTriangles > 0xFFFF) {
        return false;
    }
    const std::size_t uiVerts = kSamples.size();
    NiPoint3* pkPositions = new NiPoint3[uiVerts];
    NiPoint3* pkNormals = new NiPoint3[uiVerts];
    NiColorRGBA* pkColors = new NiColorRGBA[uiVerts];
    // Holds two texture sets one after the other: the first uiVerts entries are the diffuse
    // coordinates, the next uiVerts the blend coordinates.
    NiPoint2* pkUVs = new NiPoint2[uiVerts * 2];
    const std::uint8_t* pucColors =
        m_spVertexColorImage ? m_spVertexColorImage->GetPixels() : nullptr;
    const std::uint32_t uiStride =
        m_spVertexColorImage ? m_spVertexColorImage->GetPixelStride() : 0;
    for (std::size_t k = 0; k < uiVerts; k++) {
        const std::uint32_t g = kSamples[k];
        const std::uint32_t c = g % m_uiWidth;
        const std::uint32_t r = g / m_uiWidth;
        // Writes into the shared height array, so GetHeight and BuildDecalMesh afterwards see the
        // offset at this sample too. Starting from the base each time keeps the offset from being
        // added twice where blocks share a sample.
        m_pfHeights[g] = m_pfHeightOffsets[g] + m_pfBaseHeights[g];
        // The height queries read m_pfHeights without scale or offset, so they match the mesh as
        // long as the scale is 1 and the offset 0, as both height loaders set them.
        pkPositions[k] = NiPoint3(float(c) * m_fQuadWidth, float(r) * m_fQuadHeight,
                                  m_pfHeights[g] * m_fHeightScale - m_fHeightOffset);
        if (pucColors) {
            // The image is read upside down: grid row 0 takes its colour from the last image row.
            // LoadData made sure the image has exactly the grid's size.
            const std::uint8_t* puc =
                pucColors + (std::size_t(m_uiHeight - 1 - r) * m_uiWidth + c) * uiStride;
            pkColors[k] = NiColorRGBA(puc[0] / 255.0f, puc[1] / 255.0f, puc[2] / 255.0f, 1.0f);
        } else {
            pkColors[k] = NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
        }
        // The diffuse scale is the number of samples per repeat: with a scale of 32, column 64
        // gets u = 2. Counting from the grid's origin and not the block's lets the texture run on
        // across tiles.
        pkUVs[k] =
            NiPoint2(float(c) / kLayer.m_fUVScaleDiffuse, float(r) / kLayer.m_fUVScaleDiffuse);
        pkUVs[uiVerts + k] =
            NiPoint2((float(c) - kLayer.m_fStartX) * s, (float(r) - kLayer.m_fStartY) * s);
    }
    std::uint16_t* pusTriangles = new std::uint16_t[kIndices.size()];
    std::copy(kIndices.begin(), kIndices.end(), pusTriangles);
    NiTriShape* pkShape =
        new NiTriShape(static_cast<std::uint16_t>(uiVerts), pkPositions, pkNormals, pkColors, pkUVs,
                       2, 0, static_cast<std::uint16_t>(uiTriangles), pusTriangles);
    kBlock.m_pkGeometry = pkShape;
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    // The last argument picks the texture set: 0 for the diffuse map here and 1 for the blend map
    // below, matching the order in which pkUVs was filled.
    pkTexturing->SetShaderMap(
        0, new NiTexturingProperty::ShaderMap(kLayer.m_spDiffuseTexture, 1,
                                              NiTexturingProperty::WRAP_S_WRAP_T,
                                              NiTexturingProperty::FILTER_BILERP, 0));
    pkTexturing->SetShaderMap(1, new NiTexturingProperty::ShaderMap(
                                     kLayer.m_spBlendTexture, 1, NiTexturingProperty::WRAP_S_WRAP_T,
                                     NiTexturingProperty::FILTER_BILERP, 1));
    pkTexturing->SetBaseMapMode(NiTexturingProperty::FILTER_BILERP_MIPNEAREST);
    pkShape->AttachPropertyRef(pkTexturing);
    pkShape->SetName("KtTerrain");
    // The normals array was handed over without values; they are worked out from the triangles
    // here.
    pkShape->CalculateNormals();
    m_spRootNode->AttachChild(pkShape);
    return true;
}

bool KtRdTerrain::GetHeight(float fX, float fY, float& fHeight, NiPoint3* pkNormal) const {
    if (!m_spRootNode || !m_pfHeights) {
        return false;
    }
    const float fCol = fX * (1.0f / m_fQuadWidth);
    const float fRow = fY * (1.0f / m_fQuadHeight);
    // Truncated towards zero; anything beyond the grid is outside.
    if (!(fCol > -1.0f) || !(fRow > -1.0f) || !(fCol < float(m_uiWidth)) ||
        !(fRow < float(m_uiHeight))) {
        return false;
    }
    // Truncation makes a column of -0.4 into 0, so a point less than one quad outside the low
    // edges is answered by extending the plane of the first cell.
    const std::int64_t c = static_cast<std::int64_t>(fCol);
    const std::int64_t r = static_cast<std::int64_t>(fRow);
    // The cell needs samples at c + 1 and r + 1, so the last usable column is the width minus 2:
    // 255 on a grid 257 wide.
    if (c < 0 || c > std::int64_t(m_uiWidth) - 2 || r < 0 || r > std::int64_t(m_uiHeight) - 2) {
        return false;
    }
    float fx = fX - float(c) * m_fQuadWidth;
    float fy = fY - float(r) * m_fQuadHeight;
    const bool bOdd = (c + r) % 2 != 0;
    // Mirroring y turns the k0-k3 diagonal of an odd quad into the one of an even quad, so a
    // single test serves both.
    if (bOdd) {
        fy = m_fQuadHeight - fy;
    }
    // Tells on which side of the diagonal the point lies. In a 10 x 10 quad the point (7, 6) gives
    // 0.7 + 0.6 = 1.3 on an even quad; on an odd one y becomes 4 and the sum is 1.1. Both exceed
    // 1, which picks triangle {3, 2, 1} or {1, 3, 0}.
    const bool bUpper = fx * (1.0f / m_fQuadWidth) + fy * (1.0f / m_fQuadHeight) > 1.0f;
    // Bit 0 of the corner number is the column step and bit 1 the row step, so corner 2 is (c, r +
    // 1), the same numbering as k0 to k3 in QuadTriangles.
    const auto Corner = [&](int n) {
        const std::int64_t i = c + (n & 1);
        const std::int64_t j = r + (n >> 1);
        return NiPoint3(static_cast<float>(i) * m_fQuadWidth, static_cast<float>(j) * m_fQuadHeight,
                        m_pfHeights[static_cast<std::size_t>(j * m_kVertexDims.m_uiColumns + i)]);
    };
    // Must stay in step with QuadTriangles, or the height would come from a triangle that is not
    // the one drawn. The first two rows are for even quads, the last two for odd ones.
    static const int aaiTriangles[4][3] = {{0, 1, 2}, {3, 2, 1}, {2, 0, 3}, {1, 3, 0}};
    const int* piCorners = aaiTriangles[(bOdd ? 2 : 0) + (bUpper ? 1 : 0)];
    const NiPoint3 kA = Corner(piCorners[0]);
    const NiPoint3 kB = Corner(piCorners[1]);
    const NiPoint3 kC = Corner(piCorners[2]);
    // The normal is not of unit length: its z is the quad's width times its height, which is above
    // 0 for the sizes LoadData accepts. A caller who asks for the normal gets it at this length.
    NiPoint3 kN = NiPoint3::Cross(kB - kA, kC - kA);
    if (kN.z < 0.0f) {
        kN = -kN;
    }
    // Solves the plane through kA for z at (fX, fY). On a level 10 x 10 quad at height 5 the
    // normal is (0, 0, 100), and 500 / 100 gives 5 again.
    fHeight = (kN.Dot(kA) - kN.x * fX - kN.y * fY) / kN.z;
    if (pkNormal) {
        *pkNormal = kN;
    }
    return true;
}

bool KtRdTerrain::GetGroundPoint(float fX, float fY, NiPoint3& kPoint, NiPoint3* pkNormal) const {
    float fHeight = 0.0f;
    // On failure kPoint keeps its former value.
    if (!GetHeight(fX, fY, fHeight, pkNormal)) {
        return false;
    }
    kPoint = NiPoint3(fX, fY, fHeight);
    return true;
}

bool KtRdTerrain::BuildDecalMesh(float fX, float fY, float fWidth, float fDepth,
                                 NiTriShape* pkMesh) {
    // The mesh must already carry triangle-shape data, as its size decides below whether it can be
    // reused.
    if (!m_spRootNode || !m_pfHeights || !pkMesh ||
        !NiDynamicCast<NiTriShapeData>(pkMesh->GetModelData())) {
        return false;
    }
    const float cx = float(m_uiLastColumn);
    const float cy = float(m_uiLastRow);
    float fX0 = fX - fWidth / 2.0f;
    float fX1 = fX + fWidth / 2.0f;
    float fY0 = fY - fDepth / 2.0f;
    float fY1 = fY + fDepth / 2.0f;
    // Refuses a rectangle that lies wholly off the grid, as well as one whose edges are not
    // numbers.
    if (!(fX0 < cx * m_fQuadWidth) || !(fY0 < cy * m_fQuadHeight) || !(fX1 > 0.0f) ||
        !(fY1 > 0.0f)) {
        return false;
    }
    fX0 = std::max(fX0, 0.0f);
    fY0 = std::max(fY0, 0.0f);
    // The upper edges are held at the start of the last cell, whose far side is the last sample;
    // the loops below add that far side themselves.
    fX1 = std::min(fX1, (cx - 1.0f) * m_fQuadWidth);
    fY1 = std::min(fY1, (cy - 1.0f) * m_fQuadHeight);
    // Every cell index stays within the grid's last full cell, whatever the rounding.
    const std::int64_t lLastI = std::int64_t(m_uiLastColumn) - 1;
    const std::int64_t lLastJ = std::int64_t(m_uiLastRow) - 1;
    // Cells partly under the rectangle are taken whole. With quads of 10, a centre at 105 and a
    // width of 20, the edges 95 and 115 give cells 9 to 11, so the patch runs from 90 to 120.
    const std::int64_t i0 = TruncClamp(fX0 / m_fQuadWidth, 0, lLastI);
    const std::int64_t j0 = TruncClamp(fY0 / m_fQuadHeight, 0, lLastJ);
    const std::int64_t i1 = std::max(TruncClamp(fX1 / m_fQuadWidth, 0, lLastI), i0);
    const std::int64_t j1 = std::max(TruncClamp(fY1 / m_fQuadHeight, 0, lLastJ), j0);
    // One more than the number of cells, for the far side: cells 9 to 11 need the four columns 9
    // to 12.
    const std::int64_t lColumns = i1 - i0 + 2;
    const std::int64_t lRows = j1 - j0 + 2;
    const std::int64_t lVertices = lColumns * lRows;
    const std::int64_t lTriangles = 2 * (i1 - i0 + 1) * (j1 - j0 + 1);
    if (lVertices > 0xFFFF || lTriangles > 0xFFFF) {
        return false;
    }
    NiTriShapeData* pkData = static_cast<NiTriShapeData*>(pkMesh->GetModelData());
    // Data that is large enough is reused, otherwise a new set of exactly the needed size replaces
    // it. A fresh mesh from GroundDecal has room for 48 vertices and 16 triangles, so a patch of 3
    // x 3 cells with its 18 triangles already needs new data.
    if (!NiDynamicCast<NiTriShapeDynamicData>(pkData) || pkData->GetVertexCount() < lVertices ||
        pkData->GetTriangleCount() < lTriangles || pkData->GetTextureSets() < 1 ||
        !pkData->GetColors()) {
        const auto usVertices = static_cast<std::uint16_t>(lVertices);
        const auto usTriangles = static_cast<std::uint16_t>(lTriangles);
        pkData = new NiTriShapeDynamicData(usVertices, new NiPoint3[usVertices], nullptr,
                                           new NiColorRGBA[usVertices], new NiPoint2[usVertices], 1,
                                           0, usTriangles,
                                           new std::uint16_t[std::size_t(usTriangles) * 3], 0, 0);
        pkMesh->SetModelData(pkData);
    }
    NiPoint3* pkPositions = pkData->GetVertices();
    NiPoint2* pkUVs = pkData->GetTextures();
    NiColorRGBA* pkColors = pkData->GetColors();
    for (std::int64_t j = j0; j <= j1 + 1; j++) {
        for (std::int64_t i = i0; i <= i1 + 1; i++) {
            const std::size_t k = std::size_t((j - j0) * lColumns + (i - i0));
            const float fPx = float(i) * m_fQuadWidth;
            const float fPy = float(j) * m_fQuadHeight;
            pkPositions[k] =
                NiPoint3(fPx, fPy, m_pfHeights[static_cast<std::size_t>(j * m_uiWidth + i)]);
            // The same projection as in GroundDecal, so both parts of a decal line up. At the
            // margins of whole cells it passes 0 to 1: for a centre of 105 and a width of 20, x =
            // 90 gives -0.25.
            pkUVs[k] = NiPoint2((fPx - fX) / fWidth + 0.5f, (fPy - fY) / fDepth + 0.5f);
            pkColors[k] = NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
        }
    }
    std::uint16_t* pusList = pkData->GetTriList();
    std::size_t uiNext = 0;
    for (std::int64_t j = j0; j <= j1; j++) {
        for (std::int64_t i = i0; i <= i1; i++) {
            // Turns a cell corner into its vertex number in the patch, row by row, in the order
            // the loop above filled the vertices.
            const auto Corner = [&](std::int64_t di, std::int64_t dj) {
                return static_cast<std::uint16_t>((j + dj - j0) * lColumns + (i + di - i0));
            };
            const std::uint16_t k0 = Corner(0, 0), k1 = Corner(1, 0), k2 = Corner(0, 1),
                                k3 = Corner(1, 1);
            // Takes the grid's own i and j, not positions within the patch, so each diagonal
            // matches the terrain below it.
            QuadTriangles<std::uint16_t>(i, j, k0, k1, k2, k3, pusList + uiNext);
            uiNext += 6;
        }
    }
    // Reused data may be larger than this patch; the counts keep what lies past it from being
    // used.
    pkData->SetActiveTriangleCount(static_cast<std::uint16_t>(lTriangles));
    pkData->SetActiveVertexCount(static_cast<std::uint16_t>(lVertices));
    pkData->MarkAsChanged(NiGeometryData::DIRTY_MASK);
    NiBound kBound;
    // Only the vertices just written are measured, so leftovers in reused data do not enlarge the
    // bound.
    kBound.ComputeFromData(static_cast<int>(lVertices), pkPositions);
    pkData->SetBound(kBound);
    pkMesh->Update(0.0f, true);
    return true;
}
