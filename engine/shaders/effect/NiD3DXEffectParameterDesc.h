#pragma once

// The records the effect parser describes an effect parameter with: one record per kind of
// parameter, each starting with the kind, the global flag, the name and the description. The
// parser keeps one record of each kind and refills it for every parameter of that kind, so a
// record holds until the next parameter of its kind is read; whoever keeps something copies
// it. Texts point into the effect's own storage and live as long as the effect.

#include <cstdint>

#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/Device9.h"

class NiD3DXEffectParameterDesc {
public:
    // The kinds of record.
    enum ParameterType : std::uint32_t {
        PT_NONE = 0,
        PT_MATRIX = 1,
        PT_VECTOR = 2,
        PT_FLOAT = 3,
        PT_BOOL = 4,
        PT_INTEGER = 5,
        PT_TEXTURE = 6,
        PT_PREDEFINED = 7,
        PT_OBJECT = 8,
        PT_ARRAY = 9,
    };

    explicit NiD3DXEffectParameterDesc(ParameterType eType) : m_eParamType(eType) {}

    // ClearBase
    //   Not global, no name, no description.
    void ClearBase() {
        m_bGlobal = false;
        m_pcName = nullptr;
        m_pcDesc = nullptr;
    }

    ParameterType m_eParamType;
    bool m_bGlobal = false; // an attribute whose semantic is "GLOBAL"
    const char* m_pcName = nullptr;
    const char* m_pcDesc = nullptr; // from "desc", "description" or "uihelp"
};

// A matrix attribute: its 4 x 4 value (row by row) and its shape.
class NiD3DXEffectParameterMatrixDesc : public NiD3DXEffectParameterDesc {
public:
    NiD3DXEffectParameterMatrixDesc() : NiD3DXEffectParameterDesc(PT_MATRIX) {}

    // Clear
    //   The base cleared, every field zero.
    void Clear();

    float m_afInitValue[16] = {};
    std::uint32_t m_uiNumRows = 0;
    std::uint32_t m_uiNumCols = 0;
    bool m_bHidden = false;
};

// A vector attribute of up to four components.
class NiD3DXEffectParameterVectorDesc : public NiD3DXEffectParameterDesc {
public:
    // The vector types GetVectorType answers.
    enum VectorType : std::uint32_t {
        TYPE_POINT2 = 0,
        TYPE_POINT3 = 1,
        TYPE_POINT4 = 2,
    };

    NiD3DXEffectParameterVectorDesc() : NiD3DXEffectParameterDesc(PT_VECTOR) {}

    // Clear
    //   The base cleared, every field zero.
    void Clear();

    // GetVectorType
    //   TYPE_POINT2 for one row of two components, TYPE_POINT3 for one row of three,
    //   TYPE_POINT4 otherwise (four components, or more rows).
    std::uint32_t GetVectorType() const;

    float m_afInitValue[4] = {};
    float m_afMaxValue[4] = {};
    float m_afMinValue[4] = {};
    std::uint32_t m_uiNumRows = 0;
    std::uint32_t m_uiNumCols = 0;
    std::uint32_t m_uiNumAtomicElements = 0; // the column count again
    bool m_bHidden = false;
    bool m_bColor = false;
};

// A float attribute with its range.
class NiD3DXEffectParameterFloatDesc : public NiD3DXEffectParameterDesc {
public:
    NiD3DXEffectParameterFloatDesc() : NiD3DXEffectParameterDesc(PT_FLOAT) {}

    // Clear
    //   The base cleared, every field zero.
    void Clear();

    float m_fInitValue = 0.0f;
    float m_fMaxValue = 0.0f;
    float m_fMinValue = 0.0f;
    bool m_bHidden = false;
};

// A bool attribute.
class NiD3DXEffectParameterBooleanDesc : public NiD3DXEffectParameterDesc {
public:
    NiD3DXEffectParameterBooleanDesc() : NiD3DXEffectParameterDesc(PT_BOOL) {}

    // Clear
    //   The base cleared, every field zero.
    void Clear();

    bool m_bInitValue = false;
    bool m_bHidden = false;
};

// An integer attribute with its range.
class NiD3DXEffectParameterIntegerDesc : public NiD3DXEffectParameterDesc {
public:
    NiD3DXEffectParameterIntegerDesc() : NiD3DXEffectParameterDesc(PT_INTEGER) {}

    // Clear
    //   The base cleared, every field zero.
    void Clear();

    std::int32_t m_iInitValue = 0;
    std::int32_t m_iMaxValue = 0;
    std::int32_t m_iMinValue = 0;
    bool m_bHidden = false;
};

