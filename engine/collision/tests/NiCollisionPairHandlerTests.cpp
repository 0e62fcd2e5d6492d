// The pair handlers by collision mode: which volumes the volume pair test and find compare,
// the triangle finds' records (the mesh side's triangle in world and model space, each side's
// normal), how report answers end the triangle loops, and the triangles that never touch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/collision/NiCollisionPairHandlers.h"
#include "engine/collision/tests/CollisionSetTestSupport.h"
#include "engine/collision/tests/RoutineTestSupport.h"

namespace {

using C = NiCollisionData;

class NiCollisionPairHandlerTest : public CollisionSetTest {};

// RecordOf
//   A record of the pair as the traversal hands it to a handler.
NiCollisionRecord RecordOf(NiAVObject* pkA, NiAVObject* pkB) {
    NiCollisionRecord kRecord;
    kRecord.m_pkRegisteredA = pkA;
    kRecord.m_pkRegisteredB = pkB;
    kRecord.m_pkGeometryA = pkA;
    kRecord.m_pkGeometryB = pkB;
    return kRecord;
}

// DataOf
//   The collision data of pkObject.
C* DataOf(NiAVObject* pkObject) {
    return NiDynamicCast<C>(pkObject->GetCollisionObject());
}

// OneTriangle
//   A mesh of the one triangle (kP0, kP1, kP2).
TriangleMesh OneTriangle(const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2) {
    TriangleMesh kMesh;
    kMesh.m_kVertices = {kP0, kP1, kP2};
    kMesh.m_kList = {0, 1, 2};
    return kMesh;
}

TEST_F(NiCollisionPairHandlerTest, VolumePairsCompareModelVolumesOrWorldBounds) {
    // Leaves of bound radius 1 at x = 0 and x = 4, B closing at speed 1; a model volume is a
    // sphere of radius 0.5, so the first contact comes at 4 - rA - rB.
    struct Case {
        bool m_bVolumeA;
        bool m_bVolumeB;
        float m_fTime;
    };
    const Case akCases[] = {
        {false, false, 2.0f}, // world bounds as moving spheres
        {true, false, 2.5f},  // A's world volume against B's bound as a temporary sphere
        {false, true, 2.5f},
        {true, true, 3.0f}, // both world volumes
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.m_bVolumeA) + std::to_string(kCase.m_bVolumeB));
        NiRefPtr<NiAVObject> spA = Named(new TestLeaf, "A");
        NiRefPtr<NiAVObject> spB = Named(new TestLeaf, "B");
        GiveData(spA, C::USE_NIBOUND, C::PROPAGATE_NEVER,
                 kCase.m_bVolumeA ? new NiSphereBV(0.5f) : nullptr);
        GiveData(spB, C::USE_NIBOUND, C::PROPAGATE_NEVER,
                 kCase.m_bVolumeB ? new NiSphereBV(0.5f) : nullptr);
        spB->SetTranslate(4.0f, 0.0f, 0.0f);
        spA->Update(0.0f);
        spB->Update(0.0f);
        DataOf(spB)->SetWorldVelocity(NiPoint3(-1.0f, 0.0f, 0.0f));

        EXPECT_TRUE(TestVolumePair(kCase.m_fTime + 0.05f, spA, spB));
        EXPECT_FALSE(TestVolumePair(kCase.m_fTime - 0.05f, spA, spB));
        float fTime = -1.0f;
        NiPoint3 kPoint;
        NiPoint3 kNormalA;
        NiPoint3 kNormalB;
        EXPECT_FALSE(FindVolumePair(kCase.m_fTime - 0.05f, spA, spB, fTime, kPoint, true, kNormalA,
                                    kNormalB));
        ASSERT_TRUE(FindVolumePair(4.0f, spA, spB, fTime, kPoint, true, kNormalA, kNormalB));
        EXPECT_NEAR(fTime, kCase.m_fTime, 1e-4f);
        // A's normal points from A towards B, B's back.
        ExpectPointNear(kNormalA, NiPoint3(1, 0, 0), 1e-5f);
        ExpectPointNear(kNormalB, NiPoint3(-1, 0, 0), 1e-5f);
        if (!kCase.m_bVolumeA && !kCase.m_bVolumeB) {
            ExpectPointNear(kPoint, NiPoint3(1, 0, 0), 1e-5f);
        }
    }

    // Without collision data on either side there is no pair.
    NiRefPtr<NiAVObject> spBare = new TestLeaf;
    NiRefPtr<NiAVObject> spOther = VolumeLeaf("O");
    float fTime = -1.0f;
    NiPoint3 kPoint;
    NiPoint3 kNormalA;
    NiPoint3 kNormalB;
    EXPECT_FALSE(TestVolumePair(1.0f, spBare, spOther));
    EXPECT_FALSE(TestVolumePair(1.0f, spOther, spBare));
    EXPECT_FALSE(FindVolumePair(1.0f, spBare, spOther, fTime, kPoint, true, kNormalA, kNormalB));
    EXPECT_EQ(fTime, -1.0f);
}

