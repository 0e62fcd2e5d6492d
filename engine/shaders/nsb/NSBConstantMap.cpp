/*
 * Keeps shader constant entries in three lists, one common and one each for DX9 and Xenon, and
 * turns them into a Direct3D constant map or a binary record. GetD3DSCM_Pixel and GetD3DSCM_Vertex
 * check the program type, make a renderer map and fill it from the common and DX9 lists, taking
 * each value from the global store, a shader attribute or the entry itself, according to its
 * mapping. The adds and LoadEntry make their entries through NewEntry. Loading depends on the
 * version from NSBGetReadVersion, which decides the lists and fields expected in the stream.
 */
#include "engine/shaders/nsb/NSBConstantMap.h"

#include <cstring>
#include <memory>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/object/NiBinaryStream.h"
#include "engine/renderer/shader/NiD3DShaderFactory.h"
#include "engine/renderer/shader/NiD3DUtility.h"
#include "engine/renderer/shader/NiDX9ShaderConstantMap.h"
#include "engine/renderer/shader/NiShaderAttributeInfo.h"
#include "engine/renderer/shader/NiShaderInfo.h"
#include "engine/shaders/nsb/NSBFile.h"
#include "engine/shaders/nsb/NiD3DPixelShaderConstantMap.h"

namespace {

using Entry = NiD3DShaderConstantMapEntry;

// SameKey
//   Exact comparison of two keys; a missing key equals only a missing key.
bool SameKey(const char* pcA, const char* pcB) {
    // strcmp needs two real strings, so null is settled first: the pointers are then equal only if
    // both are null. Case matters here, so "World" and "world" are different keys.
    if (!pcA || !pcB) {
        return pcA == pcB;
    }
    return std::strcmp(pcA, pcB) == 0;
}

// The value of an attribute as the renderer map's entry data: its bytes and element stride.
struct AttributeValue {
    // Sixteen floats, 64 bytes, hold the largest numeric value, a 4x4 matrix.
    float m_afFloats[16] = {};
    // Points into this same object by default, so a copied AttributeValue would still refer to the
    // buffer of the first one; pass it by reference.
    const void* m_pvData = m_afFloats;
    std::uint32_t m_uiSize = 0;
    std::uint32_t m_uiStride = 0;
};

// TakeAttributeValue
//   The current value of a framework attribute by its type; no data for a type without one.
void TakeAttributeValue(const NiShaderAttributeInfo& kAttribute, AttributeValue& kValue) {
    float* pfFloats = kValue.m_afFloats;
    const char* pcText = nullptr;
    switch (kAttribute.GetType()) {
    case NiShaderAttributeInfo::ATTRIB_TYPE_BOOL: {
        bool bValue = false;
        kAttribute.GetValue_Bool(bValue);
        const std::uint8_t ucValue = bValue ? 1 : 0;
        std::memcpy(kValue.m_afFloats, &ucValue, 1);
        kValue.m_uiSize = 1;
        kValue.m_uiStride = 1;
        return;
    }
    case NiShaderAttributeInfo::ATTRIB_TYPE_STRING:
    case NiShaderAttributeInfo::ATTRIB_TYPE_TEXTURE: {
        std::uint32_t uiSlot = 0;
        if (kAttribute.GetType() == NiShaderAttributeInfo::ATTRIB_TYPE_STRING) {
            kAttribute.GetValue_String(pcText);
        } else {
            kAttribute.GetValue_Texture(uiSlot, pcText);
        }
        const std::size_t uiLength = pcText ? std::strlen(pcText) : 0;
        // Text is not put in the float buffer; only its pointer is passed on. The size leaves out
        // the terminator, so "abc" gives size 3 and stride 1, and a null text gives size 0.
        kValue.m_pvData = pcText;
        kValue.m_uiSize = uiLength <= UINT32_MAX ? static_cast<std::uint32_t>(uiLength) : 0;
        kValue.m_uiStride = 1;
        return;
    }
    case NiShaderAttributeInfo::ATTRIB_TYPE_UNSIGNEDINT: {
        std::uint32_t uiValue = 0;
        kAttribute.GetValue_UnsignedInt(uiValue);
        // Copies the integer's bits unchanged; assigning to the float buffer would convert 7 to
        // 7.0 and change its bytes.
        std::memcpy(kValue.m_afFloats, &uiValue, 4);
        kValue.m_uiSize = 4;
        break;
    }
    case NiShaderAttributeInfo::ATTRIB_TYPE_FLOAT:
        kAttribute.GetValue_Float(pfFloats[0]);
        kValue.m_uiSize = 4;
        break;
    case NiShaderAttributeInfo::ATTRIB_TYPE_POINT2:
        kAttribute.GetValue_Point2(pfFloats);
        kValue.m_uiSize = 8;
        break;
    case NiShaderAttributeInfo::ATTRIB_TYPE_POINT3:
        kAttribute.GetValue_Point3(pfFloats);
        kValue.m_uiSize = 12;
        break;
    case NiShaderAttributeInfo::ATTRIB_TYPE_POINT4:
        kAttribute.GetValue_Point4(pfFloats);
        kValue.m_uiSize = 16;
        break;
    case NiShaderAttributeInfo::ATTRIB_TYPE_COLOR:
        kAttribute.GetValue_Color(pfFloats);
        kValue.m_uiSize = 16;
        break;
    case NiShaderAttributeInfo::ATTRIB_TYPE_MATRIX3:
        kAttribute.GetValue_Matrix3(pfFloats);
        kValue.m_uiSize = 36;
        break;
    case NiShaderAttributeInfo::ATTRIB_TYPE_MATRIX4:
        kAttribute.GetValue_Matrix4(pfFloats, sizeof(kValue.m_afFloats));
        kValue.m_uiSize = 64;
        break;
    default:
        // Clears the default pointer, leaving size and stride 0, so that the buffer's zeros are
        // not taken for a value.
        kValue.m_pvData = nullptr;
        return;
    }
    // Reached by the cases that break, whose elements are all four bytes wide; bool and text set a
    // stride of 1 and return earlier.
    kValue.m_uiStride = 4;
}

} // namespace

