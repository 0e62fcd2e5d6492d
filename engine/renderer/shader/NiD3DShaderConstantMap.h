#pragma once

// A shader constant map: for one vertex or pixel program, the list of values that go to its
// constant registers (or to named variables of a compiled program) and where each comes from.
// Before a draw, SetShaderConstants computes every entry's value and hands it to the program.
// The add operations, the look-ups and the upload loop live here; the computation of each
// kind of value belongs to the renderer's map (NiDX9ShaderConstantMap.h). The tables of names
// that the shader files use (engine values and light or effect constants) are shared with the
// shader-file readers through the static helpers below.

#include <cstddef>
#include <cstdint>

#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/object/NiRefPtrArray.h"
#include "engine/renderer/shader/NiD3DShaderConstantMapEntry.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/Device9.h"

class NiBound;
class NiD3DRenderStateCache;
class NiD3DShaderProgram;
class NiDX9GeometryBufferData;
class NiDX9Renderer;
class NiDynamicEffectState;
class NiExtraData;
class NiGeometry;
class NiPropertyState;
class NiSkinInstance;
class NiTextureTransform;
class NiTransform;
struct D3DXMATRIX;

class NiD3DShaderConstantMap : public NiRefObject {
public:
    // The result codes of the add operations and of each entry's upload.
    enum Result : std::uint32_t {
        RESULT_OK = 0,
        RESULT_NOTHING = 1,                   // nothing to do, or no geometry
        RESULT_ENTRY_NOT_FOUND = 0x80000010,  // a referenced object or extra data is missing
        RESULT_DUPLICATE_KEY = 0x80000020,    // the key is already in the map
        RESULT_INSERT_FAILED = 0x80000030,    // the entry could not be stored
        RESULT_INVALID_MAPPING = 0x80000040,  // invalid mapping, unknown name or no value
        RESULT_SET_FAILED = 0x80000050,       // the program refused the value
        RESULT_EFFECT_NOT_FOUND = 0x80000060, // no such dynamic effect; defaults were used
    };

    // The engine values of defined entries (the defined-constant table's ids).
    enum DefinedId : std::uint32_t {
        DEFINED_INVALID = 0,
        DEFINED_PROJ = 1,
        DEFINED_WORLDVIEWPROJ_INVTRANSPOSE = 24,
        DEFINED_SKINWORLDVIEW = 25,
        DEFINED_SKINWORLDVIEWPROJ_INVTRANSPOSE = 32,
        DEFINED_BONE_MATRIX3 = 33,
        DEFINED_BONE_MATRIX4 = 34,
        DEFINED_SKINBONE_MATRIX3 = 35,
        DEFINED_SKINBONE_MATRIX4 = 36,
        DEFINED_TEXTRANSFORM_BASE = 37,
        DEFINED_TEXTRANSFORM_DECAL = 61,
        DEFINED_TEXTRANSFORM_SHADER = 65,
        DEFINED_TEXTRANSFORM_SHADER_INVTRANSPOSE = 68,
        DEFINED_LIGHT_POS_WS = 69,
        DEFINED_LIGHT_DIR_OS = 72,
        DEFINED_MATERIAL_DIFFUSE = 73,
        DEFINED_MATERIAL_AMBIENT = 74,
        DEFINED_MATERIAL_SPECULAR = 75,
        DEFINED_MATERIAL_EMISSIVE = 76,
        DEFINED_MATERIAL_POWER = 77,
        DEFINED_EYE_POS = 78,
        DEFINED_EYE_DIR = 79,
        DEFINED_TAYLOR_SIN = 80,
        DEFINED_TAYLOR_COS = 81,
        DEFINED_TIME = 82,
        DEFINED_SIN_TIME = 83,
        DEFINED_COS_TIME = 84,
        DEFINED_TAN_TIME = 85,
        DEFINED_TIME_SIN_COS_TAN = 86,
        DEFINED_AMBIENT_LIGHT = 87,
        DEFINED_COUNT = 88,
    };

