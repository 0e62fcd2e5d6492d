// The subtree traversal on scenes built in code: which pairs a collision set tests (through a
// spy on the sphere-sphere find) under each propagation mode with and without a contact, the
// skipped NOTEST entries, switch nodes and the pairing of colliders; how callbacks end pairs
// and traversals under both report rules and where each looks for its callbacks; the volumes
// a pair is prepared with; and the handler of every collision case.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionSet.h"
#include "engine/collision/NiCollisionTraversal.h"
#include "engine/collision/tests/CollisionSetTestSupport.h"
#include "engine/collision/tests/RoutineTestSupport.h"
#include "engine/core/scene/NiSwitchNode.h"

namespace {

using C = NiCollisionData;

class NiCollisionTraversalTest : public CollisionSetTest {};

// TestedPairs
//   The pairs the spy heard of during one TestCollisions of kSet.
std::string TestedPairs(NiCollisionSet& kSet) {
    PairLog::Get().m_kTested.clear();
    kSet.TestCollisions(1.0f);
    return Joined(PairLog::Get().m_kTested);
}

TEST_F(NiCollisionTraversalTest, PropagationModesDescendByWhatThePairTestFound) {
    // Node X (child x1) under a registered root without data, against the leaf O; X is the
    // first side (a collider) or the second (a collidee).
    struct Case {
        bool m_bNodeFirst;
        std::uint32_t m_uiMode;
        std::uint32_t m_uiPropagation;
        bool m_bFound;
        const char* m_pcPairs;
    };
    const Case akCases[] = {
        // First side: ON_SUCCESS and ON_FAILURE descend whatever was found.
        {true, C::USE_ABV, C::PROPAGATE_ON_SUCCESS, true, "X:O x1:O"},
        {true, C::USE_ABV, C::PROPAGATE_ON_SUCCESS, false, "X:O x1:O"},
        {true, C::USE_ABV, C::PROPAGATE_ON_FAILURE, true, "X:O x1:O"},
        {true, C::USE_ABV, C::PROPAGATE_ON_FAILURE, false, "X:O x1:O"},
        {true, C::USE_ABV, C::PROPAGATE_ALWAYS, false, "X:O x1:O"},
        {true, C::USE_ABV, C::PROPAGATE_NEVER, true, "X:O"},
        {true, C::NOTEST, C::PROPAGATE_ALWAYS, false, "x1:O"},
        {true, C::NOTEST, C::PROPAGATE_ON_SUCCESS, false, "x1:O"},
        {true, C::NOTEST, C::PROPAGATE_NEVER, false, ""},
        // Second side: the found flag decides.
        {false, C::USE_ABV, C::PROPAGATE_ON_SUCCESS, true, "O:X O:x1"},
        {false, C::USE_ABV, C::PROPAGATE_ON_SUCCESS, false, "O:X"},
        {false, C::USE_ABV, C::PROPAGATE_ON_FAILURE, true, "O:X"},
        {false, C::USE_ABV, C::PROPAGATE_ON_FAILURE, false, "O:X O:x1"},
        {false, C::USE_ABV, C::PROPAGATE_ALWAYS, true, "O:X O:x1"},
        {false, C::USE_ABV, C::PROPAGATE_ALWAYS, false, "O:X O:x1"},
        {false, C::USE_ABV, C::PROPAGATE_NEVER, true, "O:X"},
        {false, C::NOTEST, C::PROPAGATE_ALWAYS, false, "O:x1"},
        {false, C::NOTEST, C::PROPAGATE_ON_FAILURE, false, ""},
        {false, C::NOTEST, C::PROPAGATE_NEVER, false, ""},
    };
    SpyOnSphereFinds();
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.m_bNodeFirst ? "first " : "second ") +
                     std::to_string(kCase.m_uiMode) + " " + std::to_string(kCase.m_uiPropagation) +
                     (kCase.m_bFound ? " found" : " not found"));
        PairLog::Get().Reset();
        NiRefPtr<NiNode> spNode = Named(new NiNode, "X");
        GiveData(spNode, static_cast<C::CollisionMode>(kCase.m_uiMode),
                 static_cast<C::PropagationMode>(kCase.m_uiPropagation), new NiSphereBV(1.0f));
        spNode->AttachChild(VolumeLeaf("x1"));
        NiRefPtr<NiNode> spRoot = Attach(new NiNode, {spNode});
        NiRefPtr<NiAVObject> spOther = VolumeLeaf("O");
        PairLog::Get().m_kTouching = {"X:O", "O:X"};
        if (!kCase.m_bFound) {
            PairLog::Get().m_kTouching.clear();
        }

        NiCollisionSet kSet;
        kSet.AddCollider(kCase.m_bNodeFirst ? static_cast<NiAVObject*>(spRoot)
                                            : static_cast<NiAVObject*>(spOther),
                         false, -1, 1);
        kSet.AddCollidee(kCase.m_bNodeFirst ? static_cast<NiAVObject*>(spOther)
                                            : static_cast<NiAVObject*>(spRoot),
                         false, -1, 1);
        EXPECT_EQ(TestedPairs(kSet), kCase.m_pcPairs);
    }
}

