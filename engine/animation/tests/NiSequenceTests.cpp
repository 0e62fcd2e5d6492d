#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/NiKeyframeManager.h"
#include "engine/animation/NiSequence.h"
#include "engine/animation/NiSequenceStreamHelper.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/animation/tests/LegacyControllerTestSupport.h"
#include "engine/animation/tests/LegacySequenceBytes.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "testkit/ByteBuilder.h"
#include "testkit/TempFolder.h"

namespace {

using K = NiKeyLibrary;

// Files of the first two versions need an OldFileStream and a patched header; the plain
// NiObjectStream reads the last two directly.
constexpr std::uint32_t V4002 = NiStreamVersion(4, 0, 0, 2);
constexpr std::uint32_t V4103 = NiStreamVersion(4, 1, 0, 3);
constexpr std::uint32_t V4220 = NiStreamVersion(4, 2, 2, 0);
constexpr std::uint32_t V20004 = NiStreamVersion(20, 0, 0, 4);

// The object stream reads files from 4.2.1.0 on. Files of the older keyframe layouts are read
// through this stream: their header carries 4.2.1.0 (which the header reader accepts) and the
// stream then takes the version the objects were written in, as if it read such files.
class OldFileStream : public NiObjectStream {
public:
    explicit OldFileStream(std::uint32_t uiVersion) : m_uiOldVersion(uiVersion) {}
    bool LoadHeader() override {
        // The base reads and checks the header first. If it refuses, the failure is passed on and
        // the version is left alone.
        if (!NiObjectStream::LoadHeader()) {
            return false;
        }
        m_uiVersion = m_uiOldVersion;
        return true;
    }

private:
    // The version the object bytes were written in. It must match the one given to the SceneFile
    // that built them, or the fields would be read in the wrong layout.
    std::uint32_t m_uiOldVersion;
};

// The header line the scene-file writer writes; the version follows it.
const std::string HEADER_LINE = "Voduroru File Format, Version x\n";

// WithReadableHeader
//   kBytes with 4.2.1.0 as the header's version, for OldFileStream.
std::vector<std::uint8_t> WithReadableHeader(std::vector<std::uint8_t> kBytes) {
    const std::uint32_t uiVersion = NiStreamVersion(4, 2, 1, 0);
    // The version goes in lowest byte first: ui = 1 stores bits 8 to 15. Nothing checks the size,
    // so kBytes must reach at least four bytes past the header line. The vector is a copy, so the
    // caller's bytes keep their real version.
    for (std::size_t ui = 0; ui < 4; ui++) {
        kBytes[HEADER_LINE.size() + ui] = static_cast<std::uint8_t>(uiVersion >> (8 * ui));
    }
    return kBytes;
}

// LoadOld
//   kBytes (written in uiVersion) loaded through an OldFileStream.
bool LoadOld(OldFileStream& kStream, const std::vector<std::uint8_t>& kBytes) {
    return LoadFromBytes(kStream, WithReadableHeader(kBytes));
}

// ExpectEveryOldCutFails
//   ExpectEveryCutFails for a file read through an OldFileStream.
void ExpectEveryOldCutFails(const std::vector<std::uint8_t>& kBytes, std::uint32_t uiVersion) {
    // Patched once, before cutting, because the shortest cuts end inside the header, where
    // WithReadableHeader would write past the end.
    const std::vector<std::uint8_t> kReadable = WithReadableHeader(kBytes);
    // Runs from an empty file to one byte short of the whole; the complete file is left out
    // because it does load.
    for (std::size_t uiSize = 0; uiSize < kReadable.size(); uiSize++) {
        const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
        {
            // The stream lives in its own block so that it has released whatever it read before
            // the live objects are counted again.
            OldFileStream kStream(uiVersion);
            const std::vector<std::uint8_t> kCut(kReadable.begin(),
                                                 kReadable.begin() + static_cast<long>(uiSize));
            EXPECT_FALSE(LoadFromBytes(kStream, kCut)) << "cut at " << uiSize;
        }
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive) << "cut at " << uiSize;
    }
}

using SequenceTest = AnimationTest;