    // The light and texture-effect values of object entries (the object-constant table's ids).
    enum ObjectId : std::uint32_t {
        OBJECT_ID_INVALID = 0,
        OBJECT_ID_DIMMER = 1,
        OBJECT_ID_UNDIMMED_AMBIENT = 2,
        OBJECT_ID_UNDIMMED_DIFFUSE = 3,
        OBJECT_ID_UNDIMMED_SPECULAR = 4,
        OBJECT_ID_AMBIENT = 5,
        OBJECT_ID_DIFFUSE = 6,
        OBJECT_ID_SPECULAR = 7,
        OBJECT_ID_WORLD_POSITION = 8,
        OBJECT_ID_MODEL_POSITION = 9,
        OBJECT_ID_WORLD_DIRECTION = 10,
        OBJECT_ID_MODEL_DIRECTION = 11,
        OBJECT_ID_WORLD_TRANSFORM = 12,
        OBJECT_ID_MODEL_TRANSFORM = 13,
        OBJECT_ID_SPOT_ATTENUATION = 14,
        OBJECT_ID_ATTENUATION = 15,
        OBJECT_ID_WORLD_PROJECTION_MATRIX = 16,
        OBJECT_ID_MODEL_PROJECTION_MATRIX = 17,
        OBJECT_ID_WORLD_PROJECTION_TRANSLATION = 18,
        OBJECT_ID_MODEL_PROJECTION_TRANSLATION = 19,
        OBJECT_ID_WORLD_CLIPPING_PLANE = 20,
        OBJECT_ID_MODEL_CLIPPING_PLANE = 21,
        OBJECT_ID_TEXCOORD_GEN = 22,
        OBJECT_ID_COUNT = 23,
    };

    // The parts of an operator entry's operator word.
    static constexpr std::uint32_t OPERATOR_ENTRY_A_MASK = 0x00000FFF;
    static constexpr std::uint32_t OPERATOR_ENTRY_B_MASK = 0x00FFF000;
    static constexpr std::uint32_t OPERATOR_ENTRY_B_SHIFT = 12;
    static constexpr std::uint32_t OPERATOR_INVERSE = 0x01000000;
    static constexpr std::uint32_t OPERATOR_TRANSPOSE = 0x02000000;
    static constexpr std::uint32_t OPERATOR_MASK = 0xF0000000;
    static constexpr std::uint32_t OPERATOR_SHIFT = 28;
    enum Operator : std::uint32_t {
        OPERATOR_MULTIPLY = 1,
        OPERATOR_DIVIDE = 2,
        OPERATOR_ADD = 3,
        OPERATOR_SUBTRACT = 4,
    };

    // The index GetEntryIndex answers for a key that is not in the map.
    static constexpr std::uint32_t NO_INDEX = 0xFFFFFFFF;

    // NiD3DShaderConstantMap
    //   An empty map taking the device (one reference), the renderer and its render-state
    //   cache from pkRenderer (none for null).
    explicit NiD3DShaderConstantMap(NiDX9Renderer* pkRenderer);

    // ~NiD3DShaderConstantMap
    //   Releases the entries (global entries also their global constants) and the device.
    ~NiD3DShaderConstantMap() override;

    NiD3DShaderConstantMap(const NiD3DShaderConstantMap&) = delete;
    NiD3DShaderConstantMap& operator=(const NiD3DShaderConstantMap&) = delete;

