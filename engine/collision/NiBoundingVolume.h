#pragma once

#include <cstdint>

#include "engine/core/object/NiPtrArray.h"

class NiObjectStream;
class NiPoint3;
class NiTransform;

// The abstract base of the collision library's bounding volumes. A volume is a plain heap
// object without a reference count: whoever holds it owns it and deletes it through the virtual
// destructor. The kinds are told apart by their type numbers; in a stream a volume is its type
// number (u32) followed by its kind's fields.
class NiBoundingVolume {
public:
    // The type numbers; OBSOLETE_BV only occurs in old streams and loads as a sphere.
    enum : std::int32_t {
        BASE_BV = -1,
        SPHERE_BV = 0,
        BOX_BV = 1,
        CAPSULE_BV = 2,
        OBSOLETE_BV = 3,
        UNION_BV = 4,
        HALFSPACE_BV = 5,
        MAX_BV_TYPES = 6
    };

    // A reader of one kind's stream form (the type number already read); null when it fails.
    using CreateFunction = NiBoundingVolume* (*)(NiObjectStream& kStream);

    // NiBoundingVolume
    //   A volume of no kind; the kinds copy themselves through Clone and Copy.
    NiBoundingVolume() = default;
    NiBoundingVolume(const NiBoundingVolume&) = default;
    NiBoundingVolume& operator=(const NiBoundingVolume&) = default;

    // LoadBinary
    //   Reads the kind's fields (the type number has been read); nothing here.
    virtual void LoadBinary(NiObjectStream& kStream);

    // SaveBinary
    //   Writes the type number as a u32, then (in each kind) its fields.
    virtual void SaveBinary(NiObjectStream& kStream);

    // ~NiBoundingVolume
    //   Frees what the kind owns.
    virtual ~NiBoundingVolume();

    // GetType
    //   The type number; BASE_BV here.
    virtual std::int32_t GetType() const;

    // GetHitChild
    //   The child of a union that produced its last hit; 0 for every other kind.
    virtual std::uint32_t GetHitChild() const;

    // UpdateWorldData
    //   Becomes kModel, a volume of the same kind, carried by kWorld; nothing for another kind.
    virtual void UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld) = 0;

    // Create
    //   A new volume of the same kind with default values (a union: default children of the
    //   same kinds); the caller owns it.
    virtual NiBoundingVolume* Create() const = 0;

    // Clone
    //   A new copy of this volume; the caller owns it.
    virtual NiBoundingVolume* Clone() const = 0;

    // Copy
    //   Takes the values of kOther when it is of the same kind; nothing otherwise.
    virtual void Copy(const NiBoundingVolume& kOther) = 0;

    // operator==
    //   True when kOther is of the same kind with equal values.
    virtual bool operator==(const NiBoundingVolume& kOther) const = 0;

    // operator!=
    //   The negation of operator==.
    virtual bool operator!=(const NiBoundingVolume& kOther) const;

    // AddViewerStrings
    //   Appends the kind's debug lines under pcLabel.
    virtual void AddViewerStrings(const char* pcLabel, NiPtrArray<char*>& kStrings) const = 0;

    // CreateFromStream
    //   Reads a type number and the volume of that kind through the collision library's
    //   readers; null for a number outside 0 to 5 (nothing further read) or a kind without a
    //   reader (the library not started).
    static NiBoundingVolume* CreateFromStream(NiObjectStream& kStream);

    // SetCreateFunction / GetCreateFunction
    //   The reader of a type number (0 to 5); null empties the entry, other numbers are ignored
    //   and have none.
    static void SetCreateFunction(std::int32_t iType, CreateFunction pfnCreate);
    static CreateFunction GetCreateFunction(std::int32_t iType);
};

// The builder the collision library installs at start-up for NiCreateBoundingVolumeFromPoints.
using NiBoundingVolumeFromPointsFunction = NiBoundingVolume* (*)(std::uint16_t usCount,
                                                                 const NiPoint3* pkPoints);

// NiSetBoundingVolumeFromPoints
//   Installs the builder (null uninstalls it).
void NiSetBoundingVolumeFromPoints(NiBoundingVolumeFromPointsFunction pfnBuild);

// NiGetBoundingVolumeFromPoints
//   The builder installed, or null.
NiBoundingVolumeFromPointsFunction NiGetBoundingVolumeFromPoints();

// NiCreateBoundingVolumeFromPoints
//   A new volume enclosing the usCount points, which the caller owns and deletes; null while no
//   builder is installed or when the builder makes none.
NiBoundingVolume* NiCreateBoundingVolumeFromPoints(std::uint16_t usCount, const NiPoint3* pkPoints);
