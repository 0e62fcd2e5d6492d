/*
 * Keeps extra vertex data as stream records that describe regions of raw byte blocks, and loads,
 * saves, compares and prints both. A record names its block by slot number, so records and blocks
 * can be set in either order once their counts are set. The setters store a layout unchecked; it
 * is tested against the block when a stream is asked for or a block is saved. In a file, a block
 * is a list of groups of interleaved components, which saving derives from the stream records and
 * loading copies back by offset.
 */
#include "engine/core/geometry/NiAdditionalGeometryData.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// Bytes of one stream record in a file: six u32 and the flags byte.
constexpr std::uint32_t STREAM_RECORD_BYTES = 25;

// Indexed by type number, so the order must follow the Types enum: entry 3 is AGD_NITYPE_FLOAT3.
// The last entry, 33, names the count itself, which is why GetTypeName accepts an index equal to
// AGD_NITYPE_COUNT.
const char* const g_apcTypeNames[] = {
    "AGD_NITYPE_INVALID", "AGD_NITYPE_FLOAT1",  "AGD_NITYPE_FLOAT2",  "AGD_NITYPE_FLOAT3",
    "AGD_NITYPE_FLOAT4",  "AGD_NITYPE_LONG1",   "AGD_NITYPE_LONG2",   "AGD_NITYPE_LONG3",
    "AGD_NITYPE_LONG4",   "AGD_NITYPE_ULONG1",  "AGD_NITYPE_ULONG2",  "AGD_NITYPE_ULONG3",
    "AGD_NITYPE_ULONG4",  "AGD_NITYPE_SHORT1",  "AGD_NITYPE_SHORT2",  "AGD_NITYPE_SHORT3",
    "AGD_NITYPE_SHORT4",  "AGD_NITYPE_USHORT1", "AGD_NITYPE_USHORT2", "AGD_NITYPE_USHORT3",
    "AGD_NITYPE_USHORT4", "AGD_NITYPE_BYTE1",   "AGD_NITYPE_BYTE2",   "AGD_NITYPE_BYTE3",
    "AGD_NITYPE_BYTE4",   "AGD_NITYPE_UBYTE1",  "AGD_NITYPE_UBYTE2",  "AGD_NITYPE_UBYTE3",
    "AGD_NITYPE_UBYTE4",  "AGD_NITYPE_BLEND1",  "AGD_NITYPE_BLEND2",  "AGD_NITYPE_BLEND3",
    "AGD_NITYPE_BLEND4",  "AGD_NITYPE_COUNT",
};

// Expects the two consistency bits already masked out of the flags. With both bits set (6) neither
// comparison matches, so the result is "STATIC", as for 0.
const char* ConsistencyName(std::uint8_t ucConsistency) {
    if (ucConsistency == NiAdditionalGeometryData::DataStream::AGD_MUTABLE) {
        return "MUTABLE";
    }
    if (ucConsistency == NiAdditionalGeometryData::DataStream::AGD_VOLATILE) {
        return "VOLATILE";
    }
    return "STATIC";
}

// LoadComponent / SaveComponent
//   One component of a vertex in a block, through the stream's byte-order handling for its
//   width; other widths are taken as bytes.
void LoadComponent(NiObjectStream& kStream, std::uint8_t* pucDest, std::uint32_t uiSize) {
    if (uiSize == 2) {
        std::uint16_t usValue = 0;
        kStream.LoadBinary(usValue);
        // Copied rather than stored through a cast pointer, because a component may start at an
        // odd address in the block.
        std::memcpy(pucDest, &usValue, sizeof(usValue));
    } else if (uiSize == 4) {
        std::uint32_t uiValue = 0;
        kStream.LoadBinary(uiValue);
        std::memcpy(pucDest, &uiValue, sizeof(uiValue));
    } else {
        kStream.LoadBinary(pucDest, uiSize);
    }
}

void SaveComponent(NiObjectStream& kStream, const std::uint8_t* pucSource, std::uint32_t uiSize) {
    if (uiSize == 2) {
        std::uint16_t usValue = 0;
        std::memcpy(&usValue, pucSource, sizeof(usValue));
        kStream.SaveBinary(usValue);
    } else if (uiSize == 4) {
        std::uint32_t uiValue = 0;
        std::memcpy(&uiValue, pucSource, sizeof(uiValue));
        kStream.SaveBinary(uiValue);
    } else {
        kStream.SaveBinary(pucSource, uiSize);
    }
}

} // namespace

