/*
 * Keeps an image's pixels and level tables in one allocation and moves them to and from object
 * streams. The sized constructor, the copy and LoadBinary each settle the level count and face
 * size first, let AllocateData lay out the block, and then fill the tables it points to. The level
 * and face counts are non-zero only while a block exists, and the getters lean on that for their
 * range tests. The palette is a separate object: LoadBinary reads its link, and ResolveLinks later
 * turns that into a reference.
 */
#include "engine/core/image/NiPixelData.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// Files from here on store the face count.
constexpr std::uint32_t FACES_VERSION = NiStreamVersion(10, 3, 0, 6);
// The most faces an image has: the six of a cube map.
constexpr std::uint32_t MAX_FACES = 6;

// Gives the next multiple of 4: 5 becomes 8, while 8 and 0 stay as they are. The sum is taken in
// 64 bits so that a size close to the u32 limit does not wrap.
std::uint64_t RoundUpToWord(std::uint64_t uiBytes) {
    return (uiBytes + 3) & ~std::uint64_t{3};
}

} // namespace

NiPixelData::NiPixelData(std::uint32_t uiWidth, std::uint32_t uiHeight,
                         const NiPixelFormat& kFormat, std::uint32_t uiMipmapLevels,
                         std::uint32_t uiFaces)
    : m_kPixelFormat(kFormat), m_pucPixels(nullptr), m_puiWidth(nullptr), m_puiHeight(nullptr),
      m_puiOffsetInBytes(nullptr), m_uiMipmapLevels(0),
      m_uiPixelStride(ComputePixelStride(kFormat)), m_uiRevID(1), m_uiFaces(0) {
    std::uint32_t uiLevels =
        uiMipmapLevels ? uiMipmapLevels : ComputeMipmapLevels(uiWidth, uiHeight);
    uiLevels = std::min(uiLevels, MAX_MIPMAP_LEVELS);

    // The tables are built on the stack because the block cannot be sized before the total is
    // known. Offsets are summed in 64 bits, so an image too large for u32 offsets reaches
    // AllocateData as its true size and is refused there.
    std::uint32_t auiWidths[MAX_MIPMAP_LEVELS];
    std::uint32_t auiHeights[MAX_MIPMAP_LEVELS];
    std::uint64_t auiOffsets[MAX_MIPMAP_LEVELS + 1];
    auiOffsets[0] = 0;
    for (std::uint32_t ui = 0; ui < uiLevels; ui++) {
        // The shorter side reaches 1 first and stays there: 256 x 64 ends with levels 4 x 1, 2 x 1
        // and 1 x 1. A 4 x 4 image of 4 bytes per pixel with three levels has sizes 64, 16 and 4,
        // which gives offsets 0, 64, 80 and a face size of 84.
        auiWidths[ui] = std::max(uiWidth >> ui, 1u);
        auiHeights[ui] = std::max(uiHeight >> ui, 1u);
        auiOffsets[ui + 1] =
            auiOffsets[ui] + ComputeLevelSize(kFormat, auiWidths[ui], auiHeights[ui]);
    }
    if (!AllocateData(uiLevels, uiFaces, auiOffsets[uiLevels])) {
        return;
    }
    for (std::uint32_t ui = 0; ui < uiLevels; ui++) {
        m_puiWidth[ui] = auiWidths[ui];
        m_puiHeight[ui] = auiHeights[ui];
        // The cast loses nothing: AllocateData has refused totals above UINT32_MAX, and no offset
        // exceeds the total.
        m_puiOffsetInBytes[ui] = static_cast<std::uint32_t>(auiOffsets[ui]);
    }
    m_puiOffsetInBytes[uiLevels] = static_cast<std::uint32_t>(auiOffsets[uiLevels]);
}

