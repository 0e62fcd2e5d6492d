/*
 * Holds the fog switch and function in a flags word, with depth and colour beside it. Loading
 * accepts two flag layouts and converts the older one, so the rest of the class knows only the
 * current bits. Saving writes the current layout: base data, flags, depth, colour. The shared
 * default lives in a static reference that CreateDefault fills and ReleaseDefault clears.
 */
#include "engine/core/texture/NiFogProperty.h"

#include <new>

#include "engine/core/object/NiDebugStrings.h"

NiRefPtr<NiFogProperty> NiFogProperty::ms_spDefault;

namespace {

// Indexed by FogFunction, so the order must follow the enum. The two-bit field can also hold 3,
// which has no name here.
const char* const apcFunctionNames[] = {"FOG_Z_LINEAR", "FOG_RANGE_SQ", "FOG_VERTEX_ALPHA"};

} // namespace

NiFogProperty::NiFogProperty() : m_usFlags(0), m_fDepth(1.0f) {}

NiFogProperty::~NiFogProperty() = default;

NiObject* NiFogProperty::CreateObject() {
    return new (std::nothrow) NiFogProperty;
}

NiObject* NiFogProperty::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiFogProperty* pkClone = new (std::nothrow) NiFogProperty;
    if (pkClone) {
        CopyMembers(pkClone, kCloning);
    }
    return pkClone;
}

void NiFogProperty::LoadBinary(NiObjectStream& kStream) {
    NiProperty::LoadBinary(kStream);
    if (kStream.GetFileVersion() >= OLD_LAYOUT_VERSION) {
        m_usFlags = LoadFlags(kStream, OLD_FLAGS_MASK);
    } else {
        // For these versions the word comes from GetSavedPropertyFlags instead of a LoadFlags call
        // at this point.
        const std::uint16_t usOld = kStream.GetSavedPropertyFlags();
        // Moves the switch from bit 1 to bit 0 and the function from bits 3-4 to bits 1-2. An old
        // word of 0x0012 gives 1 | (2 << 1) = 5: fog on with FOG_VERTEX_ALPHA.
        m_usFlags = static_cast<std::uint16_t>(((usOld >> 1) & 1) | (((usOld >> 3) & 3) << 1));
    }
    // Depth and colour follow in both layouts, so they are read outside the branch.
    kStream.LoadBinary(m_fDepth);
    m_kColor.LoadBinary(kStream);
}

void NiFogProperty::SaveBinary(NiObjectStream& kStream) {
    NiProperty::SaveBinary(kStream);
    kStream.SaveBinary(m_usFlags);
    kStream.SaveBinary(m_fDepth);
    m_kColor.SaveBinary(kStream);
}

bool NiFogProperty::IsEqual(NiObject* pkObject) {
    if (!NiProperty::IsEqual(pkObject)) {
        return false;
    }
    NiFogProperty* pkOther = NiDynamicCast<NiFogProperty>(pkObject);
    // Depth is compared exactly, without a tolerance, so a NaN depth makes a property unequal even
    // to itself. Flag bits above bit 2 are ignored.
    return pkOther && GetFog() == pkOther->GetFog() && m_fDepth == pkOther->m_fDepth &&
           GetFogFunction() == pkOther->GetFogFunction() && m_kColor == pkOther->m_kColor;
}

void NiFogProperty::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiProperty::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiFogProperty"));
    kStrings.Add(NiMakeBoolString("Enable", GetFog()));
    kStrings.Add(NiMakeFloatString("Depth", m_fDepth));
    kStrings.Add(MakeEnumString("Function", GetFogFunction(), apcFunctionNames, FOG_MAX_MODES));
    kStrings.Add(m_kColor.DebugString("Color"));
}

void NiFogProperty::SetFog(bool bFog) {
    m_usFlags = SetBits(m_usFlags, FOG_MASK, 0, bFog ? 1 : 0);
}

NiFogProperty::FogFunction NiFogProperty::GetFogFunction() const {
    return static_cast<FogFunction>(GetBits(m_usFlags, FOG_FUNC_MASK, FOG_FUNC_POS));
}

void NiFogProperty::SetFogFunction(FogFunction eFunction) {
    // With fog on and FOG_Z_LINEAR (0x0001), choosing FOG_RANGE_SQ gives 0x0003.
    m_usFlags = SetBits(m_usFlags, FOG_FUNC_MASK, FOG_FUNC_POS, eFunction);
}

void NiFogProperty::CreateDefault() {
    ms_spDefault = new (std::nothrow) NiFogProperty;
}

void NiFogProperty::ReleaseDefault() {
    ms_spDefault = nullptr;
}

void NiFogProperty::CopyMembers(NiFogProperty* pkClone, NiCloneContext& kCloning) {
    NiProperty::CopyMembers(pkClone, kCloning);
    pkClone->m_usFlags = m_usFlags;
    pkClone->m_fDepth = m_fDepth;
    pkClone->m_kColor = m_kColor;
}
