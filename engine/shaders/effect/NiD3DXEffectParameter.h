#pragma once

// One parameter of an effect file that a technique uses, made from the parser's description
// of it (NiD3DXEffectParser.h). Set up, it registers itself as an attribute of its file (or,
// for a "GLOBAL" parameter, as a global shader constant shared by name). At render time the
// effect shader asks it once per pass to put its current value into the effect: a value the
// renderer computes (a predefined mapping), a property of a light or texture effect of the
// geometry, a texture (its own file, a map of the geometry's texturing property or a texture
// effect's), or a value the game gives (the global constant, or the geometry's extra data of
// the parameter's name).
//
// Values pass through process-wide scratch buffers (bone matrices, a vector array, an object
// value), so parameters are set one at a time (main thread only).

#include <cstdint>
#include <memory>

#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/shaders/effect/NiD3DXEffectParameterDesc.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3dx9/D3DX9Effect.h"

class NiBound;
class NiD3DXEffectAttributeTable;
class NiDX9GeometryBufferData;
class NiDynamicEffectState;
class NiExtraData;
class NiGeometry;
class NiPropertyState;
class NiSkinInstance;
class NiTexture;
class NiTransform;

class NiD3DXEffectParameter {
public:
    // The results of SetParameter.
    enum Result : std::uint32_t {
        RESULT_OK = 0,
        RESULT_NOT_SET = 0x80000010,          // missing data: nothing was set
        RESULT_UNSUPPORTED = 0x80000050,      // a value of a form that cannot be set, or a
                                              // predefined value that failed
        RESULT_EFFECT_NOT_FOUND = 0x80000060, // the object is missing; its default was set
    };

    // The map selectors of textures taken from the geometry's texturing property: one of the
    // six standard maps, or a decal or shader map whose number is in the low 16 bits.
    static constexpr std::uint32_t MAP_BASE = 0x200000;
    static constexpr std::uint32_t MAP_DARK = 0x300000;
    static constexpr std::uint32_t MAP_DETAIL = 0x400000;
    static constexpr std::uint32_t MAP_GLOSS = 0x500000;
    static constexpr std::uint32_t MAP_GLOW = 0x600000;
    static constexpr std::uint32_t MAP_BUMP = 0x700000;
    static constexpr std::uint32_t MAP_STANDARD_MASK = 0x00F00000;
    static constexpr std::uint32_t MAP_DECAL = 0x1000000;
    static constexpr std::uint32_t MAP_SHADER = 0x2000000;
    static constexpr std::uint32_t MAP_GROUP_MASK = 0x0F000000;
    static constexpr std::uint32_t MAP_NUMBER_MASK = 0xFFFF;

    // The target of a procedural texture whose description names none.
    static constexpr const char* DEFAULT_TEXTURE_TARGET = "tx_1_0";

    // NiD3DXEffectParameter
    //   Every field zero or null.
    NiD3DXEffectParameter();

    // ~NiD3DXEffectParameter
    //   Releases the texture and, for a global parameter, the global constant it registered.
    ~NiD3DXEffectParameter();

    NiD3DXEffectParameter(const NiD3DXEffectParameter&) = delete;
    NiD3DXEffectParameter& operator=(const NiD3DXEffectParameter&) = delete;

    // Initialize
    //   Takes kind, global flag, name and shape from the description and registers the
    //   parameter: a global one as a global constant of its type, size and default value; an
    //   attribute in pkAttribTable with its hidden flag, default and range (a range only when
    //   minimum and maximum differ); a texture by its source (a texture effect, a map of the
    //   texturing property - other than the six standard maps and decals an attribute - its
    //   file, or its procedural function). False for a null description, one of no kind, or a
    //   texture with no source at all.
    bool Initialize(NiD3DXEffectParameterDesc* pkDesc, NiD3DXEffectAttributeTable* pkAttribTable);

    // LinkHandle
    //   Takes the effect's handle of the top-level parameter of this name (null when it has
    //   none).
    void LinkHandle(ID3DXBaseEffect* pkEffect);

    // SetParameter
    //   Puts the current value into the effect: a predefined value (RESULT_UNSUPPORTED when it
    //   fails); an object value (RESULT_EFFECT_NOT_FOUND, with the default set, when the
    //   object is missing; RESULT_NOT_SET for an unknown object value); an own texture (loaded
    //   at the first call that has none); a global constant's or the geometry's extra data's
    //   value; or a texture of a texture effect or of a map. RESULT_NOT_SET when the data is
    //   missing, the value then being left as the effect had it.
    std::uint32_t SetParameter(ID3DXEffect* pkEffect, NiGeometry* pkGeometry,
                               NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition,
                               NiDX9GeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                               const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                               const NiBound& kWorldBound, std::uint32_t uiPass);

    // ReleaseTexture
    //   Releases the texture loaded for the parameter; the next draw loads it again.
    void ReleaseTexture();

    // ReleaseBoneMatrixScratch
    //   Frees the bone-matrix scratch, as the library's shutdown does.
    static void ReleaseBoneMatrixScratch();

    // GetBoneMatrixScratchSize
    //   The number of matrices the bone-matrix scratch holds now.
    static std::uint32_t GetBoneMatrixScratchSize() { return ms_uiBoneMatrixCount; }

