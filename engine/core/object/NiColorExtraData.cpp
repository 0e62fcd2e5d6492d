/*
 * Carries a four-component colour through load, save, clone, comparison and debug output. The
 * components travel in array order, red, green, blue, alpha, and the load must read them in the
 * order the save writes them. Only the load depends on the file version, since alpha is missing
 * from older files. Cloning makes a default object and then overwrites its name and colour through
 * CopyMembers.
 */
#include "engine/core/object/NiColorExtraData.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// Older files store no alpha.
constexpr std::uint32_t ALPHA_VERSION = NiStreamVersion(5, 0, 0, 14);

} // namespace

NiColorExtraData::NiColorExtraData() : m_afColor{0.0f, 0.0f, 0.0f, 1.0f} {}

NiColorExtraData::NiColorExtraData(float fRed, float fGreen, float fBlue, float fAlpha)
    : m_afColor{fRed, fGreen, fBlue, fAlpha} {}

NiColorExtraData::~NiColorExtraData() = default;

NiObject* NiColorExtraData::CreateObject() {
    return new NiColorExtraData;
}

NiObject* NiColorExtraData::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiColorExtraData* pkClone = new NiColorExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiColorExtraData::LoadBinary(NiObjectStream& kStream) {
    NiExtraData::LoadBinary(kStream);
    kStream.LoadBinary(m_afColor[0]);
    kStream.LoadBinary(m_afColor[1]);
    kStream.LoadBinary(m_afColor[2]);
    if (kStream.GetFileVersion() >= ALPHA_VERSION) {
        kStream.LoadBinary(m_afColor[3]);
    } else {
        // Sets alpha explicitly, so the result is opaque even if this object held another alpha
        // before the load.
        m_afColor[3] = 1.0f;
    }
}

void NiColorExtraData::SaveBinary(NiObjectStream& kStream) {
    NiExtraData::SaveBinary(kStream);
    // Alpha is written without a version test, which matches what a load at ALPHA_VERSION or later
    // reads.
    for (float fComponent : m_afColor) {
        kStream.SaveBinary(fComponent);
    }
}

bool NiColorExtraData::IsEqual(NiObject* pkObject) {
    // NiExtraData's comparison is bypassed here, so two equal colours with different names still
    // match.
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiColorExtraData* pkOther = NiDynamicCast<NiColorExtraData>(pkObject);
    if (!pkOther) {
        return false;
    }
    for (int i = 0; i < 4; i++) {
        // The comparison is exact, with no tolerance: components that differ by one rounding step
        // are unequal, and a NaN component makes the colour unequal even to itself.
        if (m_afColor[i] != pkOther->m_afColor[i]) {
            return false;
        }
    }
    return true;
}

void NiColorExtraData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiExtraData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiColorExtraData"));
    // The label already ends in " = ", and the formatter adds its own: the line reads
    // "Color =  = (r,g,b,a)".
    kStrings.Add(
        NiMakePoint4String("Color = ", m_afColor[0], m_afColor[1], m_afColor[2], m_afColor[3]));
}

void NiColorExtraData::GetValue(float& fRed, float& fGreen, float& fBlue, float& fAlpha) const {
    fRed = m_afColor[0];
    fGreen = m_afColor[1];
    fBlue = m_afColor[2];
    fAlpha = m_afColor[3];
}

void NiColorExtraData::SetValue(float fRed, float fGreen, float fBlue, float fAlpha) {
    m_afColor[0] = fRed;
    m_afColor[1] = fGreen;
    m_afColor[2] = fBlue;
    m_afColor[3] = fAlpha;
}

void NiColorExtraData::CopyMembers(NiColorExtraData* pkClone, NiCloneContext& kCloning) {
    NiExtraData::CopyMembers(pkClone, kCloning);
    // The base call has already copied the name; only the colour is left to set.
    pkClone->SetValue(m_afColor[0], m_afColor[1], m_afColor[2], m_afColor[3]);
}