TEST_F(NiCollisionPairHandlerTest, TheMeshSideReportsItsTriangleWhicheverSideItIs) {
    // The flat square at (3, 0, 0) against a unit sphere about (3, 0, 0.5): both triangles
    // touch at the start. Side A's callback hears first, then side B's with the sides turned.
    struct Case {
        std::uint32_t m_uiMeshMode;
        bool m_bMeshFirst;
    };
    const Case akCases[] = {
        {C::USE_TRI, true}, {C::USE_TRI, false}, {C::USE_OBB, true}, {C::USE_OBB, false}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.m_uiMeshMode) + (kCase.m_bMeshFirst ? " A" : " B"));
        SetContactLog::Get().Reset();
        NiRefPtr<NiAVObject> spMesh = ShapeOfMesh(FlatSquare(), "mesh");
        GiveData(spMesh, static_cast<C::CollisionMode>(kCase.m_uiMeshMode), C::PROPAGATE_NEVER);
        NiRefPtr<NiAVObject> spVolume = Named(new TestLeaf, "volume");
        GiveData(spVolume, C::USE_ABV, C::PROPAGATE_NEVER,
                 new NiSphereBV(1.0f, NiPoint3(0, 0, 0.5f)));
        spMesh->SetTranslate(3.0f, 0.0f, 0.0f);
        spVolume->SetTranslate(3.0f, 0.0f, 0.0f);
        spMesh->Update(0.0f);
        spVolume->Update(0.0f);
        ListenToSet(spMesh);
        ListenToSet(spVolume);

        NiAVObject* pkA = kCase.m_bMeshFirst ? static_cast<NiAVObject*>(spMesh)
                                             : static_cast<NiAVObject*>(spVolume);
        NiAVObject* pkB = kCase.m_bMeshFirst ? static_cast<NiAVObject*>(spVolume)
                                             : static_cast<NiAVObject*>(spMesh);
        NiCollisionRecord kRecord = RecordOf(pkA, pkB);
        bool bContact = false;
        EXPECT_EQ(FindTrianglesAgainstVolume(1.0f, pkA, pkB, true, kRecord, bContact), 0);
        EXPECT_TRUE(bContact);
        EXPECT_EQ(kRecord.m_ppkTriangleA, nullptr) << "no pointer into the handler is kept";
        EXPECT_EQ(kRecord.m_ppkTriangleB, nullptr);

        const std::vector<HeardRecord>& kHeard = SetContactLog::Get().m_kHeard;
        ASSERT_EQ(kHeard.size(), 4u) << "two triangles, two callbacks each";
        EXPECT_EQ(kHeard[0].m_pkListener, pkA);
        EXPECT_EQ(kHeard[1].m_pkListener, pkB);
        EXPECT_FLOAT_EQ(kHeard[0].m_fTime, 0.0f);
        for (const HeardRecord& kRecordHeard : kHeard) {
            const bool bMeshIsA = kRecordHeard.m_kA.m_pkGeometry == spMesh;
            const HeardSide& kMeshSide = bMeshIsA ? kRecordHeard.m_kA : kRecordHeard.m_kB;
            const HeardSide& kVolumeSide = bMeshIsA ? kRecordHeard.m_kB : kRecordHeard.m_kA;
            EXPECT_EQ(kMeshSide.m_pkGeometry, spMesh);
            EXPECT_TRUE(kMeshSide.m_bWorldTriangle);
            EXPECT_TRUE(kMeshSide.m_bModelTriangle);
            EXPECT_FALSE(kVolumeSide.m_bWorldTriangle);
            EXPECT_FALSE(kVolumeSide.m_bModelTriangle);
            // The triangle's own normal on its side, the volume's opposite on the other.
            ExpectPointNear(kMeshSide.m_kNormal, NiPoint3(0, 0, 1), 1e-5f);
            ExpectPointNear(kVolumeSide.m_kNormal, NiPoint3(0, 0, -1), 1e-5f);
            for (int k = 0; k < 3; k++) {
                ExpectPointNear(kMeshSide.m_akWorld[k], kMeshSide.m_akModel[k] + NiPoint3(3, 0, 0),
                                1e-5f);
            }
        }
        // The first contact is the first triangle (0 1 2) of the square.
        const HeardSide& kFirst = kCase.m_bMeshFirst ? kHeard[0].m_kA : kHeard[0].m_kB;
        const TriangleMesh kSquare = FlatSquare();
        for (int k = 0; k < 3; k++) {
            ExpectPointNear(kFirst.m_akModel[k], kSquare.Corner(0, static_cast<std::uint32_t>(k)),
                            0.0f);
        }
    }
}

