/*
 * Checks that a sort-adjusting node passes its sorting mode on to the geometry culled below it,
 * and that the mode survives streaming, cloning and loading from hand-built files. The culling
 * test reads each shape's flag after a cull, because the flag is set during that pass. The file
 * test writes its bytes field by field in the order the loader reads them, so those writes can't
 * be reordered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene/NiSortAdjustNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/scene/tests/DrawingTestSupport.h"

namespace {

using NiSortAdjustNodeTest = DrawTest;

TEST_F(NiSortAdjustNodeTest, OnlyGeometryAppendedBelowTheNodeIsMarked) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiTriShape> spBefore = MakeBall("before", {5, 0, 0});
    NiRefPtr<NiSortAdjustNode> spAdjust = new NiSortAdjustNode;
    spAdjust->SetSortingMode(NiSortAdjustNode::SORTING_OFF);
    NiRefPtr<NiTriShape> spInside = MakeBall("inside", {6, 0, 0});
    NiRefPtr<NiTriShape> spAfter = MakeBall("after", {7, 0, 0});
    spAdjust->AttachChild(spInside);
    spRoot->AttachChild(spBefore);
    spRoot->AttachChild(spAdjust);
    spRoot->AttachChild(spAfter);
    Prepare(spRoot);
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    kCuller.Cull(spCamera, spRoot, &kArray);
    // All three shapes must get through the cull, since a shape left out would make the checks on
    // its flag below prove nothing.
    ASSERT_EQ(kArray.GetCount(), 3u);
    EXPECT_FALSE(spBefore->GetSortingDisabled());
    EXPECT_TRUE(spInside->GetSortingDisabled());
    EXPECT_FALSE(spAfter->GetSortingDisabled());

    // Mode on clears the bit again.
    spAdjust->SetSortingMode(NiSortAdjustNode::SORTING_ON);
    // The culler was built on this same array, so it is emptied to start the second pass without
    // the three entries of the first.
    kArray.RemoveAll();
    kCuller.Cull(spCamera, spRoot, &kArray);
    EXPECT_FALSE(spInside->GetSortingDisabled());
}

TEST_F(NiSortAdjustNodeTest, StreamAndClone) {
    NiRefPtr<NiSortAdjustNode> spNode = new NiSortAdjustNode;
    EXPECT_EQ(spNode->GetSortingMode(), NiSortAdjustNode::SORTING_ON);
    spNode->SetSortingMode(NiSortAdjustNode::SORTING_OFF);
    spNode->AttachChild(MakeBall("ball", NiPoint3::ZERO));
    NiRefPtr<NiObject> spLoaded = RoundTrip(spNode);
    ASSERT_TRUE(spLoaded);
    EXPECT_TRUE(spNode->IsEqual(spLoaded));
    NiSortAdjustNode* pkLoaded = NiDynamicCast<NiSortAdjustNode>(static_cast<NiObject*>(spLoaded));
    // The copy had SORTING_OFF like its source, so changing the mode alone must be enough to make
    // the two unequal.
    pkLoaded->SetSortingMode(NiSortAdjustNode::SORTING_ON);
    EXPECT_FALSE(spNode->IsEqual(pkLoaded));

    NiRefPtr<NiObject> spClone = spNode->Clone();
    NiSortAdjustNode* pkClone = NiDynamicCast<NiSortAdjustNode>(static_cast<NiObject*>(spClone));
    ASSERT_TRUE(pkClone);
    EXPECT_EQ(pkClone->GetSortingMode(), NiSortAdjustNode::SORTING_OFF);
    EXPECT_EQ(pkClone->GetChildCount(), 1u);
}

TEST_F(NiSortAdjustNodeTest, FileModesAndTheOldAccumulatorLink) {
    // A stored 2 loads as 0 while a stored -3 is kept, so the loader must not treat all values
    // other than 0 and 1 alike.
    const struct {
        const char* m_pcName;
        std::uint32_t m_uiVersion;
        std::int32_t m_iStored;
        std::int32_t m_iMode;
        bool m_bAccumulator;
    } akCases[] = {
        {"20.0.0.4 off", NiStreamVersion(20, 0, 0, 4), 1, 1, false},
        {"20.0.0.4 two becomes on", NiStreamVersion(20, 0, 0, 4), 2, 0, false},
        {"20.0.0.4 negative stays", NiStreamVersion(20, 0, 0, 4), -3, -3, false},
        {"10.1.0.0 with accumulator", NiStreamVersion(10, 1, 0, 0), 1, 1, true},
        {"10.1.0.0 without accumulator", NiStreamVersion(10, 1, 0, 0), 5, 0, false},
        {"4.2.1.0 with accumulator", NiStreamVersion(4, 2, 1, 0), 1, 1, true},
    };
    for (const auto& kCase : akCases) {
        const bool bOld = kCase.m_uiVersion < NiSortAdjustNode::ACCUMULATOR_LINK_VERSION;
        std::vector<std::string> kClasses = {"NiSortAdjustNode"};
        if (kCase.m_bAccumulator) {
            kClasses.push_back("NiClusterAccumulator");
        }
        SceneFile kFile(kCase.m_uiVersion, kClasses);
        kFile.BeginObjectNET(0, "adjust").AVObject({}).Node({});
        kFile.Bytes().I32(kCase.m_iStored);
        if (bOld) {
            // In older files a link follows the mode. Link 1 refers to the second object in the
            // file, the accumulator begun below; with NULL_LINK no second object is written.
            kFile.Bytes().U32(kCase.m_bAccumulator ? 1 : NULL_LINK);
        }
        if (kCase.m_bAccumulator) {
            kFile.BeginObject(1);
        }
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kCase.m_pcName << " " << kStream.GetErrorText();
        NiSortAdjustNode* pkNode = NiDynamicCast<NiSortAdjustNode>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkNode) << kCase.m_pcName;
        EXPECT_EQ(pkNode->GetSortingMode(), kCase.m_iMode) << kCase.m_pcName;
    }
}

} // namespace
