#pragma once

#include <cstdint>

#include "engine/core/object/NiObject.h"

class NiAVObject;
class NiObjectStream;

// What a scene object of an old file hands its collision object: the collision settings that
// such files keep in the scene object's flags, and the stream, positioned at the old
// bounding-volume data that follows when the flag says there is some.
struct NiOldCollisionRecord {
    // The scene object being read, its propagation value, whether a bounding volume follows,
    // and the stream it follows in.
    NiAVObject* m_pkSceneObject;
    std::uint16_t m_usPropagation;
    bool m_bHasBoundingVolume;
    NiObjectStream* m_pkStream;
};

// The base of the collision objects that hang off scene objects. The scene object holds its
// collision object with a reference; the collision object points back without one. The
// collision library derives the concrete collision data from it.
class NiCollisionObject : public NiObject {
    NiDeclareTypeRecord(NiCollisionObject, NiObject);

public:
    // NiCollisionObject
    //   Points at pkSceneObject and, unless it already is, becomes that object's collision
    //   object; a null scene object is allowed.
    explicit NiCollisionObject(NiAVObject* pkSceneObject = nullptr);
    ~NiCollisionObject() override;

    // NiObject's operations, each handling its base class's part first (NiObject.h).
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void AfterLink(NiObjectStream& kStream) override;

    // SetSceneObject
    //   Points at pkSceneObject and, unless it already is, becomes that object's collision
    //   object; null only forgets the scene object.
    virtual void SetSceneObject(NiAVObject* pkSceneObject);

    // UpdateWorldData
    //   Brings the world-space data up to the scene object's new world transform; true when
    //   it did.
    virtual bool UpdateWorldData() = 0;

    // NotifyModelDataReplaced
    //   Told by geometry just before it replaces its model data.
    virtual void NotifyModelDataReplaced() = 0;

    // LoadOldCollisionRecord
    //   Takes the collision settings of a scene object from an old file; nothing here.
    virtual void LoadOldCollisionRecord(const NiOldCollisionRecord& kRecord);

    // ConvertForVersion
    //   Converts what was loaded from a file of version uiVersion to the current meaning;
    //   nothing here.
    virtual void ConvertForVersion(std::uint32_t uiVersion, std::uint32_t uiZero);

    // GetSceneObject
    //   The scene object this collision object belongs to, or null.
    NiAVObject* GetSceneObject() const { return m_pkSceneObject; }

protected:
    // CopyMembers
    //   NiObject's part; the clone gets its scene object when a scene object takes it.
    void CopyMembers(NiCollisionObject* pkClone, NiCloneContext& kCloning);

    friend class NiAVObject;

    // No reference: the scene object holds this object.
    NiAVObject* m_pkSceneObject;
};

using NiCollisionObjectPtr = NiRefPtr<NiCollisionObject>;