TEST_F(NiCollisionTraversalTest, TwoDescendingNodesMeetEveryPairOfObjectsOnce) {
    SpyOnSphereFinds();
    NiRefPtr<NiNode> spA = Named(new NiNode, "A");
    GiveData(spA, C::USE_ABV, C::PROPAGATE_ALWAYS, new NiSphereBV(1.0f));
    Attach(spA, {VolumeLeaf("a1"), VolumeLeaf("a2")});
    NiRefPtr<NiNode> spB = Named(new NiNode, "B");
    GiveData(spB, C::USE_ABV, C::PROPAGATE_ALWAYS, new NiSphereBV(1.0f));
    Attach(spB, {VolumeLeaf("b1")});
    NiCollisionSet kSet;
    kSet.AddCollider(spA, false, -1, 1);
    kSet.AddCollidee(spB, false, -1, 1);
    // B's children against A first, then each child of A against B and its children.
    EXPECT_EQ(TestedPairs(kSet), "A:B A:b1 a1:B a1:b1 a2:B a2:b1");
    EXPECT_EQ(TestedPairs(kSet), "A:B A:b1 a1:B a1:b1 a2:B a2:b1") << "no state is kept";
    EXPECT_FALSE(kSet.GetColliderAt(0)->m_bPhase);
}

TEST_F(NiCollisionTraversalTest, NotestEntriesAreSkippedUnlessTheyPropagateAlways) {
    // A registered node R with the child r1, as collider or collidee against the leaf O.
    struct Case {
        bool m_bHasData;
        std::uint32_t m_uiPropagation;
        bool m_bCollider;
        const char* m_pcPairs;
    };
    const Case akCases[] = {
        {true, C::PROPAGATE_NEVER, true, ""},
        {true, C::PROPAGATE_ON_SUCCESS, true, ""},
        {true, C::PROPAGATE_ALWAYS, true, "r1:O"},
        {true, C::PROPAGATE_NEVER, false, ""},
        {true, C::PROPAGATE_ON_FAILURE, false, ""},
        {true, C::PROPAGATE_ALWAYS, false, "O:r1"},
        {false, 0, true, "r1:O"},
        {false, 0, false, "O:r1"},
    };
    SpyOnSphereFinds();
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.m_bHasData) + " " +
                     std::to_string(kCase.m_uiPropagation) + " " +
                     std::to_string(kCase.m_bCollider));
        NiRefPtr<NiNode> spRoot = Named(new NiNode, "R");
        if (kCase.m_bHasData) {
            GiveData(spRoot, C::NOTEST, static_cast<C::PropagationMode>(kCase.m_uiPropagation));
        }
        spRoot->AttachChild(VolumeLeaf("r1"));
        NiRefPtr<NiAVObject> spOther = VolumeLeaf("O");
        NiCollisionSet kSet;
        if (kCase.m_bCollider) {
            kSet.AddCollider(spRoot, false, -1, 1);
            kSet.AddCollidee(spOther, false, -1, 1);
        } else {
            kSet.AddCollider(spOther, false, -1, 1);
            kSet.AddCollidee(spRoot, false, -1, 1);
        }
        EXPECT_EQ(TestedPairs(kSet), kCase.m_pcPairs);
    }
}

