#pragma once

// Reads the parameters of a compiled effect into the parameter description records
// (NiD3DXEffectParameterDesc.h), and its techniques into the technique record
// (NiD3DXEffectTechniqueDesc.h): textures with their file, map or texture effect; values the
// renderer supplies (predefined mappings, named by the parameter's semantic); properties of a
// light or texture effect (object parameters, named by the "Object" annotation and the
// semantic); and attributes with their value, range and user-interface hints.
//
// The parser answers in one static record per kind and draws automatic object and shader-map
// indices from seven counters that ResetIndices zeroes once per effect file, so effects are
// parsed one at a time (main thread only).

#include <cstdint>

#include "engine/shaders/effect/NiD3DXEffectParameterDesc.h"
#include "engine/shaders/effect/NiD3DXEffectTechniqueDesc.h"
#include "platform/d3dx9/D3DX9Effect.h"

class NiD3DXEffectParser {
public:
    NiD3DXEffectParser() = delete;

    // The object types of object parameters and object textures.
    enum ObjectType : std::uint32_t {
        OBJECT_NONE = 0,
        OBJECT_GENERALLIGHT = 1,
        OBJECT_POINTLIGHT = 2,
        OBJECT_DIRECTIONALLIGHT = 3,
        OBJECT_SPOTLIGHT = 4,
        OBJECT_ENVIRONMENTMAP = 5,
        OBJECT_PROJECTEDSHADOWMAP = 6,
        OBJECT_PROJECTEDLIGHTMAP = 7,
        OBJECT_FOGMAP = 8,
    };

    // GetEffectDesc
    //   The effect's top-level parameter and technique counts; false, both left alone, when
    //   the effect gives no description.
    static bool GetEffectDesc(ID3DXBaseEffect* pkEffect, std::uint32_t& uiNumParameters,
                              std::uint32_t& uiNumTechniques);

    // GetParameterDesc
    //   The record of top-level parameter uiIndex (ParseParameter); null when there is none or
    //   it yields none.
    static NiD3DXEffectParameterDesc* GetParameterDesc(ID3DXBaseEffect* pkEffect,
                                                       std::uint32_t uiIndex);

    // ParseParameter
    //   The record of a parameter: a texture record for every texture type; for bool, int and
    //   float parameters an object or predefined record when the semantic names one, else an
    //   attribute record by shape. Null for a parameter without a description, of another
    //   type, with the semantic "StandardsGlobal" (any case), or of a shape no record takes.
    static NiD3DXEffectParameterDesc* ParseParameter(ID3DXBaseEffect* pkEffect,
                                                     D3DXHANDLE hParameter);

    // GetTechniqueDesc
    //   The record of technique uiIndex (ParseTechnique); null when there is none or it yields
    //   none.
    static NiD3DXEffectTechniqueDesc* GetTechniqueDesc(ID3DXBaseEffect* pkEffect,
                                                       std::uint32_t uiIndex);

    // ParseTechnique
    //   The record of a technique: its name, its annotations (ParseTechniqueAnnotations) and
    //   the highest vertex- and pixel-shader version tokens of its passes (a pass without a
    //   shader of that kind, or whose description does not read, counts 0). Null for a
    //   technique without a description or without a name, which no one could find again.
    static NiD3DXEffectTechniqueDesc* ParseTechnique(ID3DXBaseEffect* pkEffect,
                                                     D3DXHANDLE hTechnique);

    // IsParameterUsed
    //   Whether the effect's technique pcTechnique reads its parameter pcParameter; true when
    //   the effect cannot tell (an effect compiler, which has no ID3DXEffect interface).
    static bool IsParameterUsed(ID3DXBaseEffect* pkEffect, const char* pcParameter,
                                const char* pcTechnique);

    // ResetIndices
    //   Zeroes the seven automatic index counters (shader maps, general, point, directional
    //   and spot lights, projected shadow and light maps).
    static void ResetIndices();

    // PackVectorArray
    //   Copies the first uiCols floats of each of uiCount four-float vectors of pfSource to
    //   pfDest, one after another. Only for one row of 2, 3 or 4 columns; otherwise false and
    //   nothing written.
    static bool PackVectorArray(const float* pfSource, float* pfDest, std::uint32_t uiRows,
                                std::uint32_t uiCols, std::uint32_t uiCount);

    // UnpackVectorArray
    //   The reverse for one row of 2 or 3 columns: each packed element becomes four floats,
    //   the missing ones 0. Otherwise (4 columns too) false and nothing written.
    static bool UnpackVectorArray(const float* pfSource, float* pfDest, std::uint32_t uiRows,
                                  std::uint32_t uiCols, std::uint32_t uiCount);