TEST_F(SequenceTest, AnOldKeyframeFileIsRebuiltFromItsStreamHelper) {
    const std::vector<std::uint8_t> kBytes = HelperFile(V4002);
    {
        // The stream itself reads no file this old.
        NiObjectStream kPlain;
        // The bytes are passed unpatched here, so the plain stream sees the real version and
        // refuses it.
        EXPECT_FALSE(LoadFromBytes(kPlain, kBytes));
        EXPECT_EQ(kPlain.GetErrorCode(), NiObjectStream::ERROR_VERSION_TOO_OLD);
    }
    for (const char* pcName : {static_cast<const char*>(nullptr), "Run"}) {
        SCOPED_TRACE(pcName ? pcName : "own name");
        OldFileStream kStream(V4002);
        // Loaded anew for each name, because LoadFromStream empties the helper and a second call
        // on the same stream would find nothing to take.
        ASSERT_TRUE(LoadOld(kStream, kBytes)) << kStream.GetErrorText();
        auto* pkHelper = NiDynamicCast<NiSequenceStreamHelper>(kStream.GetObjectAt(0));
        ASSERT_NE(pkHelper, nullptr);
        ASSERT_EQ(pkHelper->GetExtraDataSize(), 3u);
        NiTextKeyExtraData* pkKeys = nullptr;
        // Finds the first text key data wherever it stands among the three entries; once found,
        // later entries do not replace it.
        for (std::uint32_t ui = 0; ui < 3; ui++) {
            pkKeys =
                pkKeys ? pkKeys : NiDynamicCast<NiTextKeyExtraData>(pkHelper->GetExtraDataAt(ui));
        }
        // The controllers are noted before LoadFromStream runs, since it breaks up the chain they
        // are reached through.
        NiTimeController* pkFirst = pkHelper->GetControllers();
        ASSERT_NE(pkFirst, nullptr);
        NiTimeController* pkSecond = pkFirst->GetNext();

        // A null name keeps the one stored in the file, "Walk"; a given name, "Run", replaces it.
        NiSequencePtr spSequence = NiSequence::LoadFromStream(kStream, 0, pcName);
        ASSERT_NE(spSequence, nullptr);
        EXPECT_STREQ(spSequence->GetName(), pcName ? pcName : "Walk");
        EXPECT_EQ(spSequence->GetValue(), 0u);
        EXPECT_EQ(spSequence->GetTextKeys(), pkKeys);
        ASSERT_EQ(spSequence->GetCount(), 2u);
        // Names and controllers are paired by position: the first name goes with the head of the
        // controller chain, the second with the controller after it.
        EXPECT_STREQ(spSequence->GetObjectNameAt(0), "Bip01");
        EXPECT_EQ(spSequence->GetControllerAt(0), pkFirst);
        EXPECT_STREQ(spSequence->GetObjectNameAt(1), "Bip01 Head");
        EXPECT_EQ(spSequence->GetControllerAt(1), pkSecond);
        auto* pkController = NiDynamicCast<NiTransformController>(pkFirst);
        ASSERT_NE(pkController, nullptr);
        // The file was written with an old keyframe controller, which comes back as a transform
        // controller with an interpolator.
        EXPECT_NE(NiDynamicCast<NiTransformInterpolator>(pkController->GetInterpolator()), nullptr);

        // The helper gave everything away; the controllers are loose.
        EXPECT_EQ(pkHelper->GetExtraDataSize(), 0u);
        EXPECT_EQ(pkHelper->GetControllers(), nullptr);
        for (std::uint32_t ui = 0; ui < 2; ui++) {
            // A controller still tied to its old target or to its neighbour would drag the
            // helper's chain along when the sequence is used elsewhere.
            EXPECT_EQ(spSequence->GetControllerAt(ui)->GetTarget(), nullptr);
            EXPECT_EQ(spSequence->GetControllerAt(ui)->GetNext(), nullptr);
        }
        // Past the objects, or an object of another class: none.
        EXPECT_EQ(NiSequence::LoadFromStream(kStream, 1, nullptr), nullptr);
    }
    ExpectEveryOldCutFails(kBytes, V4002);

    // The same objects in a file the stream reads (4.2.2.0, past 4.1.0.3): a helper is no
    // sequence there, and it keeps what it holds.
    NiObjectStream kNewer;
    ASSERT_TRUE(LoadFromBytes(kNewer, HelperFile(V4220))) << kNewer.GetErrorText();
    EXPECT_EQ(NiSequence::LoadFromStream(kNewer, 0, nullptr), nullptr);
    auto* pkHelper = NiDynamicCast<NiSequenceStreamHelper>(kNewer.GetObjectAt(0));
    ASSERT_NE(pkHelper, nullptr);
    EXPECT_EQ(pkHelper->GetExtraDataSize(), 3u);
    EXPECT_NE(pkHelper->GetControllers(), nullptr);
}