TEST_F(NiCollisionTraversalTest, ASwitchNodeWithoutDataStandsForItsActiveChild) {
    struct Case {
        bool m_bSwitch;
        std::int32_t m_iIndex;
        bool m_bHasData;
        const char* m_pcPairs;
    };
    const Case akCases[] = {
        {true, 1, false, "s1:O"},
        {true, 0, false, "s0:O"},
        {true, -1, false, ""},
        {false, 0, false, "s0:O s1:O"},
        // With collision data the switch node descends like any node.
        {true, 1, true, "s0:O s1:O"},
    };
    SpyOnSphereFinds();
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.m_bSwitch) + " " + std::to_string(kCase.m_iIndex) + " " +
                     std::to_string(kCase.m_bHasData));
        NiRefPtr<NiNode> spNode;
        if (kCase.m_bSwitch) {
            auto* pkSwitch = new NiSwitchNode;
            spNode = pkSwitch;
            Attach(spNode, {VolumeLeaf("s0"), VolumeLeaf("s1")});
            pkSwitch->SetIndex(kCase.m_iIndex);
        } else {
            spNode = Attach(new NiNode, {VolumeLeaf("s0"), VolumeLeaf("s1")});
        }
        if (kCase.m_bHasData) {
            GiveData(spNode, C::NOTEST, C::PROPAGATE_ALWAYS);
        }
        NiRefPtr<NiAVObject> spOther = VolumeLeaf("O");
        NiCollisionSet kSet;
        kSet.AddCollider(spNode, false, -1, 1);
        kSet.AddCollidee(spOther, false, -1, 1);
        EXPECT_EQ(TestedPairs(kSet), kCase.m_pcPairs);
    }
}

TEST_F(NiCollisionTraversalTest, CollidersArePairedOnceAndThenWithEveryCollidee) {
    SpyOnSphereFinds();
    NiRefPtr<NiAVObject> aspColliders[] = {VolumeLeaf("c0"), VolumeLeaf("c1"), VolumeLeaf("c2")};
    NiRefPtr<NiAVObject> spSkipped = Named(new TestLeaf, "skipped");
    GiveData(spSkipped, C::NOTEST, C::PROPAGATE_NEVER);
    NiRefPtr<NiAVObject> aspCollidees[] = {VolumeLeaf("e0"), VolumeLeaf("e1")};
    NiCollisionSet kSet;
    kSet.AddCollider(aspColliders[0], false, -1, 1);
    kSet.AddCollider(spSkipped, false, -1, 1);
    kSet.AddCollider(aspColliders[1], false, -1, 1);
    kSet.AddCollider(aspColliders[2], false, -1, 1);
    for (const NiRefPtr<NiAVObject>& spCollidee : aspCollidees) {
        kSet.AddCollidee(spCollidee, false, -1, 1);
    }
    EXPECT_EQ(TestedPairs(kSet), "c0:c1 c0:c2 c0:e0 c0:e1 c1:c2 c1:e0 c1:e1 c2:e0 c2:e1");

    // Without colliders nothing is tested; collidees are never paired with each other.
    kSet.RemoveCollider(aspColliders[0]);
    kSet.RemoveCollider(aspColliders[1]);
    kSet.RemoveCollider(aspColliders[2]);
    EXPECT_EQ(TestedPairs(kSet), "");
}

TEST_F(NiCollisionTraversalTest, ACallbackEndsItsOwnTraversalButNotTheLoop) {
    // Collider R without data over a1 and a2 (both listening), collidees e1 and e2; every
    // volume pair touches and the first contact heard gets the answer of the case.
    struct Case {
        std::int32_t m_iAnswer;
        const char* m_pcPairs;
    };
    const Case akCases[] = {
        {0, "a1:e1 a2:e1 a1:e2 a2:e2"},
        {1, "a1:e1 a1:e2 a2:e2"}, // a2 against e1 is never tested
        {2, "a1:e1 a2:e1 a1:e2 a2:e2"},
    };
    SpyOnSphereFinds();
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_iAnswer);
        PairLog::Get().Reset();
        SetContactLog::Get().Reset();
        NiRefPtr<NiAVObject> spA1 = VolumeLeaf("a1", C::PROPAGATE_NEVER);
        NiRefPtr<NiAVObject> spA2 = VolumeLeaf("a2", C::PROPAGATE_NEVER);
        ListenToSet(spA1);
        ListenToSet(spA2);
        NiRefPtr<NiNode> spRoot = Attach(new NiNode, {spA1, spA2});
        NiRefPtr<NiAVObject> spE1 = VolumeLeaf("e1");
        NiRefPtr<NiAVObject> spE2 = VolumeLeaf("e2");
        PairLog::Get().m_kTouching = {"*"};
        SetContactLog::Get().m_kAnswers = {kCase.m_iAnswer};
        NiCollisionSet kSet;
        kSet.AddCollider(spRoot, false, -1, 1);
        kSet.AddCollidee(spE1, false, -1, 1);
        kSet.AddCollidee(spE2, false, -1, 1);
        EXPECT_EQ(TestedPairs(kSet), kCase.m_pcPairs);
        // Each contact is heard once, by the listening side.
        ASSERT_FALSE(SetContactLog::Get().m_kHeard.empty());
        EXPECT_EQ(SetContactLog::Get().m_kHeard[0].m_pkListener, spA1);
        EXPECT_EQ(SetContactLog::Get().m_kHeard[0].m_kA.m_pkRegistered, spRoot);
        EXPECT_EQ(SetContactLog::Get().m_kHeard[0].m_kA.m_pkGeometry, spA1);
        EXPECT_EQ(SetContactLog::Get().m_kHeard[0].m_kB.m_pkRegistered, spE1);
    }
}