    // AddEntry
    //   Adds an entry of the kind in bits 28-31 of uiFlags through that kind's add operation;
    //   RESULT_DUPLICATE_KEY for a key already in the map, RESULT_INVALID_MAPPING for another
    //   kind. The result is also the map's last error.
    virtual std::uint32_t AddEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                   std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                                   const char* pcVariableName, std::uint32_t uiDataSize,
                                   std::uint32_t uiDataStride, const void* pvDataSource,
                                   bool bCopyData);

    // AddPredefinedEntry
    //   A defined entry: the engine value named by pcKey (an optional "_n" suffix giving the
    //   register count); RESULT_INVALID_MAPPING for an unknown name.
    virtual std::uint32_t AddPredefinedEntry(const char* pcKey, std::uint32_t uiExtra,
                                             std::uint32_t uiShaderRegister,
                                             const char* pcVariableName);

    // AddAttributeEntry
    //   An attribute entry reading the geometry's extra data named pcKey, with the data as its
    //   default.
    virtual std::uint32_t AddAttributeEntry(const char* pcKey, std::uint32_t uiFlags,
                                            std::uint32_t uiExtra, std::uint32_t uiShaderRegister,
                                            std::uint32_t uiRegisterCount,
                                            const char* pcVariableName, std::uint32_t uiDataSize,
                                            std::uint32_t uiDataStride, const void* pvDataSource,
                                            bool bCopyData);

    // AddConstantEntry
    //   A constant entry holding the data; its type follows the data size where that tells it
    //   (8, 12, 16 bytes: two, three, four floats; 32, 48, 64: 4x4 matrix; 36: 3x4 matrix).
    virtual std::uint32_t AddConstantEntry(const char* pcKey, std::uint32_t uiFlags,
                                           std::uint32_t uiExtra, std::uint32_t uiShaderRegister,
                                           std::uint32_t uiRegisterCount,
                                           const char* pcVariableName, std::uint32_t uiDataSize,
                                           std::uint32_t uiDataStride, const void* pvDataSource,
                                           bool bCopyData);

    // AddGlobalEntry
    //   A global entry holding the data; once stored, the global constant pcKey is registered.
    virtual std::uint32_t AddGlobalEntry(const char* pcKey, std::uint32_t uiFlags,
                                         std::uint32_t uiExtra, std::uint32_t uiShaderRegister,
                                         std::uint32_t uiRegisterCount, const char* pcVariableName,
                                         std::uint32_t uiDataSize, std::uint32_t uiDataStride,
                                         const void* pvDataSource, bool bCopyData);

    // AddOperatorEntry
    //   An operator entry; uiExtra is the operator word.
    virtual std::uint32_t AddOperatorEntry(const char* pcKey, std::uint32_t uiFlags,
                                           std::uint32_t uiExtra, std::uint32_t uiShaderRegister,
                                           std::uint32_t uiRegisterCount,
                                           const char* pcVariableName);

    // AddObjectEntry
    //   An object entry: the constant named by pcKey up to its "@@" of the uiObjectIndex-th
    //   effect of type uiObjectType; RESULT_INVALID_MAPPING without "@@" or for an unknown name.
    virtual std::uint32_t AddObjectEntry(const char* pcKey, std::uint32_t uiShaderRegister,
                                         const char* pcVariableName, std::uint32_t uiObjectIndex,
                                         std::uint32_t uiObjectType);

    // RemoveEntry
    //   Clears the slot of the entry of that key (a global entry first releases its global
    //   constant); RESULT_ENTRY_NOT_FOUND, also as the last error, when there is none. Returns
    //   the last error.
    virtual std::uint32_t RemoveEntry(const char* pcKey);

    // GetEntry
    //   The entry of that key (case-blind), or null.
    virtual NiD3DShaderConstantMapEntry* GetEntry(const char* pcKey);

    // GetEntryAtIndex
    //   The entry of a slot, or null for an empty slot or an index at or past the size.
    virtual NiD3DShaderConstantMapEntry* GetEntryAtIndex(std::uint32_t uiIndex);

    // SetShaderConstants
    //   Computes every entry's value and hands it to pkProgram, going on past failures; true
    //   when some entry failed, false when all succeeded.
    virtual bool SetShaderConstants(NiD3DShaderProgram* pkProgram, NiGeometry* pkGeometry,
                                    NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition,
                                    NiDX9GeometryBufferData* pkBuffData,
                                    const NiPropertyState* pkState,
                                    const NiDynamicEffectState* pkEffects,
                                    const NiTransform& kWorld, const NiBound& kWorldBound,
                                    std::uint32_t uiPass, bool bShared);

    // GetEntryIndex
    //   The slot of the entry of that key (case-blind), or NO_INDEX.
    virtual std::uint32_t GetEntryIndex(const char* pcKey);

    // GetEntryCount
    //   The array's size (one past the last slot used).
    std::uint32_t GetEntryCount() const { return m_aspEntries.GetSize(); }

    // GetLastError
    //   The result of the last add or remove.
    std::uint32_t GetLastError() const { return m_eLastError; }

    // SetRenderer
    //   Takes device, renderer and render-state cache from pkRenderer (null releases them).
    void SetRenderer(NiDX9Renderer* pkRenderer);

    // GetD3DDevice / GetRenderer / GetRenderState
    //   What the map took from its renderer.
    IDirect3DDevice9* GetD3DDevice() const { return m_spD3DDevice; }
    NiDX9Renderer* GetRenderer() const { return m_pkD3DRenderer; }
    NiD3DRenderStateCache* GetRenderState() const { return m_pkD3DRenderState; }

    // LookUpPredefinedMapping
    //   The defined-constant id of pcKey (case-blind) and its register count: a key ending in
    //   "_" and one digit is cut there, the digit giving the count; 4 otherwise. False for a
    //   null key, an unknown name or id 0.
    static bool LookUpPredefinedMapping(const char* pcKey, std::uint32_t& uiId,
                                        std::uint32_t& uiRegisters);

    // LookUpDefinedName
    //   The id of the first name of the defined-constant table that equals the uiLength
    //   characters at pcName without regard to case ("Invalid" gives 0); false for none.
    static bool LookUpDefinedName(const char* pcName, std::size_t uiLength, std::uint32_t& uiId);

    // PredefinedType
    //   The data type of defined id uiId with uiRegisters registers: 3x4 matrix for the
    //   transforms and texture transforms with 3 registers, else 4x4; 4x4 for the skin
    //   transforms; 3x4 for BoneMatrix3 and SkinBoneMatrix3, 4x4 for the other two; four
    //   floats for ids 69 to 87; 0 for any other id.
    static std::uint32_t PredefinedType(std::uint32_t uiId, std::uint32_t uiRegisters);

    // LookUpObjectMapping
    //   The object-constant id of pcName (case-blind; the text up to "@@" when there is one);
    //   false for an unknown name.
    static bool LookUpObjectMapping(const char* pcName, std::uint32_t& uiId);

    // GetObjectConstantLayout
    //   The registers and floats of object constant uiId and its data type; 0 (and both
    //   counts 0) for an unknown id.
    static std::uint32_t GetObjectConstantLayout(std::uint32_t uiId, std::uint32_t& uiRegisters,
                                                 std::uint32_t& uiFloats);

    // IsValidObjectType
    //   Whether object constant uiId can read an effect of type uiObjectType: light values
    //   need a light (types 1 to 4), positions and transforms take any type (1 to 8),
    //   projection values need a texture effect (5 to 8). False for unknown ids.
    static bool IsValidObjectType(std::uint32_t uiId, std::uint32_t uiObjectType);

    // BuildTextureTransformMatrix
    //   The 4x4 matrix of a texture transform (row vectors: u in row 0, v in row 1, the
    //   offset in row 3, zero elsewhere), then inverted and transposed when asked; the identity
    //   for a null transform.
    static void BuildTextureTransformMatrix(D3DXMATRIX& kOut, NiTextureTransform* pkTransform,
                                            bool bInvert, bool bTranspose);

