#pragma once

// One draw call of a D3D shader (NiD3DShader) beyond the geometry: a group of render states, up to
// the device's number of texture stages, and a vertex and a pixel program. Passes are reference
// counted and come from a process-wide pool, to which they go back when their count falls
// to 0.

#include <cstdint>

#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/object/NiRefPtrArray.h"
#include "engine/renderer/shader/NiD3DPooledObject.h"
#include "engine/renderer/shader/NiD3DShaderConstantMap.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "platform/d3d9/ComRef.h"

class NiBound;
class NiD3DRenderStateGroup;
class NiDX9GeometryBufferData;
class NiDX9RenderStateCache;
class NiDX9Renderer;
class NiDynamicEffectState;
class NiGeometry;
class NiPropertyState;
class NiSkinInstance;
class NiTransform;

class NiD3DPass : public NiD3DPooledObject<NiD3DPass> {
    friend class NiD3DPooledObject<NiD3DPass>;

public:
    static constexpr std::uint32_t POOL_BLOCK = 8;
    static constexpr std::uint32_t STAGE_GROW_BY = 4;

    // NiD3DPass
    //   No stages (room for the device's blend stages), no group, no programs.
    NiD3DPass();

    // ~NiD3DPass
    //   The releases of ReturnToPool, without the pool.
    virtual ~NiD3DPass();

    NiD3DPass(const NiD3DPass&) = delete;
    NiD3DPass& operator=(const NiD3DPass&) = delete;

    // The pass pool and the pass's count are NiD3DPooledObject's (CreatePools, DestroyPools,
    // IncRefCount, DecRefCount, ReturnToPool...); the stage and group pools must exist while
    // passes are destroyed.

    // CreateNewPass
    //   A pass from the pool, marked as pooled; null without a pool or memory.
    static NiRefPtr<NiD3DPass> CreateNewPass() { return TakeFromPool(); }

    // SetRenderer
    //   Keeps the renderer, its device (with a reference) and its state cache for every pass;
    //   null releases the device and clears the copies.
    static void SetRenderer(NiDX9Renderer* pkRenderer);

    // GetRenderer
    //   The renderer every pass works for; null before SetRenderer.
    static NiDX9Renderer* GetRenderer() { return ms_pkRenderer; }

    // SetStage
    //   Stores the stage at uiIndex (null empties the slot) and keeps the counts; 1 (nothing
    //   stored) for an index at or above MaxSamplerStages, else 0.
    std::uint32_t SetStage(std::uint32_t uiIndex, NiD3DTextureStage* pkStage);

    // GetStage
    //   The stage at uiIndex; null for an empty slot or an index past the array.
    NiD3DTextureStage* GetStage(std::uint32_t uiIndex) const { return m_kStages.GetAt(uiIndex); }

    // GetStageCount / GetStagesSet / GetTexturesPerPass / GetStageArray
    //   One past the unbroken run of stages from 0; SetStage calls with a stage; those whose
    //   stage had a texture; the array itself.
    std::uint32_t GetStageCount() const { return m_uiStageCount; }
    std::uint32_t GetStagesSet() const { return m_uiStagesSet; }
    std::uint32_t GetTexturesPerPass() const { return m_uiTexturesPerPass; }
    const NiRefPtrArray<NiD3DTextureStage>& GetStageArray() const { return m_kStages; }

    // CheckFreeStages
    //   Whether that many more stages and textures fit the device's limits.
    bool CheckFreeStages(std::uint32_t uiStages, std::uint32_t uiTextures) const;

    // SetRenderStateGroup / GetRenderStateGroup
    //   The pass owns the group it is given (a group replaced is not released).
    void SetRenderStateGroup(NiD3DRenderStateGroup* pkGroup) { m_pkRenderStateGroup = pkGroup; }
    NiD3DRenderStateGroup* GetRenderStateGroup() const { return m_pkRenderStateGroup; }

    // The programs.
    void SetPixelShader(NiD3DPixelShader* pkShader) { m_spPixelShader = pkShader; }
    NiD3DPixelShader* GetPixelShader() const { return m_spPixelShader; }
    void SetVertexShader(NiD3DVertexShader* pkShader) { m_spVertexShader = pkShader; }
    NiD3DVertexShader* GetVertexShader() const { return m_spVertexShader; }

    // SetPixelConstantMap / GetPixelConstantMap / SetVertexConstantMap / GetVertexConstantMap
    //   The maps whose constants reach the programs before each draw (one reference held).
    void SetPixelConstantMap(NiD3DShaderConstantMap* pkMap) { m_spPixelConstantMap = pkMap; }
    NiD3DShaderConstantMap* GetPixelConstantMap() const { return m_spPixelConstantMap; }
    void SetVertexConstantMap(NiD3DShaderConstantMap* pkMap) { m_spVertexConstantMap = pkMap; }
    NiD3DShaderConstantMap* GetVertexConstantMap() const { return m_spVertexConstantMap; }

