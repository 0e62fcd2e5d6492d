#pragma once

// One rendering pass of a stored implementation: its render states, the vertex and pixel
// programs it runs (a file name per platform, an entry point and a shader target), the
// constant maps that feed them, optional user-defined data, and its texture stages by stage
// number. A pass fills one renderer pass (NiD3DPass) for each binary shader made from it.
//
// Record: name (string); from version 0x00010006 a has-user-data word (1 or 0) and the set;
// render states (optional state group); the pixel program names; pixel constant map
// (optional); the vertex program names; vertex constant map (optional); software vertex
// processing (u32 1 or 0); the number of non-empty stage slots and those stage records in slot
// order. Program names from version 0x00010008: DX9 file, XENON file, entry point, shader
// target. Version 0x00010001: one file name (for both platforms), and for vertex programs the
// entry point and target after it. Versions 0x00010002 to 0x00010007: two obsolete strings,
// the DX9 file, the entry point and the target.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/shaders/nsb/NSBConstantMap.h"
#include "engine/shaders/nsb/NSBStateGroup.h"
#include "engine/shaders/nsb/NSBTextureStage.h"
#include "engine/shaders/nsb/NSBUserDefinedDataSet.h"

class NiBinaryStream;
class NiD3DPass;
class NiShaderInfo;

class NSBPass {
public:
    // The version gates of the record.
    static constexpr std::uint32_t VERSION_USER_DATA = 0x00010006;
    static constexpr std::uint32_t VERSION_CURRENT_PROGRAM_NAMES = 0x00010008;
    static constexpr std::uint32_t VERSION_ONE_PROGRAM_NAME = 0x00010001;
    // The smallest record (empty name, nothing optional, no stages) of the current form.
    static constexpr std::uint32_t MIN_RECORD_BYTES = 60;

    // GetMinRecordBytes
    //   The smallest record of the current NSB version's form: 40 bytes for 0x00010001 (one
    //   pixel and three vertex program strings, no user-data word), 64 up to 0x00010005 (five
    //   strings each), 68 for 0x00010006 and 0x00010007, MIN_RECORD_BYTES after.
    static std::uint32_t GetMinRecordBytes();

    // NSBPass
    //   An unnamed pass without states, maps, programs, user data or stages.
    NSBPass();
    ~NSBPass();
    NSBPass(const NSBPass&) = delete;
    NSBPass& operator=(const NSBPass&) = delete;

    // GetName / SetName
    //   An owned copy; null or empty clears.
    const char* GetName() const { return m_spName.get(); }
    void SetName(const char* pcName);

    // GetUserDefinedDataSet / SetUserDefinedDataSet
    //   Shared; null for none.
    NSBUserDefinedDataSet* GetUserDefinedDataSet() const { return m_spUserDefinedDataSet; }
    void SetUserDefinedDataSet(NSBUserDefinedDataSet* pkSet) { m_spUserDefinedDataSet = pkSet; }

    // GetRenderStateGroup / GetPixelConstantMap / GetVertexConstantMap
    //   Made on first request (the maps with program type 1 and 2).
    NSBStateGroup* GetRenderStateGroup();
    NSBConstantMap* GetPixelConstantMap();
    NSBConstantMap* GetVertexConstantMap();

    // PeekRenderStateGroup / PeekPixelConstantMap / PeekVertexConstantMap
    //   The object, or null when none was made or read.
    NSBStateGroup* PeekRenderStateGroup() const { return m_spRenderStateGroup.get(); }
    NSBConstantMap* PeekPixelConstantMap() const { return m_spPixelConstantMap; }
    NSBConstantMap* PeekVertexConstantMap() const { return m_spVertexConstantMap; }

