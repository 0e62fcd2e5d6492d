/*
 * Builds and searches the ordered attribute list of an effect. The typed adds share one path:
 * NewAttribute refuses a null or taken name and makes the record, the add fills in its value and
 * range, and Add appends it. As the record joins the list only in that last step, an early return
 * simply drops it through its smart pointer. Point and colour adds meet in AddPoint, which picks
 * the setters by type and float count. NewAttribute calls Find, which moves the shared m_kIterPos,
 * so a typed add during a GetFirst/GetNext walk disturbs the walk as well.
 */
#include "engine/shaders/effect/NiD3DXEffectAttributeTable.h"

#include "engine/core/object/NiSystem.h"

namespace {

using Attribute = NiShaderAttributeInfo;

// The value and range setters of the point and colour adds.
struct PointSetters {
    bool (Attribute::*m_pfnValue)(const float*);
    bool (Attribute::*m_pfnRange)(const float*, const float*);
};

// PointSettersOf
//   The setters of a point or colour add of uiCount floats.
PointSetters PointSettersOf(std::uint32_t uiType, std::uint32_t uiCount) {
    // For the point types the type alone decides, and uiCount is not looked at.
    switch (uiType) {
    case Attribute::ATTRIB_TYPE_POINT2:
        return {&Attribute::SetValue_Point2, &Attribute::SetRange_Point2};
    case Attribute::ATTRIB_TYPE_POINT3:
        return {&Attribute::SetValue_Point3, &Attribute::SetRange_Point3};
    case Attribute::ATTRIB_TYPE_POINT4:
        return {&Attribute::SetValue_Point4, &Attribute::SetRange_Point4};
    default:
        // Both colour adds pass ATTRIB_TYPE_COLOR, so the count tells them apart: 3 from
        // AddAttribDesc_Color, 4 from AddAttribDesc_ColorA.
        if (uiCount == 3) {
            return {&Attribute::SetValue_Color, &Attribute::SetRange_Color};
        }
        return {&Attribute::SetValue_ColorA, &Attribute::SetRange_ColorA};
    }
}

} // namespace

NiD3DXEffectAttributeTable::~NiD3DXEffectAttributeTable() {
    // Forgets the position before the list is emptied, so it never refers to a removed entry.
    m_kIterPos = nullptr;
    m_kAttribList.RemoveAll();
}

// The record comes back with name, type and hidden flag but outside the list; the caller must
// still set its value and hand it to Add.
NiShaderAttributeInfoPtr
NiD3DXEffectAttributeTable::NewAttribute(const char* pcName, std::uint32_t uiType, bool bHidden) {
    // Find ignores case, so with "Tint" in the table "TINT" is refused too. The null test comes
    // first because Find answers null for a null name, which would look like a free one.
    if (!pcName || Find(pcName)) {
        return nullptr;
    }
    NiShaderAttributeInfoPtr spAttribute = new Attribute;
    spAttribute->SetName(pcName);
    spAttribute->SetType(uiType);
    spAttribute->SetHidden(bHidden);
    return spAttribute;
}

bool NiD3DXEffectAttributeTable::AddAttribDesc_Bool(const char* pcName, bool bHidden, bool bValue) {
    NiShaderAttributeInfoPtr spAttribute =
        NewAttribute(pcName, Attribute::ATTRIB_TYPE_BOOL, bHidden);
    if (!spAttribute) {
        return false;
    }
    spAttribute->SetValue_Bool(bValue);
    return Add(spAttribute);
}

bool NiD3DXEffectAttributeTable::AddAttribDesc_UnsignedInt(const char* pcName, bool bHidden,
                                                           std::uint32_t uiValue,
                                                           std::uint32_t uiMin,
                                                           std::uint32_t uiMax) {
    NiShaderAttributeInfoPtr spAttribute =
        NewAttribute(pcName, Attribute::ATTRIB_TYPE_UNSIGNEDINT, bHidden);
    if (!spAttribute) {
        return false;
    }
    spAttribute->SetValue_UnsignedInt(uiValue);
    // A maximum of 0 stands for no range, and uiMin is then ignored: 1 to 10 sets a range, 5 to 0
    // does not.
    if (uiMax != 0) {
        spAttribute->SetRange_UnsignedInt(uiMin, uiMax);
        spAttribute->SetRanged(true);
    }
    return Add(spAttribute);
}

