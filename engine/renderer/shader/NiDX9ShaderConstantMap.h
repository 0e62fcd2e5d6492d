#pragma once

// The Direct3D 9 renderer's constant map: computes the value of each kind of entry (engine
// values from the renderer's matrices, the geometry's properties and extra data, global
// constants, arithmetic on two entries, and the lights and texture effects of the geometry)
// into process-wide scratch storage and hands it to the program. The steps it shares with
// the binary shaders' pixel map live in NiD3DShaderConstantUploads.h and
// NiD3DShaderOperands.h. Nothing is allocated during an upload, which is not re-entrant
// (rendering thread only).

#include <cstdint>

#include "engine/renderer/shader/NiD3DShaderConstantMap.h"
#include "platform/d3dx9/D3DX9Math.h"

class NiDX9Renderer;
class NiDynamicEffect;

// NiDX9DefinedTransform
//   The renderer's matrix behind defined ids 1 to 24, before its inverse or transpose:
//   projection, view, world, world x view, view x projection, (world x view) x projection, in
//   pairs of plain and inverted; ids 13 to 24 repeat them transposed. The constant maps and the
//   effect parameters share it.
D3DXMATRIX NiDX9DefinedTransform(const NiDX9Renderer& kRenderer, std::uint32_t uiId);

class NiDX9ShaderConstantMap : public NiD3DShaderConstantMap {
public:
    // NiDX9ShaderConstantMap
    //   An empty map of the renderer.
    explicit NiDX9ShaderConstantMap(NiDX9Renderer* pkRenderer);
    ~NiDX9ShaderConstantMap() override;

    // GetObjectEffect
    //   The effect an object entry of type uiObjectType and index uiIndex reads: the
    //   uiIndex-th switched-on light of the type (any non-ambient light for general lights,
    //   exactly a point light for point lights), the uiIndex-th projected shadow or light,
    //   the environment or fog map; null when there is none.
    static NiDynamicEffect* GetObjectEffect(const NiDynamicEffectState* pkEffects,
                                            std::uint32_t uiObjectType, std::uint32_t uiIndex);

    // ComputeObjectValue
    //   The value of object constant uiId for pkEffect into afValue (uiFloats floats); the
    //   default and RESULT_EFFECT_NOT_FOUND when the effect is null or of no kind the
    //   constant reads.
    static std::uint32_t ComputeObjectValue(std::uint32_t uiId, const NiDynamicEffect* pkEffect,
                                            const NiTransform& kWorld, const NiBound& kWorldBound,
                                            float (&afValue)[16]);

protected:
    // SetDefinedConstant
    //   The engine value of the entry's id (see the defined table), uploaded; ids without a
    //   value here (light and eye values, skin values without a skin, material without a
    //   material property, ids out of range) upload nothing and succeed. RESULT_SET_FAILED
    //   when the program refuses, RESULT_ENTRY_NOT_FOUND for time values without the
    //   geometry's "RUD_UpdateTime".
    std::uint32_t
    SetDefinedConstant(NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry,
                       NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                       NiSkinPartition::Partition* pkPartition, NiDX9GeometryBufferData* pkBuffData,
                       const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                       const NiTransform& kWorld, const NiBound& kWorldBound,
                       std::uint32_t uiPass) override;

    // SetConstantConstant
    //   The entry's own data in upload form; RESULT_NOTHING without one, RESULT_SET_FAILED
    //   when refused.
    std::uint32_t SetConstantConstant(NiD3DShaderProgram* pkProgram,
                                      NiD3DShaderConstantMapEntry* pkEntry,
                                      std::uint32_t uiPass) override;

    // SetAttributeConstant
    //   The geometry's extra data of the entry's key (through the attribute cache when it
    //   holds it), else the entry's default. RESULT_NOTHING without a geometry,
    //   RESULT_ENTRY_NOT_FOUND with neither, RESULT_INVALID_MAPPING when the extra data has
    //   no value of the entry's type, RESULT_SET_FAILED when refused; a texture uploads
    //   nothing.
    std::uint32_t
    SetAttributeConstant(NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry,
                         NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                         NiSkinPartition::Partition* pkPartition,
                         NiDX9GeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                         const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                         const NiBound& kWorldBound, std::uint32_t uiPass, bool bShared,
                         NiExtraData* pkAttributeCache) override;