    // The program strings: owned copies; null or empty clears.
    void SetPixelShaderProgramFileXenon(const char* pcName);
    void SetPixelShaderProgramFileDX9(const char* pcName);
    void SetPixelShaderProgramEntryPoint(const char* pcEntryPoint);
    void SetPixelShaderProgramShaderTarget(const char* pcTarget);
    void SetVertexShaderProgramFileXenon(const char* pcName);
    void SetVertexShaderProgramFileDX9(const char* pcName);
    void SetVertexShaderProgramEntryPoint(const char* pcEntryPoint);
    void SetVertexShaderProgramShaderTarget(const char* pcTarget);
    const char* GetPixelShaderProgramFileXenon() const { return m_spPixelFileXenon.get(); }
    const char* GetPixelShaderProgramFileDX9() const { return m_spPixelFileDX9.get(); }
    const char* GetPixelShaderProgramEntryPoint() const { return m_spPixelEntryPoint.get(); }
    const char* GetPixelShaderProgramShaderTarget() const { return m_spPixelTarget.get(); }
    const char* GetVertexShaderProgramFileXenon() const { return m_spVertexFileXenon.get(); }
    const char* GetVertexShaderProgramFileDX9() const { return m_spVertexFileDX9.get(); }
    const char* GetVertexShaderProgramEntryPoint() const { return m_spVertexEntryPoint.get(); }
    const char* GetVertexShaderProgramShaderTarget() const { return m_spVertexTarget.get(); }

    // HasVertexProgram
    //   Whether either vertex program file name is set.
    bool HasVertexProgram() const { return m_spVertexFileDX9 || m_spVertexFileXenon; }

    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVP; }
    void SetSoftwareVertexProcessing(bool bSoftware) { m_bSoftwareVP = bSoftware; }

    // GetStageCount
    //   The used size of the stage array (one past the highest slot).
    std::uint32_t GetStageCount() const { return static_cast<std::uint32_t>(m_kStages.size()); }

    // GetStage
    //   The stage at uiIndex. With bCreate, an index at or past the used size sizes the array to
    //   uiIndex + 1 and gives every new slot a new stage whose index is its slot number. Null
    //   for an empty slot or, without bCreate, an index past the array.
    NSBTextureStage* GetStage(std::uint32_t uiIndex, bool bCreate);

    // SaveBinary / LoadBinary
    //   The record; loading follows the current NSB version and stores the stages read at
    //   slots 0, 1, 2, ... Any failing field fails; saving also fails when the stages written
    //   differ from the count of non-empty slots.
    bool SaveBinary(NiBinaryStream& kStream) const;
    bool LoadBinary(NiBinaryStream& kStream);

    // SetupShaderPass
    //   Fills the renderer pass: render states from the renderer's group pool (a different
    //   group held before goes back), the renderer constant maps (released when the pass has
    //   none), the DX9 program names, software vertex processing and one renderer stage per
    //   non-empty stage slot (the renderer pass's stage at that slot reused). False for more
    //   stages than the renderer's texture-stage maximum or when a group or stage fails.
    bool SetupShaderPass(NiD3DPass& kPass, NiShaderInfo* pkShaderDesc) const;

private:
    // SaveStages / LoadStages
    //   The stage count and the stage records.
    bool SaveStages(NiBinaryStream& kStream) const;
    bool LoadStages(NiBinaryStream& kStream);

    // SetupRenderStates / SetupStages
    //   Steps of SetupShaderPass.
    bool SetupRenderStates(NiD3DPass& kPass) const;
    bool SetupStages(NiD3DPass& kPass) const;

    // LoadUserDefinedData
    //   The has-user-data word and, when it is 1, the set.
    bool LoadUserDefinedData(NiBinaryStream& kStream);

    std::unique_ptr<char[]> m_spName;
    NSBUserDefinedDataSetPtr m_spUserDefinedDataSet;
    std::unique_ptr<NSBStateGroup> m_spRenderStateGroup;
    NSBConstantMapPtr m_spPixelConstantMap;
    NSBConstantMapPtr m_spVertexConstantMap;
    std::unique_ptr<char[]> m_spPixelFileXenon;
    std::unique_ptr<char[]> m_spPixelFileDX9;
    std::unique_ptr<char[]> m_spPixelEntryPoint;
    std::unique_ptr<char[]> m_spPixelTarget;
    std::unique_ptr<char[]> m_spVertexFileXenon;
    std::unique_ptr<char[]> m_spVertexFileDX9;
    std::unique_ptr<char[]> m_spVertexEntryPoint;
    std::unique_ptr<char[]> m_spVertexTarget;
    bool m_bSoftwareVP = false;
    std::vector<std::unique_ptr<NSBTextureStage>> m_kStages;
};
