#pragma once

// The render-time shader made from one implementation of a stored shader (NSBShader). The
// implementation fills its passes, render states, constant maps and skinning values; this
// class adds what binary shaders need on top of the multi-pass shader: the passes' vertex and
// pixel programs loaded by file name, each texture stage's texture chosen per object from the
// geometry's texturing property or dynamic effects, an alpha property and a time controller
// for the geometry where the states and constants ask for them, and skinning-aware
// transformations. It keeps the stored shader alive, whose constant maps own data the
// renderer maps borrow.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/NiRefPtr.h"
#include "engine/renderer/shader/NiD3DShader.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsb/NSBUserDefinedDataSet.h"

class NiD3DTextureStage;

class NiBinaryShader : public NiD3DShader {
    NiDeclareTypeRecord(NiBinaryShader, NiD3DShader);

public:
    // The flags' map selection (bits 24-27 the kind, bits 20-23 the standard map, the low 16
    // bits the decal or shader map number, bits 28-31 = 1 to take the map's UV set or the
    // effect's transform).
    static constexpr std::uint32_t MAP_KIND_SHIFT = 24;
    static constexpr std::uint32_t MAP_STANDARD_SHIFT = 20;
    static constexpr std::uint32_t MAP_KIND_STANDARD = 0;
    static constexpr std::uint32_t MAP_KIND_DECAL = 1;
    static constexpr std::uint32_t MAP_KIND_SHADER = 2;
    static constexpr std::uint32_t MAP_USE_SETTINGS = 1;
    // The object selector's high byte.
    static constexpr std::uint32_t OBJECT_ENVIRONMENT_MAP = 5;
    static constexpr std::uint32_t OBJECT_PROJECTED_SHADOW = 6;
    static constexpr std::uint32_t OBJECT_PROJECTED_LIGHT = 7;
    static constexpr std::uint32_t OBJECT_FOG_MAP = 8;

    NiBinaryShader();
    ~NiBinaryShader() override;

    // SetNSBShader / GetNSBShader
    //   The stored shader it was made from (one reference held).
    void SetNSBShader(NSBShader* pkShader) { m_spNSBShader = pkShader; }
    NSBShader* GetNSBShader() const { return m_spNSBShader; }

    // The requirement values the implementation's set-up copies.
    std::uint32_t GetBonesPerPartition() const { return m_uiBonesPerPartition; }
    void SetBonesPerPartition(std::uint32_t uiBones) { m_uiBonesPerPartition = uiBones; }
    std::uint32_t GetBoneMatrixRegisters() const { return m_uiBoneMatrixRegisters; }
    void SetBoneMatrixRegisters(std::uint32_t uiRegisters) {
        m_uiBoneMatrixRegisters = uiRegisters;
    }
    std::uint32_t GetBoneCalcMethod() const { return m_uiBoneCalcMethod; }
    void SetBoneCalcMethod(std::uint32_t uiMethod) { m_uiBoneCalcMethod = uiMethod; }
    std::uint32_t GetBinormalTangentMethod() const { return m_uiBinormalTangentMethod; }
    void SetBinormalTangentMethod(std::uint32_t uiMethod) { m_uiBinormalTangentMethod = uiMethod; }

    // The user-defined data sets (shared).
    void SetShaderUserDefinedDataSet(NSBUserDefinedDataSet* pkSet) { m_spShaderUDDSet = pkSet; }
    NSBUserDefinedDataSet* GetShaderUserDefinedDataSet() const { return m_spShaderUDDSet; }
    void SetImplementationUserDefinedDataSet(NSBUserDefinedDataSet* pkSet) {
        m_spImplementationUDDSet = pkSet;
    }
    NSBUserDefinedDataSet* GetImplementationUserDefinedDataSet() const {
        return m_spImplementationUDDSet;
    }

    // SetPassUserDefinedDataSet / GetPassUserDefinedDataSet
    //   The set of a pass index; the array grows to hold it. Null past the array.
    void SetPassUserDefinedDataSet(std::uint32_t uiPass, NSBUserDefinedDataSet* pkSet);
    NSBUserDefinedDataSet* GetPassUserDefinedDataSet(std::uint32_t uiPass) const;

    // InsertPass
    //   Stores the pass as pass uiIndex: the pass array grows to hold it, an empty slot filled
    //   raises the pass count, and the per-pass arrays are sized to the pass count.
    void InsertPass(std::uint32_t uiIndex, NiD3DPass* pkPass);

    // SetupGeometry
    //   False for null. Attaches an alpha property when the shader's or the first pass's
    //   render states blend or test and the geometry has none that does, a time controller
    //   when a constant map uses time, picks software or hardware vertex processing for the
    //   declaration, then the base's set-up.
    bool SetupGeometry(NiGeometry* pkGeometry) override;

    // Initialize
    //   Once: the base's initialisation, then every pass's vertex and pixel program loaded by
    //   file name (a program that cannot be loaded is left out).
    bool Initialize(NiDX9Renderer* pkRenderer) override;