NiPixelData::NiPixelData(const NiPixelData& kSource)
    : NiObject(), m_kPixelFormat(kSource.m_kPixelFormat), m_pucPixels(nullptr), m_puiWidth(nullptr),
      m_puiHeight(nullptr), m_puiOffsetInBytes(nullptr), m_uiMipmapLevels(0),
      m_uiPixelStride(kSource.m_uiPixelStride), m_uiRevID(1), m_uiFaces(0) {
    if (kSource.m_spPalette) {
        m_spPalette = new NiPalette(*kSource.m_spPalette);
    }
    // A source without a block still passes on its format, stride and palette; there are no tables
    // or pixels to copy.
    if (!kSource.m_spBlock) {
        return;
    }
    const std::uint32_t uiFaceSize = kSource.GetSizeInBytes();
    if (!AllocateData(kSource.m_uiMipmapLevels, kSource.m_uiFaces, uiFaceSize)) {
        return;
    }
    const std::size_t uiTable = kSource.m_uiMipmapLevels * sizeof(std::uint32_t);
    std::memcpy(m_puiWidth, kSource.m_puiWidth, uiTable);
    std::memcpy(m_puiHeight, kSource.m_puiHeight, uiTable);
    // The offset table is one entry longer than the others. With 9 levels, widths and heights take
    // 36 bytes each and the offsets 40.
    std::memcpy(m_puiOffsetInBytes, kSource.m_puiOffsetInBytes, uiTable + sizeof(std::uint32_t));
    std::memcpy(m_pucPixels, kSource.m_pucPixels,
                static_cast<std::size_t>(uiFaceSize) * kSource.m_uiFaces);
}

NiPixelData::NiPixelData()
    : m_pucPixels(nullptr), m_puiWidth(nullptr), m_puiHeight(nullptr), m_puiOffsetInBytes(nullptr),
      m_uiMipmapLevels(0), m_uiPixelStride(0), m_uiRevID(1), m_uiFaces(0) {}

NiPixelData::~NiPixelData() {
    FreeData();
}

NiObject* NiPixelData::CreateObject() {
    return new (std::nothrow) NiPixelData;
}

std::uint32_t NiPixelData::ComputeMipmapLevels(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    if (uiWidth == 0 || uiHeight == 0) {
        return 0;
    }
    std::uint32_t uiLevels = 1;
    // Counts the halvings of the larger side until it is 1: 256 takes 8, so the chain has 9
    // levels; 5 goes to 2 and then 1, so it has 3.
    for (std::uint32_t uiSide = std::max(uiWidth, uiHeight); uiSide > 1; uiSide >>= 1) {
        uiLevels++;
    }
    return uiLevels;
}

std::uint64_t NiPixelData::ComputeLevelSize(const NiPixelFormat& kFormat, std::uint32_t uiWidth,
                                            std::uint32_t uiHeight) {
    const std::uint64_t uiW = uiWidth;
    const std::uint64_t uiH = uiHeight;
    switch (kFormat.GetFormat()) {
    case NiPixelFormat::FORMAT_DXT1:
        // Sides are rounded up to whole 4 x 4 blocks, so a 5 x 5 level takes 2 x 2 blocks, 32
        // bytes here, and a 1 x 1 level still takes a full block.
        return ((uiW + 3) / 4) * ((uiH + 3) / 4) * 8;
    case NiPixelFormat::FORMAT_DXT3:
    case NiPixelFormat::FORMAT_DXT5:
        return ((uiW + 3) / 4) * ((uiH + 3) / 4) * 16;
    default:
        break;
    }
    const std::uint32_t uiStride = ComputePixelStride(kFormat);
    if (uiStride) {
        return uiW * uiH * uiStride;
    }
    return (uiW * uiH) / 2;
}

// The division drops the remainder: 24 bits give 3, 4 bits give 0. ComputeLevelSize relies on that
// 0 to choose its half-byte sizing, after it has dealt with the block-compressed formats itself.
std::uint32_t NiPixelData::ComputePixelStride(const NiPixelFormat& kFormat) {
    switch (kFormat.GetFormat()) {
    case NiPixelFormat::FORMAT_DXT1:
    case NiPixelFormat::FORMAT_DXT3:
    case NiPixelFormat::FORMAT_DXT5:
        return 0;
    default:
        return kFormat.GetBitsPerPixel() / 8u;
    }
}

