#pragma once

// One texture stage of a shader pass: the texture bound to it, its group of stage and sampler
// states and its texture transform. Stages are reference counted and come from a
// process-wide pool, to which they go back when their count falls to 0. The device limits
// every stage is checked against are process-wide; the renderer sets them from the device
// capabilities when it is made.

#include <cstdint>
#include <string>

#include "engine/core/image/NiTexture.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/shader/NiD3DPooledObject.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/D3D9.h"

class NiD3DTextureStageGroup;
class NiDX9RenderStateCache;
class NiDX9Renderer;

class NiD3DTextureStage : public NiD3DPooledObject<NiD3DTextureStage> {
    friend class NiD3DPooledObject<NiD3DTextureStage>;

public:
    // The source of the texture matrix, bits 28-31 of the texture-transform flags; bits 0-27
    // hold the coordinate-generation mode (sources 1 and 2).
    static constexpr std::uint32_t TTFF_SOURCE_SHIFT = 28;
    static constexpr std::uint32_t TTFF_MODE_MASK = 0x0FFFFFFF;
    static constexpr std::uint32_t TTFF_SOURCE_STAGE = 0;
    static constexpr std::uint32_t TTFF_SOURCE_GLOBAL = 1;
    static constexpr std::uint32_t TTFF_SOURCE_STAGE_CALCULATED = 2;
    static constexpr std::uint32_t POOL_BLOCK = 8;

    // NiD3DTextureStage
    //   Stage 0, no texture, no transform, an identity matrix and a stage group of its own
    //   (from the group pool when it exists).
    NiD3DTextureStage();

    // ~NiD3DTextureStage
    //   Gives the group back and releases the texture.
    ~NiD3DTextureStage();

    NiD3DTextureStage(const NiD3DTextureStage&) = delete;
    NiD3DTextureStage& operator=(const NiD3DTextureStage&) = delete;

    // The stage pool and the stage's count are NiD3DPooledObject's (CreatePools,
    // DestroyPools, IncRefCount, DecRefCount, ReturnToPool...); the stage-group pool must
    // exist while stages are made and destroyed.

    // CreateNewStage
    //   A stage from the pool, marked as pooled; null without a pool or memory.
    static NiRefPtr<NiD3DTextureStage> CreateNewStage() { return TakeFromPool(); }

    // SetRenderer
    //   Keeps the renderer, its device (with a reference) and its state cache for every stage;
    //   null releases the device and clears the copies.
    static void SetRenderer(NiDX9Renderer* pkRenderer);

    // ConfigureStage
    //   The group's states, the coordinate index, the texture and its transform reach the
    //   device for this stage. Returns true.
    bool ConfigureStage();

    // SetTexture / GetTexture, SetStage / GetStage, GetTextureStageGroup
    void SetTexture(NiTexture* pkTexture) { m_spTexture = pkTexture; }
    NiTexture* GetTexture() const { return m_spTexture; }
    void SetStage(std::uint32_t uiStage) { m_uiStage = uiStage; }
    std::uint32_t GetStage() const { return m_uiStage; }
    NiD3DTextureStageGroup* GetTextureStageGroup() const { return m_pkGroup; }

    // SetStageState / SetSamplerState
    //   Into the stage's group (see NiD3DTextureStageGroup).
    void SetStageState(std::uint32_t uiState, std::uint32_t uiValue, bool bSave);
    void SetSamplerState(std::uint32_t uiSlot, std::uint32_t uiValue, bool bSave,
                         bool bMapFlag = false);

    // SetClampMode
    //   Both address modes (bank P) from the renderer's clamp table; nothing without a
    //   renderer or for a mode past the table.
    void SetClampMode(NiTexturingProperty::ClampMode eClampMode);

    // SetFilterMode
    //   Magnification, minification and mip filter (bank P) from the renderer's filter table;
    //   nothing without a renderer or for a mode past the table.
    void SetFilterMode(NiTexturingProperty::FilterMode eFilterMode);

    // SetTextureTransformFlags
    //   The flags word; any non-zero value puts the texture transform in force. With source 1
    //   and a name, the global constant of that name (when it exists) supplies the matrix and
    //   the stage counts as one of its users; otherwise a constant held before is let go.
    void SetTextureTransformFlags(std::uint32_t uiFlags, const char* pcGlobalName);
    std::uint32_t GetTextureTransformFlags() const { return m_uiTextureTransformFlags; }