// Type 0 is what marks a stream as empty. The block index also becomes 0, which is a valid slot,
// so code looking for the streams of a block must test the type too.
void NiAdditionalGeometryData::DataStream::Clear() {
    m_uiType = AGD_NITYPE_INVALID;
    m_uiUnitSize = 0;
    m_uiTotalSize = 0;
    m_uiStride = 0;
    m_uiBlockIndex = 0;
    m_uiBlockOffset = 0;
}

NiAdditionalGeometryData::NiAdditionalGeometryData()
    : m_uiReserved(0), m_usVertexCount(0), m_uiDataStreamCount(0) {}

// The blocks go first because RemoveDataBlock walks the stream records up to the stream count.
// Resetting the records earlier would leave that count pointing into a null array.
NiAdditionalGeometryData::~NiAdditionalGeometryData() {
    for (std::uint32_t ui = 0; ui < GetDataBlockCount(); ui++) {
        RemoveDataBlock(ui, true);
    }
    m_pkDataStreams.reset();
    m_aDataBlocks.clear();
}

NiObject* NiAdditionalGeometryData::CreateObject() {
    return new NiAdditionalGeometryData;
}

// The vertex count must be read before the blocks, since LoadDataBlock multiplies by it to find
// how many bytes a group has. Stream types and layouts are taken as they come, without a check
// against the blocks.
void NiAdditionalGeometryData::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    kStream.LoadBinary(m_usVertexCount);

    std::uint32_t uiStreams = 0;
    kStream.LoadBinary(uiStreams);
    // Tested before the records are allocated, so a damaged count cannot ask for a huge array: 3
    // streams need 75 bytes of input.
    if (uiStreams && !kStream.CanRead(uiStreams, STREAM_RECORD_BYTES)) {
        return;
    }
    SetDataStreamCount(uiStreams);
    for (std::uint32_t ui = 0; ui < uiStreams; ui++) {
        DataStream& kData = m_pkDataStreams[ui];
        kStream.LoadBinary(kData.m_uiType);
        kStream.LoadBinary(kData.m_uiUnitSize);
        kStream.LoadBinary(kData.m_uiTotalSize);
        kStream.LoadBinary(kData.m_uiStride);
        kStream.LoadBinary(kData.m_uiBlockIndex);
        kStream.LoadBinary(kData.m_uiBlockOffset);
        kStream.LoadBinary(kData.m_ucFlags);
    }

    std::uint32_t uiBlocks = 0;
    kStream.LoadBinary(uiBlocks);
    // Every slot takes at least its presence byte.
    if (kStream.HasReadFailed() || !kStream.CanRead(uiBlocks, 1)) {
        return;
    }
    SetDataBlockCount(uiBlocks);
    for (std::uint32_t ui = 0; ui < uiBlocks; ui++) {
        std::uint8_t ucHasBlock = 0;
        kStream.LoadBinary(ucHasBlock);
        if (kStream.HasReadFailed()) {
            return;
        }
        if (ucHasBlock == 0) {
            continue;
        }
        m_aDataBlocks[ui] = LoadDataBlock(kStream);
        // LoadDataBlock reports a bad block just by returning null; the stream is marked failed
        // here. Blocks loaded before it stay in their slots.
        if (!m_aDataBlocks[ui]) {
            kStream.SetReadFailed();
            return;
        }
    }
}