TEST_F(SequenceTest, PositionsWithoutANameOrATransformControllerGiveNoPairOrNoController) {
    // Extra data: text keys, an integer, "A", "B" (old files name them in chain order, which
    // keeps that order); controllers: a keyframe controller, a roll controller, a keyframe
    // controller.
    SceneFile kFile(V4002, {"NiSequenceStreamHelper", "NiTextKeyExtraData", "NiIntegerExtraData",
                            "NiStringExtraData", "NiStringExtraData", "NiKeyframeController",
                            "NiRollController", "NiKeyframeController"});
    // The node's links are controller 5 and extra data 1. In this version the other extra data
    // hang from the first by their next links, 1 to 2 to 3 to 4, and the controllers run 5 to 6 to
    // 7.
    kFile.BeginObjectNET(0, "Mixed", 5, {1});
    WriteTextKeys(kFile, 1, 2);
    WriteOldExtraData(kFile, 2, 3);
    kFile.Bytes().U32(42);
    WriteOldExtraData(kFile, 3, 4);
    kFile.Bytes().SizedText("A");
    WriteOldExtraData(kFile, 4, NULL_LINK);
    kFile.Bytes().SizedText("B");
    // After the text keys, the positions pair up as integer with controller 5, "A" with 6 and "B"
    // with 7. The first has no name and gives no pair; the second has a roll controller, so "A" is
    // kept with a null controller; the third gives a full pair.
    WriteKeyframeController(kFile, 5, 6, 0, NULL_LINK);
    kFile.BeginObject(6);
    WriteTimeControllerFields(kFile, 7, 0x000C, 0.0f, 1.0f, 0);
    kFile.Bytes().U32(NULL_LINK);
    WriteKeyframeController(kFile, 7, NULL_LINK, 0, NULL_LINK);
    const std::vector<std::uint8_t> kBytes = FileBytes(kFile);

    OldFileStream kStream(V4002);
    ASSERT_TRUE(LoadOld(kStream, kBytes)) << kStream.GetErrorText();
    auto* pkHelper = NiDynamicCast<NiSequenceStreamHelper>(kStream.GetObjectAt(0));
    ASSERT_NE(pkHelper, nullptr);
    // Held by a reference because no pair of the sequence keeps this controller, yet it is looked
    // at after the chain is gone.
    NiTimeControllerPtr spFirst = pkHelper->GetControllers();
    ASSERT_NE(spFirst, nullptr);
    // The third controller has to be noted now; after the call its neighbours no longer lead to
    // it.
    NiTimeController* pkLast = spFirst->GetNext()->GetNext();

    NiSequencePtr spSequence = NiSequence::LoadFromStream(kStream, 0, nullptr);
    ASSERT_NE(spSequence, nullptr);
    // Three positions follow the text keys but only two have names, so a skipped position leaves
    // no empty pair behind and "A" moves up to index 0.
    ASSERT_EQ(spSequence->GetCount(), 2u);
    EXPECT_STREQ(spSequence->GetObjectNameAt(0), "A");
    EXPECT_EQ(spSequence->GetControllerAt(0), nullptr);
    EXPECT_STREQ(spSequence->GetObjectNameAt(1), "B");
    EXPECT_EQ(spSequence->GetControllerAt(1), pkLast);
    // The controller of the integer's position left the chain with the others.
    EXPECT_EQ(spFirst->GetTarget(), nullptr);
    EXPECT_EQ(pkHelper->GetControllers(), nullptr);
    EXPECT_EQ(pkHelper->GetExtraDataSize(), 0u);
}

