#pragma once

#include <cstdint>

#include "engine/collision/NiCollisionRoutines.h"
#include "engine/core/object/NiPtrArray.h"

class NiBound;
class NiObjectStream;
class NiPoint3;
class NiSphereBV;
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

    // TestIntersect
    //   Whether kA and kB, moving with their velocities, meet during [0, fDt]: the test table's
    //   routine of (type A, type B), or else that of (type B, type A) with the sides exchanged;
    //   false when neither order has one (type 3, a base volume, the library not started).
    static bool TestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                              NiBoundingVolume& kB, const NiPoint3& kVelocityB);

    // FindIntersect
    //   The first contact of kA and kB through the find table, in the same order as
    //   TestIntersect; with the sides exchanged the normal outputs are exchanged too, so that
    //   kNormalA is always A's. Time and point are the routine's; false without a routine.
    static bool FindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                              NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                              NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                              NiPoint3& kNormalB);

    // TestTriIntersect
    //   Whether kV meets the moving triangle (kP0, kP1, kP2): the triangle test table's routine
    //   of V's type with the arguments unchanged; false when it has none.
    static bool TestTriIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                                 const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                                 const NiPoint3& kVelocityTri);

    // FindTriIntersect
    //   The first contact of kV and the moving triangle through the triangle find table; false
    //   when V's type has no routine.
    static bool FindTriIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                                 const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                                 const NiPoint3& kVelocityTri, float& fTime, NiPoint3& kPoint,
                                 bool bCalcNormals, NiPoint3& kNormalV, NiPoint3& kNormalTri);

    // SetTestFunction / GetTestFunction, SetFindFunction / GetFindFunction
    //   The routine of the ordered pair (type A, type B), both 0 to 5; null empties the entry,
    //   other numbers are ignored and have none.
    static void SetTestFunction(std::int32_t iTypeA, std::int32_t iTypeB, NiBVTestFunction pfnTest);
    static NiBVTestFunction GetTestFunction(std::int32_t iTypeA, std::int32_t iTypeB);
    static void SetFindFunction(std::int32_t iTypeA, std::int32_t iTypeB, NiBVFindFunction pfnFind);
    static NiBVFindFunction GetFindFunction(std::int32_t iTypeA, std::int32_t iTypeB);

    // SetTriTestFunction / GetTriTestFunction, SetTriFindFunction / GetTriFindFunction
    //   The routine of a type (0 to 5) against a moving triangle, in the same way.
    static void SetTriTestFunction(std::int32_t iType, NiBVTriTestFunction pfnTest);
    static NiBVTriTestFunction GetTriTestFunction(std::int32_t iType);
    static void SetTriFindFunction(std::int32_t iType, NiBVTriFindFunction pfnFind);
    static NiBVTriFindFunction GetTriFindFunction(std::int32_t iType);

    // The factory hooks: a sphere of a radius and a centre (kept by the hook, or new), and a
    // new volume fitted to points.
    using SphereHook = NiSphereBV* (*)(float fRadius, const NiPoint3& kCenter);
    using BoxFromPointsHook = NiBoundingVolume* (*)(std::uint16_t usCount,
                                                    const NiPoint3* pkPoints);

    // SetConvertToSphereHook / SetCreateSphereHook / SetCreateBoxFromPointsHook and the getters
    //   Replace a hook (null empties it).
    static void SetConvertToSphereHook(SphereHook pfnHook);
    static SphereHook GetConvertToSphereHook();
    static void SetCreateSphereHook(SphereHook pfnHook);
    static SphereHook GetCreateSphereHook();
    static void SetCreateBoxFromPointsHook(BoxFromPointsHook pfnHook);
    static BoxFromPointsHook GetCreateBoxFromPointsHook();

    // ConvertToSphere
    //   The sphere of kBound through the convert-to-sphere hook (the default hands out one
    //   sphere it keeps, so a caller uses the result at once and never holds two); null when the
    //   hook is empty.
    static NiSphereBV* ConvertToSphere(const NiBound& kBound);

    // CreateSphere
    //   A new sphere of kBound through the create-sphere hook, which the caller owns; null when
    //   the hook is empty.
    static NiSphereBV* CreateSphere(const NiBound& kBound);

    // CreateBoxFromPoints
    //   A new box fitted to the points through the create-box-from-points hook, which the
    //   caller owns; null when the hook is empty or makes none.
    static NiBoundingVolume* CreateBoxFromPoints(std::uint16_t usCount, const NiPoint3* pkPoints);

    // DefaultConvertToSphere
    //   The convert-to-sphere default: writes the radius and centre into the one sphere it
    //   keeps for the whole run and returns it.
    static NiSphereBV* DefaultConvertToSphere(float fRadius, const NiPoint3& kCenter);

    // DefaultCreateSphere
    //   The create-sphere default: a new sphere of that radius and centre.
    static NiSphereBV* DefaultCreateSphere(float fRadius, const NiPoint3& kCenter);

    // DefaultCreateBoxFromPoints
    //   The create-box-from-points default: a new box volume holding the box fitted to the
    //   points (NiBox::FitToPoints); null for no points or a null array.
    static NiBoundingVolume* DefaultCreateBoxFromPoints(std::uint16_t usCount,
                                                        const NiPoint3* pkPoints);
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