TEST_F(NiCollisionPairHandlerTest, ReportAnswersEndTheTriangleLoops) {
    // Three triangles in a row on side A, each touching side B (one upright triangle across
    // them all, or a sphere holding them all); only A listens.
    struct Case {
        std::vector<std::int32_t> m_kAnswers;
        std::size_t m_uiReports;
        std::int32_t m_iResult;
    };
    const Case akCases[] = {
        {{0}, 3, 0},    {{2}, 1, 0}, // 2 ends the loops, the handler goes on with 0
        {{0, 1}, 2, 1}, {{0, 0, 2}, 3, 0}, {{1}, 1, 1},
    };
    for (bool bPairs : {true, false}) {
        for (const Case& kCase : akCases) {
            SCOPED_TRACE(std::string(bPairs ? "triangle pairs " : "against volume ") +
                         std::to_string(kCase.m_uiReports));
            SetContactLog::Get().Reset();
            SetContactLog::Get().m_kAnswers = kCase.m_kAnswers;
            NiRefPtr<NiAVObject> spRow = ShapeOfMesh(RowMesh(3), "row");
            GiveData(spRow, C::USE_TRI, C::PROPAGATE_NEVER);
            ListenToSet(spRow);
            NiRefPtr<NiAVObject> spOther;
            if (bPairs) {
                spOther = ShapeOfMesh(OneTriangle(NiPoint3(-1, 0.25f, -1), NiPoint3(5, 0.25f, -1),
                                                  NiPoint3(2, 0.25f, 3)),
                                      "across");
                GiveData(spOther, C::USE_TRI, C::PROPAGATE_NEVER);
            } else {
                spOther = Named(new TestLeaf, "ball");
                GiveData(spOther, C::USE_ABV, C::PROPAGATE_NEVER,
                         new NiSphereBV(3.0f, NiPoint3(1.5f, 0.5f, 0.0f)));
            }
            spRow->Update(0.0f);
            spOther->Update(0.0f);
            DataOf(spRow)->CreateWorldVertices();
            DataOf(spRow)->UpdateWorldVertices();
            DataOf(spOther)->CreateWorldVertices();
            DataOf(spOther)->UpdateWorldVertices();

            NiCollisionRecord kRecord = RecordOf(spRow, spOther);
            bool bContact = false;
            const std::int32_t iResult =
                bPairs ? FindTrianglePairs(1.0f, spRow, spOther, true, kRecord, bContact)
                       : FindTrianglesAgainstVolume(1.0f, spRow, spOther, true, kRecord, bContact);
            EXPECT_EQ(iResult, kCase.m_iResult);
            EXPECT_TRUE(bContact);
            ASSERT_EQ(SetContactLog::Get().m_kHeard.size(), kCase.m_uiReports);
            // Triangles in index order, each with both sides' triangles for a pair.
            const TriangleMesh kRow = RowMesh(3);
            for (std::size_t ui = 0; ui < kCase.m_uiReports; ui++) {
                const HeardRecord& kHeard = SetContactLog::Get().m_kHeard[ui];
                ExpectPointNear(kHeard.m_kA.m_akModel[0],
                                kRow.Corner(static_cast<std::uint32_t>(ui), 0), 0.0f);
                EXPECT_EQ(kHeard.m_kB.m_bWorldTriangle, bPairs);
                EXPECT_EQ(kHeard.m_kB.m_bModelTriangle, bPairs);
            }
        }
    }
}