TEST_F(SequenceTest, SequenceFilesFrom4_1_0_3HoldTheSequenceItself) {
    struct Case {
        const char* m_pcLabel;
        std::uint32_t m_uiVersion;
        bool m_bOld; // read through the stream that takes older files
    };
    const Case akCases[] = {
        {"4.1.0.3", V4103, true},
        {"4.2.2.0", V4220, false},
        {"20.0.0.4", V20004, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        const std::vector<std::uint8_t> kBytes = SequenceFile(kCase.m_uiVersion);
        // Both streams are made, but only the one that fits the version is loaded.
        OldFileStream kOld(kCase.m_uiVersion);
        NiObjectStream kPlain;
        // OldFileStream derives from NiObjectStream, so this binds to whichever stream is used
        // without copying it, and the checks below are the same for both.
        NiObjectStream& kStream = kCase.m_bOld ? kOld : kPlain;
        ASSERT_TRUE(kCase.m_bOld ? LoadOld(kOld, kBytes) : LoadFromBytes(kPlain, kBytes))
            << kStream.GetErrorText();
        NiSequencePtr spSequence = NiSequence::LoadFromStream(kStream, 0, nullptr);
        ASSERT_NE(spSequence, nullptr);
        EXPECT_EQ(spSequence, kStream.GetObjectAt(0));
        EXPECT_STREQ(spSequence->GetName(), "Idle");
        EXPECT_EQ(spSequence->GetValue(), 7u);
        ASSERT_NE(spSequence->GetTextKeys(), nullptr);
        std::uint32_t uiNumKeys = 0;
        EXPECT_NE(spSequence->GetTextKeys()->GetKeys(uiNumKeys), nullptr);
        EXPECT_EQ(uiNumKeys, 2u);
        ASSERT_EQ(spSequence->GetCount(), 2u);
        EXPECT_STREQ(spSequence->GetObjectNameAt(0), "Bip01");
        EXPECT_NE(NiDynamicCast<NiTransformController>(spSequence->GetControllerAt(0)), nullptr);
        EXPECT_STREQ(spSequence->GetObjectNameAt(1), "Tail");
        // A pair may hold a name alone, so the missing controller does not shorten the list.
        EXPECT_EQ(spSequence->GetControllerAt(1), nullptr);

        // Neither index gives a sequence, and the answer is null both for the one just past the
        // start and for the one far beyond.
        EXPECT_EQ(NiSequence::LoadFromStream(kStream, 1, nullptr), nullptr);
        EXPECT_EQ(NiSequence::LoadFromStream(kStream, 5, nullptr), nullptr);
        // The name given by the caller takes the place of the stored "Idle".
        EXPECT_STREQ(NiSequence::LoadFromStream(kStream, 0, "Rest")->GetName(), "Rest");

        if (kCase.m_bOld) {
            ExpectEveryOldCutFails(kBytes, kCase.m_uiVersion);
        } else {
            ExpectEveryCutFails(kBytes);
        }
    }
}

TEST_F(SequenceTest, APairCountPastTheBytesOrALinkToAnotherClassFailsTheLoad) {
    struct Case {
        const char* m_pcLabel;
        // The pair count claimed by the file, which need not match the pairs that follow.
        // 0x10000000 would ask for a vast array if it were believed before being held against the
        // bytes left.
        std::uint32_t m_uiCount;
        // The link to the text keys: 1 is the right object, 2 is an object of another class and 3
        // lies one past the last object.
        std::uint32_t m_uiTextKeys;
    };
    const Case akCases[] = {
        {"count past the bytes", 0x10000000, 1},
        {"count just past the bytes", 9, 1},
        {"text keys linking a controller", 2, 2},
        {"text keys past the objects", 2, 3},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
        {
            NiObjectStream kStream;
            EXPECT_FALSE(
                LoadFromBytes(kStream, SequenceFile(V20004, kCase.m_uiCount, kCase.m_uiTextKeys)));
        }
        // Objects made before the bad field was reached must be gone too once the stream is
        // destroyed.
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
    }
}

TEST_F(SequenceTest, SequencesRoundTripAndCloneToThemselves) {
    NiTextKeyExtraDataPtr spKeys = new NiTextKeyExtraData;
    NiSequencePtr spSequence = new NiSequence("Wave", 2, 2);
    spSequence->SetValue(3);
    spSequence->SetTextKeys(spKeys);
    // The new controller has no owner yet; the sequence's reference keeps it alive.
    spSequence->AddNameAndController("Arm", new NiTransformController);
    spSequence->AddNameAndController("Hand", nullptr);
    spSequence->AddNameAndController("Finger", new NiTransformController);
    EXPECT_EQ(spSequence->GetCount(), 3u);
    EXPECT_STREQ(spSequence->GetObjectNameAt(2), "Finger");
    // An index equal to the count gives null, so callers can tell the end from a stored name.
    EXPECT_EQ(spSequence->GetObjectNameAt(3), nullptr);

    const std::vector<std::uint8_t> kBytes = SaveToBytes(spSequence);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiObject* pkLoaded = kStream.GetObjectAt(0);
    EXPECT_TRUE(spSequence->IsEqual(pkLoaded));
    // Saving the loaded copy must give the same bytes, which also catches a field that IsEqual
    // might not compare.
    EXPECT_EQ(SaveToBytes(pkLoaded), kBytes);
    ExpectEveryCutFails(kBytes);

    // Cloning shares the sequence.
    NiRefPtr<NiObject> spClone = spSequence->Clone();
    // This compares addresses: the clone is the same object, so a change made through one pointer
    // is seen through the other.
    EXPECT_EQ(spClone, spSequence);

    NiSequencePtr spOther = new NiSequence("Wave", 2, 2);
    // The name is the same, but the value, the text keys and the pairs are missing, so an equal
    // name is not enough.
    EXPECT_FALSE(spSequence->IsEqual(spOther));
}

// ---- keyframe managers -----------------------------------------------------------------------

// WriteManagerStart
//   A node "Root" (0) whose chain is the keyframe manager (1), and the manager's time fields.
void WriteManagerStart(SceneFile& kFile, std::uint32_t uiCount) {
    kFile.BeginObjectNET(0, "Root", 1).AVObject({}).Node({});
    kFile.BeginObject(1);
    WriteTimeControllerFields(kFile, NULL_LINK, 0x000C, 0.0f, 1.0f, 0);
    // The entries belong directly after this count, so the caller has to write uiCount of them
    // before beginning another object.
    kFile.Bytes().U32(uiCount);
}

// WriteKeyframeFile
//   A keyframe file holding sequences "S0" (value 10) and "S1" (value 11) as top-level objects.
bool WriteKeyframeFile(const std::string& kPath) {
    // The values 10 and 11 differ so that a test can tell from the value which index of the file
    // was read.
    NiSequencePtr spFirst = new NiSequence("S0");
    spFirst->SetValue(10);
    NiSequencePtr spSecond = new NiSequence("S1");
    spSecond->SetValue(11);
    NiObjectStream kStream;
    kStream.InsertObject(spFirst);
    kStream.InsertObject(spSecond);
    return kStream.Save(kPath.c_str());
}

// ManagerOf
//   The keyframe manager heading the chain of the first top-level object.
NiKeyframeManager* ManagerOf(const NiObjectStream& kStream) {
    // Gives null if the first object is no node or if the head of its chain is another kind of
    // controller. The pointer is not counted, so the stream has to outlive its use.
    auto* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    return pkRoot ? NiDynamicCast<NiKeyframeManager>(pkRoot->GetControllers()) : nullptr;
}

TEST_F(SequenceTest, KeyframeManagersFrom4_1_0_3LinkTheirSequencesOrLoadThemFromFiles) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    const std::string kKf = kFolder.PathOf("clips.kf");
    // The clip file must exist before the scene is loaded, because the manager opens it while it
    // is being loaded itself.
    ASSERT_TRUE(WriteKeyframeFile(kKf));

    for (const std::uint32_t uiVersion : {V4103, V20004}) {
        SCOPED_TRACE(uiVersion);
        SceneFile kFile(uiVersion, {"NiNode", "NiKeyframeManager", "NiSequence"});
        WriteManagerStart(kFile, 4);
        // An entry starts with a byte that tells its form. After 0 comes a link to a sequence
        // object, here object 2; after 1 come a name, a file path and an index into that file.
        kFile.Bytes().U8(0).U32(2);
        // Two external entries of one name: the later stays. A missing file gives nothing.
        kFile.Bytes().U8(1).SizedText("Same").SizedText(kKf).U32(0);
        kFile.Bytes().U8(1).SizedText("Same").SizedText(kKf).U32(1);
        kFile.Bytes().U8(1).SizedText("Gone").SizedText(kFolder.PathOf("none.kf")).U32(0);
        // The sequence body is its name, the value 4, no text keys and a count of zero pairs.
        kFile.BeginObject(2).Bytes().SizedText("Embedded").U32(4).U32(NULL_LINK).U32(0);
        const std::vector<std::uint8_t> kBytes = FileBytes(kFile);

        OldFileStream kOld(uiVersion);
        NiObjectStream kPlain;
        NiObjectStream& kStream = uiVersion == V4103 ? kOld : kPlain;
        ASSERT_TRUE(uiVersion == V4103 ? LoadOld(kOld, kBytes) : LoadFromBytes(kPlain, kBytes))
            << kStream.GetErrorText();
        NiKeyframeManager* pkManager = ManagerOf(kStream);
        ASSERT_NE(pkManager, nullptr);
        EXPECT_EQ(pkManager->GetReserved(), 0u);
        // Four entries leave two sequences: the two called "Same" count once, "Gone" gives nothing
        // and "Embedded" is the other.
        EXPECT_EQ(pkManager->GetSequenceCount(), 2u);
        ASSERT_NE(pkManager->GetSequence("Same"), nullptr);
        // Index 1 of the clip file is "S1" with value 11, so the later entry won. It is found as
        // "Same", because the entry's name stands in for the file's own.
        EXPECT_EQ(pkManager->GetSequence("Same")->GetValue(), 11u);
        ASSERT_NE(pkManager->GetSequence("Embedded"), nullptr);
        EXPECT_EQ(pkManager->GetSequence("Embedded")->GetValue(), 4u);
        EXPECT_EQ(pkManager->GetSequence("Gone"), nullptr);
        // The update does nothing.
        pkManager->Update(0.5f);
        if (uiVersion == V4103) {
            ExpectEveryOldCutFails(kBytes, uiVersion);
        } else {
            ExpectEveryCutFails(kBytes);
        }
    }
}