    // SetGlobalConstant
    //   The global constant's current value in the store (the entry's own data when the
    //   store has none) formatted by type into whole registers; other types upload nothing.
    //   RESULT_NOTHING when the data is missing or too short, RESULT_SET_FAILED when refused.
    std::uint32_t SetGlobalConstant(NiD3DShaderProgram* pkProgram,
                                    NiD3DShaderConstantMapEntry* pkEntry,
                                    std::uint32_t uiPass) override;

    // SetOperatorConstant
    //   The operator of the entry's operator word applied to its two operand entries, fetched
    //   by kind (defined values as uploaded, global and constant entries their data,
    //   attributes the geometry's extra data; object and operator operands use what the slot
    //   holds), the matrix result inverted and transposed when asked. RESULT_NOTHING
    //   (reported) for missing operands or operand types of 0, RESULT_NOTHING for an operator
    //   and types that do not combine, RESULT_SET_FAILED when refused.
    std::uint32_t SetOperatorConstant(NiD3DShaderProgram* pkProgram,
                                      NiD3DShaderConstantMapEntry* pkEntry, NiGeometry* pkGeometry,
                                      NiSkinInstance* pkSkin, const NiPropertyState* pkState,
                                      const NiDynamicEffectState* pkEffects,
                                      const NiTransform& kWorld, const NiBound& kWorldBound,
                                      std::uint32_t uiPass) override;

    // SetupObjectEntry
    //   Type, register count and id of an object entry from its key's text before "@@";
    //   RESULT_INVALID_MAPPING without "@@" or for an unknown name.
    std::uint32_t SetupObjectEntry(NiD3DShaderConstantMapEntry* pkEntry) override;

    // SetObjectConstant
    //   The value of the entry's object constant for its effect, or the constant's default
    //   when the effect does not exist (uploaded all the same, RESULT_EFFECT_NOT_FOUND).
    //   RESULT_ENTRY_NOT_FOUND for an unknown id, RESULT_SET_FAILED when refused.
    std::uint32_t SetObjectConstant(NiD3DShaderProgram* pkProgram,
                                    NiD3DShaderConstantMapEntry* pkEntry, NiGeometry* pkGeometry,
                                    NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition,
                                    NiDX9GeometryBufferData* pkBuffData,
                                    const NiPropertyState* pkState,
                                    const NiDynamicEffectState* pkEffects,
                                    const NiTransform& kWorld, const NiBound& kWorldBound,
                                    std::uint32_t uiPass) override;

    // What a defined value computed into: nothing, a matrix, a vector, the skin's bone
    // matrices, or the entry's own data.
    enum DefinedValue : std::uint32_t {
        DEFINED_VALUE_NONE,
        DEFINED_VALUE_MATRIX,
        DEFINED_VALUE_VECTOR,
        DEFINED_VALUE_BONES,
        DEFINED_VALUE_ENTRY_DATA,
        DEFINED_VALUE_MISSING_TIME,
    };

    // ComputeDefinedValue
    //   The value of defined id uiId into kMatrix or afVector, and which of them (or none) it
    //   filled; the other is left as it was.
    DefinedValue ComputeDefinedValue(std::uint32_t uiId, const NiD3DShaderConstantMapEntry* pkEntry,
                                     const NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                     const NiPropertyState* pkState,
                                     const NiDynamicEffectState* pkEffects, D3DXMATRIX& kMatrix,
                                     float (&afVector)[4]) const;

    // FetchDefinedOperand
    //   A defined operand of an operator into operand slot uiSlot: its value computed as for
    //   the upload (matrices into the matrix slot, vectors into the vector slot; a value the
    //   draw cannot give leaves the slot as it was). Returns the operand's type, from its key;
    //   0 for a key that names no defined value.
    std::uint32_t FetchDefinedOperand(std::uint32_t uiSlot,
                                      const NiD3DShaderConstantMapEntry* pkOperand,
                                      const NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                      const NiPropertyState* pkState,
                                      const NiDynamicEffectState* pkEffects) const;
};

using NiDX9ShaderConstantMapPtr = NiRefPtr<NiDX9ShaderConstantMap>;