// What the two test callbacks heard, by the kind of object they were installed on.
struct CallLog {
    std::vector<std::string> m_kCalls;
    std::vector<std::int32_t> m_kAnswers;
    static CallLog& Get() {
        static CallLog s_kLog;
        return s_kLog;
    }
};

// AnswerAs
//   Logs "<kind>:<geometry A's name>" and answers the next answer (0 once they run out).
std::int32_t AnswerAs(const char* pcKind, const NiCollisionRecord& kRecord) {
    CallLog& kLog = CallLog::Get();
    kLog.m_kCalls.push_back(std::string(pcKind) + ":" + kRecord.m_pkGeometryA->GetName());
    const std::size_t uiCall = kLog.m_kCalls.size();
    return uiCall <= kLog.m_kAnswers.size() ? kLog.m_kAnswers[uiCall - 1] : 0;
}
std::int32_t RegisteredCallback(NiCollisionRecord& kRecord) {
    return AnswerAs("registered", kRecord);
}
std::int32_t GeometryCallback(NiCollisionRecord& kRecord) {
    return AnswerAs("geometry", kRecord);
}

TEST_F(NiCollisionTraversalTest, VolumesAndTreesReportByTheirOwnRulesAndLookups) {
    // Collider R (NOTEST, PROPAGATE_ALWAYS, or no data) over g1 and g2, both touching the collidee
    // E; the first contact's two callbacks answer as the case says. A volume pair reports through
    // the collision data (geometry callback first, 1 wins over 2: the traversal ends before g2), a
    // tree pair through the tree (registered callback first, 2 wins over 1: only the pair
    // ends, g2 is tested).
    struct Case {
        bool m_bTrees;
        bool m_bRegisteredCallback;
        bool m_bGeometryCallback;
        std::int32_t m_iAnswerA;
        std::int32_t m_iAnswerB;
        const char* m_pcCalls;
    };
    const Case akCases[] = {
        {false, true, true, 2, 1, "geometry:g1 geometry:E"},
        {false, true, true, 1, 2, "geometry:g1 geometry:E"},
        {false, true, false, 2, 1, "registered:g1 geometry:E"},
        {false, false, true, 1, 2, "geometry:g1 geometry:E"},
        {true, true, true, 2, 1, "registered:g1 geometry:E registered:g2 geometry:E"},
        {true, true, true, 1, 2, "registered:g1 geometry:E registered:g2 geometry:E"},
        {true, true, false, 2, 1, "registered:g1 geometry:E registered:g2 geometry:E"},
        {true, false, true, 1, 2, "geometry:g1 geometry:E geometry:g2 geometry:E"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.m_bTrees) + " " +
                     std::to_string(kCase.m_bRegisteredCallback) + " " +
                     std::to_string(kCase.m_bGeometryCallback) + " " +
                     std::to_string(kCase.m_iAnswerA) + std::to_string(kCase.m_iAnswerB));
        CallLog::Get() = CallLog();
        CallLog::Get().m_kAnswers = {kCase.m_iAnswerA, kCase.m_iAnswerB};
        NiRefPtr<NiAVObject> aspG[2];
        NiRefPtr<NiAVObject> spE;
        const char* apcNames[2] = {"g1", "g2"};
        for (int i = 0; i < 2; i++) {
            if (kCase.m_bTrees) {
                TriangleMesh kTriangle;
                kTriangle.m_kVertices = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};
                kTriangle.m_kList = {0, 1, 2};
                aspG[i] = ShapeOfMesh(kTriangle, apcNames[i]);
                GiveData(aspG[i], C::USE_OBB, C::PROPAGATE_NEVER);
            } else {
                aspG[i] = VolumeLeaf(apcNames[i]);
            }
            if (kCase.m_bGeometryCallback) {
                C* pkData = NiDynamicCast<C>(aspG[i]->GetCollisionObject());
                pkData->SetCollideCallback(&GeometryCallback);
            }
        }
        if (kCase.m_bTrees) {
            TriangleMesh kTriangle;
            kTriangle.m_kVertices = {{0, -0.5f, -1}, {0, 0.5f, -1}, {0, 0, 1}};
            kTriangle.m_kList = {0, 1, 2};
            spE = ShapeOfMesh(kTriangle, "E");
            GiveData(spE, C::USE_OBB, C::PROPAGATE_NEVER);
        } else {
            spE = VolumeLeaf("E");
        }
        NiDynamicCast<C>(spE->GetCollisionObject())->SetCollideCallback(&GeometryCallback);
        // Without the registered callback R has no collision data at all: the tree's lookup
        // falls back to the geometry only then.
        NiRefPtr<NiNode> spRoot = Named(new NiNode, "R");
        if (kCase.m_bRegisteredCallback) {
            GiveData(spRoot, C::NOTEST, C::PROPAGATE_ALWAYS)
                ->SetCollideCallback(&RegisteredCallback);
        }
        Attach(spRoot, {aspG[0], aspG[1]});
        spRoot->Update(0.0f);
        spE->Update(0.0f);

        NiCollisionSet kSet;
        kSet.AddCollider(spRoot, false, -1, 1);
        kSet.AddCollidee(spE, false, -1, 1);
        kSet.TestCollisions(1.0f);
        EXPECT_EQ(Joined(CallLog::Get().m_kCalls), kCase.m_pcCalls);
    }
}

