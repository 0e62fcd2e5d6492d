#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object/NiObject.h"
#include "engine/core/object/NiSimpleArray.h"

// Extra per-vertex data of a geometry data object: typed data streams laid out in raw byte
// blocks, several streams possibly interleaved in one block. The engine core stores, streams,
// compares and describes it; the renderer's packing asks each stream for its bytes and layout.
class NiAdditionalGeometryData : public NiObject {
    NiDeclareTypeRecord(NiAdditionalGeometryData, NiObject);

public:
    // The element types of a stream.
    enum Types : std::uint32_t {
        AGD_NITYPE_INVALID = 0,
        AGD_NITYPE_FLOAT1 = 1,
        AGD_NITYPE_FLOAT2 = 2,
        AGD_NITYPE_FLOAT3 = 3,
        AGD_NITYPE_FLOAT4 = 4,
        AGD_NITYPE_LONG1 = 5,
        AGD_NITYPE_LONG2 = 6,
        AGD_NITYPE_LONG3 = 7,
        AGD_NITYPE_LONG4 = 8,
        AGD_NITYPE_ULONG1 = 9,
        AGD_NITYPE_ULONG2 = 10,
        AGD_NITYPE_ULONG3 = 11,
        AGD_NITYPE_ULONG4 = 12,
        AGD_NITYPE_SHORT1 = 13,
        AGD_NITYPE_SHORT2 = 14,
        AGD_NITYPE_SHORT3 = 15,
        AGD_NITYPE_SHORT4 = 16,
        AGD_NITYPE_USHORT1 = 17,
        AGD_NITYPE_USHORT2 = 18,
        AGD_NITYPE_USHORT3 = 19,
        AGD_NITYPE_USHORT4 = 20,
        AGD_NITYPE_BYTE1 = 21,
        AGD_NITYPE_BYTE2 = 22,
        AGD_NITYPE_BYTE3 = 23,
        AGD_NITYPE_BYTE4 = 24,
        AGD_NITYPE_UBYTE1 = 25,
        AGD_NITYPE_UBYTE2 = 26,
        AGD_NITYPE_UBYTE3 = 27,
        AGD_NITYPE_UBYTE4 = 28,
        AGD_NITYPE_BLEND1 = 29,
        AGD_NITYPE_BLEND2 = 30,
        AGD_NITYPE_BLEND3 = 31,
        AGD_NITYPE_BLEND4 = 32,
        AGD_NITYPE_COUNT = 33,
    };

    // The most groups a stored block has, components a group has, and streams a saved block
    // holds; a file that asks for more fails its load.
    static constexpr std::uint32_t MAX_GROUPS = 25;
    static constexpr std::uint32_t MAX_COMPONENTS = 25;
    static constexpr std::uint32_t MAX_STREAMS_PER_BLOCK = 25;

    // One data stream: its element type and sizes, and where it lies in which block.
    class DataStream {
    public:
        // Flag bits: bit 0 keep, bits 1 and 2 the consistency.
        static constexpr std::uint8_t KEEP_MASK = 0x01;
        static constexpr std::uint8_t CONSISTENCY_MASK = 0x06;
        static constexpr std::uint8_t AGD_STATIC = 0x00;
        static constexpr std::uint8_t AGD_MUTABLE = 0x02;
        static constexpr std::uint8_t AGD_VOLATILE = 0x04;

        // DataStream
        //   An empty stream (type 0), mutable and not kept.
        DataStream() = default;

        // GetKeep / SetKeep
        //   Whether the stream survives packing.
        bool GetKeep() const { return (m_ucFlags & KEEP_MASK) != 0; }
        void SetKeep(bool bKeep) {
            m_ucFlags =
                static_cast<std::uint8_t>(bKeep ? m_ucFlags | KEEP_MASK : m_ucFlags & ~KEEP_MASK);
        }

        // GetConsistency / SetConsistency
        //   AGD_MUTABLE (2), AGD_VOLATILE (4), or anything else, which counts as static.
        std::uint8_t GetConsistency() const { return m_ucFlags & CONSISTENCY_MASK; }
        void SetConsistency(std::uint8_t ucConsistency) {
            m_ucFlags = static_cast<std::uint8_t>((m_ucFlags & ~CONSISTENCY_MASK) |
                                                  (ucConsistency & CONSISTENCY_MASK));
        }

        // Clear
        //   Empties the stream (every word 0); the flags stay.
        void Clear();

        // operator==
        //   All six words and the flags equal.
        bool operator==(const DataStream& kOther) const = default;

        std::uint8_t m_ucFlags = AGD_MUTABLE;
        std::uint32_t m_uiType = AGD_NITYPE_INVALID;
        std::uint32_t m_uiUnitSize = 0;
        std::uint32_t m_uiTotalSize = 0;
        std::uint32_t m_uiStride = 0;
        std::uint32_t m_uiBlockIndex = 0;
        std::uint32_t m_uiBlockOffset = 0;
    };

