#pragma once

// The user-defined data of one owner (a shader, an implementation or a pass): an ordered set of
// named blocks, found by name without regard to letter case. The engine only keeps the blocks
// for whoever asks.
//
// Record: u32 block count, then that many block records.

#include <cstdint>
#include <vector>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/shaders/nsb/NSBUserDefinedDataBlock.h"

class NiBinaryStream;

class NSBUserDefinedDataSet : public NiRefObject {
public:
    NSBUserDefinedDataSet();
    ~NSBUserDefinedDataSet() override;
    NSBUserDefinedDataSet(const NSBUserDefinedDataSet&) = delete;
    NSBUserDefinedDataSet& operator=(const NSBUserDefinedDataSet&) = delete;

    // GetBlock
    //   The first block of that name. With bCreate, an existing block is reported as a
    //   possible overwrite and returned, and a missing one is made with that name and appended;
    //   without, a missing block gives null.
    NSBUserDefinedDataBlock* GetBlock(const char* pcName, bool bCreate);

    // GetBlockCount / GetBlockAt
    //   The blocks in creation or load order; null past the end.
    std::uint32_t GetBlockCount() const { return static_cast<std::uint32_t>(m_kBlocks.size()); }
    NSBUserDefinedDataBlock* GetBlockAt(std::uint32_t uiIndex) const;

    // SaveBinary
    //   The record; false, after the report, when a block fails.
    virtual bool SaveBinary(NiBinaryStream& kStream);

    // LoadBinary
    //   Reads the count and appends the blocks; a block that does not read is reported with
    //   its index and the count and discarded, and the load fails, keeping the blocks read
    //   before it. False also for a count the bytes left cannot hold.
    virtual bool LoadBinary(NiBinaryStream& kStream);

private:
    std::vector<NSBUserDefinedDataBlockPtr> m_kBlocks;
};

using NSBUserDefinedDataSetPtr = NiRefPtr<NSBUserDefinedDataSet>;