TEST_F(SequenceTest, OldKeyframeManagersEmbedTheirSequences) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    const std::string kKf = kFolder.PathOf("clips.kf");
    ASSERT_TRUE(WriteKeyframeFile(kKf));

    SceneFile kFile(V4002,
                    {"NiNode", "NiKeyframeManager", "NiTextKeyExtraData", "NiKeyframeController"});
    WriteManagerStart(kFile, 3);
    // In this version, an entry starting with 0 holds the sequence in place: name, value 5, text
    // keys in object 2 and two pairs, which follow as a name and a controller link each.
    kFile.Bytes().U8(0).SizedText("Walk").U32(5).U32(2).U32(2);
    kFile.Bytes().SizedText("Bip01").U32(3).SizedText("Tail").U32(NULL_LINK);
    kFile.Bytes().U8(1).SizedText("Ext").SizedText(kKf).U32(1);
    // An entry with no text keys and no pairs is still a valid sequence and is stored under its
    // name.
    kFile.Bytes().U8(0).SizedText("Bare").U32(6).U32(NULL_LINK).U32(0);
    WriteTextKeys(kFile, 2);
    // Written as a keyframe controller without next, target or data; it comes back from the load
    // as a transform controller.
    WriteKeyframeController(kFile, 3, NULL_LINK, NULL_LINK, NULL_LINK);
    const std::vector<std::uint8_t> kBytes = FileBytes(kFile);

    OldFileStream kStream(V4002);
    ASSERT_TRUE(LoadOld(kStream, kBytes)) << kStream.GetErrorText();
    NiKeyframeManager* pkManager = ManagerOf(kStream);
    ASSERT_NE(pkManager, nullptr);
    EXPECT_EQ(pkManager->GetSequenceCount(), 3u);
    NiSequence* pkWalk = pkManager->GetSequence("Walk");
    ASSERT_NE(pkWalk, nullptr);
    EXPECT_EQ(pkWalk->GetValue(), 5u);
    ASSERT_NE(pkWalk->GetTextKeys(), nullptr);
    ASSERT_EQ(pkWalk->GetCount(), 2u);
    EXPECT_STREQ(pkWalk->GetObjectNameAt(0), "Bip01");
    EXPECT_NE(NiDynamicCast<NiTransformController>(pkWalk->GetControllerAt(0)), nullptr);
    EXPECT_STREQ(pkWalk->GetObjectNameAt(1), "Tail");
    EXPECT_EQ(pkWalk->GetControllerAt(1), nullptr);
    ASSERT_NE(pkManager->GetSequence("Ext"), nullptr);
    EXPECT_EQ(pkManager->GetSequence("Ext")->GetValue(), 11u);
    ASSERT_NE(pkManager->GetSequence("Bare"), nullptr);
    EXPECT_EQ(pkManager->GetSequence("Bare")->GetCount(), 0u);
    // The cuts also fall inside the sequences held in place, where a name, a link or a count may
    // be left half read.
    ExpectEveryOldCutFails(kBytes, V4002);

    // Counts past the bytes fail the load: the entry count, then a pair count.
    for (const bool bEntries : {true, false}) {
        SCOPED_TRACE(bEntries ? "entries" : "pairs");
        SceneFile kBad(V4002, {"NiNode", "NiKeyframeManager"});
        WriteManagerStart(kBad, bEntries ? 0x10000000 : 1);
        // In the first pass this single entry is complete and the manager claims 0x10000000 of
        // them; in the second the entry count is 1 and the entry claims that many pairs.
        kBad.Bytes().U8(0).SizedText("Walk").U32(5).U32(NULL_LINK).U32(bEntries ? 0 : 0x10000000);
        OldFileStream kBadStream(V4002);
        EXPECT_FALSE(LoadOld(kBadStream, FileBytes(kBad)));
    }
}