// With no program type set, both GetD3DSCM functions return null; LoadBinary can give the map one.
NSBConstantMap::NSBConstantMap() : m_uiProgramType(NSBCM_PROGRAM_NONE) {}

NSBConstantMap::~NSBConstantMap() = default;

NSBConstantMapEntryPtr
NSBConstantMap::NewEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                         std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                         const char* pcVariableName, std::uint32_t uiDataSize,
                         std::uint32_t uiDataStride, const void* pvDataSource, bool bCopyData) {
    NSBConstantMapEntryPtr spEntry = new NSBConstantMapEntry;
    spEntry->SetKey(pcKey);
    spEntry->SetFlags(uiFlags);
    spEntry->SetExtra(uiExtra);
    spEntry->SetShaderRegister(uiShaderRegister);
    spEntry->SetRegisterCount(uiRegisterCount);
    spEntry->SetVariableName(pcVariableName);
    spEntry->SetData(uiDataSize, uiDataStride, const_cast<void*>(pvDataSource), bCopyData);
    // A null data source after a requested copy means the copy failed, and returning null lets the
    // smart pointer free the entry. Null or zero-sized data is no failure: such an entry simply
    // has no value.
    if (bCopyData && pvDataSource && uiDataSize > 0 && !spEntry->GetDataSource()) {
        return nullptr; // the copy could not be had
    }
    return spEntry;
}

NSBConstantMapEntry* NSBConstantMap::FindInList(const EntryList& kList, const char* pcKey) {
    for (const NSBConstantMapEntryPtr& spEntry : kList) {
        if (SameKey(spEntry->GetKey(), pcKey)) {
            return spEntry;
        }
    }
    return nullptr;
}