TEST_F(NiCollisionTraversalTest, ManyVerticesGetABoxForThePreTestOfTheirPair) {
    // A triangle side over a 4 x 4 grid (25 vertices, 26 with one unused vertex more) that
    // lies in the unit sphere of the other side; the box-sphere pre-test is replaced by one
    // that counts its calls and keeps the pair apart.
    static int s_iPreTests = 0;
    s_iPreTests = 0;
    NiBoundingVolume::SetTestFunction(
        NiBoundingVolume::BOX_BV, NiBoundingVolume::SPHERE_BV,
        [](float, NiBoundingVolume&, const NiPoint3&, NiBoundingVolume&, const NiPoint3&) {
            s_iPreTests++;
            return false;
        });
    struct Case {
        std::uint32_t m_uiMode;
        std::uint16_t m_usVertices;
        bool m_bModelVolume;
        bool m_bBox;
        int m_iPreTests;
        bool m_bContact;
    };
    const Case akCases[] = {
        {C::USE_TRI, 25, false, false, 0, true},
        {C::USE_TRI, 26, false, true, 1, false},
        {C::USE_OBB, 25, false, false, 0, true},
        {C::USE_OBB, 26, false, true, 1, false},
        // A model volume of its own is kept (a sphere: the sphere-sphere test runs).
        {C::USE_TRI, 26, true, false, 0, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.m_uiMode) + " " + std::to_string(kCase.m_usVertices) +
                     " " + std::to_string(kCase.m_bModelVolume));
        s_iPreTests = 0;
        SetContactLog::Get().Reset();
        TriangleMesh kMesh = GridMesh(4, 4, 0.2f, false);
        for (NiPoint3& kVertex : kMesh.m_kVertices) {
            kVertex = kVertex - NiPoint3(0.4f, 0.4f, 0.0f);
        }
        if (kCase.m_usVertices == 26) {
            kMesh.m_kVertices.emplace_back(0.0f, 0.0f, 0.1f);
        }
        ASSERT_EQ(kMesh.VertexCount(), kCase.m_usVertices);
        NiRefPtr<NiAVObject> spShape = ShapeOfMesh(kMesh, "mesh");
        C* pkData =
            GiveData(spShape, static_cast<C::CollisionMode>(kCase.m_uiMode), C::PROPAGATE_NEVER,
                     kCase.m_bModelVolume ? new NiSphereBV(0.8f) : nullptr);
        ListenToSet(spShape);
        NiRefPtr<NiAVObject> spVolume = VolumeLeaf("V");
        spShape->Update(0.0f);
        spVolume->Update(0.0f);

        NiCollisionSet kSet;
        kSet.AddCollider(spShape, false, -1, 1);
        kSet.AddCollidee(spVolume, false, -1, 1);
        kSet.TestCollisions(1.0f);
        EXPECT_EQ(s_iPreTests, kCase.m_iPreTests);
        EXPECT_EQ(!SetContactLog::Get().m_kHeard.empty(), kCase.m_bContact);
        ASSERT_EQ(pkData->GetModelVolume() != nullptr, kCase.m_bBox || kCase.m_bModelVolume);
        if (kCase.m_bBox) {
            ASSERT_EQ(pkData->GetModelVolume()->GetType(), NiBoundingVolume::BOX_BV);
            const NiBox& kBox = static_cast<NiBoxBV*>(pkData->GetModelVolume())->GetBox();
            for (const NiPoint3& kVertex : kMesh.m_kVertices) {
                EXPECT_TRUE(BoxHolds(kBox, kVertex, 1e-4f));
            }
        }
    }
}

