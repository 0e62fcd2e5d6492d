#include "engine/core/object/NiObject.h"

#include <cstring>
#include <memory>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectNET.h"
#include "engine/core/object/NiObjectStream.h"

NiObject* NiObject::MakeClone(NiCloneContext& /*kCloning*/) {
    return this;
}

void NiObject::LoadBinary(NiObjectStream& kStream) {
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    if (uiVersion >= NiStreamVersion(5, 0, 0, 6) && uiVersion < NiStreamVersion(10, 1, 0, 114)) {
        std::uint32_t uiGroupID = 0;
        kStream.LoadBinary(uiGroupID);
        SetBlockGroup(kStream.GetGroupFromID(uiGroupID));
    }
}

void NiObject::ResolveLinks(NiObjectStream& /*kStream*/) {}

bool NiObject::RegisterForSave(NiObjectStream& kStream) {
    return kStream.RegisterSaveObject(this);
}

void NiObject::SaveBinary(NiObjectStream& /*kStream*/) {}

bool NiObject::IsEqual(NiObject* pkObject) {
    if (!pkObject) {
        return false;
    }
    return std::strcmp(GetTypeRecord()->GetName(), pkObject->GetTypeRecord()->GetName()) == 0;
}

void NiObject::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    kStrings.Add(NiMakeHeaderString("NiObject"));
    kStrings.Add(NiMakePointerString("this", this));
    kStrings.Add(NiMakeUIntString("m_uiRefCount", GetRefCount()));
}

void NiObject::AddDebugStrings(NiPtrArray<char*>& /*kStrings*/) {}

void NiObject::FinishClone(NiCloneContext& kCloning) {
    kCloning.m_kProcessMap.SetAt(this, 1);
}

void NiObject::AfterLink(NiObjectStream& /*kStream*/) {}

std::uint32_t NiObject::GetDataSize() const {
    return 0;
}

NiBlockGroup* NiObject::GetBlockGroup() const {
    return nullptr;
}

void NiObject::SetBlockGroup(NiBlockGroup* /*pkGroup*/) {}

NiObject* NiObject::Clone() {
    // The context's maps go with it at the end of the run.
    NiCloneContext kCloning;
    return CloneWithContext(kCloning);
}

NiObject* NiObject::CloneWithContext(NiCloneContext& kCloning) {
    NiObject* pkClone = MakeClone(kCloning);
    FinishClone(kCloning);
    return pkClone;
}

NiObject* NiObject::GetClone(NiCloneContext& kCloning) {
    NiObject* pkClone = nullptr;
    if (kCloning.m_kCloneMap.GetAt(this, pkClone)) {
        return pkClone;
    }
    return MakeClone(kCloning);
}

NiRefPtr<NiObject> NiObject::CreateDeepCopy() {
    NiObjectStream kStream;
    kStream.InsertObject(this);
    std::unique_ptr<char[]> spBuffer;
    std::uint32_t uiSize = 0;
    if (!kStream.Save(spBuffer, uiSize)) {
        return nullptr;
    }
    const bool bLoaded = kStream.Load(spBuffer.get(), uiSize);
    spBuffer.reset();
    if (!bLoaded || kStream.GetObjectCount() == 0) {
        return nullptr;
    }
    return kStream.GetObjectAt(0);
}

void NiObject::CopyMembers(NiObject* pkClone, NiCloneContext& kCloning) {
    kCloning.m_kCloneMap.SetAt(this, pkClone);
}

NiCloneContext::NiCloneContext()
    : m_kCloneMap(37), m_kProcessMap(37), m_uiCloneNaming(NiObjectNET::ms_uiCloneNaming),
      m_cCloneSuffix(NiObjectNET::ms_cCloneSuffix) {}