// Looks for the key in the common list alone, so the same key may also be held in a platform list.
bool NSBConstantMap::AddEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                              std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                              const char* pcVariableName, std::uint32_t uiDataSize,
                              std::uint32_t uiDataStride, const void* pvDataSource,
                              bool bCopyData) {
    const NSBConstantMapEntry* pkExisting = FindInList(m_kEntries, pcKey);
    if (pkExisting) {
        NiShaderFactory::ReportError(1, false,
                                     "* ERROR: NSBConstantMap::AddEntry\n"
                                     "    Failed to add entry %s\n"
                                     "    It already exists!\n",
                                     pkExisting->GetKey() ? pkExisting->GetKey() : "");
        return false;
    }
    NSBConstantMapEntryPtr spEntry =
        NewEntry(pcKey, uiFlags, uiExtra, uiShaderRegister, uiRegisterCount, pcVariableName,
                 uiDataSize, uiDataStride, pvDataSource, bCopyData);
    if (!spEntry) {
        return false;
    }
    m_kEntries.push_back(spEntry);
    return true;
}

// Makes a separate entry for each platform flag that is set and goes on after a failure. If DX9
// already has the key and Xenon does not, a call with both flags adds the Xenon entry and still
// returns false. With neither flag set nothing is added and the result is true.
bool NSBConstantMap::AddPlatformSpecificEntry(std::uint32_t uiPlatformFlags, const char* pcKey,
                                              std::uint32_t uiFlags, std::uint32_t uiExtra,
                                              std::uint32_t uiShaderRegister,
                                              std::uint32_t uiRegisterCount,
                                              const char* pcVariableName, std::uint32_t uiDataSize,
                                              std::uint32_t uiDataStride, const void* pvDataSource,
                                              bool bCopyData) {
    bool bResult = true;
    const struct {
        std::uint32_t m_uiFlag;
        EntryList& m_kList;
    } akLists[] = {{NSBCM_PLATFORM_DX9, m_kDX9Entries}, {NSBCM_PLATFORM_XENON, m_kXenonEntries}};
    for (const auto& kList : akLists) {
        if ((uiPlatformFlags & kList.m_uiFlag) == 0) {
            continue;
        }
        if (FindInList(kList.m_kList, pcKey)) {
            bResult = false;
            continue;
        }
        NSBConstantMapEntryPtr spEntry =
            NewEntry(pcKey, uiFlags, uiExtra, uiShaderRegister, uiRegisterCount, pcVariableName,
                     uiDataSize, uiDataStride, pvDataSource, bCopyData);
        if (!spEntry) {
            bResult = false;
            continue;
        }
        kList.m_kList.push_back(spEntry);
    }
    return bResult;
}

NSBConstantMapEntry* NSBConstantMap::GetEntry(const char* pcKey) const {
    return FindInList(m_kEntries, pcKey);
}

// Compares for equality, not by bit, so exactly one platform must be given; both flags joined
// select no list.
const NSBConstantMap::EntryList* NSBConstantMap::PlatformList(std::uint32_t uiPlatform) const {
    switch (uiPlatform) {
    case NSBCM_PLATFORM_DX9:
        return &m_kDX9Entries;
    case NSBCM_PLATFORM_XENON:
        return &m_kXenonEntries;
    default:
        return nullptr;
    }
}

NSBConstantMapEntry* NSBConstantMap::GetPlatformSpecificEntry(std::uint32_t uiPlatform,
                                                              const char* pcKey) const {
    const EntryList* pkList = PlatformList(uiPlatform);
    return pkList ? FindInList(*pkList, pcKey) : nullptr;
}

// The index counts in the common list and suits GetEntryAt; -1 stands for a missing key.
std::int32_t NSBConstantMap::GetEntryIndex(const char* pcKey) const {
    for (std::size_t ui = 0; ui < m_kEntries.size(); ui++) {
        if (SameKey(m_kEntries[ui]->GetKey(), pcKey)) {
            return static_cast<std::int32_t>(ui);
        }
    }
    return -1;
}

NSBConstantMapEntry* NSBConstantMap::GetEntryAt(std::uint32_t uiIndex) const {
    return uiIndex < m_kEntries.size() ? m_kEntries[uiIndex] : nullptr;
}

std::uint32_t NSBConstantMap::GetPlatformSpecificEntryCount(std::uint32_t uiPlatform) const {
    const EntryList* pkList = PlatformList(uiPlatform);
    return pkList ? static_cast<std::uint32_t>(pkList->size()) : 0;
}