    // The fields, as Initialize and LinkHandle left them.
    D3DXHANDLE GetHandle() const { return m_hParameter; }
    const char* GetName() const { return m_pcName.get(); }
    bool IsGlobal() const { return m_bGlobal; }
    std::uint32_t GetPredefinedMapping() const { return m_uiPredefined; }
    std::uint32_t GetObjectMapping() const { return m_uiObjectMapping; }
    std::uint32_t GetParameterType() const { return m_eParameterType; }
    std::uint32_t GetTextureType() const { return m_uiTextureType; }
    std::uint32_t GetElementCount() const { return m_uiElementCount; }
    std::uint32_t GetArrayCount() const { return m_uiArrayCount; }
    std::uint32_t GetIndex() const { return m_uiIndex; }
    const char* GetTextureName() const { return m_pcTextureName.get(); }
    const char* GetTextureTarget() const { return m_pcTextureTarget.get(); }
    std::uint32_t GetMapSelector() const { return m_uiMapSelector; }
    IDirect3DBaseTexture9* GetTexture() const { return m_spTexture; }
    std::uint32_t GetColumns() const { return m_uiColumns; }
    std::uint32_t GetRows() const { return m_uiRows; }
    std::uint32_t GetObjectType() const { return m_uiObjectType; }

    // GetUsed / SetUsed
    //   Whether a technique uses the parameter.
    bool GetUsed() const { return m_bUsed; }
    void SetUsed(bool bUsed) { m_bUsed = bUsed; }

private:
    // InitializeTexture
    //   The source of a texture parameter (see Initialize); false for none.
    bool InitializeTexture(const NiD3DXEffectParameterTextureDesc& kDesc,
                           NiD3DXEffectAttributeTable* pkAttribTable);

    // RegisterGlobal
    //   Registers the global constant of this name; remembers whether it holds a use of it.
    void RegisterGlobal(std::uint32_t uiType, std::uint32_t uiSize, const void* pvData);

    // SetPredefinedValue
    //   The renderer's value of the predefined mapping; false when it cannot be computed or
    //   set.
    bool SetPredefinedValue(ID3DXEffect* pkEffect, NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                            NiSkinPartition::Partition* pkPartition, const NiPropertyState* pkState,
                            const NiDynamicEffectState* pkEffects);

    // SetBoneMatrices
    //   The bone matrices of the skin partition, 3 or 4 rows each; true with nothing set
    //   without a partition or bone buffer.
    bool SetBoneMatrices(ID3DXEffect* pkEffect, NiSkinInstance* pkSkin,
                         NiSkinPartition::Partition* pkPartition, std::uint32_t uiRows);

    // SetObjectValue
    //   The value of the object mapping for the parameter's light or texture effect.
    std::uint32_t SetObjectValue(ID3DXEffect* pkEffect, const NiDynamicEffectState* pkEffects,
                                 const NiTransform& kWorld, const NiBound& kWorldBound);

    // SetAttributeValue
    //   The value of a global constant (pvGlobal, uiGlobalSize) or of an extra data
    //   (pkExtraData), converted for the parameter's kind.
    std::uint32_t SetAttributeValue(ID3DXEffect* pkEffect, const void* pvGlobal,
                                    std::uint32_t uiGlobalSize, const NiExtraData* pkExtraData);

    // SetArrayValue
    //   uiCount floats of an array value.
    std::uint32_t SetArrayValue(ID3DXEffect* pkEffect, const float* pfValues,
                                std::uint32_t uiCount);

    // LoadTexture
    //   Loads the texture file by the texture kind; nothing on failure.
    void LoadTexture();

    // MapTexture
    //   The texture of the map the selector picks from the state's texturing property; null
    //   for none.
    NiTexture* MapTexture(const NiPropertyState* pkState) const;

    D3DXHANDLE m_hParameter = nullptr;
    std::unique_ptr<char[]> m_pcName;
    bool m_bGlobal = false;
    bool m_bGlobalRegistered = false;
    std::uint32_t m_uiPredefined = 0;
    std::uint32_t m_uiObjectMapping = 0;
    std::uint32_t m_eParameterType = NiD3DXEffectParameterDesc::PT_NONE;
    std::uint32_t m_uiTextureType = 0;
    std::uint32_t m_uiElementCount = 0;
    std::uint32_t m_uiArrayCount = 0;
    std::uint32_t m_uiIndex = 0;
    std::unique_ptr<char[]> m_pcTextureName;
    std::unique_ptr<char[]> m_pcTextureTarget;
    std::uint32_t m_uiMapSelector = 0;
    d3d9::ComRef<IDirect3DBaseTexture9> m_spTexture;
    std::uint32_t m_uiColumns = 0;
    std::uint32_t m_uiRows = 0;
    std::uint32_t m_uiObjectType = 0;
    bool m_bUsed = false;

    // The bone-matrix scratch: 4 x 4 matrices, grown to the largest need, never shrunk.
    inline static std::unique_ptr<float[]> ms_pfBoneMatrices;
    inline static std::uint32_t ms_uiBoneMatrixCount = 0;
};