protected:
    // InsertEntry
    //   Puts the entry (one reference) into the first empty slot; RESULT_INSERT_FAILED, also
    //   as the last error, for null. Returns the last error.
    virtual std::uint32_t InsertEntry(NiD3DShaderConstantMapEntry* pkEntry);

    // SetupPredefinedEntry
    //   Type, register count and id of a defined entry from its key; for the Taylor tables
    //   the table as its data. RESULT_INVALID_MAPPING for an unknown key.
    virtual std::uint32_t SetupPredefinedEntry(NiD3DShaderConstantMapEntry* pkEntry);

    // The uploads of each kind of entry (NiDX9ShaderConstantMap.h).
    virtual std::uint32_t
    SetDefinedConstant(NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry,
                       NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                       NiSkinPartition::Partition* pkPartition, NiDX9GeometryBufferData* pkBuffData,
                       const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                       const NiTransform& kWorld, const NiBound& kWorldBound,
                       std::uint32_t uiPass) = 0;
    virtual std::uint32_t SetConstantConstant(NiD3DShaderProgram* pkProgram,
                                              NiD3DShaderConstantMapEntry* pkEntry,
                                              std::uint32_t uiPass) = 0;
    virtual std::uint32_t
    SetAttributeConstant(NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry,
                         NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                         NiSkinPartition::Partition* pkPartition,
                         NiDX9GeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                         const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                         const NiBound& kWorldBound, std::uint32_t uiPass, bool bShared,
                         NiExtraData* pkAttributeCache) = 0;
    virtual std::uint32_t SetGlobalConstant(NiD3DShaderProgram* pkProgram,
                                            NiD3DShaderConstantMapEntry* pkEntry,
                                            std::uint32_t uiPass) = 0;
    virtual std::uint32_t SetOperatorConstant(NiD3DShaderProgram* pkProgram,
                                              NiD3DShaderConstantMapEntry* pkEntry,
                                              NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                              const NiPropertyState* pkState,
                                              const NiDynamicEffectState* pkEffects,
                                              const NiTransform& kWorld, const NiBound& kWorldBound,
                                              std::uint32_t uiPass) = 0;
    virtual std::uint32_t SetupObjectEntry(NiD3DShaderConstantMapEntry* pkEntry) = 0;
    virtual std::uint32_t
    SetObjectConstant(NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry,
                      NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                      NiSkinPartition::Partition* pkPartition, NiDX9GeometryBufferData* pkBuffData,
                      const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                      const NiTransform& kWorld, const NiBound& kWorldBound,
                      std::uint32_t uiPass) = 0;

    // NewEntry
    //   A new entry with key, flags, extra, register, count and variable name set.
    static NiD3DShaderConstantMapEntryPtr NewEntry(const char* pcKey, std::uint32_t uiFlags,
                                                   std::uint32_t uiExtra,
                                                   std::uint32_t uiShaderRegister,
                                                   std::uint32_t uiRegisterCount,
                                                   const char* pcVariableName);

    NiRefPtrArray<NiD3DShaderConstantMapEntry> m_aspEntries;
    NiD3DShaderProgram* m_pkLastProgram = nullptr;
    std::uint32_t m_eLastError = RESULT_OK;
    d3d9::ComRef<IDirect3DDevice9> m_spD3DDevice;
    NiDX9Renderer* m_pkD3DRenderer = nullptr;
    NiD3DRenderStateCache* m_pkD3DRenderState = nullptr;
};

using NiD3DShaderConstantMapPtr = NiRefPtr<NiD3DShaderConstantMap>;
