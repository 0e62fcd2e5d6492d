#pragma once

// One way of drawing a stored shader: a named, numbered alternative with its hardware
// requirements, render states and constant maps for all its passes, the packing definition
// its vertex programs need, an optional user class name and user-defined data, and its passes
// by pass number. A binary shader made from it gets renderer objects built from all of these.
//
// Record: name, description (strings); from version 0x00010005 the user class name; index
// (u32); has requirements (1 or 0) and the requirements record; from version 0x00010006 a
// has-user-data word and the set; packing definition name (string); render states, pixel
// constant map, vertex constant map (optional sub-blocks); the number of non-empty pass slots
// and those pass records in index order; from version 0x00010007 software vertex processing
// (u32 1 or 0).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/shaders/nsb/NSBConstantMap.h"
#include "engine/shaders/nsb/NSBPass.h"
#include "engine/shaders/nsb/NSBRequirements.h"
#include "engine/shaders/nsb/NSBStateGroup.h"
#include "engine/shaders/nsb/NSBUserDefinedDataSet.h"

class NiBinaryShader;
class NiBinaryStream;
class NiShaderInfo;

class NSBImplementation {
public:
    // The version gates of the record.
    static constexpr std::uint32_t VERSION_CLASS_NAME = 0x00010005;
    static constexpr std::uint32_t VERSION_USER_DATA = 0x00010006;
    static constexpr std::uint32_t VERSION_SOFTWARE_VP = 0x00010007;
    // The index of an implementation not yet numbered.
    static constexpr std::uint32_t NO_INDEX = 0xFFFFFFFF;
    // The pass array's first capacity and its growth.
    static constexpr std::uint32_t PASS_CAPACITY = 4;
    static constexpr std::uint32_t PASS_GROW_BY = 1;

    // MinRecordBytes
    //   The smallest record (empty strings, nothing optional, no passes) at the current NSB
    //   version.
    static std::uint32_t MinRecordBytes();

    // NSBImplementation
    //   Unnamed, unnumbered, without requirements, states, maps, user data or passes.
    NSBImplementation();
    ~NSBImplementation();
    NSBImplementation(const NSBImplementation&) = delete;
    NSBImplementation& operator=(const NSBImplementation&) = delete;

    // The strings: owned copies; null or empty clears.
    const char* GetName() const { return m_spName.get(); }
    void SetName(const char* pcName);
    const char* GetDesc() const { return m_spDesc.get(); }
    void SetDesc(const char* pcDesc);
    const char* GetClassName() const { return m_spClassName.get(); }
    void SetClassName(const char* pcClassName);
    const char* GetPackingDef() const { return m_spPackingDef.get(); }
    void SetPackingDef(const char* pcPackingDef);

    std::uint32_t GetIndex() const { return m_uiIndex; }
    void SetIndex(std::uint32_t uiIndex) { m_uiIndex = uiIndex; }

    // GetRequirements / GetRenderStateGroup / GetPixelConstantMap / GetVertexConstantMap
    //   Made on first request (the maps with program type 1 and 2).
    NSBRequirements* GetRequirements();
    NSBStateGroup* GetRenderStateGroup();
    NSBConstantMap* GetPixelConstantMap();
    NSBConstantMap* GetVertexConstantMap();

    // PeekRequirements / PeekRenderStateGroup / PeekPixelConstantMap / PeekVertexConstantMap
    //   The object, or null when none was made or read.
    NSBRequirements* PeekRequirements() const { return m_spRequirements.get(); }
    NSBStateGroup* PeekRenderStateGroup() const { return m_spRenderStateGroup.get(); }
    NSBConstantMap* PeekPixelConstantMap() const { return m_spPixelConstantMap; }
    NSBConstantMap* PeekVertexConstantMap() const { return m_spVertexConstantMap; }

    // GetUserDefinedDataSet / SetUserDefinedDataSet
    //   Shared; null for none.
    NSBUserDefinedDataSet* GetUserDefinedDataSet() const { return m_spUserDefinedDataSet; }
    void SetUserDefinedDataSet(NSBUserDefinedDataSet* pkSet) { m_spUserDefinedDataSet = pkSet; }

    // GetSoftwareVertexProcessing / SetSoftwareVertexProcessing
    //   Every pass set up for software vertex processing; the validity test against the
    //   hardware also sets it.
    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVP; }
    void SetSoftwareVertexProcessing(bool bSoftware) { m_bSoftwareVP = bSoftware; }

    // GetPassCount / GetNonEmptyPassCount
    //   The used size of the pass array (one past the highest slot) and its filled slots.
    std::uint32_t GetPassCount() const { return static_cast<std::uint32_t>(m_kPasses.size()); }
    std::uint32_t GetNonEmptyPassCount() const;

    // GetPass
    //   The pass at uiIndex; with bCreate an empty slot or one past the used size receives a
    //   new pass. Null otherwise.
    NSBPass* GetPass(std::uint32_t uiIndex, bool bCreate);

    // SaveBinary / LoadBinary
    //   The record; loading follows the current NSB version, stores the passes read at slots
    //   0, 1, 2, ... and marks the requirements as needing software vertex processing when a
    //   pass asks for it. Any failing field fails; saving also fails when the passes written
    //   differ from the count of non-empty slots.
    bool SaveBinary(NiBinaryStream& kStream) const;
    bool LoadBinary(NiBinaryStream& kStream);

    // SetupNiBinaryShader
    //   Gives the binary shader the requirements' values, the renderer constant maps, a render
    //   state group (none for an empty group) and one renderer pass per non-empty pass, the
    //   n-th non-empty pass as pass n. False, after the report, for a pass with a vertex
    //   program when no packing definition is named, and when a group or pass fails.
    bool SetupNiBinaryShader(NiBinaryShader& kShader, NiShaderInfo* pkShaderDesc);

private:
    // SaveHead / LoadHead
    //   The record up to the packing definition name: the strings, the index, the requirements
    //   and the user-defined data.
    bool SaveHead(NiBinaryStream& kStream) const;
    bool LoadHead(NiBinaryStream& kStream);

    // SavePasses / LoadPasses
    //   The pass count and the passes.
    bool SavePasses(NiBinaryStream& kStream) const;
    bool LoadPasses(NiBinaryStream& kStream);

    // SetupRequirements / SetupConstantMaps / SetupRenderStates / SetupPasses
    //   The steps of SetupNiBinaryShader.
    void SetupRequirements(NiBinaryShader& kShader) const;
    void SetupConstantMaps(NiBinaryShader& kShader, NiShaderInfo* pkShaderDesc) const;
    bool SetupRenderStates(NiBinaryShader& kShader) const;
    bool SetupPasses(NiBinaryShader& kShader, NiShaderInfo* pkShaderDesc);

    std::unique_ptr<char[]> m_spName;
    std::unique_ptr<char[]> m_spDesc;
    std::unique_ptr<char[]> m_spClassName;
    std::uint32_t m_uiIndex = NO_INDEX;
    std::unique_ptr<NSBRequirements> m_spRequirements;
    NSBUserDefinedDataSetPtr m_spUserDefinedDataSet;
    std::unique_ptr<char[]> m_spPackingDef;
    std::unique_ptr<NSBStateGroup> m_spRenderStateGroup;
    NSBConstantMapPtr m_spPixelConstantMap;
    NSBConstantMapPtr m_spVertexConstantMap;
    std::vector<std::unique_ptr<NSBPass>> m_kPasses;
    bool m_bSoftwareVP = false;
};
