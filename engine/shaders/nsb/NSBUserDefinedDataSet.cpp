/*
 * Keeps an ordered list of data blocks, reached by name or by position and stored as a count
 * followed by the block records. GetBlock serves both lookup and creation, while loading appends
 * to the list without a name lookup. Two blocks read from a stream may therefore share a name, and
 * GetBlock then yields the earlier one.
 */
#include "engine/shaders/nsb/NSBUserDefinedDataSet.h"

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/object/NiSystem.h"
#include "engine/shaders/nsb/NSBFile.h"

NSBUserDefinedDataSet::NSBUserDefinedDataSet() = default;

NSBUserDefinedDataSet::~NSBUserDefinedDataSet() = default;

NSBUserDefinedDataBlock* NSBUserDefinedDataSet::GetBlock(const char* pcName, bool bCreate) {
    for (const NSBUserDefinedDataBlockPtr& spBlock : m_kBlocks) {
        // Case is ignored, so "Fog" finds "FOG". A null pcName matches no block, not even an
        // unnamed one, so each such call with bCreate appends another block.
        if (pcName && spBlock->GetName() && NiStricmp(spBlock->GetName(), pcName) == 0) {
            if (bCreate) {
                NiShaderFactory::ReportError(1, true,
                                             "* WARNING: NSBUserDefinedDataSet::GetBlock\n"
                                             "    Block %s already in set\n"
                                             "    Create was true - POTENTIAL OVERWRITE ISSUE!\n",
                                             pcName);
            }
            // With bCreate the caller still gets the existing block, which may already hold
            // entries.
            return spBlock;
        }
    }
    if (!bCreate) {
        return nullptr;
    }
    m_kBlocks.push_back(new NSBUserDefinedDataBlock(pcName));
    return m_kBlocks.back();
}

NSBUserDefinedDataBlock* NSBUserDefinedDataSet::GetBlockAt(std::uint32_t uiIndex) const {
    return uiIndex < m_kBlocks.size() ? m_kBlocks[uiIndex] : nullptr;
}

bool NSBUserDefinedDataSet::SaveBinary(NiBinaryStream& kStream) {
    if (!NSBWriteU32(kStream, GetBlockCount())) {
        return false;
    }
    for (const NSBUserDefinedDataBlockPtr& spBlock : m_kBlocks) {
        // The full count is already written, so a failure here leaves an incomplete record in the
        // stream.
        if (!spBlock->SaveBinary(kStream)) {
            NiShaderFactory::ReportError(1, true,
                                         "* ERROR: NSBUserDefinedDataSet::SaveBinary\n"
                                         "    Failed to write block %s!\n",
                                         spBlock->GetName() ? spBlock->GetName() : "");
            return false;
        }
    }
    return true;
}

bool NSBUserDefinedDataSet::LoadBinary(NiBinaryStream& kStream) {
    std::uint32_t uiCount = 0;
    // A block takes at least 12 bytes, so a count of 10 stands for at least 120 bytes of records.
    if (!NSBReadCount(kStream, uiCount, NSBUserDefinedDataBlock::MIN_RECORD_BYTES)) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        NSBUserDefinedDataBlockPtr spBlock = new NSBUserDefinedDataBlock;
        if (!spBlock->LoadBinary(kStream)) {
            NiShaderFactory::ReportError(1, false,
                                         "* ERROR: NSBUserDefinedDataSet::LoadBinary\n"
                                         "    Failed to read block %2d of %2d\n",
                                         ui, uiCount);
            // Blocks read before the failing one stay in the set. The reported index starts at 0,
            // so the last of 3 shows as 2 of 3.
            return false;
        }
        m_kBlocks.push_back(spBlock);
    }
    return true;
}