TEST_F(SequenceTest, KeyframeManagersRoundTripWithTheirSequences) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("Root");
    NiKeyframeManagerPtr spManager = new NiKeyframeManager;
    // Puts the manager on the node's chain, so that saving the node reaches the manager and its
    // sequences.
    spManager->SetTarget(spRoot);
    for (const char* pcName : {"Run", "Idle", "Jump"}) {
        NiSequencePtr spSequence = new NiSequence(pcName, 1, 1);
        spSequence->SetTextKeys(new NiTextKeyExtraData);
        spSequence->AddNameAndController("Root", new NiTransformController);
        spManager->AddSequence(spSequence);
    }
    // A sequence of a name already stored replaces it.
    NiSequencePtr spRun = new NiSequence("Run", 1, 1);
    spRun->SetValue(9);
    spManager->AddSequence(spRun);
    // Four calls leave three sequences, since the second "Run" took the place of the first.
    EXPECT_EQ(spManager->GetSequenceCount(), 3u);
    EXPECT_EQ(spManager->GetSequence("Run"), spRun);

    const std::vector<std::uint8_t> kBytes = SaveToBytes(spRoot);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiKeyframeManager* pkLoaded = ManagerOf(kStream);
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(spManager->IsEqual(pkLoaded));
    // The value 9 shows that the replacement was written, as the first "Run" was never given a
    // value.
    EXPECT_EQ(pkLoaded->GetSequence("Run")->GetValue(), 9u);
    // Equal bytes also mean that the sequences are written in the same order after a load as
    // before it.
    EXPECT_EQ(SaveToBytes(kStream.GetObjectAt(0)), kBytes);
    ExpectEveryCutFails(kBytes);
    // Cloning shares the manager, as it does its sequences.
    NiRefPtr<NiObject> spClone = spManager->Clone();
    EXPECT_EQ(spClone, spManager);
    // Takes the manager off the node before the local pointers let go of either.
    spManager->SetTarget(nullptr);
}