bool NiD3DXEffectAttributeTable::AddAttribDesc_Float(const char* pcName, bool bHidden, float fValue,
                                                     float fMin, float fMax) {
    NiShaderAttributeInfoPtr spAttribute =
        NewAttribute(pcName, Attribute::ATTRIB_TYPE_FLOAT, bHidden);
    if (!spAttribute) {
        return false;
    }
    spAttribute->SetValue_Float(fValue);
    // Only a maximum of exactly 0 means no range; a negative one still counts, so -5 to -1 is set
    // as a range.
    if (fMax != 0.0f) {
        spAttribute->SetRange_Float(fMin, fMax);
        spAttribute->SetRanged(true);
    }
    return Add(spAttribute);
}

bool NiD3DXEffectAttributeTable::AddPoint(const char* pcName, bool bHidden, std::uint32_t uiType,
                                          std::uint32_t uiCount, const float* pfValue,
                                          const float* pfMin, const float* pfMax) {
    // Checked before NewAttribute, so a null value is refused without a search and the iteration
    // position stays where it was.
    if (!pfValue) {
        return false;
    }
    NiShaderAttributeInfoPtr spAttribute = NewAttribute(pcName, uiType, bHidden);
    if (!spAttribute) {
        return false;
    }
    const PointSetters kSetters = PointSettersOf(uiType, uiCount);
    (spAttribute->*kSetters.m_pfnValue)(pfValue);
    // The maximum alone decides whether there is a range; a minimum given without one is ignored.
    if (pfMax) {
        // Four zeros are enough for the widest add, so one array stands in for a missing minimum
        // of 2, 3 or 4 floats.
        const float afZero[4] = {};
        (spAttribute->*kSetters.m_pfnRange)(pfMin ? pfMin : afZero, pfMax);
        spAttribute->SetRanged(true);
    }
    return Add(spAttribute);
}

bool NiD3DXEffectAttributeTable::AddAttribDesc_Point2(const char* pcName, bool bHidden,
                                                      const float* pfValue, const float* pfMin,
                                                      const float* pfMax) {
    return AddPoint(pcName, bHidden, Attribute::ATTRIB_TYPE_POINT2, 2, pfValue, pfMin, pfMax);
}

bool NiD3DXEffectAttributeTable::AddAttribDesc_Point3(const char* pcName, bool bHidden,
                                                      const float* pfValue, const float* pfMin,
                                                      const float* pfMax) {
    return AddPoint(pcName, bHidden, Attribute::ATTRIB_TYPE_POINT3, 3, pfValue, pfMin, pfMax);
}

bool NiD3DXEffectAttributeTable::AddAttribDesc_Point4(const char* pcName, bool bHidden,
                                                      const float* pfValue, const float* pfMin,
                                                      const float* pfMax) {
    return AddPoint(pcName, bHidden, Attribute::ATTRIB_TYPE_POINT4, 4, pfValue, pfMin, pfMax);
}

bool NiD3DXEffectAttributeTable::AddAttribDesc_Matrix3(const char* pcName, bool bHidden,
                                                       const float* pfValue) {
    if (!pfValue) {
        return false;
    }
    NiShaderAttributeInfoPtr spAttribute =
        NewAttribute(pcName, Attribute::ATTRIB_TYPE_MATRIX3, bHidden);
    if (!spAttribute) {
        return false;
    }
    float afUpper[9];
    for (std::uint32_t uiRow = 0; uiRow < 3; uiRow++) {
        for (std::uint32_t uiCol = 0; uiCol < 3; uiCol++) {
            // The source has 4 floats to a row and the target 3, so the indices drift apart: row
            // 1, column 2 goes from pfValue[6] to afUpper[5]. Elements 3, 7 and 11 and the whole
            // last row are left out.
            afUpper[uiRow * 3 + uiCol] = pfValue[uiRow * 4 + uiCol];
        }
    }
    spAttribute->SetValue_Matrix3(afUpper);
    spAttribute->SetRanged(false);
    return Add(spAttribute);
}

bool NiD3DXEffectAttributeTable::AddAttribDesc_Matrix4(const char* pcName, bool bHidden,
                                                       const float* pfValue) {
    if (!pfValue) {
        return false;
    }
    NiShaderAttributeInfoPtr spAttribute =
        NewAttribute(pcName, Attribute::ATTRIB_TYPE_MATRIX4, bHidden);
    if (!spAttribute) {
        return false;
    }
    // The source layout is already the full 4 x 4, so it is passed on without the repacking that
    // the 3 x 3 needs.
    spAttribute->SetValue_Matrix4(pfValue);
    spAttribute->SetRanged(false);
    return Add(spAttribute);
}

