/*
 * Keeps the stencil settings as separate fields, not as a packed flags word, and streams,
 * compares, clones and prints them. Loading and saving mirror each other field by field after the
 * base's part. Enumerated settings travel as 32-bit values and are not range-checked on loading,
 * so the debug text handles values that have no name.
 */
#include "engine/core/texture/NiStencilProperty.h"

#include <new>

#include "engine/core/object/NiDebugStrings.h"

NiRefPtr<NiStencilProperty> NiStencilProperty::ms_spDefault;

namespace {

// Indexed directly by the enum's value, so the order of the names must follow the enumerators. The
// same holds for the two tables below.
const char* const apcTestNames[] = {"TEST_NEVER",        "TEST_LESS",    "TEST_EQUAL",
                                    "TEST_LESSEQUAL",    "TEST_GREATER", "TEST_NOTEQUAL",
                                    "TEST_GREATEREQUAL", "TEST_ALWAYS"};

const char* const apcActionNames[] = {"ACTION_KEEP",      "ACTION_ZERO",      "ACTION_REPLACE",
                                      "ACTION_INCREMENT", "ACTION_DECREMENT", "ACTION_INVERT"};

const char* const apcDrawNames[] = {"DRAW_CCW_OR_BOTH", "DRAW_CCW", "DRAW_CW", "DRAW_BOTH"};

} // namespace

// A new property starts disabled, with reference 0 and every mask bit set; a passing test
// increments, and both kinds of failure keep the stored value.
NiStencilProperty::NiStencilProperty()
    : m_bEnable(false), m_eTest(TEST_GREATER), m_uiRef(0), m_uiMask(0xFFFFFFFF),
      m_eFailAct(ACTION_KEEP), m_eZFailAct(ACTION_KEEP), m_ePassAct(ACTION_INCREMENT),
      m_eDrawMode(DRAW_CCW_OR_BOTH) {}

NiStencilProperty::~NiStencilProperty() = default;

NiObject* NiStencilProperty::CreateObject() {
    return new (std::nothrow) NiStencilProperty;
}

NiObject* NiStencilProperty::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiStencilProperty* pkClone = new (std::nothrow) NiStencilProperty;
    // When memory runs out, nothing is copied and the caller receives null.
    if (pkClone) {
        CopyMembers(pkClone, kCloning);
    }
    return pkClone;
}

void NiStencilProperty::LoadBinary(NiObjectStream& kStream) {
    NiProperty::LoadBinary(kStream);
    // These fields are read the same way for every file version; the old flags word that the base
    // may have saved is not used here.
    kStream.LoadBool(m_bEnable);
    LoadEnum(kStream, m_eTest);
    kStream.LoadBinary(m_uiRef);
    kStream.LoadBinary(m_uiMask);
    LoadEnum(kStream, m_eFailAct);
    LoadEnum(kStream, m_eZFailAct);
    LoadEnum(kStream, m_ePassAct);
    LoadEnum(kStream, m_eDrawMode);
}

void NiStencilProperty::SaveBinary(NiObjectStream& kStream) {
    NiProperty::SaveBinary(kStream);
    kStream.SaveBool(m_bEnable);
    // The cast fixes the stored width at 32 bits, which is what LoadEnum reads back, whatever type
    // underlies the enum.
    kStream.SaveBinary(static_cast<std::uint32_t>(m_eTest));
    kStream.SaveBinary(m_uiRef);
    kStream.SaveBinary(m_uiMask);
    kStream.SaveBinary(static_cast<std::uint32_t>(m_eFailAct));
    kStream.SaveBinary(static_cast<std::uint32_t>(m_eZFailAct));
    kStream.SaveBinary(static_cast<std::uint32_t>(m_ePassAct));
    kStream.SaveBinary(static_cast<std::uint32_t>(m_eDrawMode));
}

bool NiStencilProperty::IsEqual(NiObject* pkObject) {
    if (!NiProperty::IsEqual(pkObject)) {
        return false;
    }
    NiStencilProperty* pkOther = NiDynamicCast<NiStencilProperty>(pkObject);
    // All eight settings count even while the stencil is disabled, so two disabled properties with
    // different references are unequal.
    return pkOther && m_bEnable == pkOther->m_bEnable && m_eTest == pkOther->m_eTest &&
           m_uiRef == pkOther->m_uiRef && m_uiMask == pkOther->m_uiMask &&
           m_eFailAct == pkOther->m_eFailAct && m_eZFailAct == pkOther->m_eZFailAct &&
           m_ePassAct == pkOther->m_ePassAct && m_eDrawMode == pkOther->m_eDrawMode;
}

void NiStencilProperty::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiProperty::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiStencilProperty"));
    kStrings.Add(NiMakeBoolString("m_bEnable", m_bEnable));
    kStrings.Add(NiMakeUIntString("m_uiRef", m_uiRef));
    kStrings.Add(NiMakeUIntString("m_uiMask", m_uiMask));
    // The last argument is the sole bound on the table lookup, so each table needs at least that
    // many names. A value at or above it prints as a number marked unknown.
    kStrings.Add(MakeEnumString("m_eTest", m_eTest, apcTestNames, TEST_MAX));
    kStrings.Add(MakeEnumString("m_eFailAct", m_eFailAct, apcActionNames, ACTION_MAX));
    kStrings.Add(MakeEnumString("m_eZFailAct", m_eZFailAct, apcActionNames, ACTION_MAX));
    kStrings.Add(MakeEnumString("m_ePassAct", m_ePassAct, apcActionNames, ACTION_MAX));
    kStrings.Add(MakeEnumString("m_eDrawMode", m_eDrawMode, apcDrawNames, DRAW_MAX));
}

void NiStencilProperty::CreateDefault() {
    // A failed allocation leaves the default null, and any earlier instance is still released.
    ms_spDefault = new (std::nothrow) NiStencilProperty;
}

void NiStencilProperty::ReleaseDefault() {
    ms_spDefault = nullptr;
}

void NiStencilProperty::CopyMembers(NiStencilProperty* pkClone, NiCloneContext& kCloning) {
    NiProperty::CopyMembers(pkClone, kCloning);
    // A setting added to the class has to be added here as well, or clones would silently keep the
    // constructor's value for it.
    pkClone->m_bEnable = m_bEnable;
    pkClone->m_eTest = m_eTest;
    pkClone->m_uiRef = m_uiRef;
    pkClone->m_uiMask = m_uiMask;
    pkClone->m_eFailAct = m_eFailAct;
    pkClone->m_eZFailAct = m_eZFailAct;
    pkClone->m_ePassAct = m_ePassAct;
    pkClone->m_eDrawMode = m_eDrawMode;
}
