/*
 * Gives a constant map a name and uses the map's entries to hold plain data. A new value is first
 * looked up by key, then built by the inherited NewEntry, and joins the entry list only once it
 * exists. Saving and loading both put the name ahead of the base class record, so the two must
 * keep the same order. Requests for a renderer map get null for either program type.
 */
#include "engine/shaders/nsb/NSBUserDefinedDataBlock.h"

#include <cstring>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/shaders/nsb/NSBFile.h"

NSBUserDefinedDataBlock::NSBUserDefinedDataBlock(const char* pcName) {
    SetName(pcName);
}

NSBUserDefinedDataBlock::~NSBUserDefinedDataBlock() = default;

void NSBUserDefinedDataBlock::SetName(const char* pcName) {
    // Null and empty input both end as a null pointer, so GetName has one form for no name.
    if (!pcName || pcName[0] == '\0') {
        m_spName.reset();
        return;
    }
    // One byte more than the length takes the terminator: "Fog" is copied as 4 bytes.
    const std::size_t uiSize = std::strlen(pcName) + 1;
    m_spName = std::make_unique<char[]>(uiSize);
    std::memcpy(m_spName.get(), pcName, uiSize);
}

bool NSBUserDefinedDataBlock::AddEntry(const char* pcKey, std::uint32_t uiFlags,
                                       std::uint32_t uiDataSize, std::uint32_t uiDataStride,
                                       const void* pvDataSource, bool bCopyData) {
    // The lookup comes before anything is built, so a refused duplicate adds nothing to the list.
    const NSBConstantMapEntry* pkExisting = GetEntry(pcKey);
    if (pkExisting) {
        NiShaderFactory::ReportError(1, false,
                                     "* ERROR: NSBUserDefinedDataBlock::AddEntry\n"
                                     "    Failed to add entry %s\n"
                                     "    It already exists!\n",
                                     pkExisting->GetKey() ? pkExisting->GetKey() : "");
        return false;
    }
    NSBConstantMapEntryPtr spEntry =
        NewEntry(pcKey, uiFlags, 0, NSBConstantMapEntry::NO_REGISTER, 1, nullptr, uiDataSize,
                 uiDataStride, pvDataSource, bCopyData);
    if (!spEntry) {
        NiShaderFactory::ReportError(1, false,
                                     "* ERROR: NSBUserDefinedDataBlock::AddEntry\n"
                                     "    Failed to create entry %s\n",
                                     pcKey ? pcKey : "");
        return false;
    }
    m_kEntries.push_back(spEntry);
    return true;
}

NiD3DShaderConstantMapPtr NSBUserDefinedDataBlock::GetD3DSCM_Pixel(NiDX9Renderer*, NiShaderInfo*) {
    return nullptr;
}

NiD3DShaderConstantMapPtr NSBUserDefinedDataBlock::GetD3DSCM_Vertex(NiDX9Renderer*, NiShaderInfo*) {
    return nullptr;
}

bool NSBUserDefinedDataBlock::SaveBinary(NiBinaryStream& kStream) {
    if (!NSBWriteString(kStream, m_spName.get())) {
        return false;
    }
    return NSBConstantMap::SaveBinary(kStream);
}

bool NSBUserDefinedDataBlock::LoadBinary(NiBinaryStream& kStream) {
    if (!NSBReadString(kStream, m_spName)) {
        return false;
    }
    // The name has been replaced by now, so a failure in the map record leaves the block with the
    // name just read.
    return NSBConstantMap::LoadBinary(kStream);
}