bool NiD3DXEffectAttributeTable::AddAttribDesc_Color(const char* pcName, bool bHidden,
                                                     const float* pfValue, const float* pfMin,
                                                     const float* pfMax) {
    return AddPoint(pcName, bHidden, Attribute::ATTRIB_TYPE_COLOR, 3, pfValue, pfMin, pfMax);
}

bool NiD3DXEffectAttributeTable::AddAttribDesc_ColorA(const char* pcName, bool bHidden,
                                                      const float* pfValue, const float* pfMin,
                                                      const float* pfMax) {
    return AddPoint(pcName, bHidden, Attribute::ATTRIB_TYPE_COLOR, 4, pfValue, pfMin, pfMax);
}

bool NiD3DXEffectAttributeTable::AddAttribDesc_Texture(const char* pcName, bool bHidden,
                                                       std::uint32_t uiMap,
                                                       const char* pcFileName) {
    // There is no null test on pcFileName, unlike on the value pointers of the other adds, because
    // null is a valid answer here: no file name.
    NiShaderAttributeInfoPtr spAttribute =
        NewAttribute(pcName, Attribute::ATTRIB_TYPE_TEXTURE, bHidden);
    if (!spAttribute) {
        return false;
    }
    spAttribute->SetValue_Texture(uiMap, pcFileName);
    return Add(spAttribute);
}

bool NiD3DXEffectAttributeTable::AddAttribDesc_Array(const char* pcName, bool bHidden,
                                                     const void* pvData, std::uint32_t uiCount,
                                                     std::uint32_t uiElementSize,
                                                     std::uint32_t uiElementType, const void* pvMin,
                                                     const void* pvMax) {
    if (!pvData) {
        return false;
    }
    NiShaderAttributeInfoPtr spAttribute =
        NewAttribute(pcName, Attribute::ATTRIB_TYPE_ARRAY, bHidden);
    // The order matters: the value is set only once a record exists. If SetValue_Array refuses the
    // data, the record is dropped here and never reaches the list.
    if (!spAttribute ||
        !spAttribute->SetValue_Array(pvData, uiElementType, uiElementSize, uiCount)) {
        return false;
    }
    // Both bounds are needed; with just one of them the attribute counts as unranged. Each holds
    // as many bytes as pvData, so 4 elements of 12 bytes mean 48 bytes per bound.
    if (pvMin && pvMax) {
        // Mind the argument order: size and count come before the data here, but after it in
        // SetValue_Array.
        spAttribute->SetRange_Array(uiElementSize, uiCount, pvMin, pvMax);
        spAttribute->SetRanged(true);
    } else {
        spAttribute->SetRanged(false);
    }
    return Add(spAttribute);
}

NiShaderAttributeInfo* NiD3DXEffectAttributeTable::Find(const char* pcName) {
    if (!pcName) {
        return nullptr;
    }
    // The search starts at the head wherever a walk stood, and the former position is not
    // restored.
    m_kIterPos = m_kAttribList.GetHeadPos();
    while (m_kIterPos) {
        // GetNext hands out the entry and moves m_kIterPos on in one step. On a match the position
        // is therefore already behind the found attribute, and the table's GetNext would answer
        // its successor.
        NiShaderAttributeInfo* pkAttribute = m_kAttribList.GetNext(m_kIterPos);
        if (pkAttribute && NiStricmp(pkAttribute->GetName(), pcName) == 0) {
            return pkAttribute;
        }
    }
    // The position has run out here, so GetNext answers null until GetFirst or a successful Find
    // sets it again. A typed add that succeeds passes through this point, since its name must be
    // missing.
    return nullptr;
}

// Takes the record as it is, without looking at its name: the duplicate test sits in NewAttribute.
// A direct caller who needs unique names has to call Find first, as Find answers only the earliest
// record of a name.
bool NiD3DXEffectAttributeTable::Add(NiShaderAttributeInfo* pkAttribute) {
    if (!pkAttribute) {
        return false;
    }
    // Appending at the tail keeps the order of the adds, which is the order a walk answers.
    m_kAttribList.AddTail(pkAttribute);
    return true;
}

// On an empty list the head position is null, so GetNext answers null at once.
NiShaderAttributeInfo* NiD3DXEffectAttributeTable::GetFirst() {
    m_kIterPos = m_kAttribList.GetHeadPos();
    return GetNext();
}

NiShaderAttributeInfo* NiD3DXEffectAttributeTable::GetNext() {
    // Covers the end of a walk as well as a table on which no walk has begun, since the position
    // starts out null. Add refuses null records, so a null answer means the end, not an empty
    // entry.
    if (!m_kIterPos) {
        return nullptr;
    }
    return m_kAttribList.GetNext(m_kIterPos);
}
