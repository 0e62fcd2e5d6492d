#pragma once

// The constant map of the binary shaders' pixel programs (made by
// NSBConstantMap::GetD3DSCM_Pixel). Its defined values are few: the time functions of the
// geometry's update time, the material colours and two Taylor-series coefficient vectors. Its
// constant, attribute, global and object entries and the operator evaluation go through the
// renderer's shared value steps (NiD3DShaderConstantUploads.h, NiD3DShaderOperands.h), so the
// values of a draw pass through process-wide scratch storage and nothing is allocated
// (rendering thread only).

#include <cstdint>

#include "engine/core/object/NiRefPtr.h"
#include "engine/renderer/shader/NiD3DShaderConstantMap.h"

class NiD3DPixelShaderConstantMap : public NiD3DShaderConstantMap {
public:
    // The defined values; several names share one.
    enum PixelValue : std::uint32_t {
        PIXEL_INVALID = 0,            // "Invalid", refused
        PIXEL_TAYLOR_SIN = 1,         // "TaylorSin"
        PIXEL_TAYLOR_COS = 2,         // "TaylorCos"
        PIXEL_TIME = 3,               // "time"
        PIXEL_SIN_TIME = 4,           // "sin_time"
        PIXEL_COS_TIME = 5,           // "cos_time"
        PIXEL_TAN_TIME = 6,           // "tan_time"
        PIXEL_TIME_SIN_COS_TAN = 7,   // "time_sin_cos_tan"
        PIXEL_MATERIAL_DIFFUSE = 8,   // "MaterialDiffuse", "Diffuse"
        PIXEL_MATERIAL_AMBIENT = 9,   // "MaterialAmbient", "Ambient"
        PIXEL_MATERIAL_SPECULAR = 10, // "MaterialSpecular", "Specular"
        PIXEL_MATERIAL_EMISSIVE = 11, // "MaterialEmissive", "Emissive"
        PIXEL_MATERIAL_POWER = 12,    // "MaterialPower", "SpecularPower"
        PIXEL_VALUE_COUNT = 13,
    };

    // The Taylor-series coefficient vectors that the "TaylorSin" and "TaylorCos" entries
    // point at. These are the values the game's pixel programs were tuned against: the
    // second sine term is -0.16161616, not -1/6.
    static const float ms_afTaylorSin[4];
    static const float ms_afTaylorCos[4];

    // NiD3DPixelShaderConstantMap
    //   An empty map of the renderer.
    explicit NiD3DPixelShaderConstantMap(NiDX9Renderer* pkRenderer);
    ~NiD3DPixelShaderConstantMap() override;

    // LookUpPixelValue
    //   The defined value that pcName names, compared ignoring case, into uiValue; false for a
    //   null or unknown name ("Invalid" is found, as value 0).
    static bool LookUpPixelValue(const char* pcName, std::uint32_t& uiValue);

protected:
    // SetupPredefinedEntry
    //   The entry's key looked up in the defined table: the value into the entry's internal
    //   number and the type four floats; the two Taylor entries take their coefficient vector
    //   as data (16 bytes, stride 16, not owned). RESULT_INVALID_MAPPING for an unknown name
    //   or "Invalid".
    std::uint32_t SetupPredefinedEntry(NiD3DShaderConstantMapEntry* pkEntry) override;

    // SetDefinedConstant
    //   The Taylor vectors from the entry's data; the time values from the geometry's
    //   "RUD_UpdateTime" (RESULT_ENTRY_NOT_FOUND without it); the material values from the
    //   state's material property (nothing set, RESULT_OK, without one). RESULT_SET_FAILED
    //   when the program refuses.
    std::uint32_t
    SetDefinedConstant(NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry,
                       NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                       NiSkinPartition::Partition* pkPartition, NiDX9GeometryBufferData* pkBuffData,
                       const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                       const NiTransform& kWorld, const NiBound& kWorldBound,
                       std::uint32_t uiPass) override;

    // SetConstantConstant
    //   The entry's own data in register form; RESULT_NOTHING without data, RESULT_SET_FAILED
    //   when refused.
    std::uint32_t SetConstantConstant(NiD3DShaderProgram* pkProgram,
                                      NiD3DShaderConstantMapEntry* pkEntry,
                                      std::uint32_t uiPass) override;