void NiPixelData::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);

    m_kPixelFormat.LoadBinary(kStream);
    kStream.ReadLinkID();

    std::uint32_t uiLevels = 0;
    std::uint32_t uiStride = 0;
    kStream.LoadBinary(uiLevels);
    kStream.LoadBinary(uiStride);
    // Must come before the loop below, whose arrays have room for MAX_MIPMAP_LEVELS levels only.
    if (uiLevels > MAX_MIPMAP_LEVELS) {
        kStream.SetReadFailed();
        return;
    }
    std::uint32_t auiWidths[MAX_MIPMAP_LEVELS] = {};
    std::uint32_t auiHeights[MAX_MIPMAP_LEVELS] = {};
    std::uint32_t auiOffsets[MAX_MIPMAP_LEVELS + 1] = {};
    for (std::uint32_t ui = 0; ui < uiLevels; ui++) {
        kStream.LoadBinary(auiWidths[ui]);
        kStream.LoadBinary(auiHeights[ui]);
        kStream.LoadBinary(auiOffsets[ui]);
    }
    kStream.LoadBinary(auiOffsets[uiLevels]);
    // Files older than FACES_VERSION carry no face count and are read as a single face.
    std::uint32_t uiFaces = 1;
    if (kStream.GetFileVersion() >= FACES_VERSION) {
        kStream.LoadBinary(uiFaces);
    }
    if (kStream.HasReadFailed()) {
        return;
    }

    // The tables must describe the format's own layout: the same bytes per pixel, each level's
    // offset the sum of the sizes before it and the face size their total. Anything else would
    // let the renderer read past the pixels.
    // An image without levels has no pixels to size, so its stride is taken as stored.
    bool bConsistent =
        uiFaces <= MAX_FACES &&
        (uiLevels == 0 || (uiFaces > 0 && uiStride == ComputePixelStride(m_kPixelFormat)));
    // Summed in 64 bits, so that sizes too large for u32 cannot wrap round to match a stored
    // offset. For a 4 x 4 image of 4 bytes per pixel with two levels, the stored offsets must be 0
    // and 64 and the face size 80.
    std::uint64_t uiExpected = 0;
    for (std::uint32_t ui = 0; ui < uiLevels && bConsistent; ui++) {
        bConsistent = auiOffsets[ui] == uiExpected;
        uiExpected += ComputeLevelSize(m_kPixelFormat, auiWidths[ui], auiHeights[ui]);
    }
    const std::uint32_t uiFaceSize = auiOffsets[uiLevels];
    // Asking whether the file can still supply the pixels comes before the allocation, so a
    // damaged size does not first claim a large block. An image without levels passes with a face
    // size of 0, even with no faces, which is how SaveBinary writes an image without a block.
    if (!bConsistent || uiFaceSize != uiExpected || !kStream.CanRead(uiFaces, uiFaceSize)) {
        kStream.SetReadFailed();
        return;
    }

    if (!AllocateData(uiLevels, uiFaces, uiFaceSize)) {
        kStream.SetReadFailed();
        return;
    }
    m_uiPixelStride = uiStride;
    std::copy(auiWidths, auiWidths + uiLevels, m_puiWidth);
    std::copy(auiHeights, auiHeights + uiLevels, m_puiHeight);
    std::copy(auiOffsets, auiOffsets + uiLevels + 1, m_puiOffsetInBytes);
    for (std::uint32_t ui = 0; ui < uiFaces; ui++) {
        kStream.LoadBinary(m_pucPixels + static_cast<std::size_t>(uiFaceSize) * ui, uiFaceSize);
    }
}

void NiPixelData::ResolveLinks(NiObjectStream& kStream) {
    NiObject::ResolveLinks(kStream);
    m_spPalette = kStream.GetObjectFromLinkIDAs<NiPalette>();
}

bool NiPixelData::RegisterForSave(NiObjectStream& kStream) {
    if (!NiObject::RegisterForSave(kStream)) {
        return false;
    }
    // The palette is passed on only when the base accepts this object, and its own answer does not
    // alter the result.
    if (m_spPalette) {
        m_spPalette->RegisterForSave(kStream);
    }
    return true;
}