TEST_F(NiCollisionTraversalTest, AVolumePairOfUseAbvSkipsThePreTest) {
    static int s_iPreTests = 0;
    s_iPreTests = 0;
    NiBoundingVolume::SetTestFunction(
        NiBoundingVolume::SPHERE_BV, NiBoundingVolume::SPHERE_BV,
        [](float, NiBoundingVolume&, const NiPoint3&, NiBoundingVolume&, const NiPoint3&) {
            s_iPreTests++;
            return false;
        });
    NiRefPtr<NiAVObject> spA = VolumeLeaf("A");
    NiRefPtr<NiAVObject> spB = VolumeLeaf("B");
    ListenToSet(spA);
    spA->Update(0.0f);
    spB->Update(0.0f);
    NiCollisionSet kSet;
    kSet.AddCollider(spA, false, -1, 1);
    kSet.AddCollidee(spB, false, -1, 1);
    kSet.TestCollisions(1.0f);
    EXPECT_EQ(s_iPreTests, 0);
    ASSERT_EQ(SetContactLog::Get().m_kHeard.size(), 1u);
    EXPECT_FLOAT_EQ(SetContactLog::Get().m_kHeard[0].m_fTime, 0.0f);
}

TEST_F(NiCollisionTraversalTest, ABoundSideAgainstTrianglesGetsItsBoundAsAModelSphere) {
    // Case 6: the USE_NIBOUND leaf's world bound, brought into its model space, becomes its
    // model sphere, made on the first test and written over on the next.
    NiRefPtr<NiAVObject> spShape = ShapeOfMesh(FlatSquare(), "mesh");
    GiveData(spShape, C::USE_TRI, C::PROPAGATE_NEVER);
    ListenToSet(spShape);
    NiRefPtr<TestLeaf> spLeaf = Named(new TestLeaf(NiBound(NiPoint3(0, 0, 0.5f), 0.5f)), "N");
    C* pkBound = GiveData(spLeaf, C::USE_NIBOUND, C::PROPAGATE_NEVER);
    spLeaf->SetTranslate(0.2f, 0.0f, 0.0f);
    spLeaf->SetScale(2.0f);
    spShape->Update(0.0f);
    spLeaf->Update(0.0f);
    NiCollisionSet kSet;
    kSet.AddCollider(spLeaf, false, -1, 1);
    kSet.AddCollidee(spShape, false, -1, 1);
    kSet.TestCollisions(1.0f);

    ASSERT_TRUE(pkBound->GetModelVolume());
    ASSERT_EQ(pkBound->GetModelVolume()->GetType(), NiBoundingVolume::SPHERE_BV);
    auto* pkSphere = static_cast<NiSphereBV*>(pkBound->GetModelVolume());
    ExpectPointNear(pkSphere->GetCenter(), NiPoint3(0, 0, 0.5f), 1e-5f);
    EXPECT_NEAR(pkSphere->GetRadius(), 0.5f, 1e-6f);
    ASSERT_EQ(SetContactLog::Get().m_kHeard.size(), 1u) << "the world sphere reaches the square";
    // The triangles are side B; their callback hears the record turned to their side.
    const HeardRecord& kHeard = SetContactLog::Get().m_kHeard[0];
    EXPECT_EQ(kHeard.m_pkListener, spShape);
    EXPECT_TRUE(kHeard.m_kA.m_bWorldTriangle);
    EXPECT_FALSE(kHeard.m_kB.m_bWorldTriangle);

    // A larger bound is written into the same sphere, and its world sphere follows.
    spLeaf->m_kModelBound = NiBound(NiPoint3(0, 0, 1.0f), 1.0f);
    spLeaf->Update(0.0f);
    kSet.TestCollisions(1.0f);
    EXPECT_EQ(pkBound->GetModelVolume(), pkSphere);
    ExpectPointNear(pkSphere->GetCenter(), NiPoint3(0, 0, 1.0f), 1e-5f);
    EXPECT_NEAR(pkSphere->GetRadius(), 1.0f, 1e-6f);
    auto* pkWorld = static_cast<NiSphereBV*>(pkBound->GetWorldVolume());
    ExpectPointNear(pkWorld->GetCenter(), spLeaf->GetWorldBound().GetCenter(), 1e-5f);
    EXPECT_NEAR(pkWorld->GetRadius(), spLeaf->GetWorldBound().GetRadius(), 1e-5f);
}