// Reads the block size, the group count, the group offsets, and then for each group its component
// sizes and its vertices. The block under construction belongs to the local pointer, so an early
// return frees it.
std::unique_ptr<NiAdditionalGeometryData::DataBlock>
NiAdditionalGeometryData::LoadDataBlock(NiObjectStream& kStream) {
    std::uint32_t uiSize = 0;
    kStream.LoadBinary(uiSize);
    // A block's bytes come from the groups that follow, so it cannot be larger than the input.
    if (kStream.HasReadFailed() || !kStream.CanRead(uiSize, 1)) {
        return nullptr;
    }
    // The non-throwing form turns a lack of memory into a null result, and so into a failed load,
    // instead of an exception.
    std::unique_ptr<DataBlock> spBlock(new (std::nothrow) DataBlock);
    if (!spBlock) {
        return nullptr;
    }
    spBlock->m_uiDataBlockSize = uiSize;
    if (uiSize) {
        // The trailing parentheses zero the array, so bytes that no group covers have a defined
        // value.
        spBlock->m_pucDataBlock.reset(new (std::nothrow) std::uint8_t[uiSize]());
        if (!spBlock->m_pucDataBlock) {
            return nullptr;
        }
    }

    std::uint32_t uiGroups = 0;
    kStream.LoadBinary(uiGroups);
    // Must come before the offsets are read, as they go into a fixed array of MAX_GROUPS entries.
    if (uiGroups > MAX_GROUPS) {
        return nullptr;
    }
    std::uint32_t auiOffsets[MAX_GROUPS] = {};
    kStream.LoadBinary(auiOffsets, uiGroups);

    for (std::uint32_t uiGroup = 0; uiGroup < uiGroups; uiGroup++) {
        std::uint32_t uiComponents = 0;
        kStream.LoadBinary(uiComponents);
        if (kStream.HasReadFailed() || uiComponents > MAX_COMPONENTS) {
            return nullptr;
        }
        std::uint32_t auiSizes[MAX_COMPONENTS] = {};
        kStream.LoadBinary(auiSizes, uiComponents);
        // Summed in 64 bits: 25 sizes near the 32-bit limit, times 65535 vertices, would wrap in
        // 32 bits and could pass the check below.
        std::uint64_t uiVertexBytes = 0;
        for (std::uint32_t ui = 0; ui < uiComponents; ui++) {
            uiVertexBytes += auiSizes[ui];
        }
        // The group's vertices must lie inside the block, and in the input.
        const std::uint64_t uiGroupBytes = uiVertexBytes * m_usVertexCount;
        const std::uint32_t uiOffset = auiOffsets[uiGroup];
        // The order matters: once the offset is known to be within the block, the subtraction
        // cannot wrap, and once the group fits the block, its size fits the 32-bit cast. With a
        // block of 160 bytes, 10 vertices and sizes 4, 4, 4, the group takes 120 bytes, so offset
        // 40 passes and offset 41 fails.
        if (kStream.HasReadFailed() || uiOffset > uiSize || uiGroupBytes > uiSize - uiOffset ||
            !kStream.CanRead(static_cast<std::uint32_t>(uiGroupBytes), 1)) {
            return nullptr;
        }
        std::uint8_t* pucDest = spBlock->m_pucDataBlock.get() + uiOffset;
        // Vertices lie back to back, the components of one vertex together. The distance between
        // vertices is the sum of the component sizes; the strides in the stream records play no
        // part.
        for (std::uint32_t uiVertex = 0; uiVertex < m_usVertexCount; uiVertex++) {
            for (std::uint32_t ui = 0; ui < uiComponents; ui++) {
                LoadComponent(kStream, pucDest, auiSizes[ui]);
                pucDest += auiSizes[ui];
            }
        }
    }
    if (kStream.HasReadFailed()) {
        return nullptr;
    }
    return spBlock;
}

// Writes the fields in the order LoadBinary reads them, so a change to one needs the same change
// in the other. An empty slot is written as a single 0 byte, which keeps the slot numbers in the
// stream records valid.
void NiAdditionalGeometryData::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    kStream.SaveBinary(m_usVertexCount);
    kStream.SaveBinary(m_uiDataStreamCount);
    for (std::uint32_t ui = 0; ui < m_uiDataStreamCount; ui++) {
        const DataStream& kData = m_pkDataStreams[ui];
        kStream.SaveBinary(kData.m_uiType);
        kStream.SaveBinary(kData.m_uiUnitSize);
        kStream.SaveBinary(kData.m_uiTotalSize);
        kStream.SaveBinary(kData.m_uiStride);
        kStream.SaveBinary(kData.m_uiBlockIndex);
        kStream.SaveBinary(kData.m_uiBlockOffset);
        kStream.SaveBinary(kData.m_ucFlags);
    }
    kStream.SaveBinary(GetDataBlockCount());
    for (std::uint32_t ui = 0; ui < GetDataBlockCount(); ui++) {
        const std::uint8_t ucHasBlock = m_aDataBlocks[ui] ? 1 : 0;
        kStream.SaveBinary(ucHasBlock);
        if (ucHasBlock) {
            SaveDataBlock(kStream, ui);
        }
    }
}