TEST_F(SequenceTest, ASequenceThatLeadsBackToItsManagerIsDropped) {
    struct Case {
        const char* m_pcLabel;
        // Object 1 is the manager, 3 is a controller whose next link is the manager, and 4 is a
        // controller with no next link.
        std::uint32_t m_uiController; // the sequence's controller
    };
    const Case akCases[] = {
        {"the manager itself", 1},
        {"a controller chained to the manager", 3},
        {"another controller", 4},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        SceneFile kFile(V20004, {"NiNode", "NiKeyframeManager", "NiSequence",
                                 "NiKeyframeController", "NiKeyframeController"});
        WriteManagerStart(kFile, 1);
        kFile.Bytes().U8(0).U32(2);
        kFile.BeginObject(2).Bytes().SizedText("Loop").U32(0).U32(NULL_LINK).U32(1);
        kFile.Bytes().SizedText("Root").U32(kCase.m_uiController);
        for (std::size_t ui : {3u, 4u}) {
            kFile.BeginObject(ui);
            // Only object 3 is chained to the manager, so it leads back there by one step, while
            // object 4 leads nowhere.
            WriteTimeControllerFields(kFile, ui == 3 ? 1 : NULL_LINK, 0x000C, 0, 1, NULL_LINK);
            kFile.Bytes().U32(NULL_LINK);
        }
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
        NiKeyframeManager* pkManager = ManagerOf(kStream);
        ASSERT_NE(pkManager, nullptr);
        // A manager holding a sequence that holds the manager again would form a ring of counted
        // references that never reach zero. The load still succeeds; only the sequence that closes
        // the ring is left out.
        EXPECT_EQ(pkManager->GetSequenceCount(), kCase.m_uiController == 4 ? 1u : 0u);
    }
}

