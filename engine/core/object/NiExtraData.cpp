#include "engine/core/object/NiExtraData.h"

#include <new>
#include <utility>

#include "engine/core/object/NiBinaryExtraData.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiHeapText.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// Files from this version on name their extra data; older ones chain them.
constexpr std::uint32_t NAMED_VERSION = NiStreamVersion(5, 0, 0, 11);

} // namespace

NiExtraData::NiExtraData() : m_pkChainNext(nullptr) {}

NiExtraData::NiExtraData(const char* pcName) : m_pkChainNext(nullptr) {
    SetName(pcName);
}

NiExtraData::~NiExtraData() = default;

NiObject* NiExtraData::CreateObject() {
    return new NiExtraData;
}

void NiExtraData::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);

    if (kStream.GetFileVersion() >= NAMED_VERSION) {
        char* pcName = nullptr;
        kStream.LoadCString(pcName);
        m_pcName.reset(pcName);
        return;
    }

    kStream.ReadLinkID();
    std::uint32_t uiSize = 0;
    kStream.LoadBinary(uiSize);
    if (uiSize == 0 || !NiIsExactKindOf(GetStaticTypeRecord(), this)) {
        return;
    }
    if (!kStream.CanRead(uiSize, 1)) {
        return;
    }

    // Raw bytes make a plain extra data a binary one, which takes this object's place in the
    // stream; the queued chain link goes with the place.
    std::unique_ptr<char[]> pcData(new (std::nothrow) char[uiSize]);
    if (!pcData) {
        kStream.SetReadFailed();
        return;
    }
    kStream.LoadBinary(reinterpret_cast<std::uint8_t*>(pcData.get()), uiSize);
    NiRefPtr<NiObject> spKeep = this;
    kStream.ReplaceObject(new NiBinaryExtraData(uiSize, std::move(pcData)));
    // This object is released when spKeep goes; nothing of it is touched after this line.
}

void NiExtraData::ResolveLinks(NiObjectStream& kStream) {
    NiObject::ResolveLinks(kStream);
    if (kStream.GetFileVersion() < NAMED_VERSION) {
        m_pkChainNext = NiDynamicCast<NiExtraData>(kStream.GetObjectFromLinkID());
    }
}

void NiExtraData::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    kStream.SaveCString(GetName());
}

bool NiExtraData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiExtraData* pkOther = NiDynamicCast<NiExtraData>(pkObject);
    return pkOther && NiIsTextEqual(GetName(), pkOther->GetName());
}

void NiExtraData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    kStrings.Add(NiMakeHeaderString("NiExtraData"));
    kStrings.Add(NiMakeTextString("m_pcName", GetName()));
}

bool NiExtraData::IsStreamable() const {
    return true;
}

bool NiExtraData::IsCloneable() const {
    return true;
}

void NiExtraData::SetName(const char* pcName) {
    m_pcName = pcName && pcName[0] ? NiCopyText(pcName) : nullptr;
}

void NiExtraData::CopyMembers(NiExtraData* pkClone, NiCloneContext& kCloning) {
    NiObject::CopyMembers(pkClone, kCloning);
    pkClone->SetName(GetName());
}