TEST_F(NiCollisionPairHandlerTest, TrianglePairsMoveWithBothWorldVelocities) {
    // The flat square against an upright triangle 3 above it, closing at 0.5 + 0.5: the lowest
    // vertex reaches the square at time 2.
    NiRefPtr<NiAVObject> spFlat = ShapeOfMesh(FlatSquare(), "flat");
    NiRefPtr<NiAVObject> spUp = ShapeOfMesh(
        OneTriangle(NiPoint3(0, -0.5f, 2), NiPoint3(0, 0.5f, 2), NiPoint3(0, 0, 4)), "up");
    GiveData(spFlat, C::USE_TRI, C::PROPAGATE_NEVER)->SetWorldVelocity(NiPoint3(0, 0, 0.5f));
    GiveData(spUp, C::USE_TRI, C::PROPAGATE_NEVER)->SetWorldVelocity(NiPoint3(0, 0, -0.5f));
    ListenToSet(spFlat);
    for (NiAVObject* pkObject :
         {static_cast<NiAVObject*>(spFlat), static_cast<NiAVObject*>(spUp)}) {
        pkObject->Update(0.0f);
        DataOf(pkObject)->CreateWorldVertices();
        DataOf(pkObject)->UpdateWorldVertices();
    }
    struct Case {
        float m_fDt;
        bool m_bContact;
    };
    const Case akCases[] = {{1.5f, false}, {3.0f, true}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_fDt);
        SetContactLog::Get().Reset();
        NiCollisionRecord kRecord = RecordOf(spFlat, spUp);
        bool bContact = false;
        EXPECT_EQ(FindTrianglePairs(kCase.m_fDt, spFlat, spUp, true, kRecord, bContact), 0);
        EXPECT_EQ(bContact, kCase.m_bContact);
        if (kCase.m_bContact) {
            ASSERT_FALSE(SetContactLog::Get().m_kHeard.empty());
            EXPECT_NEAR(SetContactLog::Get().m_kHeard[0].m_fTime, 2.0f, 1e-4f);
        } else {
            EXPECT_TRUE(SetContactLog::Get().m_kHeard.empty());
        }
    }
}