    std::uint32_t PreProcessPipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                     NiDX9GeometryBufferData* pkBuffData,
                                     const NiPropertyState* pkState,
                                     const NiDynamicEffectState* pkEffects,
                                     const NiTransform& kWorld,
                                     const NiBound& kWorldBound) override;

    // UpdatePipeline
    //   Every stage of every pass takes its texture for this object, then the base.
    std::uint32_t UpdatePipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                 NiDX9GeometryBufferData* pkBuffData,
                                 const NiPropertyState* pkState,
                                 const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                 const NiBound& kWorldBound) override;

    std::uint32_t SetupRenderingPass(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                     NiDX9GeometryBufferData* pkBuffData,
                                     const NiPropertyState* pkState,
                                     const NiDynamicEffectState* pkEffects,
                                     const NiTransform& kWorld,
                                     const NiBound& kWorldBound) override;

    // SetupTransformations
    //   More than 4 bones per partition with a partition, or a pass with a vertex program:
    //   the bone matrices on the first pass (with a partition), the bone count and the world
    //   transform, 0. Otherwise the base's.
    std::uint32_t SetupTransformations(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                       NiSkinPartition::Partition* pkPartition,
                                       NiDX9GeometryBufferData* pkBuffData,
                                       const NiPropertyState* pkState,
                                       const NiDynamicEffectState* pkEffects,
                                       const NiTransform& kWorld,
                                       const NiBound& kWorldBound) override;

    std::uint32_t SetupShaderPrograms(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                      NiSkinPartition::Partition* pkPartition,
                                      NiDX9GeometryBufferData* pkBuffData,
                                      const NiPropertyState* pkState,
                                      const NiDynamicEffectState* pkEffects,
                                      const NiTransform& kWorld,
                                      const NiBound& kWorldBound) override;

    NiDX9GeometryBufferData* PrepareGeometryForRendering(NiGeometry* pkGeometry,
                                                         NiSkinPartition::Partition* pkPartition,
                                                         NiDX9GeometryBufferData* pkBuffData,
                                                         const NiPropertyState* pkState) override;

    std::uint32_t NextPass() override;

    // SetShaderDecl
    //   Replaces the held declaration (shared).
    void SetShaderDecl(NiD3DShaderDeclaration* pkDecl) override;

    // The longest program file name, its terminator included.
    static constexpr std::uint32_t PROGRAM_FILE_SIZE = 260;

    // MakeProgramFileName
    //   The file a pass's program is loaded from: the name's file part and extension without
    //   its directory, pcDefaultExtension (".vsh", ".psh") added when it has none, cut to
    //   uiSize - 1 characters. Nothing for a size of 0.
    static void MakeProgramFileName(const char* pcName, const char* pcDefaultExtension,
                                    char* pcFile, std::uint32_t uiSize);

    // MakeProgramName
    //   The name the program is made and shared under: the name itself, or "name##entry" with
    //   an entry point.
    static std::string MakeProgramName(const char* pcName, const char* pcEntryPoint);

protected:
    // LoadVertexShaderProgram / LoadPixelShaderProgram
    //   The pass's program from the program factory; false when none was made.
    bool LoadVertexShaderProgram(NiD3DPass& kPass);
    bool LoadPixelShaderProgram(NiD3DPass& kPass);

    // UpdateStageTexture
    //   The stage's texture, coordinate set or effect projection, address modes and filters
    //   for this object.
    void UpdateStageTexture(NiD3DTextureStage& kStage, const NiPropertyState* pkState,
                            const NiDynamicEffectState* pkEffects);

    // UpdateMappedSamplerStates
    //   Every sampler state of the stage that takes the map's value set again from the
    //   renderer's tables for those clamp and filter modes.
    void UpdateMappedSamplerStates(NiD3DTextureStage& kStage, std::uint32_t uiClampMode,
                                   std::uint32_t uiFilterMode) const;

    // AttachAlphaProperty / AttachTimeController / SetDeclarationVertexProcessing
    //   The steps of SetupGeometry.
    void AttachAlphaProperty(NiGeometry* pkGeometry) const;
    void AttachTimeController(NiGeometry* pkGeometry) const;
    void SetDeclarationVertexProcessing();

    // UsesTime
    //   Whether a constant map of the shader or of a pass has a time entry.
    bool UsesTime() const;

    // PrepareBones
    //   The skin's bone matrices for the programs, as the requirements lay them out.
    void PrepareBones(NiSkinInstance* pkSkin, const NiTransform& kWorld);

    std::uint32_t m_uiBonesPerPartition = 0;
    std::uint32_t m_uiBoneMatrixRegisters = 0;
    std::uint32_t m_uiBoneCalcMethod = 0;
    std::uint32_t m_uiBinormalTangentMethod = 0;
    NSBUserDefinedDataSetPtr m_spShaderUDDSet;
    NSBUserDefinedDataSetPtr m_spImplementationUDDSet;
    std::vector<NSBUserDefinedDataSetPtr> m_kPassUDDSets;
    NSBShaderPtr m_spNSBShader;
};

using NiBinaryShaderPtr = NiRefPtr<NiBinaryShader>;