    // The program texts kept for the libraries that build the programs: copies; null or
    // empty leaves the field null.
    void SetPixelShaderProgramFileName(const char* pcName);
    void SetPixelShaderProgramEntryPoint(const char* pcEntryPoint);
    void SetPixelShaderProgramShaderTarget(const char* pcTarget);
    void SetVertexShaderProgramFileName(const char* pcName);
    void SetVertexShaderProgramEntryPoint(const char* pcEntryPoint);
    void SetVertexShaderProgramShaderTarget(const char* pcTarget);
    const char* GetPixelShaderProgramFileName() const { return m_pcPixelShaderProgramFile; }
    const char* GetPixelShaderProgramEntryPoint() const { return m_pcPixelShaderEntryPoint; }
    const char* GetPixelShaderProgramShaderTarget() const { return m_pcPixelShaderTarget; }
    const char* GetVertexShaderProgramFileName() const { return m_pcVertexShaderProgramFile; }
    const char* GetVertexShaderProgramEntryPoint() const { return m_pcVertexShaderEntryPoint; }
    const char* GetVertexShaderProgramShaderTarget() const { return m_pcVertexShaderTarget; }

    // SetSoftwareVertexProcessing / GetSoftwareVertexProcessing
    //   Software vertex processing for the pass when it has no vertex program.
    void SetSoftwareVertexProcessing(bool bSoftware) { m_bSoftwareVP = bSoftware ? 1 : 0; }
    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVP != 0; }

    // SetupShaderPrograms
    //   Binds the pixel and vertex programs (or the FVF or declaration of the buffer data
    //   without a vertex program). Returns 0.
    virtual std::uint32_t SetupShaderPrograms(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                              NiSkinPartition::Partition* pkPartition,
                                              NiDX9GeometryBufferData* pkBuffData,
                                              const NiPropertyState* pkState,
                                              const NiDynamicEffectState* pkEffects,
                                              const NiTransform& kWorld, const NiBound& kWorldBound,
                                              std::uint32_t uiPass);

    // SetupRenderingPass
    //   Vertex processing, the render states and every stage from 0 up to the first empty
    //   slot; the stages after it are disabled. Returns the last stage's ConfigureStage
    //   result (0 when none was configured).
    virtual std::uint32_t SetupRenderingPass(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                             NiDX9GeometryBufferData* pkBuffData,
                                             const NiPropertyState* pkState,
                                             const NiDynamicEffectState* pkEffects,
                                             const NiTransform& kWorld, const NiBound& kWorldBound,
                                             std::uint32_t uiPass);

    // PostProcessRenderingPass
    //   The group's saved render states restored. Returns 0.
    virtual std::uint32_t PostProcessRenderingPass(std::uint32_t uiPass);

private:
    // ReleaseContents
    //   Programs, group, texts and stages let go; counts and software processing cleared (on
    //   the way back to the pool, and in the destructor).
    void ReleaseContents();

    std::uint32_t m_uiStageCount = 0;
    std::uint32_t m_uiStagesSet = 0;
    std::uint32_t m_uiTexturesPerPass = 0;
    NiRefPtrArray<NiD3DTextureStage> m_kStages;
    NiD3DRenderStateGroup* m_pkRenderStateGroup = nullptr;
    char* m_pcPixelShaderProgramFile = nullptr;
    char* m_pcPixelShaderEntryPoint = nullptr;
    char* m_pcPixelShaderTarget = nullptr;
    NiRefPtr<NiD3DShaderConstantMap> m_spPixelConstantMap;
    NiRefPtr<NiD3DPixelShader> m_spPixelShader;
    char* m_pcVertexShaderProgramFile = nullptr;
    char* m_pcVertexShaderEntryPoint = nullptr;
    char* m_pcVertexShaderTarget = nullptr;
    NiRefPtr<NiD3DShaderConstantMap> m_spVertexConstantMap;
    NiRefPtr<NiD3DVertexShader> m_spVertexShader;
    std::uint8_t m_bSoftwareVP = 0;

    inline static NiDX9Renderer* ms_pkRenderer = nullptr;
    inline static d3d9::ComRef<IDirect3DDevice9> ms_spD3DDevice;
    inline static NiDX9RenderStateCache* ms_pkRenderState = nullptr;
};

using NiD3DPassPtr = NiRefPtr<NiD3DPass>;