TEST_F(SequenceTest, ExternalFilesThatLeadBackToAFileBeingLoadedGiveNoSequence) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    const std::string kA = kFolder.PathOf("a.nif");
    const std::string kB = kFolder.PathOf("b.nif");
    // FileWith
    //   A file whose top-level objects are the sequence pcOwn and the node with a manager
    //   naming (pcName, file) entries, each at index 0.
    auto FileWith = [](const char* pcOwn,
                       const std::vector<std::pair<std::string, std::string>>& kEntries) {
        // The sequence is object 0, so an external entry with index 0 finds it, while the node and
        // its manager cause the file's own entries to be followed during the load.
        SceneFile kFile(V20004, {"NiSequence", "NiNode", "NiKeyframeManager"});
        kFile.BeginObject(0).Bytes().SizedText(pcOwn).U32(0).U32(NULL_LINK).U32(0);
        kFile.BeginObjectNET(1, "Root", 2).AVObject({}).Node({});
        kFile.BeginObject(2);
        WriteTimeControllerFields(kFile, NULL_LINK, 0x000C, 0.0f, 1.0f, 1);
        kFile.Bytes().U32(static_cast<std::uint32_t>(kEntries.size()));
        for (const auto& kEntry : kEntries) {
            kFile.Bytes().U8(1).SizedText(kEntry.first).SizedText(kEntry.second).U32(0);
        }
        // Names objects 0 and 1 as top-level objects. The node is therefore the second one, which
        // is why ManagerOf, which looks at the first, does not serve here.
        const ByteBuilder& kBuilt = kFile.Finish({0, 1});
        // The length is given because the bytes contain zeros, at which a plain C string would
        // end.
        return std::string(reinterpret_cast<const char*>(kBuilt.Data()), kBuilt.Size());
    };
    // Each file names itself and the other, so following the entries without a check for files
    // already being loaded would never end.
    ASSERT_TRUE(kFolder.WriteFile("a.nif", FileWith("SeqA", {{"Self", kA}, {"FromB", kB}})));
    ASSERT_TRUE(kFolder.WriteFile("b.nif", FileWith("SeqB", {{"BackToA", kA}, {"Again", kB}})));

    NiObjectStream kStream;
    // While a.nif loads, "Self" is refused and "FromB" opens b.nif. Both entries there name files
    // now being loaded, so that inner manager stays empty, but the sequence of b.nif is still
    // returned.
    ASSERT_TRUE(kStream.Load(kA.c_str())) << kStream.GetErrorText();
    auto* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(1));
    ASSERT_NE(pkRoot, nullptr);
    auto* pkManager = NiDynamicCast<NiKeyframeManager>(pkRoot->GetControllers());
    ASSERT_NE(pkManager, nullptr);
    // a.nif is being loaded: its own entry gives nothing; b.nif's sequence comes back.
    EXPECT_EQ(pkManager->GetSequence("Self"), nullptr);
    ASSERT_NE(pkManager->GetSequence("FromB"), nullptr);
    EXPECT_EQ(pkManager->GetSequenceCount(), 1u);
    // The mark on the file is gone once its load has ended, so it can be loaded again later.
    EXPECT_FALSE(NiSequence::IsFileLoading(kA.c_str()));

    // Loaded from the file b.nif: its manager gets a.nif's sequence, whose own manager got
    // nothing back from b.nif.
    NiSequencePtr spFromA = NiSequence::LoadFromFile(kB.c_str(), 0, nullptr);
    ASSERT_NE(spFromA, nullptr);
    // No name was given, so the sequence at index 0 of b.nif keeps its stored one.
    EXPECT_STREQ(spFromA->GetName(), "SeqB");
    // A file that cannot be opened gives null, the same answer as one that is already being
    // loaded.
    EXPECT_EQ(NiSequence::LoadFromFile(kFolder.PathOf("none.kf").c_str(), 0, nullptr), nullptr);
}

TEST(NiSequenceFileNames, CompareWithoutCaseAndEitherSlash) {
    EXPECT_TRUE(NiSequence::IsSameFileName("Data/Anim/Walk.KF", "data\\anim\\walk.kf"));
    // The whole name has to match, so a name that only begins the same is another file.
    EXPECT_FALSE(NiSequence::IsSameFileName("walk.kf", "walk.kf2"));
    // A null name matches no file name.
    EXPECT_FALSE(NiSequence::IsSameFileName(nullptr, "walk.kf"));
}

} // namespace