// The order of fields must stay that of LoadBinary. The face size goes out right after the level
// triples, as the last offset that LoadBinary expects.
void NiPixelData::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    m_kPixelFormat.SaveBinary(kStream);
    kStream.SaveLinkID(m_spPalette);
    kStream.SaveBinary(m_uiMipmapLevels);
    kStream.SaveBinary(m_uiPixelStride);
    for (std::uint32_t ui = 0; ui < m_uiMipmapLevels; ui++) {
        kStream.SaveBinary(m_puiWidth[ui]);
        kStream.SaveBinary(m_puiHeight[ui]);
        kStream.SaveBinary(m_puiOffsetInBytes[ui]);
    }
    const std::uint32_t uiFaceSize = GetSizeInBytes();
    kStream.SaveBinary(uiFaceSize);
    kStream.SaveBinary(m_uiFaces);
    for (std::uint32_t ui = 0; ui < m_uiFaces && uiFaceSize; ui++) {
        kStream.SaveBinary(m_pucPixels + static_cast<std::size_t>(uiFaceSize) * ui, uiFaceSize);
    }
}

bool NiPixelData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiPixelData* pkOther = NiDynamicCast<NiPixelData>(pkObject);
    if (!pkOther || m_kPixelFormat != pkOther->m_kPixelFormat) {
        return false;
    }
    // Both without a palette, or both with equal ones.
    if ((m_spPalette == nullptr) != (pkOther->m_spPalette == nullptr) ||
        (m_spPalette && !m_spPalette->IsEqual(pkOther->m_spPalette))) {
        return false;
    }
    if (m_uiMipmapLevels != pkOther->m_uiMipmapLevels ||
        m_uiPixelStride != pkOther->m_uiPixelStride || m_uiFaces != pkOther->m_uiFaces ||
        GetSizeInBytes() != pkOther->GetSizeInBytes()) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_uiMipmapLevels; ui++) {
        if (m_puiWidth[ui] != pkOther->m_puiWidth[ui] ||
            m_puiHeight[ui] != pkOther->m_puiHeight[ui] ||
            m_puiOffsetInBytes[ui] != pkOther->m_puiOffsetInBytes[ui]) {
            return false;
        }
    }
    // Level count, face count and face size are known to be equal here, so one comparison covers
    // all faces. The zero test keeps null pixel pointers of images without a block out of memcmp.
    // The revision is not compared.
    const std::size_t uiBytes = static_cast<std::size_t>(GetSizeInBytes()) * m_uiFaces;
    return uiBytes == 0 || std::memcmp(m_pucPixels, pkOther->m_pucPixels, uiBytes) == 0;
}

void NiPixelData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiPixelData"));
    kStrings.Add(NiMakeUIntString("Width", GetWidth(0)));
    kStrings.Add(NiMakeUIntString("Height", GetHeight(0)));
    kStrings.Add(NiMakeUIntString("m_uiMipmapLevels", m_uiMipmapLevels));
    kStrings.Add(NiMakeUIntString("m_uiFaces", m_uiFaces));
    kStrings.Add(NiMakeUIntString("TotalSizeInBytes", GetSizeInBytes() * m_uiFaces));
    kStrings.Add(NiMakeUIntString("FaceSizeInBytes", GetSizeInBytes()));
}

std::uint8_t* NiPixelData::GetPixels(std::uint32_t uiMipmapLevel, std::uint32_t uiFace) {
    if (!m_spBlock || uiMipmapLevel >= m_uiMipmapLevels || uiFace >= m_uiFaces) {
        return nullptr;
    }
    // Faces follow each other at the exact face size, not the rounded one. With a face size of 84
    // and level 1 at offset 64, level 1 of face 2 starts at 2 x 84 + 64 = 232.
    return m_pucPixels + static_cast<std::size_t>(m_puiOffsetInBytes[m_uiMipmapLevels]) * uiFace +
           m_puiOffsetInBytes[uiMipmapLevel];
}

const std::uint8_t* NiPixelData::GetPixels(std::uint32_t uiMipmapLevel,
                                           std::uint32_t uiFace) const {
    return const_cast<NiPixelData*>(this)->GetPixels(uiMipmapLevel, uiFace);
}