NSBConstantMapEntry* NSBConstantMap::GetPlatformSpecificEntryAt(std::uint32_t uiPlatform,
                                                                std::uint32_t uiIndex) const {
    const EntryList* pkList = PlatformList(uiPlatform);
    return pkList && uiIndex < pkList->size() ? (*pkList)[uiIndex] : nullptr;
}

bool NSBConstantMap::IsEmpty() const {
    return m_kEntries.empty() && m_kDX9Entries.empty() && m_kXenonEntries.empty();
}

// Makes a new renderer map on each call. Null comes back for a missing renderer, a program type
// other than pixel or a map with no entries; an entry that fails is reported by FillRendererMap
// and the rest of the map is still returned.
NiD3DShaderConstantMapPtr NSBConstantMap::GetD3DSCM_Pixel(NiDX9Renderer* pkRenderer,
                                                          NiShaderInfo* pkShaderDesc) {
    if (!pkRenderer || m_uiProgramType != NSBCM_PROGRAM_PIXEL || IsEmpty()) {
        return nullptr;
    }
    NiD3DShaderConstantMapPtr spMap = new NiD3DPixelShaderConstantMap(pkRenderer);
    FillRendererMap(*spMap, pkShaderDesc, "GetD3DSCM_Pixel");
    return spMap;
}

// Works as GetD3DSCM_Pixel does, for vertex programs and with NiDX9ShaderConstantMap as the map's
// type.
NiD3DShaderConstantMapPtr NSBConstantMap::GetD3DSCM_Vertex(NiDX9Renderer* pkRenderer,
                                                           NiShaderInfo* pkShaderDesc) {
    if (!pkRenderer || m_uiProgramType != NSBCM_PROGRAM_VERTEX || IsEmpty()) {
        return nullptr;
    }
    NiD3DShaderConstantMapPtr spMap = new NiDX9ShaderConstantMap(pkRenderer);
    FillRendererMap(*spMap, pkShaderDesc, "GetD3DSCM_Vertex");
    return spMap;
}

void NSBConstantMap::FillRendererMap(NiD3DShaderConstantMap& kMap, NiShaderInfo* pkShaderDesc,
                                     const char* pcOperation) const {
    // Common entries go in before the DX9 ones. The Xenon list takes no part in a DX9 renderer's
    // map.
    for (const EntryList* pkList : {&m_kEntries, &m_kDX9Entries}) {
        for (const NSBConstantMapEntryPtr& spEntry : *pkList) {
            if (!AddToRendererMap(kMap, *spEntry, pkShaderDesc)) {
                NiShaderFactory::ReportError(1, false,
                                             "* ERROR: NSBConstantMap::%s\n"
                                             "    Failed processing of entry %s\n",
                                             pcOperation,
                                             spEntry->GetKey() ? spEntry->GetKey() : "");
            }
        }
    }
}