    // ParseObjectParameter
    //   The object record of a parameter whose "Object" annotation names one of the eight
    //   object types and whose semantic (pcSemantic) one of the twelve object semantics,
    //   modified by its annotations ("Usage" Undimmed, "Space" Model, "Attenuation" Spot).
    //   An index is drawn from the type's counter unless "ObjectIndex" gives one, and stays
    //   drawn when no record comes of it. A semantic the object type cannot give is reported
    //   ("NiD3DXEffectParser Error: Semantic specified for incompatible object type on \"%s\"
    //   parameter\n"). Null when there is no record.
    static NiD3DXEffectParameterObjectDesc* ParseObjectParameter(ID3DXBaseEffect* pkEffect,
                                                                 D3DXHANDLE hParameter,
                                                                 const D3DXPARAMETER_DESC& kDesc,
                                                                 const char* pcSemantic);

    // LookUpPredefinedMapping
    //   The predefined record of a semantic: the mapping the semantic names, or else the one
    //   its inverse and transpose forms name ("it", "trans", "transpose" suffixes; "inv"
    //   prefix, "i" and "inverse" suffixes), the transpose flipped for a column-major matrix.
    //   The count is uiElements for the four bone-matrix mappings, else 1; the annotations
    //   are not read. Null when no mapping is found.
    static NiD3DXEffectParameterPredefinedDesc*
    LookUpPredefinedMapping(const char* pcSemantic, bool bColumnMajor, std::uint32_t uiElements);

    // LookUpObjectType
    //   The object type of pcName (the eight object names, any case; OBJECT_NONE for another
    //   or null). Without bIndexGiven, uiIndex becomes the next value of the type's counter
    //   (0 for environment and fog maps, which have none).
    static std::uint32_t LookUpObjectType(const char* pcName, std::uint32_t& uiIndex,
                                          bool bIndexGiven);

    // GetAnnotationString
    //   The text of the first annotation of the parameter named pcName (any case); null when
    //   there is none or it is no string.
    static const char* GetAnnotationString(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter,
                                           const D3DXPARAMETER_DESC& kDesc, const char* pcName);

private:
    // ParseTechniqueAnnotations
    //   The technique annotations the engine reads, by name in any case, into kRecord; the
    //   "nbtmethod" text is decided after the last one ("RUD" and "MAX" 0x1000, "MAX" with a
    //   deprecation warning, "ATI" 0x3000, anything else 0). Others are ignored.
    static void ParseTechniqueAnnotations(ID3DXBaseEffect* pkEffect, D3DXHANDLE hTechnique,
                                          std::uint32_t uiAnnotations,
                                          NiD3DXEffectTechniqueDesc& kRecord);

    // GetAnnotationInt
    //   The integer of the first annotation of the parameter named pcName (any case); false
    //   when there is none or it reads as no integer.
    static bool GetAnnotationInt(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter,
                                 const D3DXPARAMETER_DESC& kDesc, const char* pcName,
                                 std::int32_t& iValue);

    // The counter of the shader maps; the object types that have one count from 1.
    static constexpr std::uint32_t SHADER_MAP_COUNTER = 0;

    // NextIndex
    //   The next value of the counter of an object type or of SHADER_MAP_COUNTER (the counter
    //   advances); 0 for a type without a counter.
    static std::uint32_t NextIndex(std::uint32_t uiCounter);

    // The one record of each kind the parser answers in.
    struct Records {
        NiD3DXEffectParameterMatrixDesc m_kMatrix;
        NiD3DXEffectParameterVectorDesc m_kVector;
        NiD3DXEffectParameterFloatDesc m_kFloat;
        NiD3DXEffectParameterBooleanDesc m_kBoolean;
        NiD3DXEffectParameterIntegerDesc m_kInteger;
        NiD3DXEffectParameterTextureDesc m_kTexture;
        NiD3DXEffectParameterPredefinedDesc m_kPredefined;
        NiD3DXEffectParameterObjectDesc m_kObject;
        NiD3DXEffectParameterArrayDesc m_kArray;
        NiD3DXEffectTechniqueDesc m_kTechnique;
    };

    // GetRecords
    //   The records, made at first use and never freed: a texture the texture record holds
    //   must not be released while the program's devices are torn down at exit.
    static Records& GetRecords();

    // The counters: shader maps, then the object types that have one.
    static constexpr std::uint32_t COUNTER_COUNT = 7;
    inline static std::uint32_t ms_auiIndexCounters[COUNTER_COUNT] = {};
};
