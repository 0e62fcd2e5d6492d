/*
 * Packs the blending, alpha-test and sorting choices into one 16-bit word and keeps the test
 * reference in a separate byte. The mode accessors reach their fields through GetBits and SetBits,
 * with a mask and a shift that have to agree. Loading, saving, cloning and comparing each run the
 * NiProperty step first and then handle this class's own members. One shared default instance is
 * held by a static reference between CreateDefault and ReleaseDefault.
 */
#include "engine/core/texture/NiAlphaProperty.h"

#include <new>

#include "engine/core/object/NiDebugStrings.h"

NiRefPtr<NiAlphaProperty> NiAlphaProperty::ms_spDefault;

namespace {

// Indexed by the AlphaFunction value, so the order must follow the enum. The four-bit field can
// also hold 11 to 15, which have no name here; the table's length is passed along with it as
// ALPHA_MAX_MODES.
const char* const apcBlendNames[] = {
    "ALPHA_ONE",       "ALPHA_ZERO",         "ALPHA_SRCCOLOR",   "ALPHA_INVSRCCOLOR",
    "ALPHA_DESTCOLOR", "ALPHA_INVDESTCOLOR", "ALPHA_SRCALPHA",   "ALPHA_INVSRCALPHA",
    "ALPHA_DESTALPHA", "ALPHA_INVDESTALPHA", "ALPHA_SRCALPHASAT"};

// Indexed by TestFunction; eight names cover every value of the three-bit field.
const char* const apcTestNames[] = {"TEST_ALWAYS",       "TEST_LESS",    "TEST_EQUAL",
                                    "TEST_LESSEQUAL",    "TEST_GREATER", "TEST_NOTEQUAL",
                                    "TEST_GREATEREQUAL", "TEST_NEVER"};

} // namespace

// The default 0x00EC decodes as (0x0C >> 1) = 6, ALPHA_SRCALPHA, for the source and (0xE0 >> 5) =
// 7, ALPHA_INVSRCALPHA, for the destination, with the other fields zero.
NiAlphaProperty::NiAlphaProperty() : m_usFlags(DEFAULT_FLAGS), m_ucTestRef(0) {}

NiAlphaProperty::~NiAlphaProperty() = default;

NiObject* NiAlphaProperty::CreateObject() {
    return new (std::nothrow) NiAlphaProperty;
}

NiObject* NiAlphaProperty::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiAlphaProperty* pkClone = new (std::nothrow) NiAlphaProperty;
    if (pkClone) {
        CopyMembers(pkClone, kCloning);
    }
    return pkClone;
}

void NiAlphaProperty::LoadBinary(NiObjectStream& kStream) {
    NiProperty::LoadBinary(kStream);
    m_usFlags = LoadFlags(kStream, OLD_FLAGS_MASK);
    // Must follow the flags, in the order SaveBinary writes them, or the rest of the stream is
    // read out of step.
    kStream.LoadBinary(m_ucTestRef);
}

void NiAlphaProperty::SaveBinary(NiObjectStream& kStream) {
    NiProperty::SaveBinary(kStream);
    kStream.SaveBinary(m_usFlags);
    kStream.SaveBinary(m_ucTestRef);
}

bool NiAlphaProperty::IsEqual(NiObject* pkObject) {
    if (!NiProperty::IsEqual(pkObject)) {
        return false;
    }
    NiAlphaProperty* pkOther = NiDynamicCast<NiAlphaProperty>(pkObject);
    // Compares field by field instead of the whole word, so bits 14-15 don't count: 0x00EC and
    // 0x40EC are equal. The modes count even while blending or testing is off.
    return pkOther && GetAlphaBlending() == pkOther->GetAlphaBlending() &&
           GetSrcBlendMode() == pkOther->GetSrcBlendMode() &&
           GetDestBlendMode() == pkOther->GetDestBlendMode() &&
           GetAlphaTesting() == pkOther->GetAlphaTesting() &&
           GetTestMode() == pkOther->GetTestMode() && m_ucTestRef == pkOther->m_ucTestRef &&
           GetNoSorter() == pkOther->GetNoSorter();
}

