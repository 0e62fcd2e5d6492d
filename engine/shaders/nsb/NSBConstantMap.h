#pragma once

// The stored description of the constants one shader program needs: an ordered list of named
// entries saying where each value comes from (a constant, a value the renderer defines, a
// shader attribute, a global constant, an operator on two entries, an object's property) and
// which registers it fills, with two platform lists (DX9 and XENON) beside it. When a binary
// shader is made, the map is turned into the renderer's constant map for its program (the
// renderer's vertex map, or the binary shaders' pixel map NiD3DPixelShaderConstantMap),
// taking attribute values at that moment; global entries read their global's current value
// at each upload. The renderer maps may borrow this map's data, so the map outlives them.
//
// Record: u32 program type; u32 entry count and the entries; then the DX9 list and the XENON
// list, each a count and entries. Files of versions 0x00010004 to 0x00010007 hold three lists
// instead (an obsolete one, the DX9 one, another obsolete one); older files end after the
// entries. Entry: key (string), flags, extra, register and register count (u32), variable name
// (string, not in files of version 0x00010001), data size and data stride (u32), and the data
// as a blob whose byte count must equal the data size.

#include <cstdint>
#include <vector>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/renderer/shader/NiD3DShaderConstantMap.h"
#include "engine/renderer/shader/NiD3DShaderConstantMapEntry.h"

class NiBinaryStream;
class NiDX9Renderer;
class NiShaderInfo;

// An entry of a stored constant map: the renderer's constant-map entry.
using NSBConstantMapEntry = NiD3DShaderConstantMapEntry;
using NSBConstantMapEntryPtr = NiD3DShaderConstantMapEntryPtr;

class NSBConstantMap : public NiRefObject {
public:
    // The program types.
    static constexpr std::uint32_t NSBCM_PROGRAM_NONE = 0;
    static constexpr std::uint32_t NSBCM_PROGRAM_PIXEL = 1;
    static constexpr std::uint32_t NSBCM_PROGRAM_VERTEX = 2;

    // The platform flags of the platform lists.
    static constexpr std::uint32_t NSBCM_PLATFORM_DX9 = 0x2;
    static constexpr std::uint32_t NSBCM_PLATFORM_XENON = 0x8;

    // The smallest entry record (empty strings, no data), with and without a variable name.
    static constexpr std::uint32_t MIN_ENTRY_BYTES = 36;
    static constexpr std::uint32_t MIN_ENTRY_BYTES_NO_VARIABLE = 32;

    // NSBConstantMap
    //   An empty map of program type 0.
    NSBConstantMap();
    ~NSBConstantMap() override;
    NSBConstantMap(const NSBConstantMap&) = delete;
    NSBConstantMap& operator=(const NSBConstantMap&) = delete;