// The caller must have checked that the slot holds a block. The groups are worked out from the
// stream records in this block, and filtered, before the group count is written.
void NiAdditionalGeometryData::SaveDataBlock(NiObjectStream& kStream, std::uint32_t uiIndex) {
    const DataBlock& kBlock = *m_aDataBlocks[uiIndex];
    kStream.SaveBinary(kBlock.m_uiDataBlockSize);

    // The block's streams (the first 25), by offset. An emptied stream lies in no block.
    const DataStream* apkStreams[MAX_STREAMS_PER_BLOCK];
    std::uint32_t uiStreams = 0;
    for (std::uint32_t ui = 0; ui < m_uiDataStreamCount && uiStreams < MAX_STREAMS_PER_BLOCK;
         ui++) {
        // Without the type test, cleared streams would be counted in block 0, because Clear sets
        // their block index to 0.
        if (m_pkDataStreams[ui].m_uiBlockIndex == uiIndex &&
            m_pkDataStreams[ui].m_uiType != AGD_NITYPE_INVALID) {
            apkStreams[uiStreams++] = &m_pkDataStreams[ui];
        }
    }
    // Stable, so streams with equal offsets keep the order of their records and the same data
    // gives the same file.
    std::stable_sort(apkStreams, apkStreams + uiStreams,
                     [](const DataStream* pkA, const DataStream* pkB) {
                         return pkA->m_uiBlockOffset < pkB->m_uiBlockOffset;
                     });

    // Cut into groups: a stream past the region of the stream that opened the current group
    // opens the next one.
    struct Group {
        std::uint32_t m_uiOffset = 0;
        NiSimpleArray<std::uint32_t> m_kSizes;
    };
    // One group per stream is the most there can be, so the array cannot overflow.
    Group akGroups[MAX_STREAMS_PER_BLOCK];
    std::uint32_t uiGroups = 0;
    const DataStream* pkOpener = nullptr;
    for (std::uint32_t ui = 0; ui < uiStreams; ui++) {
        const DataStream* pkStream = apkStreams[ui];
        // Measured from the opener, not from the previous stream, and in 64 bits so that offset
        // plus size cannot wrap. With an opener at 0 of total size 120, streams at 12 and at 120
        // join its group, and one at 121 opens a new one.
        if (!pkOpener || std::uint64_t{pkStream->m_uiBlockOffset} >
                             std::uint64_t{pkOpener->m_uiBlockOffset} + pkOpener->m_uiTotalSize) {
            pkOpener = pkStream;
            akGroups[uiGroups++].m_uiOffset = pkStream->m_uiBlockOffset;
        }
        // GetComponentSizes appends, so the group collects the components of its streams in offset
        // order. The first stream has no opener and opens a group, so the index is at least 0.
        GetComponentSizes(pkStream->m_uiType, akGroups[uiGroups - 1].m_kSizes);
    }

    // Only groups a reader can take back are written: at most 25 components, with every
    // vertex inside the block.
    bool abWritten[MAX_STREAMS_PER_BLOCK] = {};
    std::uint32_t uiWritten = 0;
    for (std::uint32_t ui = 0; ui < uiGroups; ui++) {
        const Group& kGroup = akGroups[ui];
        std::uint64_t uiVertexBytes = 0;
        for (std::uint32_t uj = 0; uj < kGroup.m_kSizes.GetSize(); uj++) {
            uiVertexBytes += kGroup.m_kSizes.GetAt(uj);
        }
        const std::uint64_t uiGroupBytes = uiVertexBytes * m_usVertexCount;
        // The same limits LoadDataBlock applies. Seven FLOAT4 streams in one group make 28
        // components, so that group is left out, while six make 24 and pass. The offset is
        // compared first to keep the subtraction from wrapping.
        abWritten[ui] = kGroup.m_kSizes.GetSize() <= MAX_COMPONENTS &&
                        kGroup.m_uiOffset <= kBlock.m_uiDataBlockSize &&
                        uiGroupBytes <= kBlock.m_uiDataBlockSize - kGroup.m_uiOffset;
        uiWritten += abWritten[ui] ? 1 : 0;
    }

    // Must equal the number of offsets and groups that follow, so it counts the groups that
    // passed, not those that were formed.
    kStream.SaveBinary(uiWritten);
    for (std::uint32_t ui = 0; ui < uiGroups; ui++) {
        if (abWritten[ui]) {
            kStream.SaveBinary(akGroups[ui].m_uiOffset);
        }
    }
    // A second pass, because the reader takes the whole list of offsets before the first group.
    for (std::uint32_t ui = 0; ui < uiGroups; ui++) {
        if (!abWritten[ui]) {
            continue;
        }
        const Group& kGroup = akGroups[ui];
        const std::uint32_t uiComponents = kGroup.m_kSizes.GetSize();
        kStream.SaveBinary(uiComponents);
        for (std::uint32_t uj = 0; uj < uiComponents; uj++) {
            kStream.SaveBinary(kGroup.m_kSizes.GetAt(uj));
        }
        const std::uint8_t* pucSource = kBlock.m_pucDataBlock.get() + kGroup.m_uiOffset;
        for (std::uint32_t uiVertex = 0; uiVertex < m_usVertexCount; uiVertex++) {
            for (std::uint32_t uj = 0; uj < uiComponents; uj++) {
                const std::uint32_t uiSize = kGroup.m_kSizes.GetAt(uj);
                SaveComponent(kStream, pucSource, uiSize);
                pucSource += uiSize;
            }
        }
    }
}