bool NSBConstantMap::AddToRendererMap(NiD3DShaderConstantMap& kMap, NSBConstantMapEntry& kEntry,
                                      NiShaderInfo* pkShaderDesc) {
    const char* pcKey = kEntry.GetKey();
    switch (kEntry.GetMapping()) {
    case Entry::MAPPING_GLOBAL: {
        // The registration adds a use of the global (making it when new); the renderer map's
        // entry takes a use of its own, so this one goes again. The entry keeps a copy of the
        // global's present value: the store may move the global's bytes when a larger value
        // is set, and the renderer map reads the current value from the store at each upload.
        if (!NiD3DShaderFactory::RegisterGlobalConstant(
                pcKey, kEntry.GetAttributeType(), kEntry.GetDataSize(), kEntry.GetDataSource())) {
            return false;
        }
        std::uint32_t uiGlobalSize = 0;
        const void* pvGlobalData = nullptr;
        NiD3DShaderFactory::GetGlobalConstant(pcKey, uiGlobalSize, pvGlobalData);
        // The size and stride both come from the store, not the entry; the extra value is passed
        // as 0.
        const std::uint32_t uiResult = kMap.AddEntry(
            pcKey, kEntry.GetFlags(), 0, kEntry.GetShaderRegister(), kEntry.GetRegisterCount(),
            kEntry.GetVariableName(), uiGlobalSize, uiGlobalSize, pvGlobalData, true);
        // Comes after AddEntry, so the global keeps a use while its bytes are copied, and runs
        // whatever AddEntry returned, so a failed add does not leave this use behind.
        NiD3DShaderFactory::ReleaseGlobalConstant(pcKey);
        return uiResult == NiD3DShaderConstantMap::RESULT_OK;
    }
    case Entry::MAPPING_ATTRIBUTE: {
        // Without a shader description no attribute can be found, so every entry with this mapping
        // fails.
        NiShaderAttributeInfo* pkAttribute =
            pkShaderDesc ? pkShaderDesc->FindAttribute(pcKey) : nullptr;
        if (!pkAttribute) {
            return false;
        }
        AttributeValue kValue;
        TakeAttributeValue(*pkAttribute, kValue);
        // The data is copied because kValue, which holds the numeric values, is gone when this
        // case ends.
        return kMap.AddEntry(pcKey, kEntry.GetFlags(), 0, kEntry.GetShaderRegister(),
                             kEntry.GetRegisterCount(), kEntry.GetVariableName(), kValue.m_uiSize,
                             kValue.m_uiStride, kValue.m_pvData,
                             true) == NiD3DShaderConstantMap::RESULT_OK;
    }
    default:
        // The remaining mappings use the entry's own extra value and data, and this is the one
        // case that passes false for the copy flag.
        return kMap.AddEntry(pcKey, kEntry.GetFlags(), kEntry.GetExtra(),
                             kEntry.GetShaderRegister(), kEntry.GetRegisterCount(),
                             kEntry.GetVariableName(), kEntry.GetDataSize(), kEntry.GetDataStride(),
                             kEntry.GetDataSource(), false) == NiD3DShaderConstantMap::RESULT_OK;
    }
}

bool NSBConstantMap::SaveBinary(NiBinaryStream& kStream) {
    if (!NSBWriteU32(kStream, m_uiProgramType)) {
        return false;
    }
    return SaveBinaryEntries(kStream);
}

// Replaces the program type but appends to the lists, so entries the map already holds stay in
// front of the loaded ones.
bool NSBConstantMap::LoadBinary(NiBinaryStream& kStream) {
    if (!NSBReadU32(kStream, m_uiProgramType)) {
        return false;
    }
    return LoadBinaryEntries(kStream);
}

// The order common, DX9, Xenon is what LoadBinaryEntries expects of a current stream; the first
// list to fail stops the rest.
bool NSBConstantMap::SaveBinaryEntries(NiBinaryStream& kStream) {
    return SaveEntryList(kStream, m_kEntries) && SaveEntryList(kStream, m_kDX9Entries) &&
           SaveEntryList(kStream, m_kXenonEntries);
}

bool NSBConstantMap::LoadBinaryEntries(NiBinaryStream& kStream) {
    if (!LoadEntryList(kStream, m_kEntries)) {
        return false;
    }
    // Below this version the common list is the last one in the record, and reading on would take
    // bytes that belong to whatever follows.
    const std::uint32_t uiVersion = NSBGetReadVersion();
    if (uiVersion < NSB_VERSION_THREE_PLATFORM_LISTS) {
        return true;
    }
    if (uiVersion < NSB_VERSION_TWO_PLATFORM_LISTS) {
        // An obsolete platform's list, the DX9 list and another obsolete platform's list.
        EntryList kDiscarded;
        // The unused lists must still be read, as that is what moves the stream to the DX9 list
        // and then past the end of the record. Their entries go when kDiscarded leaves scope.
        return LoadEntryList(kStream, kDiscarded) && LoadEntryList(kStream, m_kDX9Entries) &&
               LoadEntryList(kStream, kDiscarded);
    }
    return LoadEntryList(kStream, m_kDX9Entries) && LoadEntryList(kStream, m_kXenonEntries);
}