std::uint32_t NiPixelData::GetWidth(std::uint32_t uiMipmapLevel) const {
    return uiMipmapLevel < m_uiMipmapLevels ? m_puiWidth[uiMipmapLevel] : 0;
}

std::uint32_t NiPixelData::GetHeight(std::uint32_t uiMipmapLevel) const {
    return uiMipmapLevel < m_uiMipmapLevels ? m_puiHeight[uiMipmapLevel] : 0;
}

std::uint32_t NiPixelData::GetOffset(std::uint32_t uiMipmapLevel) const {
    // The level count itself is a valid index here, so the range test alone would let level 0
    // through on an image without a block and read a null table.
    return m_spBlock && uiMipmapLevel <= m_uiMipmapLevels ? m_puiOffsetInBytes[uiMipmapLevel] : 0;
}

std::uint32_t NiPixelData::GetSizeInBytes() const {
    return m_spBlock ? m_puiOffsetInBytes[m_uiMipmapLevels] : 0;
}

std::uint32_t NiPixelData::GetSizeInBytes(std::uint32_t uiMipmapLevel) const {
    if (uiMipmapLevel >= m_uiMipmapLevels) {
        return 0;
    }
    // The extra last offset makes this work for the smallest level too: with offsets 0, 64, 80 and
    // 84, level 2 has 84 - 80 = 4 bytes.
    return m_puiOffsetInBytes[uiMipmapLevel + 1] - m_puiOffsetInBytes[uiMipmapLevel];
}

bool NiPixelData::AllocateData(std::uint32_t uiLevels, std::uint32_t uiFaces,
                               std::uint64_t uiFaceSize) {
    // Freed first, so that every failure below leaves an empty image with zero counts.
    FreeData();
    if (uiLevels > MAX_MIPMAP_LEVELS || uiFaceSize > UINT32_MAX) {
        return false;
    }
    // Faces of whole words, then widths, heights and offsets (one more offset than levels).
    const std::uint64_t uiFaceBytes = RoundUpToWord(uiFaceSize);
    // Three u32 per level and the extra offset. Even without levels this is one word, so a
    // successful call always leaves a block.
    const std::uint64_t uiTableBytes = 12ull * uiLevels + 4;
    // Division keeps the test itself from overflowing, and the first condition avoids dividing by
    // zero when a face has no bytes.
    if (uiFaceBytes && uiFaces > (SIZE_MAX - uiTableBytes) / uiFaceBytes) {
        return false;
    }
    const std::uint64_t uiPixelBytes = uiFaceBytes * uiFaces;
    const std::size_t uiWords = static_cast<std::size_t>((uiPixelBytes + uiTableBytes) / 4);
    m_spBlock.reset(new (std::nothrow) std::uint32_t[uiWords]);
    if (!m_spBlock) {
        return false;
    }
    // Six faces of 84 bytes fill 126 words; with three levels, widths start at word 126, heights
    // at 129 and offsets at 132, for 136 words in all. Rounding the face size keeps this start on
    // a word boundary.
    std::uint32_t* puiTables = m_spBlock.get() + uiPixelBytes / 4;
    m_pucPixels = reinterpret_cast<std::uint8_t*>(m_spBlock.get());
    m_puiWidth = puiTables;
    m_puiHeight = puiTables + uiLevels;
    m_puiOffsetInBytes = puiTables + 2 * uiLevels;
    // Only this last offset is set here; the caller must write the other table entries before they
    // are read.
    m_puiOffsetInBytes[uiLevels] = static_cast<std::uint32_t>(uiFaceSize);
    m_uiMipmapLevels = uiLevels;
    m_uiFaces = uiFaces;
    return true;
}

// Zeroing the counts along with the pointers makes the getters refuse every level. Format, stride,
// palette and revision are kept.
void NiPixelData::FreeData() {
    m_spBlock.reset();
    m_pucPixels = nullptr;
    m_puiWidth = nullptr;
    m_puiHeight = nullptr;
    m_puiOffsetInBytes = nullptr;
    m_uiMipmapLevels = 0;
    m_uiFaces = 0;
}
