/*
 * Builds shader attribute descriptors, finds them by name and moves the whole set to and from a
 * binary stream. An add has NewAttribute refuse a held name or build the descriptor, then sets the
 * value and any bounds and appends last, so a refused add leaves the table as it was. The point
 * and colour adds share AddPoint and AddColor. Saving and loading hand each record to its
 * descriptor behind a leading count, while the first/next walk depends on one cursor stored in the
 * table.
 */
#include "engine/shaders/nsb/NSBAttributeTable.h"

#include "engine/core/object/NiBinaryStream.h"
#include "engine/core/object/NiSystem.h"
#include "engine/shaders/nsb/NSBFile.h"

// Resets the cursor and takes the first step, so an empty table gives null. There is one cursor
// per table: starting a second walk inside a first one moves the first as well.
NSBAttributeDesc* NSBAttributeTable::GetFirstAttribute() {
    m_uiCursor = 0;
    return GetNextAttribute();
}

// Hands out the attribute at the cursor, then moves on. With two attributes the cursor goes 0, 1,
// 2 and stays at 2, so further calls keep giving null until a reset or another add.
NSBAttributeDesc* NSBAttributeTable::GetNextAttribute() {
    if (m_uiCursor >= m_kAttributes.size()) {
        return nullptr;
    }
    return m_kAttributes[m_uiCursor++].get();
}

// Linear search for the first match. Attributes without a name are passed over before NiStricmp
// could get a null pointer. The slots need no null check, since the adds and LoadBinary append
// only descriptors that were built.
NSBAttributeDesc* NSBAttributeTable::GetAttributeByName(const char* pcName) const {
    if (!pcName) {
        return nullptr;
    }
    for (const std::unique_ptr<NSBAttributeDesc>& spDesc : m_kAttributes) {
        if (spDesc->GetName() && NiStricmp(spDesc->GetName(), pcName) == 0) {
            return spDesc.get();
        }
    }
    return nullptr;
}

// Common front half of the adds. The descriptor is not in the table yet: the caller owns it and
// must append it after setting the value. With "Glow" held, asking for "GLOW" gives null and the
// add returns false.
std::unique_ptr<NSBAttributeDesc> NSBAttributeTable::NewAttribute(const char* pcName,
                                                                  const char* pcDescription,
                                                                  std::uint32_t uiType,
                                                                  bool bHidden) const {
    if (GetAttributeByName(pcName)) {
        return nullptr;
    }
    auto spDesc = std::make_unique<NSBAttributeDesc>(pcName, uiType, bHidden);
    spDesc->SetDescription(pcDescription);
    return spDesc;
}

bool NSBAttributeTable::AddAttribDesc_Bool(const char* pcName, const char* pcDescription,
                                           bool bHidden, bool bValue) {
    std::unique_ptr<NSBAttributeDesc> spDesc =
        NewAttribute(pcName, pcDescription, NSBAttributeDesc::ATTRIB_TYPE_BOOL, bHidden);
    if (!spDesc) {
        return false;
    }
    spDesc->SetValue_Bool(bValue);
    m_kAttributes.push_back(std::move(spDesc));
    return true;
}

bool NSBAttributeTable::AddAttribDesc_UnsignedInt(const char* pcName, const char* pcDescription,
                                                  bool bHidden, std::uint32_t uiValue,
                                                  std::uint32_t uiLow, std::uint32_t uiHigh) {
    std::unique_ptr<NSBAttributeDesc> spDesc =
        NewAttribute(pcName, pcDescription, NSBAttributeDesc::ATTRIB_TYPE_UNSIGNEDINT, bHidden);
    if (!spDesc) {
        return false;
    }
    spDesc->SetValue_UnsignedInt(uiValue);
    // The bounds are not examined, so 0 and 0 also count as a range here, unlike in the float and
    // point adds.
    spDesc->SetRange_UnsignedInt(uiLow, uiHigh);
    spDesc->SetRanged(true);
    m_kAttributes.push_back(std::move(spDesc));
    return true;
}