    // GetGlobalConstantName
    //   The name of the global constant the stage holds; empty for none.
    const std::string& GetGlobalConstantName() const { return m_kGlobalName; }

    // GetUseTextureTransformation / SetUseTextureTransformation
    bool GetUseTextureTransformation() const { return m_bUseTextureTransformation != 0; }
    void SetUseTextureTransformation(bool bUse) { m_bUseTextureTransformation = bUse ? 1 : 0; }

    // GetTextureTransformation / SetTextureTransformation
    //   The stage's own matrix, in Direct3D row order.
    const D3DMATRIX& GetTextureTransformation() const { return m_kTextureMatrix; }
    void SetTextureTransformation(const D3DMATRIX& kMatrix) { m_kTextureMatrix = kMatrix; }

    // GetTextureFlags / SetTextureFlags
    //   A word kept for the shader libraries.
    std::uint32_t GetTextureFlags() const { return m_uiTextureFlags; }
    void SetTextureFlags(std::uint32_t uiFlags) { m_uiTextureFlags = uiFlags; }

    // GetObjTextureFlags / SetObjTextureFlags
    //   The object selector a shader library picks the stage's texture by (high byte the kind
    //   of dynamic effect, low byte its number); 0 for none.
    std::uint16_t GetObjTextureFlags() const { return m_usObjTextureFlags; }
    void SetObjTextureFlags(std::uint16_t usFlags) { m_usObjTextureFlags = usFlags; }

    // GetTexCoordIndex
    //   The group's D3DTSS_TEXCOORDINDEX value, else the stage index.
    std::uint32_t GetTexCoordIndex() const;

    // SetMaxTextureBlendStages / SetMaxSimultaneousTextures / SetMaxSamplerStages
    //   The device limits; each is 2 until the renderer sets it.
    static void SetMaxTextureBlendStages(std::uint32_t uiStages) {
        ms_uiMaxTextureBlendStages = uiStages;
    }
    static void SetMaxSimultaneousTextures(std::uint32_t uiTextures) {
        ms_uiMaxSimultaneousTextures = uiTextures;
    }
    static void SetMaxSamplerStages(std::uint32_t uiSamplers) {
        ms_uiMaxSamplerStages = uiSamplers;
    }

    static std::uint32_t GetMaxTextureBlendStages() { return ms_uiMaxTextureBlendStages; }
    static std::uint32_t GetMaxSimultaneousTextures() { return ms_uiMaxSimultaneousTextures; }
    static std::uint32_t GetMaxSamplerStages() { return ms_uiMaxSamplerStages; }

private:
    // ReleaseContents
    //   On the way back to the pool: the texture and the global constant let go, the group
    //   emptied (it stays with the stage), index, flags and transform cleared.
    void ReleaseContents();

    // ApplyTextureTransform
    //   The transform part of ConfigureStage, for a stage below the blend stages.
    void ApplyTextureTransform();

    // ReleaseGlobalConstant
    //   Lets go of the global constant held, if any.
    void ReleaseGlobalConstant();

    std::uint32_t m_uiStage = 0;
    NiRefPtr<NiTexture> m_spTexture;
    std::uint32_t m_uiTextureFlags = 0;
    std::uint16_t m_usObjTextureFlags = 0;
    NiD3DTextureStageGroup* m_pkGroup = nullptr;
    std::uint32_t m_uiTextureTransformFlags = 0;
    std::string m_kGlobalName;
    D3DMATRIX m_kTextureMatrix{};
    std::uint8_t m_bUseTextureTransformation = 0;

    inline static std::uint32_t ms_uiMaxTextureBlendStages = 2;
    inline static std::uint32_t ms_uiMaxSimultaneousTextures = 2;
    inline static std::uint32_t ms_uiMaxSamplerStages = 2;

    inline static NiDX9Renderer* ms_pkRenderer = nullptr;
    inline static d3d9::ComRef<IDirect3DDevice9> ms_spD3DDevice;
    inline static NiDX9RenderStateCache* ms_pkRenderState = nullptr;
    // The matrix CalculateTextureTransform computes for the stage being configured.
    inline static D3DMATRIX ms_kCalculatedMatrix{};
    // The global constant's matrix of the stage being configured.
    inline static D3DMATRIX ms_kGlobalMatrix{};
};

using NiD3DTextureStagePtr = NiRefPtr<NiD3DTextureStage>;
