#pragma once

// The attributes of one effect file: one attribute description per attribute parameter of the
// effect, in the order the parameters added themselves, which the technique sets copy into
// their shader descriptions. Names are unique without regard to letter case: every add
// refuses a name the table holds, so the first attribute of a name stays.
//
// Find, GetFirst and GetNext share one iteration position: a Find during a walk moves the
// walk.

#include <cstdint>

#include "engine/core/object/NiPointerList.h"
#include "engine/renderer/shader/NiShaderAttributeInfo.h"

class NiD3DXEffectAttributeTable {
public:
    NiD3DXEffectAttributeTable() = default;
    ~NiD3DXEffectAttributeTable();

    NiD3DXEffectAttributeTable(const NiD3DXEffectAttributeTable&) = delete;
    NiD3DXEffectAttributeTable& operator=(const NiD3DXEffectAttributeTable&) = delete;

    // The adds: each makes an attribute of its type with the name and hidden flag and sets
    // its value (and range) as below, answering true when it was added. False, with nothing
    // changed, for a name the table holds (ignoring case), a null name or value, or an
    // attribute that cannot be made or stored.

    // AddAttribDesc_Bool
    //   A bool; never ranged.
    bool AddAttribDesc_Bool(const char* pcName, bool bHidden, bool bValue);

    // AddAttribDesc_UnsignedInt / AddAttribDesc_Float
    //   The value with the range and the ranged flag set when the maximum is not 0.
    bool AddAttribDesc_UnsignedInt(const char* pcName, bool bHidden, std::uint32_t uiValue,
                                   std::uint32_t uiMin, std::uint32_t uiMax);
    bool AddAttribDesc_Float(const char* pcName, bool bHidden, float fValue, float fMin,
                             float fMax);

    // AddAttribDesc_Point2 / AddAttribDesc_Point3 / AddAttribDesc_Point4
    //   The value of 2, 3 or 4 floats; when a maximum is given, the range (a missing minimum
    //   reads as zeros) and the ranged flag, whatever the values.
    bool AddAttribDesc_Point2(const char* pcName, bool bHidden, const float* pfValue,
                              const float* pfMin = nullptr, const float* pfMax = nullptr);
    bool AddAttribDesc_Point3(const char* pcName, bool bHidden, const float* pfValue,
                              const float* pfMin = nullptr, const float* pfMax = nullptr);
    bool AddAttribDesc_Point4(const char* pcName, bool bHidden, const float* pfValue,
                              const float* pfMin = nullptr, const float* pfMax = nullptr);

    // AddAttribDesc_Matrix3
    //   The upper 3 x 3 of the 4 x 4 matrix pfValue (16 floats row by row): the first three
    //   columns of the first three rows. Not ranged.
    bool AddAttribDesc_Matrix3(const char* pcName, bool bHidden, const float* pfValue);

    // AddAttribDesc_Matrix4
    //   The 16 floats. Not ranged.
    bool AddAttribDesc_Matrix4(const char* pcName, bool bHidden, const float* pfValue);

    // AddAttribDesc_Color / AddAttribDesc_ColorA
    //   A colour from 3 floats (alpha 1) or 4, with the range as for the points.
    bool AddAttribDesc_Color(const char* pcName, bool bHidden, const float* pfValue,
                             const float* pfMin = nullptr, const float* pfMax = nullptr);
    bool AddAttribDesc_ColorA(const char* pcName, bool bHidden, const float* pfValue,
                              const float* pfMin = nullptr, const float* pfMax = nullptr);

    // AddAttribDesc_Texture
    //   A texture of that map id and file name (null: none); never ranged.
    bool AddAttribDesc_Texture(const char* pcName, bool bHidden, std::uint32_t uiMap,
                               const char* pcFileName);

    // AddAttribDesc_Array
    //   uiCount elements of uiElementSize bytes each from pvData, of element type
    //   uiElementType (an attribute type: float, point2, point3, point4 or colour); with both
    //   pvMin and pvMax (as many bytes each) the range and the ranged flag, otherwise ranged
    //   cleared.
    bool AddAttribDesc_Array(const char* pcName, bool bHidden, const void* pvData,
                             std::uint32_t uiCount, std::uint32_t uiElementSize,
                             std::uint32_t uiElementType, const void* pvMin, const void* pvMax);

    // Find
    //   The first attribute whose name equals pcName ignoring case; null when none does or for
    //   a null name. The iteration position ends behind it (at the end when none is found).
    NiShaderAttributeInfo* Find(const char* pcName);

    // Add
    //   Appends pkAttribute (the table keeps a reference); false for null.
    bool Add(NiShaderAttributeInfo* pkAttribute);

    // GetFirst / GetNext
    //   The first attribute, and the one after the last answered; null at the end.
    NiShaderAttributeInfo* GetFirst();
    NiShaderAttributeInfo* GetNext();

    // GetCount
    //   The number of attributes.
    std::uint32_t GetCount() const { return m_kAttribList.GetSize(); }

private:
    using AttributeList = NiPointerList<NiShaderAttributeInfoPtr>;

    // NewAttribute
    //   A new attribute of that name, type and hidden flag; null for a null name or one the
    //   table holds.
    NiShaderAttributeInfoPtr NewAttribute(const char* pcName, std::uint32_t uiType, bool bHidden);

    // AddPoint
    //   The adds of uiCount floats (points and colours), through the value and range setters.
    bool AddPoint(const char* pcName, bool bHidden, std::uint32_t uiType, std::uint32_t uiCount,
                  const float* pfValue, const float* pfMin, const float* pfMax);

    AttributeList::Position m_kIterPos = nullptr;
    AttributeList m_kAttribList;
};
