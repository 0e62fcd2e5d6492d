/*
 * Holds four floats as extra data and carries them through loading, saving, cloning, comparing and
 * debug listing. LoadBinary and SaveBinary both run the NiExtraData part first and then the
 * components in index order, so a change to one needs the same change in the other. A clone starts
 * as the zero vector and gets its contents from CopyMembers.
 */
#include "engine/core/object/NiVectorExtraData.h"

#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// Older files store three components.
constexpr std::uint32_t FOUR_COMPONENT_VERSION = NiStreamVersion(5, 0, 0, 14);

} // namespace

NiVectorExtraData::NiVectorExtraData() : m_afVector{0.0f, 0.0f, 0.0f, 0.0f} {}

NiVectorExtraData::NiVectorExtraData(float fX, float fY, float fZ, float fW)
    : m_afVector{fX, fY, fZ, fW} {}

NiVectorExtraData::~NiVectorExtraData() = default;

NiObject* NiVectorExtraData::CreateObject() {
    return new NiVectorExtraData;
}

NiObject* NiVectorExtraData::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiVectorExtraData* pkClone = new NiVectorExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiVectorExtraData::LoadBinary(NiObjectStream& kStream) {
    NiExtraData::LoadBinary(kStream);
    kStream.LoadBinary(m_afVector[0]);
    kStream.LoadBinary(m_afVector[1]);
    kStream.LoadBinary(m_afVector[2]);
    if (kStream.GetFileVersion() >= FOUR_COMPONENT_VERSION) {
        kStream.LoadBinary(m_afVector[3]);
    } else {
        m_afVector[3] = 0.0f;
    }
}

void NiVectorExtraData::SaveBinary(NiObjectStream& kStream) {
    NiExtraData::SaveBinary(kStream);
    for (float fComponent : m_afVector) {
        kStream.SaveBinary(fComponent);
    }
}

bool NiVectorExtraData::IsEqual(NiObject* pkObject) {
    // Calls NiObject's comparison directly, passing over NiExtraData's, so two vectors with
    // different names can still be equal.
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiVectorExtraData* pkOther = NiDynamicCast<NiVectorExtraData>(pkObject);
    if (!pkOther) {
        return false;
    }
    for (int i = 0; i < 4; i++) {
        // Exact float comparison: 0.0 equals -0.0, and a NaN component makes the vector unequal
        // even to itself.
        if (m_afVector[i] != pkOther->m_afVector[i]) {
            return false;
        }
    }
    return true;
}

void NiVectorExtraData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiExtraData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiVectorExtraData"));
    // The room of a four-float line beyond its label "Vector".
    const std::size_t uiSize = 6 + 36;
    // Four values such as 1.000 give 34 characters plus the terminator, so 42 bytes leave seven
    // spare for wider numbers. The line is handed to kStrings and not freed here.
    char* pcLine = new char[uiSize];
    BoundedSprintf(pcLine, uiSize, "Vector = (%5.3f,%5.3f,%5.3f,%5.3f)",
                   static_cast<double>(m_afVector[0]), static_cast<double>(m_afVector[1]),
                   static_cast<double>(m_afVector[2]), static_cast<double>(m_afVector[3]));
    kStrings.Add(pcLine);
}

void NiVectorExtraData::GetValue(float& fX, float& fY, float& fZ, float& fW) const {
    fX = m_afVector[0];
    fY = m_afVector[1];
    fZ = m_afVector[2];
    fW = m_afVector[3];
}

void NiVectorExtraData::SetValue(float fX, float fY, float fZ, float fW) {
    m_afVector[0] = fX;
    m_afVector[1] = fY;
    m_afVector[2] = fZ;
    m_afVector[3] = fW;
}

void NiVectorExtraData::CopyMembers(NiVectorExtraData* pkClone, NiCloneContext& kCloning) {
    NiExtraData::CopyMembers(pkClone, kCloning);
    pkClone->SetValue(m_afVector[0], m_afVector[1], m_afVector[2], m_afVector[3]);
}