    // One block of bytes holding one or more streams.
    class DataBlock {
    public:
        DataBlock() = default;
        DataBlock(const DataBlock&) = delete;
        DataBlock& operator=(const DataBlock&) = delete;

        std::uint32_t m_uiDataBlockSize = 0;
        std::unique_ptr<std::uint8_t[]> m_pucDataBlock;
    };

    // NiAdditionalGeometryData
    //   No vertices, no streams, no blocks.
    NiAdditionalGeometryData();

    // ~NiAdditionalGeometryData
    //   Removes every block (with its streams), then the stream records.
    ~NiAdditionalGeometryData() override;

    // CreateObject
    //   New empty data for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h). A load fails when a block has more than 25 groups
    // or a group more than 25 components, or when a group's data would lie past its block.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetDataStreamInfo
    //   The bytes and layout of stream uiIndex; false (outputs untouched) past the stream
    //   count, for an empty stream, a missing block, or a block smaller than the stream's
    //   offset.
    bool GetDataStreamInfo(std::uint32_t uiIndex, std::uint8_t*& pucData, std::uint32_t& uiType,
                           std::uint16_t& usVertexCount, std::uint32_t& uiTotalSize,
                           std::uint32_t& uiUnitSize, std::uint32_t& uiStride) const;

    // RemoveDataBlock
    //   Frees block uiIndex and empties its slot, with bClearStreams also emptying the streams
    //   in it (their flags stay); false for an index past the slots or an empty slot.
    bool RemoveDataBlock(std::uint32_t uiIndex, bool bClearStreams);

    // GetComponentSizes
    //   Appends the component sizes of an element type (none for 0, 33 and unknown types).
    static void GetComponentSizes(std::uint32_t uiType, NiSimpleArray<std::uint32_t>& kSizes);

    // GetTypeName
    //   "AGD_NITYPE_FLOAT3" and so on; "UNKNOWN!!!" past the table.
    static const char* GetTypeName(std::uint32_t uiType);

    // GetVertexCount / SetVertexCount
    //   The vertices every stream covers.
    std::uint16_t GetVertexCount() const { return m_usVertexCount; }
    void SetVertexCount(std::uint16_t usCount) { m_usVertexCount = usCount; }

    // GetDataStreamCount / SetDataStreamCount
    //   The stream records; setting the count keeps the records below it and adds empty ones.
    std::uint32_t GetDataStreamCount() const { return m_uiDataStreamCount; }
    void SetDataStreamCount(std::uint32_t uiCount);

    // GetDataStream
    //   Stream record uiIndex, or null past the count.
    DataStream* GetDataStream(std::uint32_t uiIndex);
    const DataStream* GetDataStream(std::uint32_t uiIndex) const;

    // SetDataStream
    //   Fills stream record uiIndex; false past the count.
    bool SetDataStream(std::uint32_t uiIndex, std::uint32_t uiType, std::uint32_t uiUnitSize,
                       std::uint32_t uiTotalSize, std::uint32_t uiStride,
                       std::uint32_t uiBlockIndex, std::uint32_t uiBlockOffset, bool bKeep,
                       std::uint8_t ucConsistency);

    // GetDataBlockCount / SetDataBlockCount
    //   The block slots; setting the count frees the blocks at and past it and adds empty
    //   slots.
    std::uint32_t GetDataBlockCount() const {
        return static_cast<std::uint32_t>(m_aDataBlocks.size());
    }
    void SetDataBlockCount(std::uint32_t uiCount);

    // GetDataBlock
    //   The block in slot uiIndex, or null for an empty slot or past the slots.
    DataBlock* GetDataBlock(std::uint32_t uiIndex) const;

    // SetDataBlock
    //   Puts a block of uiSize bytes (copied from pucData, zeros when null) into slot uiIndex
    //   in place of what it held; false past the slots.
    bool SetDataBlock(std::uint32_t uiIndex, std::uint32_t uiSize, const std::uint8_t* pucData);

private:
    // LoadDataBlock
    //   Reads one stored block into a new block; null (stream marked failed) for a block the
    //   format does not support or the input cannot hold.
    std::unique_ptr<DataBlock> LoadDataBlock(NiObjectStream& kStream);

    // SaveDataBlock
    //   Writes block uiIndex with its streams cut into groups.
    void SaveDataBlock(NiObjectStream& kStream, std::uint32_t uiIndex);

protected:
    std::uint32_t m_uiReserved;
    std::uint16_t m_usVertexCount;
    std::uint32_t m_uiDataStreamCount;
    std::unique_ptr<DataStream[]> m_pkDataStreams;
    std::vector<std::unique_ptr<DataBlock>> m_aDataBlocks;
};

using NiAdditionalGeometryDataPtr = NiRefPtr<NiAdditionalGeometryData>;
