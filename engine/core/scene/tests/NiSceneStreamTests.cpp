/*
 * Checks that scene trees come back equal from a save and load, that flag words and collision
 * settings of older formats are converted, and that damaged files are refused without leaving
 * objects behind. MakeRichTree builds the tree for the round trip and truncation tests; the other
 * loads read records written by hand with SceneFile. Tests that expect collision data from old
 * settings first register TestCollisionObject under the name "NiCollisionData", which must happen
 * before the load. One test depends on that name having no loader, so the registration must not
 * carry over from test to test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object/NiStringExtraData.h"
#include "engine/core/scene/tests/SceneTestClasses.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"

namespace {

using NiSceneStreamTest = SceneTest;

constexpr std::uint32_t V20 = NiStreamVersion(20, 0, 0, 4);

// The properties of an object from the head of its list.
std::vector<std::string> PropertyClasses(const NiAVObject* pkObject) {
    std::vector<std::string> kClasses;
    // The walk starts at the head, where the newest property sits, so the names come out in
    // reverse order of attaching.
    for (NiAVObject::PropertyList::Position kPos = pkObject->GetPropertyList().GetHeadPos(); kPos;
         kPos = kPos->m_pkNext) {
        kClasses.push_back(NiGetClassName(static_cast<NiProperty*>(kPos->m_element)));
    }
    return kClasses;
}

// root -> [leaf with collision and properties, empty, branch -> [culled leaf], light, lamp];
// the root is lit by both effects.
NiRefPtr<NiNode> MakeRichTree() {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("root");
    spRoot->AddExtraData("note", new NiStringExtraData("kept"));
    spRoot->SetFlags(0x0030);
    spRoot->SetTranslate(1, 2, 3);
    spRoot->AttachPropertyRef(new NiMaterialProperty);

    // No smart pointer holds the objects made below; each one belongs to nobody until SetAt or
    // AttachChild gives it to a parent.
    TestLeaf* pkLeaf = new TestLeaf;
    pkLeaf->SetName("leaf");
    pkLeaf->AttachPropertyRef(new NiAlphaProperty);
    pkLeaf->AttachPropertyRef(new NiZBufferProperty);
    pkLeaf->SetScale(0.5f);
    // The result is not kept because the constructor ties the collision object to the leaf it is
    // given.
    new TestCollisionObject(pkLeaf);
    spRoot->SetAt(0, pkLeaf);

    NiNode* pkBranch = new NiNode;
    pkBranch->SetName("branch");
    TestLeaf* pkCulled = new TestLeaf;
    pkCulled->SetAppCulled(true);
    pkBranch->AttachChild(pkCulled);
    // Slot 1 is skipped, which leaves a hole between the children. With the effects in slots 3 and
    // 4 the root ends up with five slots, one of them empty.
    spRoot->SetAt(2, pkBranch);

    TestEffect* pkLight = new TestEffect;
    pkLight->SetName("light");
    TestEffect* pkLamp = new TestEffect;
    pkLamp->SetName("lamp");
    spRoot->SetAt(3, pkLight);
    spRoot->SetAt(4, pkLamp);
    // The effects are children and also entries in the root's effect list. Attaching puts the
    // newest at the head, so the lamp ends up before the light.
    spRoot->AttachEffect(pkLight);
    spRoot->AttachEffect(pkLamp);
    return spRoot;
}

TEST_F(NiSceneStreamTest, TreeBuiltInCodeComesBackEqual) {
    NiRefPtr<NiNode> spRoot = MakeRichTree();
    NiRefPtr<NiNode> spLoaded = NiDynamicCast<NiNode>(RoundTrip(spRoot));
    ASSERT_TRUE(spLoaded);
    // Equality is asked from both sides, since each object compares with its own method and one
    // might overlook what the other has.
    EXPECT_TRUE(spLoaded->IsEqual(spRoot));
    EXPECT_TRUE(spRoot->IsEqual(spLoaded));

    // Slots, flags, the order of properties and effects survive.
    EXPECT_EQ(spLoaded->GetChildCount(), 5u);
    EXPECT_EQ(spLoaded->GetAt(1), nullptr);
    EXPECT_EQ(spLoaded->GetFlags(), 0x0030);
    NiAVObject* pkLeaf = spLoaded->GetAt(0);
    EXPECT_EQ(PropertyClasses(pkLeaf),
              (std::vector<std::string>{"NiZBufferProperty", "NiAlphaProperty"}));
    ASSERT_EQ(spLoaded->GetEffectList().GetSize(), 2u);
    EXPECT_STREQ(spLoaded->GetEffectList().GetHead()->GetName(), "lamp");
    EXPECT_STREQ(spLoaded->GetEffectList().GetTail()->GetName(), "light");
    // The link back from the effect must lead to the loaded root, not to the one that was saved.
    EXPECT_EQ(spLoaded->GetEffectList().GetHead()->GetAffectedNodeList().GetHead(), spLoaded);
    EXPECT_EQ(spLoaded->GetAt(2)->GetParent(), spLoaded);
    EXPECT_TRUE(NiDynamicCast<NiNode>(spLoaded->GetAt(2))->GetAt(0)->GetAppCulled());

    // World data is not stored: the loaded tree waits for its update.
    spRoot->Update(0.0f);
    EXPECT_EQ(spLoaded->GetWorldTranslate(), NiPoint3::ZERO);
    spLoaded->Update(0.0f);
    EXPECT_EQ(spLoaded->GetWorldBound(), spRoot->GetWorldBound());
}

// One stored flag word and what loading must make of it: the object's flags, the converted word
// that TestLeaf records in m_usSavedObjectFlags, and the propagation of the collision object, if
// one is made.
struct FlagCase {
    const char* m_pcName;
    std::uint32_t m_uiVersion;
    std::uint16_t m_usStored;
    std::uint16_t m_usFlags;
    std::uint16_t m_usSaved;
    int m_iPropagation; // -1: no collision object
};

TEST_F(NiSceneStreamTest, OldFlagsAreConvertedAndOldCollisionSettingsMakeCollisionData) {
    // Old settings turn into an object made through this name, so the test class has to stand
    // under it before a file is loaded.
    NiLoaderRegistry::RegisterLoader("NiCollisionData", TestCollisionObject::CreateObject);
    const FlagCase akCases[] = {
        {"4.2.1.0, propagation 0", NiStreamVersion(4, 2, 1, 0), 0x0101, 0x01, 0x41, 0},
        {"4.2.1.0, propagation 2", NiStreamVersion(4, 2, 1, 0), 0x00F5, 0x1F, 0x1F, -1},
        {"4.2.1.0, nothing set", NiStreamVersion(4, 2, 1, 0), 0x0004, 0x00, 0x00, -1},
        {"4.2.1.0, high bits", NiStreamVersion(4, 2, 1, 0), 0x8F0F, 0x01, 0x3C1, 7},
        {"5.0.0.1, propagation 1", NiStreamVersion(5, 0, 0, 1), 0x8003, 0x01, 0x1001, 1},
        {"5.0.0.1, propagation 2", NiStreamVersion(5, 0, 0, 1), 0x00F5, 0x1F, 0x1F, -1},
        {"5.0.0.6, propagation 3", NiStreamVersion(5, 0, 0, 6), 0x0FF7, 0x3F, 0x1FF, 3},
        {"5.0.0.19, low six bits", NiStreamVersion(5, 0, 0, 19), 0x00FF, 0x3F, 0xFF, -1},
        {"10.0.1.2, sorting bit cleared", NiStreamVersion(10, 0, 1, 2), 0xFFFF, 0xFFBF, 0, -1},
        {"20.0.0.4, as stored", V20, 0x00FF, 0x00FF, 0, -1},
    };
    for (const FlagCase& kCase : akCases) {
        SceneFile kFile(kCase.m_uiVersion, {"TestLeaf"});
        SceneFile::AVFields kFields;
        kFields.m_usFlags = kCase.m_usStored;
        kFields.m_kTranslate = NiPoint3(1, 2, 3);
        kFile.BeginObjectNET(0, "leaf").AVObject(kFields);
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kCase.m_pcName << ": " << kStream.GetErrorText();
        TestLeaf* pkLeaf = NiDynamicCast<TestLeaf>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkLeaf) << kCase.m_pcName;
        EXPECT_EQ(pkLeaf->GetFlags(), kCase.m_usFlags) << kCase.m_pcName;
        EXPECT_EQ(pkLeaf->m_usSavedObjectFlags, kCase.m_usSaved) << kCase.m_pcName;
        EXPECT_EQ(pkLeaf->GetTranslate(), NiPoint3(1, 2, 3)) << kCase.m_pcName;
        EXPECT_EQ(pkLeaf->m_kLoadedAs, "TestLeaf") << kCase.m_pcName;

        TestCollisionObject* pkCollision =
            NiDynamicCast<TestCollisionObject>(pkLeaf->GetCollisionObject());
        // Propagation 2 in the stored word does not call for a collision object by itself, so
        // those rows expect none, like the rows of the later versions.
        if (kCase.m_iPropagation < 0) {
            EXPECT_EQ(pkCollision, nullptr) << kCase.m_pcName;
            continue;
        }
        ASSERT_TRUE(pkCollision) << kCase.m_pcName;
        EXPECT_TRUE(pkCollision->m_bOldRecord);
        EXPECT_EQ(pkCollision->m_usPropagation, kCase.m_iPropagation) << kCase.m_pcName;
        EXPECT_FALSE(pkCollision->m_bHadVolume);
        EXPECT_EQ(pkCollision->GetSceneObject(), pkLeaf);
        // The list holds one entry, so the conversion must be offered exactly once and with the
        // version of the file, not the current one.
        EXPECT_EQ(pkCollision->m_kConversions, (std::vector<std::uint32_t>{kCase.m_uiVersion}));
        EXPECT_EQ(pkCollision->m_uiLastZero, 0u);
    }
}

TEST_F(NiSceneStreamTest, VelocityOrBoundingVolumeAloneAlsoMakeCollisionData) {
    NiLoaderRegistry::RegisterLoader("NiCollisionData", TestCollisionObject::CreateObject);
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiVersion;
        NiPoint3 m_kVelocity;
        // Stored as a whole 32-bit word; any value but 0 announces a volume, which is why one row
        // uses 7.
        std::uint32_t m_uiHasVolume;
    };
    const Case akCases[] = {
        {"velocity, 4.2.1.0", NiStreamVersion(4, 2, 1, 0), NiPoint3(0, 0, 1), 0},
        {"volume, 4.2.1.0", NiStreamVersion(4, 2, 1, 0), NiPoint3::ZERO, 1},
        {"volume, 5.0.0.18", NiStreamVersion(5, 0, 0, 18), NiPoint3::ZERO, 7},
    };
    for (const Case& kCase : akCases) {
        SceneFile kFile(kCase.m_uiVersion, {"NiNode", "TestLeaf"});
        SceneFile::AVFields kRoot;
        kRoot.m_kVelocity = kCase.m_kVelocity;
        kRoot.m_uiHasVolume = kCase.m_uiHasVolume;
        kRoot.m_usFlags = 0x0004; // propagation 2: nothing by itself
        kFile.BeginObjectNET(0, "root").AVObject(kRoot);
        // The volume follows directly after the scene object's fields and ahead of the node's
        // child list, and only when the word above is not 0. If the collision object did not read
        // these four bytes, the node would take them for its child count.
        if (kCase.m_uiHasVolume) {
            kFile.Bytes().U32(0xC0FFEE); // the volume as the collision data reads it
        }
        kFile.Node({1});
        kFile.BeginObjectNET(1, "leaf").AVObject({});
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kCase.m_pcName << ": " << kStream.GetErrorText();
        NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkRoot);
        // The child count comes after the volume in the file, so a wrong number here means the
        // bytes before it were not consumed correctly.
        EXPECT_EQ(pkRoot->GetChildCount(), 1u) << kCase.m_pcName;
        TestCollisionObject* pkCollision =
            NiDynamicCast<TestCollisionObject>(pkRoot->GetCollisionObject());
        ASSERT_TRUE(pkCollision) << kCase.m_pcName;
        // Propagation stays at the 2 from the flags: velocity and volume decide only that an
        // object is made, not what it is set to.
        EXPECT_EQ(pkCollision->m_usPropagation, 2);
        EXPECT_EQ(pkCollision->m_bHadVolume, kCase.m_uiHasVolume != 0) << kCase.m_pcName;
        EXPECT_EQ(pkCollision->m_uiVolumeMarker, kCase.m_uiHasVolume ? 0xC0FFEEu : 0u);
    }
}

// The class name of the file matters here. 0x0004 means propagation 2, which gives a plain node no
// collision object, but an object stored as NiCollisionSwitch gets one with propagation 4. The
// name has to be known while the flags are converted, whether the file stores it with the object
// or in a type table.
TEST_F(NiSceneStreamTest, CollisionSwitchOfAnOldFileAsksForPropagationFour) {
    NiLoaderRegistry::RegisterLoader("NiCollisionData", TestCollisionObject::CreateObject);
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiVersion;
        const char* m_pcClass;
        std::uint16_t m_usStored;
        int m_iPropagation;
    };
    const Case akCases[] = {
        {"by name", NiStreamVersion(4, 2, 1, 0), "NiCollisionSwitch", 0x0004, 4},
        {"by type table", NiStreamVersion(5, 0, 0, 1), "NiCollisionSwitch", 0x0004, 4},
        {"switched off by bit 3", NiStreamVersion(5, 0, 0, 1), "NiCollisionSwitch", 0x00F5, -1},
        {"plain node", NiStreamVersion(5, 0, 0, 1), "NiNode", 0x0004, -1},
    };
    for (const Case& kCase : akCases) {
        SceneFile kFile(kCase.m_uiVersion, {kCase.m_pcClass});
        SceneFile::AVFields kFields;
        // 0x00F5 converts to flags 0x1F, where bit 3 is set, and 0x0004 converts to 0. That bit is
        // what turns the switch off in the third row.
        kFields.m_usFlags = kCase.m_usStored;
        kFile.BeginObjectNET(0, "switch").AVObject(kFields).Node({});
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kCase.m_pcName << ": " << kStream.GetErrorText();
        NiNode* pkNode = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkNode) << kCase.m_pcName;
        // No class of the old name is left in memory; the switch survives only through the
        // collision object it asked for.
        EXPECT_TRUE(NiIsExactKindOf(NiNode::GetStaticTypeRecord(), pkNode));
        TestCollisionObject* pkCollision =
            NiDynamicCast<TestCollisionObject>(pkNode->GetCollisionObject());
        if (kCase.m_iPropagation < 0) {
            EXPECT_EQ(pkCollision, nullptr) << kCase.m_pcName;
        } else {
            ASSERT_TRUE(pkCollision) << kCase.m_pcName;
            EXPECT_EQ(pkCollision->m_usPropagation, kCase.m_iPropagation) << kCase.m_pcName;
        }
        EXPECT_STREQ(kStream.GetLoadingClassName(), "");
    }
}

// Propagation 0 and the velocity would each be reason enough to make collision data. With no
// loader for it, the load must still succeed and simply leave the object without any.
TEST_F(NiSceneStreamTest, OldCollisionSettingsWithoutTheCollisionLibraryAreDropped) {
    SceneFile kFile(NiStreamVersion(4, 2, 1, 0), {"TestLeaf"});
    SceneFile::AVFields kFields;
    kFields.m_usFlags = 0x0101; // propagation 0
    kFields.m_kVelocity = NiPoint3(1, 0, 0);
    kFile.BeginObjectNET(0, "leaf").AVObject(kFields);
    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
    NiAVObject* pkLeaf = NiDynamicCast<NiAVObject>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkLeaf);
    EXPECT_EQ(pkLeaf->GetCollisionObject(), nullptr);
}

// From this format on the collision object is a record of its own, reached by a link, so nothing
// is built from the flags. It is still told the file's version, so that it can convert its own
// data.
TEST_F(NiSceneStreamTest, LinkedCollisionObjectOfA10FileIsOfferedItsConversion) {
    const std::uint32_t uiVersion = NiStreamVersion(10, 0, 1, 5);
    SceneFile kFile(uiVersion, {"TestLeaf", "TestCollisionObject"});
    SceneFile::AVFields kFields;
    kFields.m_uiCollision = 1;
    kFile.BeginObjectNET(0, "leaf").AVObject(kFields);
    // The record's only word links back to object 0, the leaf.
    kFile.BeginObject(1).Bytes().U32(0);
    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
    NiAVObject* pkLeaf = NiDynamicCast<NiAVObject>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkLeaf);
    TestCollisionObject* pkCollision =
        NiDynamicCast<TestCollisionObject>(pkLeaf->GetCollisionObject());
    ASSERT_TRUE(pkCollision);
    EXPECT_EQ(pkCollision->GetSceneObject(), pkLeaf);
    EXPECT_EQ(pkCollision->m_kConversions, (std::vector<std::uint32_t>{uiVersion}));
    EXPECT_FALSE(pkCollision->m_bOldRecord);
}

TEST_F(NiSceneStreamTest, EffectLinksOfAFileAreAttachedNewestFirst) {
    SceneFile kFile(V20, {"NiNode", "TestEffect", "TestEffect"});
    // The second list holds the effect links. Each is attached at the head in file order, so
    // "second" ends up before "first"; the repeated 2 must not add another entry.
    kFile.BeginObjectNET(0, "root").AVObject({}).Node({1, 2}, {1, 2, 2, NULL_LINK});
    kFile.BeginObjectNET(1, "first").AVObject({}).DynamicEffect();
    kFile.BeginObjectNET(2, "second").AVObject({}).DynamicEffect();
    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkRoot);
    // A repeated link is attached once; the null link is skipped.
    ASSERT_EQ(pkRoot->GetEffectList().GetSize(), 2u);
    EXPECT_STREQ(pkRoot->GetEffectList().GetHead()->GetName(), "second");
    EXPECT_EQ(pkRoot->GetEffectList().GetTail()->GetAffectedNodeList().GetHead(), pkRoot);
}

TEST_F(NiSceneStreamTest, EmptySlotsOfAFileKeepTheirIndices) {
    SceneFile kFile(V20, {"NiNode", "TestLeaf"});
    // Null links in front of and behind the leaf both count as slots. Packing the children would
    // move the leaf from index 1 to 0, and dropping the trailing null would give a count of 2.
    kFile.BeginObjectNET(0, "root").AVObject({}).Node({NULL_LINK, 1, NULL_LINK});
    kFile.BeginObjectNET(1, "leaf").AVObject({});
    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkRoot);
    EXPECT_EQ(pkRoot->GetChildCount(), 3u);
    EXPECT_EQ(pkRoot->GetAt(0), nullptr);
    ASSERT_TRUE(pkRoot->GetAt(1));
    EXPECT_STREQ(pkRoot->GetAt(1)->GetName(), "leaf");
    EXPECT_EQ(pkRoot->GetAt(1)->GetParent(), pkRoot);
}

// One damaged file: the class of each object for the header, and a writer for the records. The
// lambdas capture nothing, so they convert to the plain function pointer.
struct BadTreeCase {
    const char* m_pcName;
    std::vector<std::string> m_kClasses;
    // Writes the objects after the header.
    void (*m_pfnWrite)(SceneFile& kFile);
};

TEST_F(NiSceneStreamTest, DamagedTreesFailTheLoadAndLeaveNothingBehind) {
    const BadTreeCase akCases[] = {
        {"node is its own child",
         {"NiNode"},
         [](SceneFile& kFile) { kFile.BeginObjectNET(0, "a").AVObject({}).Node({0}); }},
        {"two nodes hold each other",
         {"NiNode", "NiNode"},
         [](SceneFile& kFile) {
             // Parents hold counted references to their children, so a loop that got linked would
             // keep its nodes alive after the stream is gone. It has to be refused, or undone,
             // during the load.
             kFile.BeginObjectNET(0, "a").AVObject({}).Node({1});
             kFile.BeginObjectNET(1, "b").AVObject({}).Node({0});
         }},
        {"a loop of three read backwards",
         {"NiNode", "NiNode", "NiNode"},
         [](SceneFile& kFile) {
             // The links run 0 to 2, 2 to 1 and 1 back to 0. Comparing a child only with its
             // direct parent would not find this; the whole line of ancestors has to be followed.
             kFile.BeginObjectNET(0, "a").AVObject({}).Node({2});
             kFile.BeginObjectNET(1, "b").AVObject({}).Node({0});
             kFile.BeginObjectNET(2, "c").AVObject({}).Node({1});
         }},
        {"child is not a scene object",
         {"NiNode", "TestCollisionObject"},
         [](SceneFile& kFile) {
             kFile.BeginObjectNET(0, "a").AVObject({}).Node({1});
             kFile.BeginObject(1).Bytes().U32(NULL_LINK);
         }},
        {"child link past the table",
         {"NiNode"},
         [](SceneFile& kFile) { kFile.BeginObjectNET(0, "a").AVObject({}).Node({5}); }},
        {"child count the file cannot hold",
         {"NiNode"},
         [](SceneFile& kFile) {
             kFile.BeginObjectNET(0, "a").AVObject({});
             // The counts are written by hand, because the Node helper writes lists that match
             // their counts. The next case puts an empty child list first, so that the huge number
             // is read as the effect count.
             kFile.Bytes().U32(0x10000000).U32(0).U32(0);
         }},
        {"effect count the file cannot hold",
         {"NiNode"},
         [](SceneFile& kFile) {
             kFile.BeginObjectNET(0, "a").AVObject({});
             kFile.Bytes().U32(0).U32(0xFFFFFFFF);
         }},
        {"property count the file cannot hold",
         {"TestLeaf"},
         [](SceneFile& kFile) {
             SceneFile::AVFields kFields;
             kFields.m_kProperties.assign(3, NULL_LINK);
             kFile.BeginObjectNET(0, "a").AVObject(kFields);
             // Cut the file right after the count.
         }},
        {"property is a scene object",
         {"TestLeaf", "TestLeaf"},
         [](SceneFile& kFile) {
             SceneFile::AVFields kFields;
             // Object 1 exists and loads, but a leaf is not a property. The two cases after this
             // one repeat the idea for the effect list and the collision link.
             kFields.m_kProperties = {1};
             kFile.BeginObjectNET(0, "a").AVObject(kFields);
             kFile.BeginObjectNET(1, "b").AVObject({});
         }},
        {"effect is no effect",
         {"NiNode", "TestLeaf"},
         [](SceneFile& kFile) {
             kFile.BeginObjectNET(0, "a").AVObject({}).Node({1}, {1});
             kFile.BeginObjectNET(1, "b").AVObject({});
         }},
        {"collision object is a node",
         {"TestLeaf", "NiNode"},
         [](SceneFile& kFile) {
             SceneFile::AVFields kFields;
             kFields.m_uiCollision = 1;
             kFile.BeginObjectNET(0, "a").AVObject(kFields);
             kFile.BeginObjectNET(1, "b").AVObject({}).Node({});
         }},
    };
    for (const BadTreeCase& kCase : akCases) {
        SceneFile kFile(V20, kCase.m_kClasses);
        kCase.m_pfnWrite(kFile);
        NiObjectStream kStream;
        // What the stream itself holds (its texture palette) stays while it lives.
        const std::uint32_t uiWithStream = NiRefObject::GetLiveObjectCount();
        bool bLoaded = false;
        if (std::string(kCase.m_pcName) == "property count the file cannot hold") {
            // The count claims three links but the file ends after the first.
            ByteBuilder& kBytes = kFile.Bytes();
            // The copy loses its last 12 bytes, the size of three 32-bit links, so the property
            // count promises more data than is left. It goes straight to LoadFromBytes because
            // kFile.Load would use the whole record.
            std::vector<std::uint8_t> kCut(kBytes.Data(), kBytes.Data() + kBytes.Size() - 12);
            bLoaded = LoadFromBytes(kStream, kCut);
        } else {
            bLoaded = kFile.Load(kStream);
        }
        EXPECT_FALSE(bLoaded) << kCase.m_pcName;
        EXPECT_EQ(kStream.GetErrorCode(), NiObjectStream::ERROR_DAMAGED) << kCase.m_pcName;
        // A failed load gives out no partial result, even for the objects that were read before
        // the damage was found.
        EXPECT_EQ(kStream.GetObjectCount(), 0u) << kCase.m_pcName;
        // The count must be back at the baseline while the stream is still alive, so the failed
        // load itself has to free its objects and can't leave that to the stream's destructor.
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiWithStream) << kCase.m_pcName;
    }
}

TEST_F(NiSceneStreamTest, ChainDeeperThanTheLimitFailsInEitherLinkOrder) {
    struct Case {
        std::uint32_t m_uiNodes;
        bool m_bParentsFirst;
        bool m_bLoads;
    };
    // The limit counts levels below the root, so the longest chain that loads has one node more
    // than MAX_FILE_DEPTH. Each order is tried with exactly that many and with one more.
    const std::uint32_t uiMost = NiNode::MAX_FILE_DEPTH + 1;
    const Case akCases[] = {
        {uiMost, true, true},
        {uiMost + 1, true, false},
        {uiMost, false, true},
        {uiMost + 1, false, false},
    };
    for (const Case& kCase : akCases) {
        SceneFile kFile(V20, std::vector<std::string>(kCase.m_uiNodes, "NiNode"));
        for (std::uint32_t ui = 0; ui < kCase.m_uiNodes; ui++) {
            // Parents first: each object holds the next; else each holds the one before.
            std::vector<std::uint32_t> kChildren;
            // With three nodes, parents first means 0 holds 1 and 1 holds 2; the other order means
            // 1 holds 0 and 2 holds 1. If the links are joined by index, the first order adds
            // single nodes below a growing line of ancestors and the second puts a new parent over
            // a growing subtree. A depth check that looks only up or only down would miss one of
            // them.
            if (kCase.m_bParentsFirst && ui + 1 < kCase.m_uiNodes) {
                kChildren.push_back(ui + 1);
            } else if (!kCase.m_bParentsFirst && ui > 0) {
                kChildren.push_back(ui - 1);
            }
            kFile.BeginObjectNET(ui, "").AVObject({}).Node(kChildren);
        }
        NiObjectStream kStream;
        EXPECT_EQ(kFile.Load(kStream), kCase.m_bLoads)
            << kCase.m_uiNodes << " " << kCase.m_bParentsFirst;
    }
}

TEST_F(NiSceneStreamTest, EveryCutOfASavedTreeFailsCleanly) {
    std::vector<std::uint8_t> kBytes;
    {
        // The block ends the original tree's life before any load; only its bytes are used from
        // here on.
        NiRefPtr<NiNode> spRoot = MakeRichTree();
        kBytes = SaveToBytes(spRoot);
    }
    ASSERT_FALSE(kBytes.empty());
    // Each length from one byte to one short of the whole is tried, so a cut falls inside each
    // field of the file, whatever its size.
    for (std::size_t uiSize = 1; uiSize < kBytes.size(); uiSize++) {
        NiObjectStream kStream;
        const std::vector<std::uint8_t> kCut(kBytes.begin(),
                                             kBytes.begin() + static_cast<std::ptrdiff_t>(uiSize));
        EXPECT_FALSE(LoadFromBytes(kStream, kCut)) << uiSize;
        // The exact code is left open, because a cut may fall in the header as well as in an
        // object; what matters is that an error is reported.
        EXPECT_NE(kStream.GetErrorCode(), NiObjectStream::ERROR_NONE) << uiSize;
    }
    // The full data must load, which shows that the failures above came from the cuts and not from
    // the saved bytes.
    NiObjectStream kStream;
    EXPECT_TRUE(LoadFromBytes(kStream, kBytes));
}

// Files may still use the old class name, so the registry must keep answering to it with exactly a
// NiNode and no class of its own.
TEST_F(NiSceneStreamTest, CollisionSwitchNameMakesAPlainNode) {
    NiRefPtr<NiObject> spMade = NiLoaderRegistry::CreateObjectByName("NiCollisionSwitch");
    EXPECT_TRUE(NiIsExactKindOf(NiNode::GetStaticTypeRecord(), static_cast<NiObject*>(spMade)));
    NiRefPtr<NiObject> spNode = NiLoaderRegistry::CreateObjectByName("NiNode");
    NiNode* pkNode = NiDynamicCast<NiNode>(static_cast<NiObject*>(spNode));
    ASSERT_TRUE(pkNode);
    // A node made by name starts without any slots; the load gives it as many as its file asks
    // for.
    EXPECT_EQ(pkNode->GetChildCapacity(), 0u);
    // NiAVObject can't be made by name: the registry answers with null, and callers have to expect
    // that.
    EXPECT_EQ(NiLoaderRegistry::CreateObjectByName("NiAVObject"), nullptr);
}

} // namespace