// Compares the layout as well as the content: two objects with the same bytes but different stream
// flags are unequal. Block bytes are compared raw, so floats 0.0 and -0.0 differ.
bool NiAdditionalGeometryData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiAdditionalGeometryData* pkOther = NiDynamicCast<NiAdditionalGeometryData>(pkObject);
    if (!pkOther || m_usVertexCount != pkOther->m_usVertexCount ||
        m_uiDataStreamCount != pkOther->m_uiDataStreamCount) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_uiDataStreamCount; ui++) {
        if (!(m_pkDataStreams[ui] == pkOther->m_pkDataStreams[ui])) {
            return false;
        }
    }
    if (GetDataBlockCount() != pkOther->GetDataBlockCount()) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < GetDataBlockCount(); ui++) {
        const DataBlock* pkMine = m_aDataBlocks[ui].get();
        const DataBlock* pkTheirs = pkOther->m_aDataBlocks[ui].get();
        // An empty slot does not equal a block of size 0.
        if ((pkMine == nullptr) != (pkTheirs == nullptr)) {
            return false;
        }
        if (!pkMine) {
            continue;
        }
        // A block of size 0 has no array, so memcmp is skipped rather than given null pointers.
        if (pkMine->m_uiDataBlockSize != pkTheirs->m_uiDataBlockSize ||
            (pkMine->m_uiDataBlockSize &&
             std::memcmp(pkMine->m_pucDataBlock.get(), pkTheirs->m_pucDataBlock.get(),
                         pkMine->m_uiDataBlockSize) != 0)) {
            return false;
        }
    }
    return true;
}

void NiAdditionalGeometryData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    kStrings.Add(NiMakeHeaderString(NiAdditionalGeometryData::GetStaticTypeRecord()->GetName()));
    kStrings.Add(NiMakeUShortString("m_usVertexCount", m_usVertexCount));
    kStrings.Add(NiMakeUIntString("m_uiDataStreamCount", m_uiDataStreamCount));
    for (std::uint32_t ui = 0; ui < m_uiDataStreamCount; ui++) {
        const DataStream& kData = m_pkDataStreams[ui];
        kStrings.Add(NiMakeUIntString("    DataStream Index", ui));
        // A loaded type can be out of range, and GetTypeName covers that with a fixed text.
        kStrings.Add(NiMakeTextString("        m_uiType", GetTypeName(kData.m_uiType)));
        kStrings.Add(NiMakeUIntString("        m_uiUnitSize", kData.m_uiUnitSize));
        kStrings.Add(NiMakeUIntString("        m_uiTotalSize", kData.m_uiTotalSize));
        kStrings.Add(NiMakeUIntString("        m_uiStride", kData.m_uiStride));
        kStrings.Add(NiMakeUIntString("        m_uiBlockIndex", kData.m_uiBlockIndex));
        kStrings.Add(NiMakeUIntString("        m_uiBlockOffset", kData.m_uiBlockOffset));
        kStrings.Add(NiMakeBoolString("        Keep", kData.GetKeep()));
        kStrings.Add(
            NiMakeTextString("        Consistency", ConsistencyName(kData.GetConsistency())));
    }
    kStrings.Add(NiMakeUIntString("m_aDataBlocks.GetSize()", GetDataBlockCount()));
    for (std::uint32_t ui = 0; ui < GetDataBlockCount(); ui++) {
        kStrings.Add(NiMakeUIntString("    DataBlock Index", ui));
        const DataBlock* pkBlock = m_aDataBlocks[ui].get();
        if (pkBlock) {
            kStrings.Add(NiMakeUIntString("        m_uiDataBlockSize", pkBlock->m_uiDataBlockSize));
            kStrings.Add(
                NiMakePointerString("        m_pucDataBlock", pkBlock->m_pucDataBlock.get()));
        } else {
            kStrings.Add(NiMakeIntString("        m_uiDataBlockSize", 0));
            kStrings.Add(NiMakeTextString("        m_pucDataBlock", "NULL"));
        }
    }
}

