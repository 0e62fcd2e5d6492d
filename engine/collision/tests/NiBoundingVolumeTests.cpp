/*
 * Checks the bounding volume kinds by value: how they are streamed, copied, compared, moved to
 * world form and printed, and what the library registers for them. Sample volumes come from two
 * builders, then go through a save and load inside a node's collision data, or are compared
 * directly. Damaged, obsolete and unusual records are instead written byte by byte into a
 * one-object file, whose loaded volume is read back from object 0. The last tests stop the library
 * or swap the points builder, which is state shared by the whole process, so they depend on the
 * library's start-up to install it again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/collision/tests/CollisionTestSupport.h"
#include "engine/core/math/NiTransform.h"

namespace {

using NiBoundingVolumeTest = CollisionTest;

constexpr std::uint32_t V20 = NiStreamVersion(20, 0, 0, 4);

// A quarter turn about z: x goes to y, y to -x.
const NiMatrix3 QUARTER_TURN(0, -1, 0, 1, 0, 0, 0, 0, 1);

// A file of one collision data holding whatever volume bytes kWrite appends.
template <class TWrite>
bool LoadVolumeFile(NiObjectStream& kStream, TWrite kWrite) {
    // The single object gets index 0, which is the index LoadedVolume asks for.
    SceneFile kFile(V20, {"NiCollisionData"});
    ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
    // These fixed fields come ahead of the volume in the collision data's record. The bytes kWrite
    // adds must therefore begin with the volume's type number, followed by its payload.
    kBytes.U32(NULL_LINK)
        .U32(NiCollisionData::PROPAGATE_ALWAYS)
        .U32(NiCollisionData::USE_ABV)
        .U8(1);
    kWrite(kBytes);
    // False when the reader refuses the bytes; kStream then holds the error code and text that the
    // tests look at.
    return kFile.Load(kStream);
}

// The model volume of the loaded collision data, or null.
NiBoundingVolume* LoadedVolume(const NiObjectStream& kStream) {
    // The pointer is borrowed from the loaded collision data, so callers keep kStream alive while
    // they use it.
    NiCollisionData* pkData = NiDynamicCast<NiCollisionData>(kStream.GetObjectAt(0));
    return pkData ? pkData->GetModelVolume() : nullptr;
}

// A union of a sphere, a box and a nested union holding a capsule and a half-space.
std::unique_ptr<NiUnionBV> MakeUnion() {
    // The union takes over the volumes handed to it, so nothing here deletes them. The inner union
    // gives copying, streaming and printing a second level to walk.
    auto spUnion = std::make_unique<NiUnionBV>();
    spUnion->AddBoundingVolume(new NiSphereBV(2.0f, NiPoint3(1, 2, 3)));
    spUnion->AddBoundingVolume(new NiBoxBV(NiPoint3(1, 2, 3), NiPoint3(4, 5, 6), NiPoint3::UNIT_Y,
                                           NiPoint3::UNIT_Z, NiPoint3::UNIT_X));
    NiUnionBV* pkInner = new NiUnionBV;
    pkInner->AddBoundingVolume(new NiCapsuleBV(0.5f, 2.0f, NiPoint3(0, 0, 1), NiPoint3::UNIT_Z));
    // The normal of length 4 is normalised on construction, so the half-space holds the plane with
    // normal +z and constant 2.
    pkInner->AddBoundingVolume(new NiHalfSpaceBV(NiPoint3(0, 0, 2), NiPoint3(0, 0, 4)));
    spUnion->AddBoundingVolume(pkInner);
    return spUnion;
}

// Every kind once, each differing from its default.
std::vector<std::unique_ptr<NiBoundingVolume>> EveryKind() {
    // The order matters: KindsAreTellApartByTypeNumber matches these volumes by index against its
    // table of type numbers. A kind added here needs an entry at the same place there.
    std::vector<std::unique_ptr<NiBoundingVolume>> kVolumes;
    kVolumes.emplace_back(new NiSphereBV(3.0f, NiPoint3(1, -2, 3)));
    kVolumes.emplace_back(new NiBoxBV(NiPoint3(1, 2, 3), NiPoint3(-1, 0, 5), NiPoint3::UNIT_Z,
                                      NiPoint3::UNIT_X, NiPoint3::UNIT_Y));
    kVolumes.emplace_back(new NiCapsuleBV(1.0f, 4.0f, NiPoint3(1, 1, 1), NiPoint3::UNIT_Y));
    // Held as normal +y and constant 3 once normalised. A normal that is already of unit length
    // passes unchanged through Clone, which lets the reloaded volume compare equal.
    kVolumes.emplace_back(new NiHalfSpaceBV(NiPoint3(0, 3, 0), NiPoint3(0, 2, 0)));
    kVolumes.emplace_back(MakeUnion().release());
    return kVolumes;
}

TEST_F(NiBoundingVolumeTest, EveryKindComesBackFromTheStreamEqual) {
    for (const std::unique_ptr<NiBoundingVolume>& spVolume : EveryKind()) {
        NiRefPtr<NiNode> spNode = new NiNode;
        // The constructor hooks the data to the node, which is how it gets saved with the node and
        // found again through GetCollisionObject.
        NiCollisionData* pkData = new NiCollisionData(spNode);
        // The collision data takes over the volume it is given, so it gets a clone and spVolume
        // stays usable for the comparison.
        pkData->SetModelVolume(spVolume->Clone());

        NiRefPtr<NiNode> spLoaded = NiDynamicCast<NiNode>(RoundTrip(spNode));
        ASSERT_TRUE(spLoaded) << spVolume->GetType();
        NiCollisionData* pkLoaded = NiDynamicCast<NiCollisionData>(spLoaded->GetCollisionObject());
        ASSERT_TRUE(pkLoaded && pkLoaded->GetModelVolume()) << spVolume->GetType();
        EXPECT_TRUE(SameVolume(*pkLoaded->GetModelVolume(), *spVolume)) << spVolume->GetType();
        EXPECT_FALSE(*pkLoaded->GetModelVolume() != *spVolume) << spVolume->GetType();
        // Nothing here sets a world volume: loading the model volume has to make one of the same
        // kind by itself. Only its type is checked, not its values.
        ASSERT_TRUE(pkLoaded->GetWorldVolume());
        EXPECT_EQ(pkLoaded->GetWorldVolume()->GetType(), spVolume->GetType());
    }
}

// FileSize
//   The size of the scene file of a node whose collision data holds pkVolume (or none).
std::size_t FileSize(NiBoundingVolume* pkVolume) {
    NiRefPtr<NiNode> spNode = new NiNode;
    NiCollisionData* pkData = new NiCollisionData(spNode);
    // The data takes pkVolume over, so the volume is gone once spNode is released on return.
    // Callers must not touch it afterwards.
    pkData->SetModelVolume(pkVolume);
    return SaveToBytes(spNode).size();
}

// Pins the record sizes, on which the reading of existing files depends. In 4-byte values a sphere
// is 4 (centre, radius), a box 15 (centre, three axes, three extents), a capsule 8 (centre, axis,
// extent, radius) and a half-space 7 (plane, centre). A union of one sphere is 4 for the count, 4
// for the child's type and 16 for its payload: 24 bytes after the union's own type number.
TEST_F(NiBoundingVolumeTest, VolumeRecordsKeepTheirExactSizes) {
    auto spUnion = std::make_unique<NiUnionBV>();
    spUnion->AddBoundingVolume(new NiSphereBV(2.0f, NiPoint3(1, 2, 3)));
    const struct {
        NiBoundingVolume* m_pkVolume;
        std::size_t m_uiPayload;
    } akCases[] = {
        {new NiSphereBV(3.0f, NiPoint3(1, -2, 3)), 16},
        {new NiBoxBV(NiPoint3(1, 2, 3), NiPoint3(-1, 0, 5), NiPoint3::UNIT_Z, NiPoint3::UNIT_X,
                     NiPoint3::UNIT_Y),
         60},
        {new NiCapsuleBV(1.0f, 4.0f, NiPoint3(1, 1, 1), NiPoint3::UNIT_Y), 32},
        {new NiHalfSpaceBV(NiPoint3(0, 3, 0), NiPoint3(0, 2, 0)), 28},
        // A union: its count, then each child's whole record.
        {spUnion.release(), 4 + 4 + 16},
        {new NiUnionBV, 4},
    };
    // The same node and collision data without a volume. Subtracting this size leaves the volume's
    // record alone, whatever the rest of the file takes up.
    const std::size_t uiWithout = FileSize(nullptr);
    for (const auto& kCase : akCases) {
        // The type and the clone have to be taken before FileSize runs, because that call uses up
        // the case's volume.
        const std::int32_t iType = kCase.m_pkVolume->GetType();
        std::unique_ptr<NiBoundingVolume> spExpected(kCase.m_pkVolume->Clone());
        // The type number, then the payload.
        EXPECT_EQ(FileSize(kCase.m_pkVolume), uiWithout + 4 + kCase.m_uiPayload) << iType;

        // A size alone would not notice two fields swapped between writer and reader, so the
        // values make the round trip as well.
        NiRefPtr<NiNode> spNode = new NiNode;
        NiCollisionData* pkData = new NiCollisionData(spNode);
        pkData->SetModelVolume(spExpected->Clone());
        NiRefPtr<NiNode> spLoaded = NiDynamicCast<NiNode>(RoundTrip(spNode));
        ASSERT_TRUE(spLoaded) << iType;
        NiCollisionData* pkLoaded = NiDynamicCast<NiCollisionData>(spLoaded->GetCollisionObject());
        ASSERT_TRUE(pkLoaded && pkLoaded->GetModelVolume()) << iType;
        EXPECT_TRUE(SameVolume(*pkLoaded->GetModelVolume(), *spExpected)) << iType;
    }
}

TEST_F(NiBoundingVolumeTest, KindsAreTellApartByTypeNumber) {
    // In EveryKind's order, which puts the half-space (5) before the union (4). Type 3 is absent
    // because it exists only in files, where it is read as a sphere.
    const std::int32_t aiTypes[] = {0, 1, 2, 5, 4};
    std::vector<std::unique_ptr<NiBoundingVolume>> kVolumes = EveryKind();
    for (std::size_t ui = 0; ui < kVolumes.size(); ui++) {
        EXPECT_EQ(kVolumes[ui]->GetType(), aiTypes[ui]);
        // A volume that has not been through an intersection reports child 0, and kinds without
        // children answer the same.
        EXPECT_EQ(kVolumes[ui]->GetHitChild(), 0u);
        for (std::size_t uj = 0; uj < kVolumes.size(); uj++) {
            // Runs over all 25 ordered pairs, so volumes of different kinds must compare unequal
            // from either side, not just differ in their values.
            EXPECT_EQ(*kVolumes[ui] == *kVolumes[uj], ui == uj) << ui << " " << uj;
        }
        // Create makes the kind's default, Clone an equal copy, Copy takes the values.
        std::unique_ptr<NiBoundingVolume> spCreated(kVolumes[ui]->Create());
        EXPECT_EQ(spCreated->GetType(), aiTypes[ui]);
        std::unique_ptr<NiBoundingVolume> spClone(kVolumes[ui]->Clone());
        EXPECT_TRUE(SameVolume(*spClone, *kVolumes[ui]));
        // For the union, the created volume already has default children here, so Copy has to
        // replace their values rather than add to them.
        spCreated->Copy(*kVolumes[ui]);
        EXPECT_TRUE(SameVolume(*spCreated, *kVolumes[ui]));
    }
}

TEST_F(NiBoundingVolumeTest, DefaultsOfEveryKind) {
    EXPECT_TRUE(SameVolume(NiSphereBV(), NiSphereBV(1.0f, NiPoint3::ZERO)));
    const NiBox kBox = NiBoxBV().GetBox();
    EXPECT_EQ(kBox.m_kCenter, NiPoint3::ZERO);
    EXPECT_EQ(kBox.m_akAxis[0], NiPoint3::UNIT_X);
    EXPECT_EQ(kBox.m_akAxis[2], NiPoint3::UNIT_Z);
    EXPECT_EQ(kBox.m_afExtent[1], 1.0f);
    NiCapsuleBV kCapsule;
    EXPECT_EQ(kCapsule.GetRadius(), 1.0f);
    // With a segment of no length and radius 1, the default capsule is a unit ball.
    EXPECT_EQ(kCapsule.GetCapsule().m_kSegment.m_kDirection, NiPoint3::ZERO);
    NiHalfSpaceBV kHalfSpace;
    EXPECT_EQ(kHalfSpace.GetPlane(), NiPlane(NiPoint3::UNIT_Y, 0.0f));
    NiUnionBV kUnion;
    EXPECT_EQ(kUnion.GetSize(), 0u);
}

TEST_F(NiBoundingVolumeTest, WorldFormFollowsTheTransform) {
    const NiTransform kWorld(QUARTER_TURN, NiPoint3(10, 0, 0), 2.0f);

    NiSphereBV kSphere;
    // The transform scales, then turns, then moves: (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0),
    // then (10, 2, 0). The radius takes only the scale, 1.5 * 2 = 3.
    kSphere.UpdateWorldData(NiSphereBV(1.5f, NiPoint3(1, 0, 0)), kWorld);
    EXPECT_TRUE(SameVolume(kSphere, NiSphereBV(3.0f, NiPoint3(10, 2, 0))));

    NiBoxBV kBox;
    // The axes are turned and stay unit length, while the extents take the scale. Each extent
    // stays with its own axis: the 2 that belonged to x becomes 4 and now lies along -x, the
    // turned second axis.
    kBox.UpdateWorldData(NiBoxBV(NiPoint3(1, 2, 3), NiPoint3(1, 0, 0), NiPoint3::UNIT_X,
                                 NiPoint3::UNIT_Y, NiPoint3::UNIT_Z),
                         kWorld);
    EXPECT_TRUE(SameVolume(kBox, NiBoxBV(NiPoint3(2, 4, 6), NiPoint3(10, 2, 0), NiPoint3::UNIT_Y,
                                         NiPoint3(-1, 0, 0), NiPoint3::UNIT_Z)));

    NiCapsuleBV kCapsule;
    kCapsule.UpdateWorldData(NiCapsuleBV(0.5f, 2.0f, NiPoint3(1, 0, 0), NiPoint3::UNIT_X), kWorld);
    EXPECT_EQ(kCapsule.GetCenter(), NiPoint3(10, 2, 0));
    EXPECT_EQ(kCapsule.GetAxis(), NiPoint3::UNIT_Y);
    EXPECT_EQ(kCapsule.GetExtent(), 4.0f);
    EXPECT_EQ(kCapsule.GetRadius(), 1.0f);
    // The segment joins the centres of the caps: half-length extent - radius.
    EXPECT_EQ(kCapsule.GetCapsule().m_kSegment.m_kOrigin, NiPoint3(10, -1, 0));
    // The direction spans the whole segment and is not a unit vector: 2 * (4 - 1) = 6 along y. The
    // origin is the segment's start, 3 below the centre, at y = 2 - 3 = -1.
    EXPECT_EQ(kCapsule.GetCapsule().m_kSegment.m_kDirection, NiPoint3(0, 6, 0));

    NiHalfSpaceBV kHalfSpace;
    kHalfSpace.UpdateWorldData(NiHalfSpaceBV(NiPoint3(1, 0, 0), NiPoint3::UNIT_X), kWorld);
    // The plane's point moves to (10, 2, 0) and its normal turns to +y, so the constant is 2. The
    // scale acts through the point only and leaves the normal at unit length.
    EXPECT_EQ(kHalfSpace.GetPlane(), NiPlane(NiPoint3::UNIT_Y, 2.0f));

    std::unique_ptr<NiUnionBV> spModel = MakeUnion();
    // Create gives the union default children of the same kinds as the model's, so the update
    // finds a world child for each model child.
    std::unique_ptr<NiBoundingVolume> spWorld(spModel->Create());
    spWorld->UpdateWorldData(*spModel, kWorld);
    const NiUnionBV& kWorldUnion = static_cast<const NiUnionBV&>(*spWorld);
    // The centre (1, 2, 3) doubles to (2, 4, 6), turns to (-4, 2, 6) and moves to (6, 2, 6); the
    // radius 2 becomes 4.
    EXPECT_TRUE(SameVolume(*kWorldUnion.GetBoundingVolume(0), NiSphereBV(4.0f, NiPoint3(6, 2, 6))));

    // A model of another kind changes nothing.
    NiSphereBV kUnchanged(7.0f);
    kUnchanged.UpdateWorldData(NiBoxBV(), kWorld);
    EXPECT_EQ(kUnchanged.GetRadius(), 7.0f);
}

TEST_F(NiBoundingVolumeTest, HalfSpacePlaneIsNormalisedWhenMadeButStreamedAsHeld) {
    NiHalfSpaceBV kMade(NiPoint3(0, 3, 0), NiPoint3(0, 2, 0));
    EXPECT_EQ(kMade.GetPlane(), NiPlane(NiPoint3::UNIT_Y, 3.0f));
    EXPECT_EQ(kMade.GetCenter(), NiPoint3(0, 3, 0));

    // Equal planes make equal half-spaces whatever their centres.
    EXPECT_TRUE(SameVolume(kMade, NiHalfSpaceBV(NiPoint3(7, 3, 9), NiPoint3(0, 1, 0))));

    NiObjectStream kStream;
    ASSERT_TRUE(LoadVolumeFile(kStream, [](ByteBuilder& kBytes) {
        // Type 5, the plane's normal (0, 2, 0) and constant 6, then the centre (1, 2, 3). The
        // normal has length 2 and the centre is off the plane, so any normalising or recomputing
        // by the reader would show.
        kBytes.U32(5).Float(0).Float(2).Float(0).Float(6).Float(1).Float(2).Float(3);
    })) << kStream.GetErrorText();
    const NiHalfSpaceBV* pkLoaded = static_cast<const NiHalfSpaceBV*>(LoadedVolume(kStream));
    ASSERT_TRUE(pkLoaded);
    EXPECT_EQ(pkLoaded->GetPlane(), NiPlane(NiPoint3(0, 2, 0), 6.0f));
    EXPECT_EQ(pkLoaded->GetCenter(), NiPoint3(1, 2, 3));

    // Copy and Clone go through the plane setter, which normalises.
    NiHalfSpaceBV kCopy;
    kCopy.Copy(*pkLoaded);
    // Dividing by the normal's length 2 turns constant 6 into 3. A plane rebuilt from the centre,
    // at y = 2, would have constant 2 instead.
    EXPECT_EQ(kCopy.GetPlane(), NiPlane(NiPoint3::UNIT_Y, 3.0f));
    std::unique_ptr<NiBoundingVolume> spClone(pkLoaded->Clone());
    EXPECT_EQ(static_cast<NiHalfSpaceBV&>(*spClone).GetCenter(), NiPoint3(1, 2, 3));

    // A zero normal gives a zero plane, not a division by zero.
    NiHalfSpaceBV kFlat(NiPoint3(1, 1, 1), NiPoint3::ZERO);
    EXPECT_EQ(kFlat.GetPlane(), NiPlane());
}

TEST_F(NiBoundingVolumeTest, ObsoleteKindLoadsAsASphere) {
    NiObjectStream kStream;
    ASSERT_TRUE(LoadVolumeFile(kStream, [](ByteBuilder& kBytes) {
        kBytes.U32(3);
        // After the type come twelve floats, of which the sphere keeps the first three as its
        // centre and the last, 6, as its radius. The nine between are read past, and their odd
        // values would show up in the result if an offset slipped.
        for (float f : {1.0f, 2.0f, 3.0f, 9.0f, 9.0f, 9.0f, 8.0f, 8.0f, 8.0f}) {
            kBytes.Float(f);
        }
        kBytes.Float(0.5f).Float(0.25f).Float(6.0f);
    })) << kStream.GetErrorText();
    NiBoundingVolume* pkVolume = LoadedVolume(kStream);
    ASSERT_TRUE(pkVolume);
    EXPECT_TRUE(SameVolume(*pkVolume, NiSphereBV(6.0f, NiPoint3(1, 2, 3))));
}

TEST_F(NiBoundingVolumeTest, UnknownKindLeavesNoVolume) {
    NiObjectStream kStream;
    // An unknown type number does not fail the load; the collision data arrives with neither a
    // model nor a world volume. The file stops right after the number, so the reader has no
    // payload to skip.
    ASSERT_TRUE(LoadVolumeFile(kStream, [](ByteBuilder& kBytes) { kBytes.U32(6); }));
    EXPECT_EQ(LoadedVolume(kStream), nullptr);
    NiCollisionData* pkData = NiDynamicCast<NiCollisionData>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkData);
    EXPECT_EQ(pkData->GetWorldVolume(), nullptr);
}

TEST_F(NiBoundingVolumeTest, DamagedUnionsFailTheLoad) {
    struct Case {
        const char* m_pcName;
        void (*m_pfnWrite)(ByteBuilder& kBytes);
    };
    // The first count claims 536,870,912 children in a file of a few bytes, and the second case
    // gives its sphere one float out of four. The entries can be plain function pointers because
    // the lambdas capture nothing.
    const Case akCases[] = {
        {"child count the file cannot hold",
         [](ByteBuilder& kBytes) { kBytes.U32(4).U32(0x20000000); }},
        {"child cut short", [](ByteBuilder& kBytes) { kBytes.U32(4).U32(1).U32(0).Float(1); }},
        {"unions nested past the limit",
         [](ByteBuilder& kBytes) {
             // Writes MAX_STREAM_DEPTH + 2 unions, each the only child of the one before. The
             // innermost child is a complete sphere, so nothing but the depth can make this load
             // fail.
             for (std::uint32_t ui = 0; ui <= NiUnionBV::MAX_STREAM_DEPTH + 1; ui++) {
                 kBytes.U32(4).U32(1);
             }
             kBytes.U32(0).Float(0).Float(0).Float(0).Float(1);
         }},
    };
    for (const Case& kCase : akCases) {
        NiObjectStream kStream;
        EXPECT_FALSE(LoadVolumeFile(kStream, kCase.m_pfnWrite)) << kCase.m_pcName;
        // The code is checked as well as the failure, so a load refused for some unrelated reason
        // does not pass.
        EXPECT_EQ(kStream.GetErrorCode(), NiObjectStream::ERROR_DAMAGED) << kCase.m_pcName;
    }

    // Nesting up to the limit loads.
    NiObjectStream kStream;
    EXPECT_TRUE(LoadVolumeFile(kStream, [](ByteBuilder& kBytes) {
        for (std::uint32_t ui = 0; ui < NiUnionBV::MAX_STREAM_DEPTH; ui++) {
            kBytes.U32(4).U32(1);
        }
        kBytes.U32(0).Float(0).Float(0).Float(0).Float(1);
    })) << kStream.GetErrorText();
}

TEST_F(NiBoundingVolumeTest, UnionCopiesAndComparesItsWholeStructure) {
    std::unique_ptr<NiUnionBV> spUnion = MakeUnion();
    // Create on a union keeps the layout of its children but resets their values: child 0 is a
    // sphere again, though with the default radius and centre.
    std::unique_ptr<NiBoundingVolume> spCreated(spUnion->Create());
    const NiUnionBV& kCreated = static_cast<const NiUnionBV&>(*spCreated);
    ASSERT_EQ(kCreated.GetSize(), 3u);
    EXPECT_TRUE(SameVolume(*kCreated.GetBoundingVolume(0), NiSphereBV()));
    EXPECT_EQ(kCreated.GetBoundingVolume(2)->GetType(), NiBoundingVolume::UNION_BV);
    EXPECT_FALSE(SameVolume(kCreated, *spUnion));

    NiUnionBV kCopy;
    kCopy.AddBoundingVolume(new NiSphereBV);
    // The sphere added beforehand must be gone after the copy; if it stayed, the union would have
    // four children and compare unequal.
    kCopy.Copy(*spUnion);
    EXPECT_TRUE(SameVolume(kCopy, *spUnion));
    // Copying from another kind leaves the union as it was.
    kCopy.Copy(NiSphereBV());
    EXPECT_TRUE(SameVolume(kCopy, *spUnion));

    // A volume is held once.
    NiSphereBV* pkSphere = new NiSphereBV;
    kCopy.AddBoundingVolume(pkSphere);
    kCopy.AddBoundingVolume(pkSphere);
    kCopy.AddBoundingVolume(nullptr);
    // Three copied children plus one sphere: the repeated pointer and the null are both ignored. A
    // union owns its children, so holding one pointer twice would delete it twice.
    EXPECT_EQ(kCopy.GetSize(), 4u);
    EXPECT_FALSE(SameVolume(kCopy, *spUnion));
}

TEST_F(NiBoundingVolumeTest, ViewerLinesOfEveryKind) {
    // The radius is cut to two decimals, not rounded: 2.999 prints as 2.99, and a whole number
    // prints without decimals.
    EXPECT_EQ(
        ViewerLines(NiSphereBV(2.999f, NiPoint3(1, 2, 3)), "s"),
        (std::vector<std::string>{"s = SPHERE_BV", "     center = (1,2,3)", "     radius = 2.99"}));
    EXPECT_EQ(ViewerLines(NiBoxBV(), "b"), (std::vector<std::string>{"b = BOX_BV"}));
    EXPECT_EQ(ViewerLines(NiCapsuleBV(), "c"), (std::vector<std::string>{"c = CAPSULE_BV"}));
    EXPECT_EQ(ViewerLines(NiHalfSpaceBV(), "h"), (std::vector<std::string>{"h = HALFSPACE_BV"}));
    std::unique_ptr<NiUnionBV> spUnion = MakeUnion();
    // Children of the nested union are numbered from 0 again and get the same indent as the outer
    // ones, so the text alone does not show where the inner union ends.
    EXPECT_EQ(
        ViewerLines(*spUnion, "u"),
        (std::vector<std::string>{"u = UNION_BV", "   child 0 = SPHERE_BV", "     center = (1,2,3)",
                                  "     radius = 2", "   child 1 = BOX_BV", "   child 2 = UNION_BV",
                                  "   child 0 = CAPSULE_BV", "   child 1 = HALFSPACE_BV"}));
    EXPECT_EQ(ViewerLines(NiUnionBV(), "u"), (std::vector<std::string>{"u = UNION_BV"}));
    // A huge radius is shown, not turned into an integer.
    EXPECT_EQ(ViewerLines(NiSphereBV(1e30f), "s").back().substr(0, 16), "     radius = 1e");
}

TEST_F(NiBoundingVolumeTest, ReadersComeAndGoWithTheLibrary) {
    // The range includes type 3, which keeps a reader for old files although no volume reports
    // that type.
    for (std::int32_t i = 0; i < NiBoundingVolume::MAX_BV_TYPES; i++) {
        EXPECT_NE(NiBoundingVolume::GetCreateFunction(i), nullptr) << i;
    }
    EXPECT_EQ(NiBoundingVolume::GetCreateFunction(-1), nullptr);
    EXPECT_EQ(NiBoundingVolume::GetCreateFunction(6), nullptr);
    EXPECT_NE(NiLoaderRegistry::GetLoader("NiCollisionData"), nullptr);
    EXPECT_TRUE(NiCollisionLibrary::IsInitialized());

    NiCollisionLibrary::Shutdown();
    EXPECT_FALSE(NiCollisionLibrary::IsInitialized());
    EXPECT_EQ(NiBoundingVolume::GetCreateFunction(0), nullptr);
    EXPECT_EQ(NiLoaderRegistry::GetLoader("NiCollisionData"), nullptr);
    // A second shutdown in a row has to be harmless.
    NiCollisionLibrary::Shutdown();

    // The library must be running again when the test ends, because the fixture's teardown shuts
    // it down too. The repeated Init checks that starting it twice does no harm.
    NiCollisionLibrary::Init();
    NiCollisionLibrary::Init();
    EXPECT_NE(NiBoundingVolume::GetCreateFunction(4), nullptr);
}

TEST_F(NiBoundingVolumeTest, VolumeFromPointsWaitsForAnInstalledBuilder) {
    const NiPoint3 akPoints[2] = {NiPoint3(0, 0, 0), NiPoint3(2, 0, 0)};
    // The library's start-up installs its box builder; without a builder there is nothing.
    std::unique_ptr<NiBoundingVolume> spBox(NiCreateBoundingVolumeFromPoints(2, akPoints));
    ASSERT_TRUE(spBox);
    EXPECT_EQ(spBox->GetType(), NiBoundingVolume::BOX_BV);
    NiSetBoundingVolumeFromPoints(nullptr);
    EXPECT_EQ(NiCreateBoundingVolumeFromPoints(2, akPoints), nullptr);

    NiSetBoundingVolumeFromPoints([](std::uint16_t usCount, const NiPoint3* pkPoints) {
        NiBoundingVolume* pkVolume = new NiSphereBV(static_cast<float>(usCount), pkPoints[1]);
        return pkVolume;
    });
    std::unique_ptr<NiBoundingVolume> spVolume(NiCreateBoundingVolumeFromPoints(2, akPoints));
    ASSERT_TRUE(spVolume);
    EXPECT_TRUE(SameVolume(*spVolume, NiSphereBV(2.0f, NiPoint3(2, 0, 0))));
    // The builder is left cleared; the library's next start-up installs the box builder again.
    NiSetBoundingVolumeFromPoints(nullptr);
    EXPECT_EQ(NiGetBoundingVolumeFromPoints(), nullptr);
}

} // namespace