// The objects of the case table by collision mode; each lies at (10, 0, 0) so that world and
// model positions differ. Triangle objects (and, when asked, volume objects) are shapes, of the
// flat square on side A and the upright one on side B; volume objects carry a unit sphere at
// their origin; the others are leaves of bound radius 1.
NiRefPtr<NiAVObject> CaseObject(std::uint32_t uiMode, bool bSideA, bool bShape,
                                const char* pcName) {
    NiRefPtr<NiAVObject> spObject;
    const auto eMode = static_cast<C::CollisionMode>(uiMode);
    if (eMode == C::USE_OBB || eMode == C::USE_TRI || bShape) {
        spObject = ShapeOfMesh(bSideA ? FlatSquare() : UprightSquare(), pcName);
        GiveData(spObject, eMode, C::PROPAGATE_NEVER,
                 eMode == C::USE_ABV ? new NiSphereBV(1.0f) : nullptr);
    } else {
        spObject = Named(new TestLeaf, pcName);
        GiveData(spObject, eMode, eMode == C::NOTEST ? C::PROPAGATE_ALWAYS : C::PROPAGATE_NEVER,
                 eMode == C::USE_ABV ? new NiSphereBV(1.0f) : nullptr);
    }
    spObject->SetTranslate(10.0f, 0.0f, 0.0f);
    spObject->Update(0.0f);
    ListenToSet(spObject);
    return spObject;
}