// The outputs are written after the last check, so a caller's values survive a false result. The
// pointer leads into the block itself and is good until that block is removed or replaced. For a
// block of size 0 it can be null although the result is true.
bool NiAdditionalGeometryData::GetDataStreamInfo(std::uint32_t uiIndex, std::uint8_t*& pucData,
                                                 std::uint32_t& uiType,
                                                 std::uint16_t& usVertexCount,
                                                 std::uint32_t& uiTotalSize,
                                                 std::uint32_t& uiUnitSize,
                                                 std::uint32_t& uiStride) const {
    if (uiIndex >= m_uiDataStreamCount) {
        return false;
    }
    const DataStream& kData = m_pkDataStreams[uiIndex];
    if (kData.m_uiType == AGD_NITYPE_INVALID) {
        return false;
    }
    const DataBlock* pkBlock = GetDataBlock(kData.m_uiBlockIndex);
    if (!pkBlock || pkBlock->m_uiDataBlockSize < kData.m_uiBlockOffset) {
        return false;
    }
    // Whoever reads the stream reads its total size, and every vertex's element at the
    // stride: both must stay inside the block.
    const std::uint64_t uiRoom = pkBlock->m_uiDataBlockSize - kData.m_uiBlockOffset;
    // The last vertex needs its element, not a full stride. With 10 vertices, stride 24 and unit
    // size 12 the extent is 9 * 24 + 12 = 228, so in a block of 240 bytes offset 12 fits and
    // offset 13 does not. Zero vertices are handled apart because the unsigned count minus 1 would
    // wrap.
    const std::uint64_t uiExtent =
        m_usVertexCount
            ? std::uint64_t{m_usVertexCount - 1u} * kData.m_uiStride + kData.m_uiUnitSize
            : 0;
    if (kData.m_uiTotalSize > uiRoom || uiExtent > uiRoom) {
        return false;
    }
    pucData = pkBlock->m_pucDataBlock.get() + kData.m_uiBlockOffset;
    uiType = kData.m_uiType;
    usVertexCount = m_usVertexCount;
    uiTotalSize = kData.m_uiTotalSize;
    uiUnitSize = kData.m_uiUnitSize;
    uiStride = kData.m_uiStride;
    return true;
}

// Without bClearStreams the records go on naming the slot; GetDataStreamInfo refuses them until
// SetDataBlock fills it again. The slot itself stays, so the other blocks keep their numbers.
bool NiAdditionalGeometryData::RemoveDataBlock(std::uint32_t uiIndex, bool bClearStreams) {
    if (uiIndex >= GetDataBlockCount() || !m_aDataBlocks[uiIndex]) {
        return false;
    }
    m_aDataBlocks[uiIndex].reset();
    if (bClearStreams) {
        for (std::uint32_t ui = 0; ui < m_uiDataStreamCount; ui++) {
            if (m_pkDataStreams[ui].m_uiBlockIndex == uiIndex) {
                m_pkDataStreams[ui].Clear();
            }
        }
    }
    return true;
}

// Adds to the array without emptying it first, which SaveDataBlock relies on to join several
// streams into one group.
void NiAdditionalGeometryData::GetComponentSizes(std::uint32_t uiType,
                                                 NiSimpleArray<std::uint32_t>& kSizes) {
    if (uiType == AGD_NITYPE_INVALID || uiType >= AGD_NITYPE_COUNT) {
        return;
    }
    // Eight families of four types each: floats, longs, unsigned longs, shorts, unsigned
    // shorts, bytes, unsigned bytes and blend weights.
    static constexpr std::uint32_t s_auiFamilyBytes[] = {4, 4, 4, 2, 2, 1, 1, 1};
    // Types start at 1, hence the minus 1. AGD_NITYPE_SHORT3 is 15: 14 / 4 gives family 3, of 2
    // bytes, and 14 % 4 + 1 gives 3 components, so 2, 2, 2 is added.
    const std::uint32_t uiFamily = (uiType - 1) / 4;
    const std::uint32_t uiComponents = (uiType - 1) % 4 + 1;
    for (std::uint32_t ui = 0; ui < uiComponents; ui++) {
        kSizes.Add(s_auiFamilyBytes[uiFamily]);
    }
}