void NiAlphaProperty::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiProperty::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiAlphaProperty"));
    kStrings.Add(NiMakeBoolString("m_bAlpha", GetAlphaBlending()));
    kStrings.Add(MakeEnumString("m_eSrcBlend", GetSrcBlendMode(), apcBlendNames, ALPHA_MAX_MODES));
    kStrings.Add(
        MakeEnumString("m_eDestBlend", GetDestBlendMode(), apcBlendNames, ALPHA_MAX_MODES));
    kStrings.Add(NiMakeBoolString("m_bAlphaTest", GetAlphaTesting()));
    kStrings.Add(MakeEnumString("m_eTestMode", GetTestMode(), apcTestNames, TEST_MAX_MODES));
    kStrings.Add(NiMakeUCharString("m_ucTestRef", m_ucTestRef));
    kStrings.Add(NiMakeBoolString("m_bNoSorter", GetNoSorter()));
}

void NiAlphaProperty::SetAlphaBlending(bool bAlpha) {
    m_usFlags = SetBits(m_usFlags, ALPHA_BLEND_MASK, 0, bAlpha ? 1 : 0);
}

NiAlphaProperty::AlphaFunction NiAlphaProperty::GetSrcBlendMode() const {
    return static_cast<AlphaFunction>(GetBits(m_usFlags, SRC_BLEND_MASK, SRC_BLEND_POS));
}

void NiAlphaProperty::SetSrcBlendMode(AlphaFunction eMode) {
    // Choosing ALPHA_ONE (0) on the default word 0x00EC clears bits 1-4 and leaves 0x00E0.
    m_usFlags = SetBits(m_usFlags, SRC_BLEND_MASK, SRC_BLEND_POS, eMode);
}

NiAlphaProperty::AlphaFunction NiAlphaProperty::GetDestBlendMode() const {
    return static_cast<AlphaFunction>(GetBits(m_usFlags, DEST_BLEND_MASK, DEST_BLEND_POS));
}

void NiAlphaProperty::SetDestBlendMode(AlphaFunction eMode) {
    m_usFlags = SetBits(m_usFlags, DEST_BLEND_MASK, DEST_BLEND_POS, eMode);
}

void NiAlphaProperty::SetAlphaTesting(bool bTest) {
    // The shift 9 belongs to TEST_ENABLE_MASK (0x0200); the two must change together.
    m_usFlags = SetBits(m_usFlags, TEST_ENABLE_MASK, 9, bTest ? 1 : 0);
}

NiAlphaProperty::TestFunction NiAlphaProperty::GetTestMode() const {
    return static_cast<TestFunction>(GetBits(m_usFlags, TEST_FUNC_MASK, TEST_FUNC_POS));
}

void NiAlphaProperty::SetTestMode(TestFunction eMode) {
    m_usFlags = SetBits(m_usFlags, TEST_FUNC_MASK, TEST_FUNC_POS, eMode);
}

void NiAlphaProperty::SetNoSorter(bool bNoSorter) {
    // The shift 13 likewise matches NO_SORTER_MASK (0x2000).
    m_usFlags = SetBits(m_usFlags, NO_SORTER_MASK, 13, bNoSorter ? 1 : 0);
}

void NiAlphaProperty::CreateDefault() {
    // When the allocation fails the default becomes null, even if there was one before.
    ms_spDefault = new (std::nothrow) NiAlphaProperty;
}

void NiAlphaProperty::ReleaseDefault() {
    ms_spDefault = nullptr;
}

void NiAlphaProperty::CopyMembers(NiAlphaProperty* pkClone, NiCloneContext& kCloning) {
    NiProperty::CopyMembers(pkClone, kCloning);
    // A member added to the class has to be copied here too, or clones keep the constructor's
    // value for it.
    pkClone->m_usFlags = m_usFlags;
    pkClone->m_ucTestRef = m_ucTestRef;
}