TEST_F(NiCollisionTraversalTest, EachCollisionCaseGoesToItsHandler) {
    // Collider A against collidee B, both touching at the start; what A's callback hears.
    struct Case {
        std::uint32_t m_uiModeA;
        std::uint32_t m_uiModeB;
        bool m_bWorldVerticesFirst;
        std::int32_t m_iCase;
        bool m_bContact;
        bool m_bTriangleA;
        bool m_bTriangleB;
    };
    const Case akCases[] = {
        {C::USE_OBB, C::USE_OBB, false, 0, true, true, true},       // trees
        {C::USE_OBB, C::USE_TRI, false, 1, true, true, true},       // trees
        {C::USE_OBB, C::USE_ABV, false, 2, true, true, false},      // triangles against volume
        {C::USE_OBB, C::USE_ABV, true, 2, true, true, true},        // trees
        {C::USE_OBB, C::USE_NIBOUND, false, 3, true, false, false}, // bounds
        {C::USE_TRI, C::USE_TRI, false, 4, true, true, true},       // triangle pairs
        {C::USE_TRI, C::USE_ABV, false, 5, true, true, false},      // triangles against volume
        {C::USE_ABV, C::USE_TRI, false, 5, true, false, true},
        {C::USE_TRI, C::USE_NIBOUND, false, 6, true, true, false},      // against the bound sphere
        {C::USE_ABV, C::USE_ABV, false, 7, true, false, false},         // volumes
        {C::USE_ABV, C::USE_NIBOUND, false, 8, true, false, false},     // volume and bound sphere
        {C::USE_NIBOUND, C::USE_NIBOUND, false, 9, true, false, false}, // bounds
        {C::NOTEST, C::USE_ABV, false, 10, false, false, false},
        {C::USE_TRI, C::NOTEST, false, 10, false, false, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.m_uiModeA) + " " + std::to_string(kCase.m_uiModeB) +
                     (kCase.m_bWorldVerticesFirst ? " with world vertices" : ""));
        SetContactLog::Get().Reset();
        const bool bShapes = kCase.m_bWorldVerticesFirst;
        NiRefPtr<NiAVObject> spA = CaseObject(kCase.m_uiModeA, true, bShapes, "A");
        NiRefPtr<NiAVObject> spB = CaseObject(kCase.m_uiModeB, false, bShapes, "B");
        if (kCase.m_bWorldVerticesFirst) {
            NiDynamicCast<C>(spA->GetCollisionObject())->CreateWorldVertices();
            NiDynamicCast<C>(spB->GetCollisionObject())->CreateWorldVertices();
        }
        ASSERT_EQ(C::GetCollisionCase(spA, spB), kCase.m_iCase);

        NiCollisionSet kSet;
        kSet.AddCollider(spA, false, -1, 1);
        kSet.AddCollidee(spB, false, -1, 1);
        kSet.TestCollisions(1.0f);
        const std::vector<HeardRecord>& kHeard = SetContactLog::Get().m_kHeard;
        ASSERT_EQ(!kHeard.empty(), kCase.m_bContact);
        if (!kCase.m_bContact) {
            continue;
        }
        // A's callback first, then B's with the sides exchanged.
        ASSERT_GE(kHeard.size(), 2u);
        const HeardRecord& kFirst = kHeard[0];
        const HeardRecord& kSecond = kHeard[1];
        EXPECT_EQ(kFirst.m_pkListener, spA);
        EXPECT_EQ(kFirst.m_kA.m_pkRegistered, spA);
        EXPECT_EQ(kFirst.m_kA.m_pkGeometry, spA);
        EXPECT_EQ(kFirst.m_kB.m_pkGeometry, spB);
        EXPECT_EQ(kSecond.m_pkListener, spB);
        EXPECT_EQ(kSecond.m_kA.m_pkGeometry, spB);
        EXPECT_EQ(kSecond.m_kB.m_pkRegistered, spA);
        EXPECT_TRUE(kSecond.m_kA.m_kNormal == kFirst.m_kB.m_kNormal);
        EXPECT_TRUE(kSecond.m_kB.m_kNormal == kFirst.m_kA.m_kNormal);
        EXPECT_EQ(kSecond.m_kA.m_bWorldTriangle, kFirst.m_kB.m_bWorldTriangle);
        EXPECT_EQ(kSecond.m_kB.m_bWorldTriangle, kFirst.m_kA.m_bWorldTriangle);
        EXPECT_EQ(kSecond.m_fTime, kFirst.m_fTime);
        EXPECT_GE(kFirst.m_fTime, 0.0f);
        EXPECT_LE(kFirst.m_fTime, 1.0f);

        // Each side's triangle in world space, and the same triangle in model space: the
        // world one lies 10 along x from the model one.
        const bool abTriangle[2] = {kCase.m_bTriangleA, kCase.m_bTriangleB};
        const HeardSide* apkSide[2] = {&kFirst.m_kA, &kFirst.m_kB};
        for (int iSide = 0; iSide < 2; iSide++) {
            SCOPED_TRACE(iSide == 0 ? "side A" : "side B");
            EXPECT_EQ(apkSide[iSide]->m_bWorldTriangle, abTriangle[iSide]);
            EXPECT_EQ(apkSide[iSide]->m_bModelTriangle, abTriangle[iSide]);
            if (!abTriangle[iSide]) {
                continue;
            }
            for (int k = 0; k < 3; k++) {
                ExpectPointNear(apkSide[iSide]->m_akWorld[k],
                                apkSide[iSide]->m_akModel[k] + NiPoint3(10, 0, 0), 1e-5f);
            }
        }
    }
}

} // namespace