const char* NiAdditionalGeometryData::GetTypeName(std::uint32_t uiType) {
    if (uiType <= AGD_NITYPE_COUNT) {
        return g_apcTypeNames[uiType];
    }
    return "UNKNOWN!!!";
}

// Moves the records to a new array even when the count is unchanged, so pointers from
// GetDataStream are no longer valid afterwards. A count of 0 leaves a null array.
void NiAdditionalGeometryData::SetDataStreamCount(std::uint32_t uiCount) {
    std::unique_ptr<DataStream[]> spStreams(uiCount ? new DataStream[uiCount] : nullptr);
    for (std::uint32_t ui = 0; ui < std::min(uiCount, m_uiDataStreamCount); ui++) {
        spStreams[ui] = m_pkDataStreams[ui];
    }
    m_pkDataStreams = std::move(spStreams);
    m_uiDataStreamCount = uiCount;
}

NiAdditionalGeometryData::DataStream*
NiAdditionalGeometryData::GetDataStream(std::uint32_t uiIndex) {
    return uiIndex < m_uiDataStreamCount ? &m_pkDataStreams[uiIndex] : nullptr;
}

const NiAdditionalGeometryData::DataStream*
NiAdditionalGeometryData::GetDataStream(std::uint32_t uiIndex) const {
    return uiIndex < m_uiDataStreamCount ? &m_pkDataStreams[uiIndex] : nullptr;
}

// Nothing here is checked against the block, which may not be set yet. Consistency bits outside
// the mask are dropped; a kept, volatile stream that began with the default flags ends with 0x05.
bool NiAdditionalGeometryData::SetDataStream(std::uint32_t uiIndex, std::uint32_t uiType,
                                             std::uint32_t uiUnitSize, std::uint32_t uiTotalSize,
                                             std::uint32_t uiStride, std::uint32_t uiBlockIndex,
                                             std::uint32_t uiBlockOffset, bool bKeep,
                                             std::uint8_t ucConsistency) {
    DataStream* pkData = GetDataStream(uiIndex);
    if (!pkData) {
        return false;
    }
    pkData->m_uiType = uiType;
    pkData->m_uiUnitSize = uiUnitSize;
    pkData->m_uiTotalSize = uiTotalSize;
    pkData->m_uiStride = uiStride;
    pkData->m_uiBlockIndex = uiBlockIndex;
    pkData->m_uiBlockOffset = uiBlockOffset;
    pkData->SetKeep(bKeep);
    pkData->SetConsistency(ucConsistency);
    return true;
}

// Shrinking does not touch the stream records: those naming a lost slot stay, and GetDataBlock
// then gives null for them.
void NiAdditionalGeometryData::SetDataBlockCount(std::uint32_t uiCount) {
    m_aDataBlocks.resize(uiCount);
}

NiAdditionalGeometryData::DataBlock*
NiAdditionalGeometryData::GetDataBlock(std::uint32_t uiIndex) const {
    return uiIndex < GetDataBlockCount() ? m_aDataBlocks[uiIndex].get() : nullptr;
}

// Leaves the stream records alone, so their layouts must still suit the new size for
// GetDataStreamInfo to accept them. A size of 0 makes a block without an array, which still counts
// as present when saved.
bool NiAdditionalGeometryData::SetDataBlock(std::uint32_t uiIndex, std::uint32_t uiSize,
                                            const std::uint8_t* pucData) {
    if (uiIndex >= GetDataBlockCount()) {
        return false;
    }
    auto spBlock = std::make_unique<DataBlock>();
    spBlock->m_uiDataBlockSize = uiSize;
    if (uiSize) {
        spBlock->m_pucDataBlock = std::make_unique<std::uint8_t[]>(uiSize);
        if (pucData) {
            std::memcpy(spBlock->m_pucDataBlock.get(), pucData, uiSize);
        }
    }
    // The old block is freed here, after the copy, so pucData may point into the block being
    // replaced.
    m_aDataBlocks[uiIndex] = std::move(spBlock);
    return true;
}