    // AddEntry
    //   Appends an entry with copies of the key and variable name, the four numbers and the
    //   data (copied into a buffer the entry owns with bCopyData, else borrowed). False for a
    //   key the entries list already holds (compared exactly, reported) or an entry that
    //   cannot be made.
    virtual bool AddEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                          std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                          const char* pcVariableName, std::uint32_t uiDataSize,
                          std::uint32_t uiDataStride, const void* pvDataSource, bool bCopyData);

    // AddPlatformSpecificEntry
    //   The same entry added, as a separate entry, to the DX9 list when flag 0x2 is set and to
    //   the XENON list when flag 0x8 is set; a list that holds the key already refuses without
    //   a report. True when every requested add succeeded (also when none was requested).
    virtual bool AddPlatformSpecificEntry(std::uint32_t uiPlatformFlags, const char* pcKey,
                                          std::uint32_t uiFlags, std::uint32_t uiExtra,
                                          std::uint32_t uiShaderRegister,
                                          std::uint32_t uiRegisterCount, const char* pcVariableName,
                                          std::uint32_t uiDataSize, std::uint32_t uiDataStride,
                                          const void* pvDataSource, bool bCopyData);

    // GetD3DSCM_Pixel / GetD3DSCM_Vertex
    //   A new renderer constant map for a pixel program (an NiD3DPixelShaderConstantMap) or a
    //   vertex program (an NiDX9ShaderConstantMap) holding every entry of the entries list
    //   and then of the DX9 list (the XENON list is never used): globals registered with a
    //   copy of their present data (uploads read the global's current value from the store),
    //   attributes taken from the shader description, every other kind as stored. An entry
    //   that fails is reported and left out. Null without a renderer, for a map of another
    //   program type, or for a map without entries in any list.
    virtual NiD3DShaderConstantMapPtr GetD3DSCM_Pixel(NiDX9Renderer* pkRenderer,
                                                      NiShaderInfo* pkShaderDesc);
    virtual NiD3DShaderConstantMapPtr GetD3DSCM_Vertex(NiDX9Renderer* pkRenderer,
                                                       NiShaderInfo* pkShaderDesc);

    // SaveBinary / LoadBinary
    //   The record. Loading appends every entry read (no duplicate check) and fails at the
    //   first entry that does not read, or for a count the bytes left cannot hold.
    virtual bool SaveBinary(NiBinaryStream& kStream);
    virtual bool LoadBinary(NiBinaryStream& kStream);

    // SaveBinaryEntries / LoadBinaryEntries
    //   The record after the program type; loading follows the current NSB version.
    virtual bool SaveBinaryEntries(NiBinaryStream& kStream);
    virtual bool LoadBinaryEntries(NiBinaryStream& kStream);

    // GetProgramType / SetProgramType
    std::uint32_t GetProgramType() const { return m_uiProgramType; }
    void SetProgramType(std::uint32_t uiProgramType) { m_uiProgramType = uiProgramType; }

    // GetEntry
    //   The entry of the entries list with exactly that key, or null.
    NSBConstantMapEntry* GetEntry(const char* pcKey) const;

    // GetPlatformSpecificEntry
    //   The entry of the DX9 (0x2) or XENON (0x8) list with exactly that key; null for another
    //   platform value or no such entry.
    NSBConstantMapEntry* GetPlatformSpecificEntry(std::uint32_t uiPlatform,
                                                  const char* pcKey) const;

    // GetEntryIndex
    //   The position of the entry with exactly that key in the entries list, or -1.
    std::int32_t GetEntryIndex(const char* pcKey) const;

    // GetEntryCount / GetEntryAt
    //   The entries list: its size and the entry at an index (null past the end).
    std::uint32_t GetEntryCount() const { return static_cast<std::uint32_t>(m_kEntries.size()); }
    NSBConstantMapEntry* GetEntryAt(std::uint32_t uiIndex) const;

    // GetPlatformSpecificEntryCount / GetPlatformSpecificEntryAt
    //   The same for the DX9 (0x2) or XENON (0x8) list; 0 and null for another platform value.
    std::uint32_t GetPlatformSpecificEntryCount(std::uint32_t uiPlatform) const;
    NSBConstantMapEntry* GetPlatformSpecificEntryAt(std::uint32_t uiPlatform,
                                                    std::uint32_t uiIndex) const;

protected:
    using EntryList = std::vector<NSBConstantMapEntryPtr>;

    // NewEntry
    //   A new entry of the ten values.
    static NSBConstantMapEntryPtr NewEntry(const char* pcKey, std::uint32_t uiFlags,
                                           std::uint32_t uiExtra, std::uint32_t uiShaderRegister,
                                           std::uint32_t uiRegisterCount,
                                           const char* pcVariableName, std::uint32_t uiDataSize,
                                           std::uint32_t uiDataStride, const void* pvDataSource,
                                           bool bCopyData);

    // FindInList
    //   The entry of kList with exactly that key, or null.
    static NSBConstantMapEntry* FindInList(const EntryList& kList, const char* pcKey);

    // The lists of a platform value; null for another value.
    const EntryList* PlatformList(std::uint32_t uiPlatform) const;

    // SaveEntryList / LoadEntryList
    //   A list's count and entries; loading appends to kList.
    static bool SaveEntryList(NiBinaryStream& kStream, const EntryList& kList);
    static bool LoadEntryList(NiBinaryStream& kStream, EntryList& kList);

    // SaveEntry / LoadEntry
    //   One entry record; loading follows the current NSB version.
    static bool SaveEntry(NiBinaryStream& kStream, const NSBConstantMapEntry& kEntry);
    static NSBConstantMapEntryPtr LoadEntry(NiBinaryStream& kStream);

    // FillRendererMap
    //   Adds every entry of the entries and DX9 lists to the renderer map as GetD3DSCM_Vertex
    //   says, reporting failures under the operation's name.
    void FillRendererMap(NiD3DShaderConstantMap& kMap, NiShaderInfo* pkShaderDesc,
                         const char* pcOperation) const;

    // AddToRendererMap
    //   One entry into the renderer map; false when it failed.
    static bool AddToRendererMap(NiD3DShaderConstantMap& kMap, NSBConstantMapEntry& kEntry,
                                 NiShaderInfo* pkShaderDesc);

    // IsEmpty
    //   Whether all three lists are empty.
    bool IsEmpty() const;

    std::uint32_t m_uiProgramType;
    EntryList m_kEntries;
    EntryList m_kDX9Entries;
    EntryList m_kXenonEntries;
};

using NSBConstantMapPtr = NiRefPtr<NSBConstantMap>;
