/*
 * Checks the two-way link between a scene object and its collision object, both by saving and
 * reloading a small scene and by loading files assembled by hand. CollisionFile builds the common
 * two-leaf file, and the tests vary the links stored in it. Links that disagree with each other
 * must make the whole load fail with ERROR_DAMAGED. The last test covers IsEqual, which needs no
 * stream.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene/tests/SceneTestClasses.h"

namespace {

using NiCollisionObjectTest = SceneTest;

constexpr std::uint32_t V20 = NiStreamVersion(20, 0, 0, 4);

// root -> [a, b]; a holds collision object 3, whose scene link is uiSceneLink; b holds
// uiSecondCollision.
SceneFile CollisionFile(std::uint32_t uiSceneLink, std::uint32_t uiSecondCollision = NULL_LINK) {
    // Links are positions in this class list, so 0 is the root, 1 and 2 the leaves and 3 the
    // collision object. The Begin calls below follow the same numbering.
    SceneFile kFile(V20, {"NiNode", "TestLeaf", "TestLeaf", "TestCollisionObject"});
    kFile.BeginObjectNET(0, "root").AVObject({}).Node({1, 2});
    SceneFile::AVFields kA;
    kA.m_uiCollision = 3;
    kFile.BeginObjectNET(1, "a").AVObject(kA);
    SceneFile::AVFields kB;
    kB.m_uiCollision = uiSecondCollision;
    kFile.BeginObjectNET(2, "b").AVObject(kB);
    kFile.BeginObject(3).Bytes().U32(uiSceneLink);
    return kFile;
}

TEST_F(NiCollisionObjectTest, SceneObjectAndCollisionObjectComeBackLinked) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    TestLeaf* pkLeaf = new TestLeaf;
    spRoot->AttachChild(pkLeaf);
    // The result is not stored because the constructor ties the new object to the leaf. The
    // reloaded leaf is expected to carry a collision object though no setter is called here.
    new TestCollisionObject(pkLeaf);

    NiRefPtr<NiNode> spLoaded = NiDynamicCast<NiNode>(RoundTrip(spRoot));
    ASSERT_TRUE(spLoaded);
    EXPECT_TRUE(spLoaded->IsEqual(spRoot));
    NiAVObject* pkLoadedLeaf = spLoaded->GetAt(0);
    ASSERT_TRUE(pkLoadedLeaf);
    TestCollisionObject* pkCollision =
        NiDynamicCast<TestCollisionObject>(pkLoadedLeaf->GetCollisionObject());
    ASSERT_TRUE(pkCollision);
    EXPECT_EQ(pkCollision->GetSceneObject(), pkLoadedLeaf);
    // Files of the current version need no conversion, but are still offered one.
    EXPECT_EQ(pkCollision->m_kConversions, (std::vector<std::uint32_t>{V20}));
    EXPECT_EQ(pkCollision->m_uiLastZero, 0u);
    EXPECT_FALSE(pkCollision->m_bOldRecord);
}

TEST_F(NiCollisionObjectTest, HandWrittenFileLinksBothWays) {
    SceneFile kFile = CollisionFile(1);
    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream));
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkRoot);
    NiAVObject* pkLeaf = pkRoot->GetAt(0);
    // Both pointers are checked first because the next line goes through the collision object.
    ASSERT_TRUE(pkLeaf && pkLeaf->GetCollisionObject());
    EXPECT_EQ(pkLeaf->GetCollisionObject()->GetSceneObject(), pkLeaf);
}

TEST_F(NiCollisionObjectTest, CollisionObjectPointingElsewhereFailsTheLoad) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiSceneLink;
        std::uint32_t m_uiSecond;
    };
    // Leaf 1 links to object 3 in these files, so the one consistent file is scene link 1 with no
    // second user. With link 1 and second collision 3, leaf 2 claims the object too, while its
    // back pointer can name just one of them.
    const Case akCases[] = {
        {"back pointer at the other leaf", 2, NULL_LINK},
        {"no back pointer", NULL_LINK, NULL_LINK},
        {"shared by two leaves", 1, 3},
        {"back pointer at a node", 0, NULL_LINK},
    };
    for (const Case& kCase : akCases) {
        SceneFile kFile = CollisionFile(kCase.m_uiSceneLink, kCase.m_uiSecond);
        NiObjectStream kStream;
        EXPECT_FALSE(kFile.Load(kStream)) << kCase.m_pcName;
        EXPECT_EQ(kStream.GetErrorCode(), NiObjectStream::ERROR_DAMAGED) << kCase.m_pcName;
        // A failed load must leave no partly linked objects in the stream.
        EXPECT_EQ(kStream.GetObjectCount(), 0u) << kCase.m_pcName;
    }
}

TEST_F(NiCollisionObjectTest, SceneLinkToAnObjectOfAnotherClassFailsTheLoad) {
    SceneFile kFile(V20, {"TestLeaf", "TestCollisionObject", "TestCollisionObject"});
    SceneFile::AVFields kLeaf;
    kLeaf.m_uiCollision = 1;
    kFile.BeginObjectNET(0, "a").AVObject(kLeaf);
    // Link 2 names another collision object, which exists in the file but cannot serve as a scene
    // object. The failure therefore comes from the target's class, not from a missing target.
    kFile.BeginObject(1).Bytes().U32(2);
    kFile.BeginObject(2).Bytes().U32(NULL_LINK);
    NiObjectStream kStream;
    EXPECT_FALSE(kFile.Load(kStream));
    EXPECT_EQ(kStream.GetErrorCode(), NiObjectStream::ERROR_DAMAGED);
}

TEST_F(NiCollisionObjectTest, ComparisonAsksOnlyWhetherBothHaveASceneObject) {
    NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
    NiRefPtr<TestCollisionObject> spWith = new TestCollisionObject(spLeaf);
    NiRefPtr<TestLeaf> spOtherLeaf = new TestLeaf;
    // Moving the second leaf makes the two scene objects differ, so equality below shows that
    // their contents are not compared.
    spOtherLeaf->SetTranslate(9, 9, 9);
    NiRefPtr<TestCollisionObject> spWithOther = new TestCollisionObject(spOtherLeaf);
    NiRefPtr<TestCollisionObject> spWithout = new TestCollisionObject;
    EXPECT_TRUE(spWith->IsEqual(spWithOther));
    EXPECT_FALSE(spWith->IsEqual(spWithout));
    EXPECT_FALSE(spWithout->IsEqual(spWith));
    EXPECT_TRUE(spWithout->IsEqual(spWithout));
    EXPECT_FALSE(spWith->IsEqual(spLeaf));
    EXPECT_FALSE(spWith->IsEqual(nullptr));
}

} // namespace