    // SetAttributeConstant
    //   The geometry's extra data for the entry (through the pixel side of the attribute
    //   cache when its next pair is this entry's, else by the entry's key), else the entry's
    //   default (FindAttributeValue); a 4x4 matrix goes to 4 registers, a 3x4 matrix to 3, a
    //   bool, unsigned int, float, point, four floats or colour as the entry gives, any other
    //   type sets nothing (RESULT_OK). RESULT_NOTHING without an entry.
    std::uint32_t
    SetAttributeConstant(NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry,
                         NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                         NiSkinPartition::Partition* pkPartition,
                         NiDX9GeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                         const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                         const NiBound& kWorldBound, std::uint32_t uiPass, bool bShared,
                         NiExtraData* pkAttributeCache) override;

    // SetGlobalConstant
    //   The global constant's current value in the store formatted by type
    //   (UploadGlobalConstant).
    std::uint32_t SetGlobalConstant(NiD3DShaderProgram* pkProgram,
                                    NiD3DShaderConstantMapEntry* pkEntry,
                                    std::uint32_t uiPass) override;

    // SetOperatorConstant
    //   The operator of the entry's operator word applied to two entries of this map:
    //   operand types are the entries' types, a defined operand's four floats when its key
    //   (less a "_n" suffix) names values 1 to 12, else none; values fetched into the shared
    //   operand slots (defined values 3 to 12 as uploaded, global and constant entries their
    //   data, attributes the geometry's extra data). RESULT_NOTHING (reported) for a missing
    //   entry or operand type, RESULT_NOTHING for types the operator does not combine,
    //   RESULT_SET_FAILED when refused.
    std::uint32_t SetOperatorConstant(NiD3DShaderProgram* pkProgram,
                                      NiD3DShaderConstantMapEntry* pkEntry, NiGeometry* pkGeometry,
                                      NiSkinInstance* pkSkin, const NiPropertyState* pkState,
                                      const NiDynamicEffectState* pkEffects,
                                      const NiTransform& kWorld, const NiBound& kWorldBound,
                                      std::uint32_t uiPass) override;

    // SetupObjectEntry
    //   The object-constant mapping named before the key's "@@" (SetupObjectMapping).
    std::uint32_t SetupObjectEntry(NiD3DShaderConstantMapEntry* pkEntry) override;

    // SetObjectConstant
    //   The mapping's value for the entry's effect in the draw's effects
    //   (UploadObjectConstant).
    std::uint32_t SetObjectConstant(NiD3DShaderProgram* pkProgram,
                                    NiD3DShaderConstantMapEntry* pkEntry, NiGeometry* pkGeometry,
                                    NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition,
                                    NiDX9GeometryBufferData* pkBuffData,
                                    const NiPropertyState* pkState,
                                    const NiDynamicEffectState* pkEffects,
                                    const NiTransform& kWorld, const NiBound& kWorldBound,
                                    std::uint32_t uiPass) override;

private:
    // What a time or material value came to.
    enum ValueResult : std::uint32_t { VALUE_SET, VALUE_NO_TIME, VALUE_NO_MATERIAL, VALUE_NONE };

    // ComputeValue
    //   Time value (3 to 7) or material value (8 to 12) uiValue into afVector; the other
    //   values give VALUE_NONE, and afVector is left alone unless VALUE_SET.
    static ValueResult ComputeValue(std::uint32_t uiValue, const NiGeometry* pkGeometry,
                                    const NiPropertyState* pkState, float (&afVector)[4]);

    // FetchOperand
    //   Operand pkOperand of an operator into operand slot uiSlot by its kind; returns its
    //   operand type.
    static std::uint32_t FetchOperand(std::uint32_t uiSlot,
                                      const NiD3DShaderConstantMapEntry* pkOperand,
                                      const NiGeometry* pkGeometry, const NiPropertyState* pkState);
};

using NiD3DPixelShaderConstantMapPtr = NiRefPtr<NiD3DPixelShaderConstantMap>;