bool NSBAttributeTable::AddAttribDesc_Float(const char* pcName, const char* pcDescription,
                                            bool bHidden, float fValue, float fLow, float fHigh) {
    std::unique_ptr<NSBAttributeDesc> spDesc =
        NewAttribute(pcName, pcDescription, NSBAttributeDesc::ATTRIB_TYPE_FLOAT, bHidden);
    if (!spDesc) {
        return false;
    }
    spDesc->SetValue_Float(fValue);
    // A high bound of 0.0 stands for no range: bounds of 0.0 and 1.0 are stored and flagged, while
    // -1.0 and 0.0 leave the attribute unranged.
    if (fHigh != 0.0f) {
        spDesc->SetRange_Float(fLow, fHigh);
        spDesc->SetRanged(true);
    }
    m_kAttributes.push_back(std::move(spDesc));
    return true;
}

// Shared body of the point adds. uiType chooses the setters and uiCount says how many floats of
// pfHigh are examined, so the two must agree: 2 with POINT2, 3 with POINT3, 4 with POINT4.
bool NSBAttributeTable::AddPoint(const char* pcName, const char* pcDescription, bool bHidden,
                                 std::uint32_t uiType, std::uint32_t uiCount, const float* pfValue,
                                 const float* pfLow, const float* pfHigh) {
    if (!pfValue) {
        return false;
    }
    std::unique_ptr<NSBAttributeDesc> spDesc = NewAttribute(pcName, pcDescription, uiType, bHidden);
    if (!spDesc) {
        return false;
    }
    switch (uiType) {
    case NSBAttributeDesc::ATTRIB_TYPE_POINT2:
        spDesc->SetValue_Point2(pfValue);
        break;
    case NSBAttributeDesc::ATTRIB_TYPE_POINT3:
        spDesc->SetValue_Point3(pfValue);
        break;
    default:
        spDesc->SetValue_Point4(pfValue);
        break;
    }
    bool bHighSet = false;
    // The pointer tests sit in the loop condition, so a missing array means no pass and no range.
    // One nonzero high component is enough: (0, 0, 5) makes a Point3 ranged, (0, 0, 0) does not.
    for (std::uint32_t ui = 0; pfLow && pfHigh && ui < uiCount; ui++) {
        bHighSet = bHighSet || pfHigh[ui] != 0.0f;
    }
    if (bHighSet) {
        switch (uiType) {
        case NSBAttributeDesc::ATTRIB_TYPE_POINT2:
            spDesc->SetRange_Point2(pfLow, pfHigh);
            break;
        case NSBAttributeDesc::ATTRIB_TYPE_POINT3:
            spDesc->SetRange_Point3(pfLow, pfHigh);
            break;
        default:
            spDesc->SetRange_Point4(pfLow, pfHigh);
            break;
        }
        spDesc->SetRanged(true);
    }
    m_kAttributes.push_back(std::move(spDesc));
    return true;
}

bool NSBAttributeTable::AddAttribDesc_Point2(const char* pcName, const char* pcDescription,
                                             bool bHidden, const float* pfValue, const float* pfLow,
                                             const float* pfHigh) {
    return AddPoint(pcName, pcDescription, bHidden, NSBAttributeDesc::ATTRIB_TYPE_POINT2, 2,
                    pfValue, pfLow, pfHigh);
}

bool NSBAttributeTable::AddAttribDesc_Point3(const char* pcName, const char* pcDescription,
                                             bool bHidden, const float* pfValue, const float* pfLow,
                                             const float* pfHigh) {
    return AddPoint(pcName, pcDescription, bHidden, NSBAttributeDesc::ATTRIB_TYPE_POINT3, 3,
                    pfValue, pfLow, pfHigh);
}

bool NSBAttributeTable::AddAttribDesc_Point4(const char* pcName, const char* pcDescription,
                                             bool bHidden, const float* pfValue, const float* pfLow,
                                             const float* pfHigh) {
    return AddPoint(pcName, pcDescription, bHidden, NSBAttributeDesc::ATTRIB_TYPE_POINT4, 4,
                    pfValue, pfLow, pfHigh);
}

bool NSBAttributeTable::AddAttribDesc_Matrix3(const char* pcName, const char* pcDescription,
                                              bool bHidden, const float* pfValue) {
    if (!pfValue) {
        return false;
    }
    std::unique_ptr<NSBAttributeDesc> spDesc =
        NewAttribute(pcName, pcDescription, NSBAttributeDesc::ATTRIB_TYPE_MATRIX3, bHidden);
    if (!spDesc) {
        return false;
    }
    spDesc->SetValue_Matrix3(pfValue);
    m_kAttributes.push_back(std::move(spDesc));
    return true;
}