TEST_F(NiCollisionPairHandlerTest, TrianglesThatRepeatAVertexNeverTouch) {
    // Side A's triangles lie across side B's upright triangle and inside its sphere, but all
    // except the optional proper one repeat an index.
    for (bool bProper : {false, true}) {
        SCOPED_TRACE(bProper ? "with a proper triangle" : "degenerate only");
        TriangleMesh kMesh = FlatSquare();
        kMesh.m_kList = {0, 1, 1, 2, 2, 2, 0, 0, 3, 3, 1, 3};
        if (bProper) {
            kMesh.m_kList.insert(kMesh.m_kList.end(), {0, 1, 2});
        }
        NiRefPtr<NiAVObject> spMesh = ShapeOfMesh(kMesh, "mesh");
        GiveData(spMesh, C::USE_TRI, C::PROPAGATE_NEVER);
        ListenToSet(spMesh);
        NiRefPtr<NiAVObject> spUp = ShapeOfMesh(UprightSquare(), "up");
        GiveData(spUp, C::USE_TRI, C::PROPAGATE_NEVER, new NiSphereBV(2.0f));
        spMesh->Update(0.0f);
        spUp->Update(0.0f);
        for (NiAVObject* pkObject :
             {static_cast<NiAVObject*>(spMesh), static_cast<NiAVObject*>(spUp)}) {
            DataOf(pkObject)->CreateWorldVertices();
            DataOf(pkObject)->UpdateWorldVertices();
        }
        // Each order of the pair, and the triangles against the upright square's sphere
        // (the mesh side is A by its mode; the upright side's volume is used).
        const std::size_t uiPerProper = 2; // the proper triangle crosses both upright ones
        struct Run {
            NiAVObject* m_pkA;
            NiAVObject* m_pkB;
            bool m_bPairs;
            std::size_t m_uiReports;
        };
        const Run akRuns[] = {
            {spMesh, spUp, true, bProper ? uiPerProper : 0},
            {spUp, spMesh, true, bProper ? uiPerProper : 0},
        };
        for (const Run& kRun : akRuns) {
            SetContactLog::Get().Reset();
            NiCollisionRecord kRecord = RecordOf(kRun.m_pkA, kRun.m_pkB);
            bool bContact = false;
            EXPECT_EQ(FindTrianglePairs(1.0f, kRun.m_pkA, kRun.m_pkB, true, kRecord, bContact), 0);
            EXPECT_EQ(bContact, bProper);
            EXPECT_EQ(SetContactLog::Get().m_kHeard.size(), kRun.m_uiReports);
        }
        SetContactLog::Get().Reset();
        DataOf(spUp)->SetCollisionMode(C::USE_ABV);
        NiCollisionRecord kRecord = RecordOf(spMesh, spUp);
        bool bContact = false;
        EXPECT_EQ(FindTrianglesAgainstVolume(1.0f, spMesh, spUp, true, kRecord, bContact), 0);
        EXPECT_EQ(bContact, bProper);
        EXPECT_EQ(SetContactLog::Get().m_kHeard.size(), bProper ? 1u : 0u);
    }
}

TEST_F(NiCollisionPairHandlerTest, AMissingVolumeOrDataGivesNoContact) {
    NiRefPtr<NiAVObject> spMesh = ShapeOfMesh(FlatSquare(), "mesh");
    GiveData(spMesh, C::USE_TRI, C::PROPAGATE_NEVER);
    ListenToSet(spMesh);
    NiRefPtr<NiAVObject> spVolume = Named(new TestLeaf, "volume");
    C* pkVolume = GiveData(spVolume, C::USE_ABV, C::PROPAGATE_NEVER);
    NiRefPtr<NiAVObject> spBare = ShapeOfMesh(UprightSquare(), "bare");
    spMesh->Update(0.0f);
    spVolume->Update(0.0f);
    spBare->Update(0.0f);
    bool bContact = false;
    NiCollisionRecord kRecord = RecordOf(spMesh, spVolume);
    EXPECT_EQ(FindTrianglesAgainstVolume(1.0f, spMesh, spVolume, true, kRecord, bContact), 0);
    kRecord = RecordOf(spMesh, spBare);
    EXPECT_EQ(FindTrianglesAgainstVolume(1.0f, spMesh, spBare, true, kRecord, bContact), 0);
    EXPECT_EQ(FindTrianglePairs(1.0f, spMesh, spBare, true, kRecord, bContact), 0);
    EXPECT_EQ(FindTrianglePairs(1.0f, spBare, spMesh, true, kRecord, bContact), 0);
    EXPECT_FALSE(bContact);
    EXPECT_TRUE(SetContactLog::Get().m_kHeard.empty());

    // A volume changed in model space since the last world update is carried to the world
    // before the triangles are tried: a small sphere far off, then grown to reach the square.
    pkVolume->SetModelVolume(new NiSphereBV(0.1f, NiPoint3(0, 0, 5)));
    kRecord = RecordOf(spMesh, spVolume);
    EXPECT_EQ(FindTrianglesAgainstVolume(1.0f, spMesh, spVolume, true, kRecord, bContact), 0);
    EXPECT_FALSE(bContact);
    static_cast<NiSphereBV*>(pkVolume->GetModelVolume())->SetRadius(5.0f);
    EXPECT_EQ(FindTrianglesAgainstVolume(1.0f, spMesh, spVolume, true, kRecord, bContact), 0);
    EXPECT_TRUE(bContact);
}

} // namespace
