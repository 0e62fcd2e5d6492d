/*
 * Stores the text keys of an animation clip as one owned array plus a count, and streams,
 * compares, prints and clones them. Each key owns its text, so copying means duplicating every
 * string: cloning goes through CopyMembers to SetKeys, which goes through SetText to CopyText. The
 * array and the count change together, so a nonzero count stands for a filled array.
 */
#include "engine/animation/NiTextKeyExtraData.h"

#include <cstring>
#include <new>

#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// CopyText
//   A new[] copy of pcText; null for null.
char* CopyText(const char* pcText) {
    if (!pcText) {
        return nullptr;
    }
    // The size includes the terminating zero, so "abc" takes 4 bytes and memcpy brings the zero
    // along.
    const std::size_t uiSize = std::strlen(pcText) + 1;
    char* pcCopy = new char[uiSize];
    std::memcpy(pcCopy, pcText, uiSize);
    return pcCopy;
}

// SameText
//   Whether two texts are equal byte for byte; null equals only null.
bool SameText(const char* pcA, const char* pcB) {
    if (!pcA || !pcB) {
        // At least one pointer is null here, so they are equal just when both are. This also keeps
        // null away from strcmp.
        return pcA == pcB;
    }
    return std::strcmp(pcA, pcB) == 0;
}

} // namespace

NiTextKey::NiTextKey(float fTime, const char* pcText)
    : m_fTime(fTime), m_pcText(CopyText(pcText)) {}

void NiTextKey::SetText(const char* pcText) {
    // The copy is made before reset frees the old text, so pcText may point into this key's own
    // text.
    m_pcText.reset(CopyText(pcText));
}

NiTextKeyExtraData::NiTextKeyExtraData() : m_uiNumKeys(0) {}

NiTextKeyExtraData::~NiTextKeyExtraData() = default;

NiObject* NiTextKeyExtraData::CreateObject() {
    return new NiTextKeyExtraData;
}

NiObject* NiTextKeyExtraData::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiTextKeyExtraData* pkClone = new NiTextKeyExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiTextKeyExtraData::LoadBinary(NiObjectStream& kStream) {
    NiExtraData::LoadBinary(kStream);
    std::uint32_t uiNumKeys = 0;
    kStream.LoadBinary(uiNumKeys);
    // Every key takes at least its time and its text's length.
    if (uiNumKeys == 0 || !kStream.CanRead(uiNumKeys, 8)) {
        return;
    }
    // The keys are read into a local array and moved into the object after the loop. The count
    // comes from the file, so a failed allocation of the array is reported as a read failure
    // instead of throwing.
    std::unique_ptr<NiTextKey[]> pkKeys(new (std::nothrow) NiTextKey[uiNumKeys]);
    if (!pkKeys) {
        kStream.SetReadFailed();
        return;
    }
    for (std::uint32_t ui = 0; ui < uiNumKeys; ui++) {
        float fTime = 0.0f;
        kStream.LoadBinary(fTime);
        char* pcText = nullptr;
        kStream.LoadCString(pcText);
        pkKeys[ui].SetTime(fTime);
        // The key takes over the array that LoadCString produced; it must not be freed or used
        // again here.
        pkKeys[ui].TakeText(pcText);
    }
    m_pkKeys = std::move(pkKeys);
    m_uiNumKeys = uiNumKeys;
}

void NiTextKeyExtraData::SaveBinary(NiObjectStream& kStream) {
    NiExtraData::SaveBinary(kStream);
    kStream.SaveBinary(m_uiNumKeys);
    for (std::uint32_t ui = 0; ui < m_uiNumKeys; ui++) {
        kStream.SaveBinary(m_pkKeys[ui].GetTime());
        kStream.SaveCString(m_pkKeys[ui].GetText());
    }
}

bool NiTextKeyExtraData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiTextKeyExtraData* pkOther = NiDynamicCast<NiTextKeyExtraData>(pkObject);
    if (!pkOther || m_uiNumKeys != pkOther->m_uiNumKeys) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_uiNumKeys; ui++) {
        const NiTextKey& kMine = m_pkKeys[ui];
        const NiTextKey& kTheirs = pkOther->m_pkKeys[ui];
        // Times are compared exactly, without a tolerance, and keys by position: the same keys in
        // another order are unequal.
        if (kMine.GetTime() != kTheirs.GetTime() || !SameText(kMine.GetText(), kTheirs.GetText())) {
            return false;
        }
    }
    return true;
}

void NiTextKeyExtraData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiExtraData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiTextKeyExtraData"));
    kStrings.Add(NiMakeUIntString("m_uiNumKeys", m_uiNumKeys));
    for (std::uint32_t ui = 0; ui < m_uiNumKeys; ui++) {
        std::unique_ptr<char[]> pcTime(NiMakeFloatString("Time", m_pkKeys[ui].GetTime()));
        std::unique_ptr<char[]> pcText(NiMakeTextString("Text", m_pkKeys[ui].GetText()));
        // The 4 covers the three characters of " : " and the terminating zero: texts of 2 and 3
        // characters need 2 + 3 + 4 = 9 bytes.
        const std::size_t uiSize = std::strlen(pcTime.get()) + std::strlen(pcText.get()) + 4;
        std::unique_ptr<char[]> pcValue(new char[uiSize]);
        BoundedSprintf(pcValue.get(), uiSize, "%s : %s", pcTime.get(), pcText.get());
        kStrings.Add(NiMakeTextString("TextKey", pcValue.get()));
    }
}

NiTextKey* NiTextKeyExtraData::GetKeys(std::uint32_t& uiNumKeys) const {
    uiNumKeys = m_uiNumKeys;
    // The object keeps ownership. The pointer goes stale as soon as SetKeys or a load replaces the
    // array.
    return m_pkKeys.get();
}

void NiTextKeyExtraData::SetKeys(const NiTextKey* pkKeys, std::uint32_t uiNumKeys) {
    // The old array is freed before anything is copied, so pkKeys must not point into this
    // object's own keys.
    m_pkKeys.reset();
    m_uiNumKeys = 0;
    if (!pkKeys || uiNumKeys == 0) {
        return;
    }
    m_pkKeys.reset(new NiTextKey[uiNumKeys]);
    for (std::uint32_t ui = 0; ui < uiNumKeys; ui++) {
        m_pkKeys[ui].SetTime(pkKeys[ui].GetTime());
        m_pkKeys[ui].SetText(pkKeys[ui].GetText());
    }
    // Set last, so that an exception while copying a text leaves a count of 0.
    m_uiNumKeys = uiNumKeys;
}

void NiTextKeyExtraData::CopyMembers(NiTextKeyExtraData* pkClone, NiCloneContext& kCloning) {
    NiExtraData::CopyMembers(pkClone, kCloning);
    if (m_uiNumKeys > 0 && GetTypeRecord() == NiTextKeyExtraData::GetStaticTypeRecord()) {
        pkClone->SetKeys(m_pkKeys.get(), m_uiNumKeys);
    } else {
        // A derived class copies its keys itself; the clone keeps none, so that its count never
        // names a missing array.
        pkClone->m_pkKeys.reset();
        pkClone->m_uiNumKeys = 0;
    }
}
