#pragma once

#include <memory>

#include "engine/core/object/NiObject.h"

// A named value attached to an NiObjectNET, which keeps its extra data sorted by name. This
// base carries only the name; each subclass adds one kind of value.
class NiExtraData : public NiObject {
    NiDeclareTypeRecord(NiExtraData, NiObject);

public:
    // NiExtraData
    //   An unnamed extra data; a null or empty name leaves it unnamed.
    NiExtraData();
    explicit NiExtraData(const char* pcName);
    ~NiExtraData() override;

    // CreateObject
    //   A new empty NiExtraData for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations, each handling its base class's part first (NiObject.h).
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // IsStreamable
    //   Whether the extra data is written with its owner; true.
    virtual bool IsStreamable() const;

    // IsCloneable
    //   Whether the extra data is cloned with its owner; true.
    virtual bool IsCloneable() const;

    // GetName
    //   The name, or null.
    const char* GetName() const { return m_pcName.get(); }

    // SetName
    //   Stores a copy of pcName; a null or empty text clears the name.
    void SetName(const char* pcName);

    // GetChainNext / SetChainNext
    //   While an old file loads: the next extra data of the owner's chain, which the owner's
    //   AfterLink takes (and clears); null otherwise.
    NiExtraData* GetChainNext() const { return m_pkChainNext; }
    void SetChainNext(NiExtraData* pkNext) { m_pkChainNext = pkNext; }

protected:
    // CopyMembers
    //   Copies the name.
    void CopyMembers(NiExtraData* pkClone, NiCloneContext& kCloning);

private:
    std::unique_ptr<char[]> m_pcName;
    // No reference: every member of the chain is held by the stream until the owner takes it.
    NiExtraData* m_pkChainNext;
};

using NiExtraDataPtr = NiRefPtr<NiExtraData>;
