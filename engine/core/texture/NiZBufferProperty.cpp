#include "engine/core/texture/NiZBufferProperty.h"

#include <new>

#include "engine/core/object/NiDebugStrings.h"

NiRefPtr<NiZBufferProperty> NiZBufferProperty::ms_spDefault;

namespace {

const char* const apcTestNames[] = {"TEST_ALWAYS",       "TEST_LESS",    "TEST_EQUAL",
                                    "TEST_LESSEQUAL",    "TEST_GREATER", "TEST_NOTEQUAL",
                                    "TEST_GREATEREQUAL", "TEST_NEVER"};

} // namespace

NiZBufferProperty::NiZBufferProperty() : m_usFlags(DEFAULT_FLAGS), m_eTest(TEST_LESSEQUAL) {}

NiZBufferProperty::~NiZBufferProperty() = default;

NiObject* NiZBufferProperty::CreateObject() {
    return new (std::nothrow) NiZBufferProperty;
}

NiObject* NiZBufferProperty::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiZBufferProperty* pkClone = new (std::nothrow) NiZBufferProperty;
    if (pkClone) {
        CopyMembers(pkClone, kCloning);
    }
    return pkClone;
}

void NiZBufferProperty::LoadBinary(NiObjectStream& kStream) {
    NiProperty::LoadBinary(kStream);
    m_usFlags = LoadFlags(kStream, OLD_FLAGS_MASK);
    LoadEnum(kStream, m_eTest);
}

void NiZBufferProperty::SaveBinary(NiObjectStream& kStream) {
    NiProperty::SaveBinary(kStream);
    kStream.SaveBinary(m_usFlags);
    kStream.SaveBinary(static_cast<std::uint32_t>(m_eTest));
}

bool NiZBufferProperty::IsEqual(NiObject* pkObject) {
    if (!NiProperty::IsEqual(pkObject)) {
        return false;
    }
    NiZBufferProperty* pkOther = NiDynamicCast<NiZBufferProperty>(pkObject);
    return pkOther && GetZBufferTest() == pkOther->GetZBufferTest() &&
           GetZBufferWrite() == pkOther->GetZBufferWrite() && m_eTest == pkOther->m_eTest;
}

void NiZBufferProperty::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiProperty::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiZBufferProperty"));
    kStrings.Add(NiMakeBoolString("m_bZTest", GetZBufferTest()));
    kStrings.Add(NiMakeBoolString("m_bZWrite", GetZBufferWrite()));
    kStrings.Add(MakeEnumString("m_eTest", m_eTest, apcTestNames, TEST_MAX_MODES));
}

void NiZBufferProperty::SetZBufferTest(bool bTest) {
    m_usFlags = SetBits(m_usFlags, ZTEST_MASK, 0, bTest ? 1 : 0);
}

void NiZBufferProperty::SetZBufferWrite(bool bWrite) {
    m_usFlags = SetBits(m_usFlags, ZWRITE_MASK, 1, bWrite ? 1 : 0);
}

void NiZBufferProperty::CreateDefault() {
    ms_spDefault = new (std::nothrow) NiZBufferProperty;
}

void NiZBufferProperty::ReleaseDefault() {
    ms_spDefault = nullptr;
}

void NiZBufferProperty::CopyMembers(NiZBufferProperty* pkClone, NiCloneContext& kCloning) {
    NiProperty::CopyMembers(pkClone, kCloning);
    pkClone->m_usFlags = m_usFlags;
    pkClone->m_eTest = m_eTest;
}
