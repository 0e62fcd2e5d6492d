#pragma once

#include <cstdint>

#include "engine/core/object/NiHashMap.h"
#include "engine/core/object/NiPtrArray.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/object/NiTypeRecord.h"

class NiBlockGroup;
class NiCloneContext;
class NiObjectStream;

// The base of every engine object that can be cloned, compared, described for a debug viewer
// and read from or written to a scene file. Its virtual operations, in this order, are the first
// of every engine class. Debug strings are texts made with new[] that the array's owner frees
// (NiFreeDebugStrings, or an NiDebugStringArray that does it itself; NiDebugStrings.h).
class NiObject : public NiRefObject {
    NiDeclareRootTypeRecord(NiObject);

public:
    // NiObject
    //   An object with no fields of its own; copies are made by cloning, never by copying.
    NiObject() = default;
    ~NiObject() override = default;
    NiObject(const NiObject&) = delete;
    NiObject& operator=(const NiObject&) = delete;

    // MakeClone
    //   A new copy of this object for the cloning run, holding no reference; classes that
    //   cannot exist by themselves answer the object itself.
    virtual NiObject* MakeClone(NiCloneContext& kCloning);

    // LoadBinary
    //   Reads this object's fields and queues its link ids; here the block-group id of the
    //   files that carry one.
    virtual void LoadBinary(NiObjectStream& kStream);

    // ResolveLinks
    //   Takes the link ids queued by LoadBinary, in the same order; nothing here.
    virtual void ResolveLinks(NiObjectStream& kStream);

    // RegisterForSave
    //   Registers this object and what it links to with the stream; false when it already was.
    virtual bool RegisterForSave(NiObjectStream& kStream);

    // SaveBinary
    //   Writes this object's fields; nothing here.
    virtual void SaveBinary(NiObjectStream& kStream);

    // IsEqual
    //   True when pkObject is of a class of the same name; false for null.
    virtual bool IsEqual(NiObject* pkObject);

    // GetDebugStrings
    //   Appends the header line and one line per member to kStrings.
    virtual void GetDebugStrings(NiPtrArray<char*>& kStrings);

    // AddDebugStrings
    //   A hook for classes that add lines after their header; nothing here.
    virtual void AddDebugStrings(NiPtrArray<char*>& kStrings);

    // FinishClone
    //   Records this object as processed and passes the call to what it owns, once the whole
    //   run has cloned, so that pointers to objects cloned elsewhere can be fixed up.
    virtual void FinishClone(NiCloneContext& kCloning);

    // AfterLink
    //   Fix-ups that need every object of the load linked; nothing here.
    virtual void AfterLink(NiObjectStream& kStream);

    // GetDataSize
    //   The bytes this object needs from its block group; 0 here.
    virtual std::uint32_t GetDataSize() const;

    // GetBlockGroup
    //   The block group this object's data lives in; null here.
    virtual NiBlockGroup* GetBlockGroup() const;

    // SetBlockGroup
    //   Places this object's data in a block group; ignored here.
    virtual void SetBlockGroup(NiBlockGroup* pkGroup);

    // Clone
    //   Clones this object and everything it owns in one run of its own; the clone holds no
    //   reference (put it into a NiRefPtr).
    NiObject* Clone();

    // CloneWithContext
    //   Clones this object within a run whose context the caller keeps, so that several roots
    //   share one clone map; the clone holds no reference.
    NiObject* CloneWithContext(NiCloneContext& kCloning);

    // GetClone
    //   The clone already made of this object in the run, else a new one: sub-objects that
    //   several owners share are cloned once per run this way.
    NiObject* GetClone(NiCloneContext& kCloning);

    // CreateDeepCopy
    //   An independent copy made by saving this object into a memory stream and loading it
    //   back; null when the save or the load fails.
    NiRefPtr<NiObject> CreateDeepCopy();

protected:
    // CopyMembers
    //   Records this object -> pkClone in the clone map; every class's own CopyMembers calls
    //   its base's first, then copies its fields.
    void CopyMembers(NiObject* pkClone, NiCloneContext& kCloning);
};

using NiObjectPtr = NiRefPtr<NiObject>;

// The state of one cloning run: what each object was cloned to, which objects have finished,
// and the naming settings taken when the run began.
class NiCloneContext {
public:
    // NiCloneContext
    //   Empty maps of 37 buckets; the naming mode and suffix are taken from NiObjectNET's
    //   process-wide settings.
    NiCloneContext();

    NiCloneContext(const NiCloneContext&) = delete;
    NiCloneContext& operator=(const NiCloneContext&) = delete;

    // The clone of each source object, and the objects whose FinishClone has run (flag 1).
    NiHashMap<NiObject*, NiObject*> m_kCloneMap;
    NiHashMap<NiObject*, std::uint8_t> m_kProcessMap;

    // 0: clones are unnamed, 1: same name, 2: name and suffix character.
    std::uint32_t m_uiCloneNaming;
    char m_cCloneSuffix;
};