bool NSBAttributeTable::AddAttribDesc_Matrix4(const char* pcName, const char* pcDescription,
                                              bool bHidden, const float* pfValue) {
    if (!pfValue) {
        return false;
    }
    std::unique_ptr<NSBAttributeDesc> spDesc =
        NewAttribute(pcName, pcDescription, NSBAttributeDesc::ATTRIB_TYPE_MATRIX4, bHidden);
    if (!spDesc) {
        return false;
    }
    spDesc->SetValue_Matrix4(pfValue);
    m_kAttributes.push_back(std::move(spDesc));
    return true;
}

// Both colour adds store ATTRIB_TYPE_COLOR; bAlpha only picks between the Color and ColorA
// setters, and it does so alike for value and bounds.
bool NSBAttributeTable::AddColor(const char* pcName, const char* pcDescription, bool bHidden,
                                 bool bAlpha, const float* pfValue, const float* pfLow,
                                 const float* pfHigh) {
    if (!pfValue) {
        return false;
    }
    std::unique_ptr<NSBAttributeDesc> spDesc =
        NewAttribute(pcName, pcDescription, NSBAttributeDesc::ATTRIB_TYPE_COLOR, bHidden);
    if (!spDesc) {
        return false;
    }
    if (bAlpha) {
        spDesc->SetValue_ColorA(pfValue);
    } else {
        spDesc->SetValue_Color(pfValue);
    }
    // Only the presence of both arrays counts, not their contents, so a high bound of all zeros
    // still makes a colour ranged.
    if (pfLow && pfHigh) {
        if (bAlpha) {
            spDesc->SetRange_ColorA(pfLow, pfHigh);
        } else {
            spDesc->SetRange_Color(pfLow, pfHigh);
        }
        spDesc->SetRanged(true);
    }
    m_kAttributes.push_back(std::move(spDesc));
    return true;
}

bool NSBAttributeTable::AddAttribDesc_Color(const char* pcName, const char* pcDescription,
                                            bool bHidden, const float* pfValue, const float* pfLow,
                                            const float* pfHigh) {
    return AddColor(pcName, pcDescription, bHidden, false, pfValue, pfLow, pfHigh);
}

bool NSBAttributeTable::AddAttribDesc_ColorA(const char* pcName, const char* pcDescription,
                                             bool bHidden, const float* pfValue, const float* pfLow,
                                             const float* pfHigh) {
    return AddColor(pcName, pcDescription, bHidden, true, pfValue, pfLow, pfHigh);
}

bool NSBAttributeTable::AddAttribDesc_Texture(const char* pcName, const char* pcDescription,
                                              bool bHidden, std::uint32_t uiSlot,
                                              const char* pcFileName) {
    std::unique_ptr<NSBAttributeDesc> spDesc =
        NewAttribute(pcName, pcDescription, NSBAttributeDesc::ATTRIB_TYPE_TEXTURE, bHidden);
    if (!spDesc) {
        return false;
    }
    spDesc->SetValue_Texture(uiSlot, pcFileName);
    m_kAttributes.push_back(std::move(spDesc));
    return true;
}

// The count goes first because LoadBinary needs it to know how many records follow. The first
// attribute that fails ends the save.
bool NSBAttributeTable::SaveBinary(NiBinaryStream& kStream) const {
    const std::uint32_t uiCount = GetAttributeCount();
    if (!NSBWriteU32(kStream, uiCount)) {
        return false;
    }
    std::uint32_t uiWritten = 0;
    for (const std::unique_ptr<NSBAttributeDesc>& spDesc : m_kAttributes) {
        if (!spDesc->SaveBinary(kStream)) {
            return false;
        }
        uiWritten++;
    }
    return uiWritten == uiCount;
}

bool NSBAttributeTable::LoadBinary(NiBinaryStream& kStream) {
    std::uint32_t uiCount = 0;
    if (!NSBReadCount(kStream, uiCount, NSBAttributeDesc::MIN_RECORD_BYTES)) {
        return false;
    }
    std::uint32_t uiRead = 0;
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        auto spDesc = std::make_unique<NSBAttributeDesc>();
        if (spDesc->LoadBinary(kStream)) {
            uiRead++;
        }
        // The loop goes on after a failure. With a count of 3 and a failure in the second record,
        // the table gains 3 attributes, uiRead ends at 2 and the result is false, so check the
        // result and not the number of attributes.
        m_kAttributes.push_back(std::move(spDesc));
    }
    return uiRead == uiCount;
}