bool NSBConstantMap::SaveEntryList(NiBinaryStream& kStream, const EntryList& kList) {
    const std::uint32_t uiCount = static_cast<std::uint32_t>(kList.size());
    if (!NSBWriteU32(kStream, uiCount)) {
        return false;
    }
    std::uint32_t uiWritten = 0;
    for (const NSBConstantMapEntryPtr& spEntry : kList) {
        if (!SaveEntry(kStream, *spEntry)) {
            return false;
        }
        uiWritten++;
    }
    return uiWritten == uiCount;
}

bool NSBConstantMap::LoadEntryList(NiBinaryStream& kStream, EntryList& kList) {
    // Records without a variable name are shorter, so their count is checked against a smaller
    // minimum; the larger one could refuse a valid old stream.
    const std::uint32_t uiMinEntry = NSBGetReadVersion() >= NSB_VERSION_VARIABLE_NAME
                                         ? MIN_ENTRY_BYTES
                                         : MIN_ENTRY_BYTES_NO_VARIABLE;
    std::uint32_t uiCount = 0;
    if (!NSBReadCount(kStream, uiCount, uiMinEntry)) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        NSBConstantMapEntryPtr spEntry = LoadEntry(kStream);
        // The first bad entry ends the load, but entries read before it stay in kList.
        if (!spEntry) {
            return false;
        }
        kList.push_back(spEntry);
    }
    return true;
}

// The field order must match LoadEntry: key, flags, extra, register, register count, variable
// name, data size, stride, data.
bool NSBConstantMap::SaveEntry(NiBinaryStream& kStream, const NSBConstantMapEntry& kEntry) {
    if (!NSBWriteString(kStream, kEntry.GetKey())) {
        return false;
    }
    NSBWriteU32(kStream, kEntry.GetFlags());
    NSBWriteU32(kStream, kEntry.GetExtra());
    NSBWriteU32(kStream, kEntry.GetShaderRegister());
    NSBWriteU32(kStream, kEntry.GetRegisterCount());
    if (!NSBWriteString(kStream, kEntry.GetVariableName())) {
        return false;
    }
    NSBWriteU32(kStream, kEntry.GetDataSize());
    NSBWriteU32(kStream, kEntry.GetDataStride());
    return NiD3DUtility::WriteData(kStream, kEntry.GetDataSource(), kEntry.GetDataSize());
}

NSBConstantMapEntryPtr NSBConstantMap::LoadEntry(NiBinaryStream& kStream) {
    std::unique_ptr<char[]> spKey;
    std::unique_ptr<char[]> spVariableName;
    std::uint32_t auiNumbers[4] = {}; // flags, extra, register, register count
    std::uint32_t uiDataSize = 0;
    std::uint32_t uiDataStride = 0;
    // One call reads the four numbers that SaveEntry writes one by one, so the array order must
    // follow those writes.
    if (!NSBReadString(kStream, spKey) || !NiStreamLoadBinary(kStream, auiNumbers, 4)) {
        return nullptr;
    }
    // Older streams have no such field; spVariableName then stays null and the entry is made with
    // a null name.
    if (NSBGetReadVersion() >= NSB_VERSION_VARIABLE_NAME &&
        !NSBReadString(kStream, spVariableName)) {
        return nullptr;
    }
    if (!NSBReadU32(kStream, uiDataSize) || !NSBReadU32(kStream, uiDataStride)) {
        return nullptr;
    }
    std::uint8_t* pucData = nullptr;
    std::uint32_t uiBlobSize = 0;
    if (!NiD3DUtility::ReadData(kStream, pucData, uiBlobSize)) {
        return nullptr;
    }
    // Takes ownership at once, so the buffer is freed on each return below.
    std::unique_ptr<std::uint8_t[]> spData(pucData);
    // The data size is trusted when the entry's value is used: a blob of another size fails
    // the entry.
    if (uiBlobSize != uiDataSize) {
        return nullptr;
    }
    // The entry needs its own copy since spData is freed on return. A failed copy gives null,
    // which makes LoadEntryList fail.
    return NewEntry(spKey.get(), auiNumbers[0], auiNumbers[1], auiNumbers[2], auiNumbers[3],
                    spVariableName.get(), uiDataSize, uiDataStride, spData.get(), true);
}