// A texture: a file, a procedural texture, a map of the geometry's texturing property, or a
// texture effect of the geometry.
class NiD3DXEffectParameterTextureDesc : public NiD3DXEffectParameterDesc {
public:
    // The texture kinds.
    enum TextureType : std::uint32_t {
        TT_OTHER = 0,
        TT_2D = 1,
        TT_3D = 2,
        TT_CUBE = 3,
    };

    NiD3DXEffectParameterTextureDesc() : NiD3DXEffectParameterDesc(PT_TEXTURE) {}

    // Clear
    //   The base cleared; no texture (the one held is released), not hidden, kind other, no
    //   texts, sizes and map index -1, no object.
    void Clear();

    // The effect's texture of the parameter, with the reference the effect handed out.
    d3d9::ComRef<IDirect3DBaseTexture9> m_spTexture;
    bool m_bHidden = false;
    std::uint32_t m_uiTextureType = TT_OTHER;
    const char* m_pcTextureName = nullptr; // "name": the file
    const char* m_pcTextureFunction = nullptr;
    const char* m_pcTextureTarget = nullptr;
    std::int32_t m_iWidth = -1;
    std::int32_t m_iHeight = -1;
    std::int32_t m_iDepth = -1;
    const char* m_pcTextureMap = nullptr; // "NTM"
    std::int32_t m_iTextureMapIndex = -1; // "NTMIndex"
    std::uint32_t m_uiObjectType = 0;
    std::uint32_t m_uiObjectIndex = 0;
};

// A value the renderer supplies: an id of the predefined-mapping table.
class NiD3DXEffectParameterPredefinedDesc : public NiD3DXEffectParameterDesc {
public:
    NiD3DXEffectParameterPredefinedDesc() : NiD3DXEffectParameterDesc(PT_PREDEFINED) {}

    // Clear
    //   The base cleared, every field zero.
    void Clear();

    const char* m_pcPredefined = nullptr; // the semantic
    std::uint32_t m_uiMapping = 0;
    std::uint32_t m_uiArrayCount = 0;      // the element count for bone matrices, else 1
    std::uint32_t m_uiTextureMapIndex = 0; // "NTMIndex"
};

// A property of a light or texture effect of the geometry.
class NiD3DXEffectParameterObjectDesc : public NiD3DXEffectParameterDesc {
public:
    NiD3DXEffectParameterObjectDesc() : NiD3DXEffectParameterDesc(PT_OBJECT) {}

    // Clear
    //   The base cleared, every field zero.
    void Clear();

    std::uint32_t m_uiMapping = 0; // the object semantic
    std::uint32_t m_uiObjectType = 0;
    std::uint32_t m_uiObjectIndex = 0;
};

// An attribute array of up to MAX_ELEMENTS elements of up to four floats, packed: element i
// takes m_uiNumCols floats from float i x m_uiNumCols on.
class NiD3DXEffectParameterArrayDesc : public NiD3DXEffectParameterDesc {
public:
    // The most elements an array may have, and the floats of each value area.
    static constexpr std::uint32_t MAX_ELEMENTS = 20;
    static constexpr std::uint32_t MAX_FLOATS = MAX_ELEMENTS * 4;

    // The element types GetElementType answers.
    enum ElementType : std::uint32_t {
        TYPE_FLOAT = 0,
        TYPE_POINT2 = 1,
        TYPE_POINT3 = 2,
        TYPE_POINT4 = 3,
        TYPE_COLOR = 4,
    };

    NiD3DXEffectParameterArrayDesc() : NiD3DXEffectParameterDesc(PT_ARRAY) {}

    // Clear
    //   The base cleared, every field zero.
    void Clear();

    // GetElementType
    //   With one row: TYPE_FLOAT, TYPE_POINT2 or TYPE_POINT3 for 1, 2 or 3 columns, else
    //   TYPE_COLOR when the colour flag is set and TYPE_POINT4 otherwise; with more rows
    //   TYPE_POINT4.
    std::uint32_t GetElementType() const;

    // GetElementSize
    //   The bytes of an element: with one row 4, 8 or 12 for 1, 2 or 3 columns, else 16; with
    //   more rows 16.
    std::uint32_t GetElementSize() const;

    float m_afInitValue[MAX_FLOATS] = {};
    float m_afMaxValue[MAX_FLOATS] = {};
    float m_afMinValue[MAX_FLOATS] = {};
    float m_afScratch[MAX_FLOATS] = {}; // four floats an element, before packing
    std::uint32_t m_uiNumRows = 0;
    std::uint32_t m_uiNumCols = 0;
    std::uint32_t m_uiNumElements = 0;
    bool m_bHidden = false;
    bool m_bColor = false;
};
