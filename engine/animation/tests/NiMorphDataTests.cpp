/*
 * Checks how NiMorphData loads, saves, compares, clones and describes itself, using scene files
 * assembled byte by byte in memory. The builders below write two layouts: an older one holding
 * float keys per target, and a newer one holding a name and a weight per target. Most tests turn a
 * builder's output into bytes, load it through an NiObjectStream and compare the targets with the
 * Vertex formula that filled the fixture. Several then save the object and compare bytes, so the
 * builders and the formula must stay in step. Tests of bad input also compare the live object
 * count from before and after the load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiMorphData.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/startup/tests/SceneFileWriter.h"

namespace {

using MorphDataTest = AnimationTest;
using K = NiKeyLibrary;

// Files of this version use the layout with names and weights. The count test also compares
// against this constant to choose which layout to write.
constexpr std::uint32_t NEW_VERSION = NiStreamVersion(20, 0, 0, 4);

// Copies the builder's bytes into a vector, so the result stays valid after a temporary builder is
// gone. It serves for whole files and for loose fragments such as an expected tail.
std::vector<std::uint8_t> Built(const ByteBuilder& kBuilt) {
    return std::vector<std::uint8_t>(kBuilt.Data(), kBuilt.Data() + kBuilt.Size());
}

// AfterHeaderLine
//   A scene file without its first line (the version text, which the test writer abbreviates).
std::vector<std::uint8_t> AfterHeaderLine(const std::vector<std::uint8_t>& kFile) {
    // Only the first newline counts, so bytes of value 10 in the binary part are kept. Without a
    // newline the result is empty.
    auto itEnd = std::find(kFile.begin(), kFile.end(), std::uint8_t{'\n'});
    return std::vector<std::uint8_t>(itEnd == kFile.end() ? itEnd : itEnd + 1, kFile.end());
}

// Vertex
//   Vertex uiVert of target uiTarget in the fixtures: (10 t + v, -v, 0.5 t).
NiPoint3 Vertex(std::uint32_t uiTarget, std::uint32_t uiVert) {
    // Vertex 1 of target 2 is (21, -1, 1). These values are exact in a float, so tests can compare
    // them with ==. Vertex 0 gets y = -0.0, which equals 0 but has other bytes; byte comparisons
    // therefore need both sides to come from this function.
    return NiPoint3(10.0f * static_cast<float>(uiTarget) + static_cast<float>(uiVert),
                    -static_cast<float>(uiVert), 0.5f * static_cast<float>(uiTarget));
}

// Appends 12 bytes per vertex, as x, y and z floats with no count in front. The caller must
// already have written the vertex count into the header.
void WriteVertices(ByteBuilder& kBytes, std::uint32_t uiTarget, std::uint32_t uiNumVerts) {
    for (std::uint32_t uiVert = 0; uiVert < uiNumVerts; uiVert++) {
        const NiPoint3 kVert = Vertex(uiTarget, uiVert);
        kBytes.Float(kVert.x).Float(kVert.y).Float(kVert.z);
    }
}

// OldFile
//   Morph data of uiVersion (below 10.1.0.104) with two vertices per target and three targets:
//   two linear keys (0, 1) and (1, 3), no keys (a key type is still stored), and one Bezier
//   key (2, 5).
SceneFile OldFile(std::uint32_t uiVersion, std::uint8_t ucRelative = 1) {
    SceneFile kFile(uiVersion, {"NiMorphData"});
    // The reference points into kFile, so everything appended here is part of the returned file.
    // The order of the calls is the file layout: target count, vertex count and flag, then key
    // count, key type, keys and vertices for each target.
    ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
    kBytes.U32(3).U32(2).U8(ucRelative);
    // After count and type, each linear key is a time and a value. Time 0.5 lies halfway between
    // values 1 and 3, which gives the 2 that the test expects.
    kBytes.U32(2).U32(K::LINKEY).Float(0.0f).Float(1.0f).Float(1.0f).Float(3.0f);
    WriteVertices(kBytes, 0, 2);
    kBytes.U32(0).U32(K::LINKEY);
    WriteVertices(kBytes, 1, 2);
    // A Bezier key holds four floats: time 2, value 5 and two tangents.
    kBytes.U32(1).U32(K::BEZKEY).Float(2.0f).Float(5.0f).Float(0.5f).Float(-0.5f);
    WriteVertices(kBytes, 2, 2);
    return kFile;
}

// NewFile
//   Morph data of 20.0.0.4 with three vertices per target and targets "Smile" (weight 0.25),
//   unnamed (weight 1) and "Blink" (weight 0).
SceneFile NewFile(std::uint8_t ucRelative = 0) {
    SceneFile kFile(NEW_VERSION, {"NiMorphData"});
    ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
    // The header has the same three fields as in the older layout. What differs is the start of
    // each target: a name and a weight instead of keys.
    kBytes.U32(3).U32(3).U8(ucRelative);
    kBytes.SizedText("Smile").Float(0.25f);
    WriteVertices(kBytes, 0, 3);
    // A name length of 0 with no characters after it is the unnamed target. It loads as a null
    // name, not as an empty string.
    kBytes.U32(0).Float(1.0f);
    WriteVertices(kBytes, 1, 3);
    kBytes.SizedText("Blink").Float(0.0f);
    WriteVertices(kBytes, 2, 3);
    return kFile;
}

// Returns null both when the load fails and when object 0 is not morph data. The caller supplies
// the stream so that it can still read the error text afterwards.
NiMorphDataPtr LoadMorphData(NiObjectStream& kStream, const std::vector<std::uint8_t>& kBytes) {
    if (!LoadFromBytes(kStream, kBytes)) {
        return nullptr;
    }
    return NiDynamicCast<NiMorphData>(kStream.GetObjectAt(0));
}

// Compares target uiTarget with the formula's target uiTargetOf. The ASSERT lines leave only this
// helper when they fail; the calling test carries on.
void ExpectVertices(const NiMorphData& kData, std::uint32_t uiTarget, std::uint32_t uiTargetOf) {
    const NiMorphData::MorphTarget* pkTarget = kData.GetTarget(uiTarget);
    ASSERT_NE(pkTarget, nullptr);
    ASSERT_NE(pkTarget->GetTargetVerts(), nullptr);
    for (std::uint32_t uiVert = 0; uiVert < kData.GetNumVertsPerTarget(); uiVert++) {
        EXPECT_EQ(pkTarget->GetTargetVerts()[uiVert], Vertex(uiTargetOf, uiVert))
            << "target " << uiTarget << ", vertex " << uiVert;
    }
}

// ---- older files ------------------------------------------------------------------------------

TEST_F(MorphDataTest, OldTargetsGetNamesAndFloatInterpolatorsFromTheirKeys) {
    for (std::uint32_t uiVersion : {NiStreamVersion(10, 1, 0, 103), NiStreamVersion(10, 0, 1, 0)}) {
        SCOPED_TRACE(uiVersion);
        // The bytes are kept in a variable because the truncation check at the end of the loop
        // needs the same file again.
        const std::vector<std::uint8_t> kOld = Built(OldFile(uiVersion).Finish());
        NiObjectStream kStream;
        NiMorphDataPtr spData = LoadMorphData(kStream, kOld);
        ASSERT_NE(spData, nullptr) << kStream.GetErrorText();
        ASSERT_EQ(spData->GetNumTargets(), 3u);
        EXPECT_EQ(spData->GetNumVertsPerTarget(), 2u);
        EXPECT_TRUE(spData->GetRelativeTargets());
        // The older layout stores no names, so the loader makes them from the target index. It
        // stores no weights either, which is why each weight is expected to be 0.
        const char* const apcNames[3] = {"MT 0", "MT 1", "MT 2"};
        for (std::uint32_t ui = 0; ui < 3; ui++) {
            const NiMorphData::MorphTarget* pkTarget = spData->GetTarget(ui);
            ASSERT_NE(pkTarget, nullptr);
            ASSERT_NE(pkTarget->GetName(), nullptr);
            EXPECT_STREQ(pkTarget->GetName(), apcNames[ui]);
            EXPECT_EQ(pkTarget->GetWeight(), 0.0f);
            ExpectVertices(*spData, ui, ui);
        }
        // An index equal to the target count gives null, so the valid range is 0 to 2 here.
        EXPECT_EQ(spData->GetTarget(3), nullptr);

        // The two distinct linear keys stay keys of a float interpolator.
        NiFloatInterpolator* pkKeyed =
            NiDynamicCast<NiFloatInterpolator>(spData->GetTarget(0)->GetInterpolator());
        ASSERT_NE(pkKeyed, nullptr);
        EXPECT_EQ(pkKeyed->GetKeyCount(0), 2u);
        EXPECT_EQ(pkKeyed->GetKeyType(0), K::LINKEY);
        float fValue = 0.0f;
        // Linear interpolation between (0, 1) and (1, 3) at 0.5 gives 1 + 0.5 * 2 = 2.
        ASSERT_TRUE(pkKeyed->UpdateFloat(0.5f, nullptr, fValue));
        EXPECT_FLOAT_EQ(fValue, 2.0f);
        // A key count of 0 gives no interpolator.
        EXPECT_EQ(spData->GetTarget(1)->GetInterpolator(), nullptr);
        // A single key collapses to the interpolator's pose.
        NiFloatInterpolator* pkPosed =
            NiDynamicCast<NiFloatInterpolator>(spData->GetTarget(2)->GetInterpolator());
        ASSERT_NE(pkPosed, nullptr);
        EXPECT_EQ(pkPosed->GetKeyCount(0), 0u);
        EXPECT_TRUE(pkPosed->GetChannelPosed(0));
        // Time 7 is far from the key's time of 2, yet the value is still 5, because a pose does
        // not depend on time.
        ASSERT_TRUE(pkPosed->UpdateFloat(7.0f, nullptr, fValue));
        EXPECT_EQ(fValue, 5.0f);

        // Saved again it takes the newer form: names, vertices and weights, no interpolators.
        spData->GetTarget(1)->SetWeight(0.75f);
        const std::vector<std::uint8_t> kNew = SaveToBytes(spData);
        NiObjectStream kAgain;
        NiMorphDataPtr spNew = LoadMorphData(kAgain, kNew);
        ASSERT_NE(spNew, nullptr);
        // The objects count as equal although spNew has no interpolators, because IsEqual leaves
        // out interpolators and weights. Both therefore get checks of their own below.
        EXPECT_TRUE(spNew->IsEqual(spData));
        for (std::uint32_t ui = 0; ui < 3; ui++) {
            EXPECT_STREQ(spNew->GetTarget(ui)->GetName(), apcNames[ui]);
            EXPECT_EQ(spNew->GetTarget(ui)->GetInterpolator(), nullptr);
            ExpectVertices(*spNew, ui, ui);
        }
        EXPECT_EQ(spNew->GetTarget(1)->GetWeight(), 0.75f);
        // Saving the reloaded object must give identical bytes, so nothing drifts from one save to
        // the next.
        EXPECT_EQ(SaveToBytes(spNew), kNew);

        ExpectEveryCutFails(kOld);
    }
}

TEST_F(MorphDataTest, OldKeysTheFileCannotHoldOrWithoutAFloatRowFailCleanly) {
    // m_uiNumKeys is what the file claims and m_uiFloatsWritten is what it really contains. The
    // two are set apart so that a count can promise more than is there.
    struct Case {
        const char* m_pcLabel;
        std::uint32_t m_uiNumKeys;
        std::uint32_t m_uiType;
        std::uint32_t m_uiFloatsWritten;
        bool m_bLoads;
        bool m_bInterpolator;
    };
    // Linear and step keys take 2 floats each and TCB keys take 5 (time, value and three
    // parameters), so two TCB keys need 10. Three linear keys need 6 floats, but only 4 are
    // written. The Euler and type 9 cases must fail because of their type, whatever the count
    // says.
    const Case akCases[] = {
        {"exact linear keys", 2, K::LINKEY, 4, true, true},
        {"TCB keys with derived tangents", 2, K::TCBKEY, 10, true, true},
        {"step keys", 2, K::STEPKEY, 4, true, true},
        {"a null type reads no keys", 5, K::NULLKEY, 0, true, false},
        {"one key more than written", 3, K::LINKEY, 4, false, false},
        {"a key count of 2^32 - 1", 0xFFFFFFFF, K::LINKEY, 4, false, false},
        {"Euler keys have no float row", 1, K::EULERKEY, 2, false, false},
        {"a type past the table", 1, 9, 2, false, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        SceneFile kFile(NiStreamVersion(10, 1, 0, 103), {"NiMorphData"});
        ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
        // One target with no vertices, so the key data ends the object and nothing after it in the
        // object can make up for missing keys.
        kBytes.U32(1).U32(0).U8(0).U32(kCase.m_uiNumKeys).U32(kCase.m_uiType);
        for (std::uint32_t ui = 0; ui < kCase.m_uiFloatsWritten; ui++) {
            // Gives 0, 2, 1, 4, 2, 6 and so on. Read as linear keys, the first four are (0, 2) and
            // (1, 4): times rise and values differ, so the keys do not collapse to a pose. As TCB
            // keys, the two times are 0 and 6.
            kBytes.Float(static_cast<float>(ui % 2 == 0 ? ui / 2 : ui + 1));
        }
        // The count is taken before the stream exists and compared after the inner block has
        // destroyed the stream and the pointer. A failed load that left an object behind would
        // show up as a higher count.
        const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
        {
            NiObjectStream kStream;
            NiMorphDataPtr spData = LoadMorphData(kStream, Built(kFile.Finish()));
            EXPECT_EQ(spData != nullptr, kCase.m_bLoads);
            if (spData) {
                ASSERT_EQ(spData->GetNumTargets(), 1u);
                EXPECT_EQ(spData->GetTarget(0)->GetInterpolator() != nullptr,
                          kCase.m_bInterpolator);
                EXPECT_STREQ(spData->GetTarget(0)->GetName(), "MT 0");
            }
        }
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
    }
}

// ---- the newer form ------------------------------------------------------------------------

TEST_F(MorphDataTest, NamedTargetsRoundTripAt20_0_0_4) {
    const std::vector<std::uint8_t> kFixture = Built(NewFile().Finish());
    NiObjectStream kStream;
    NiMorphDataPtr spData = LoadMorphData(kStream, kFixture);
    ASSERT_NE(spData, nullptr) << kStream.GetErrorText();
    ASSERT_EQ(spData->GetNumTargets(), 3u);
    EXPECT_EQ(spData->GetNumVertsPerTarget(), 3u);
    EXPECT_FALSE(spData->GetRelativeTargets());
    EXPECT_STREQ(spData->GetTarget(0)->GetName(), "Smile");
    EXPECT_EQ(spData->GetTarget(1)->GetName(), nullptr);
    EXPECT_STREQ(spData->GetTarget(2)->GetName(), "Blink");
    EXPECT_EQ(spData->GetTarget(0)->GetWeight(), 0.25f);
    EXPECT_EQ(spData->GetTarget(1)->GetWeight(), 1.0f);
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        ExpectVertices(*spData, ui, ui);
        EXPECT_EQ(spData->GetTarget(ui)->GetInterpolator(), nullptr);
    }

    // The writer gives back the fixture's bytes after the version line.
    const std::vector<std::uint8_t> kSaved = SaveToBytes(spData);
    // The version line is left out because the test writer shortens its text. From there on the
    // bytes must match exactly, including the name of length 0.
    EXPECT_EQ(AfterHeaderLine(kSaved), AfterHeaderLine(kFixture));
    NiRefPtr<NiObject> spAgain = RoundTrip(spData);
    ASSERT_NE(spAgain, nullptr);
    EXPECT_TRUE(spAgain->IsEqual(spData));
    EXPECT_EQ(SaveToBytes(spAgain), kSaved);

    // The same object built in code saves the same file.
    NiMorphDataPtr spBuilt = new NiMorphData;
    // ResetTargets creates the targets and their vertex arrays, so it must come before GetTarget
    // and GetTargetVerts are used. The relative flag is not set here: its default has to be false
    // to match the fixture's 0.
    ASSERT_TRUE(spBuilt->ResetTargets(3, 3));
    const char* const apcNames[3] = {"Smile", nullptr, "Blink"};
    const float afWeights[3] = {0.25f, 1.0f, 0.0f};
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        NiMorphData::MorphTarget* pkTarget = spBuilt->GetTarget(ui);
        pkTarget->SetName(apcNames[ui]);
        pkTarget->SetWeight(afWeights[ui]);
        for (std::uint32_t uiVert = 0; uiVert < 3; uiVert++) {
            pkTarget->GetTargetVerts()[uiVert] = Vertex(ui, uiVert);
        }
    }
    EXPECT_EQ(SaveToBytes(spBuilt), kSaved);

    ExpectEveryCutFails(kFixture);
}

TEST_F(MorphDataTest, TheRelativeFlagIsSetOnlyByAOne) {
    // Only the byte 1 means true. Bytes 2 and 255 load as false, so a plain test for nonzero would
    // break this.
    const struct {
        std::uint8_t m_ucByte;
        bool m_bSet;
    } akCases[] = {{0, false}, {1, true}, {2, false}, {255, false}};
    for (const auto& kCase : akCases) {
        for (bool bOld : {false, true}) {
            // The cast to int makes the message show a number; a std::uint8_t would be printed as
            // a character.
            SCOPED_TRACE(testing::Message() << int(kCase.m_ucByte) << (bOld ? " old" : " new"));
            SceneFile kFile = bOld ? OldFile(NiStreamVersion(10, 1, 0, 103), kCase.m_ucByte)
                                   : NewFile(kCase.m_ucByte);
            NiObjectStream kStream;
            NiMorphDataPtr spData = LoadMorphData(kStream, Built(kFile.Finish()));
            ASSERT_NE(spData, nullptr);
            EXPECT_EQ(spData->GetRelativeTargets(), kCase.m_bSet);
            // Saved as 0 or 1, and read back the same.
            NiRefPtr<NiObject> spAgain = RoundTrip(spData);
            NiMorphData* pkAgain = NiDynamicCast<NiMorphData>(spAgain);
            ASSERT_NE(pkAgain, nullptr);
            EXPECT_EQ(pkAgain->GetRelativeTargets(), kCase.m_bSet);
        }
    }
}

TEST_F(MorphDataTest, NoTargetsSaveAsTheThreeHeaderValuesOnly) {
    NiMorphDataPtr spData = new NiMorphData;
    // The vertex count of 5 must survive even though there are no targets to use it.
    ASSERT_TRUE(spData->ResetTargets(0, 5));
    spData->SetRelativeTargets(true);
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spData);
    ByteBuilder kTail;
    // This makes 4 + 4 + 1 bytes of header values and 8 bytes of list, 17 in all. The list holds
    // one entry, object index 0.
    kTail.U32(0).U32(5).U8(1).U32(1).U32(0); // the header values, then the top-level list
    // Must hold before the next check, which steps back from the end of kBytes by the size of the
    // tail.
    ASSERT_GE(kBytes.size(), kTail.Size());
    EXPECT_EQ(
        std::vector<std::uint8_t>(kBytes.end() - static_cast<long>(kTail.Size()), kBytes.end()),
        Built(kTail));
    NiRefPtr<NiObject> spAgain = RoundTrip(spData);
    ASSERT_NE(spAgain, nullptr);
    EXPECT_TRUE(spAgain->IsEqual(spData));
    ExpectEveryCutFails(kBytes);
}

TEST_F(MorphDataTest, CountsTheFileCannotHoldFailBeforeAllocating) {
    struct Case {
        const char* m_pcLabel;
        std::uint32_t m_uiVersion;
        std::uint32_t m_uiNumTargets;
        std::uint32_t m_uiNumVerts;
        bool m_bLoads;
    };
    const std::uint32_t uiOld = NiStreamVersion(10, 1, 0, 103);
    // Some counts are chosen to wrap in 32 bits: 0x40000000 vertices of 12 bytes come to
    // 0x300000000, and 0x10000 * 0x10000 is 0x100000000, both with low 32 bits of 0. A size check
    // done in 32 bits would let them through. With 0 vertices, only the 8 bytes in front of each
    // target's vertices can limit the target count.
    const Case akCases[] = {
        {"what is written", NEW_VERSION, 2, 1, true},
        {"what is written, old", uiOld, 2, 1, true},
        {"one target more", NEW_VERSION, 3, 1, false},
        {"one vertex more", NEW_VERSION, 2, 2, false},
        {"one target more, old", uiOld, 3, 1, false},
        {"2^32 - 1 targets", NEW_VERSION, 0xFFFFFFFF, 1, false},
        {"2^32 - 1 targets without vertices", NEW_VERSION, 0xFFFFFFFF, 0, false},
        {"2^32 - 1 targets, old", uiOld, 0xFFFFFFFF, 0, false},
        {"a vertex block past 32 bits", NEW_VERSION, 1, 0x40000000, false},
        {"targets times vertices past 32 bits", NEW_VERSION, 0x10000, 0x10000, false},
        {"a vertex count of 2^32 - 1", uiOld, 1, 0xFFFFFFFF, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        // Two targets of one vertex each, whatever the counts say.
        SceneFile kFile(kCase.m_uiVersion, {"NiMorphData"});
        ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
        // The claimed counts go into the header, while the loop below writes two targets of 20
        // bytes each in either layout: 8 bytes in front and 12 for the vertex. A claim of three
        // targets would need 60 bytes where 40 are written.
        kBytes.U32(kCase.m_uiNumTargets).U32(kCase.m_uiNumVerts).U8(0);
        for (std::uint32_t ui = 0; ui < 2; ui++) {
            if (kCase.m_uiVersion == NEW_VERSION) {
                kBytes.U32(0).Float(0.5f);
            } else {
                kBytes.U32(0).U32(K::LINKEY);
            }
            WriteVertices(kBytes, ui, 1);
        }
        const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
        {
            NiObjectStream kStream;
            NiMorphDataPtr spData = LoadMorphData(kStream, Built(kFile.Finish()));
            EXPECT_EQ(spData != nullptr, kCase.m_bLoads);
            if (spData) {
                EXPECT_EQ(spData->GetNumTargets(), 2u);
                // Checking the last target shows that the reader stepped over the first one by the
                // right number of bytes.
                ExpectVertices(*spData, 1, 1);
            }
        }
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
    }
}

// ---- equality, clones, debug strings -------------------------------------------------------

TEST_F(MorphDataTest, EqualityComparesVerticesAndNamesIgnoringCase) {
    // Each call builds a fresh object, so changing one side of a comparison cannot touch the
    // other. Target 1 stays unnamed, which the case with a name on one side only relies on.
    auto fnMake = []() {
        NiMorphDataPtr spData = new NiMorphData;
        spData->ResetTargets(2, 2);
        spData->GetTarget(0)->SetName("Smile");
        for (std::uint32_t ui = 0; ui < 2; ui++) {
            for (std::uint32_t uiVert = 0; uiVert < 2; uiVert++) {
                spData->GetTarget(ui)->GetTargetVerts()[uiVert] = Vertex(ui, uiVert);
            }
        }
        return spData;
    };
    struct Case {
        const char* m_pcLabel;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*m_pfnChange)(NiMorphData*);
        bool m_bEqual;
    };
    // Weights and interpolators do not count for equality, and letter case in names is ignored.
    // Vertices are compared without tolerance: adding 1e-6 to a z of 0.5 is enough to make the
    // objects differ.
    const Case akCases[] = {
        {"unchanged", [](NiMorphData*) {}, true},
        {"a name in other letter case",
         [](NiMorphData* pkData) { pkData->GetTarget(0)->SetName("sMILE"); }, true},
        {"another weight", [](NiMorphData* pkData) { pkData->GetTarget(1)->SetWeight(0.5f); },
         true},
        {"an interpolator",
         [](NiMorphData* pkData) {
             pkData->GetTarget(1)->SetInterpolator(new NiFloatInterpolator(1.0f));
         },
         true},
        {"its own name given again",
         [](NiMorphData* pkData) {
             // The name is passed back to the target that supplied it, so SetName must not release
             // the old text before it has finished reading its argument.
             NiMorphData::MorphTarget* pkTarget = pkData->GetTarget(0);
             pkTarget->SetName(pkTarget->GetName());
         },
         true},
        {"another name", [](NiMorphData* pkData) { pkData->GetTarget(0)->SetName("Smiles"); },
         false},
        {"a name on one side only",
         [](NiMorphData* pkData) { pkData->GetTarget(1)->SetName("Blink"); }, false},
        {"a name dropped", [](NiMorphData* pkData) { pkData->GetTarget(0)->SetName(nullptr); },
         false},
        {"a vertex",
         [](NiMorphData* pkData) { pkData->GetTarget(1)->GetTargetVerts()[1].z += 1e-6f; }, false},
        {"the relative flag", [](NiMorphData* pkData) { pkData->SetRelativeTargets(true); }, false},
        {"one target fewer", [](NiMorphData* pkData) { pkData->ResetTargets(1, 2); }, false},
        {"another vertex count", [](NiMorphData* pkData) { pkData->ResetTargets(2, 3); }, false},
    };
    for (const Case& kCase : akCases) {
        NiMorphDataPtr spA = fnMake();
        NiMorphDataPtr spB = fnMake();
        kCase.m_pfnChange(spB);
        // Compared in both directions, because a null name or a smaller target count can be on
        // either side and the answer must be the same.
        EXPECT_EQ(spA->IsEqual(spB), kCase.m_bEqual) << kCase.m_pcLabel;
        EXPECT_EQ(spB->IsEqual(spA), kCase.m_bEqual) << kCase.m_pcLabel;
    }
    NiMorphDataPtr spA = fnMake();
    // Null and an object of another type both compare as unequal.
    EXPECT_FALSE(spA->IsEqual(nullptr));
    NiRefPtr<NiObject> spFloat = new NiFloatInterpolator(1.0f);
    EXPECT_FALSE(spA->IsEqual(spFloat));
}

TEST_F(MorphDataTest, ClonesShareTheObjectAndDebugStringsNameEveryTarget) {
    NiObjectStream kStream;
    NiMorphDataPtr spData = LoadMorphData(kStream, Built(NewFile().Finish()));
    ASSERT_NE(spData, nullptr);
    NiRefPtr<NiObject> spClone = spData->Clone();
    // Clone returns the same object, not a copy, so a change made through one pointer is seen
    // through the other.
    EXPECT_EQ(spClone, static_cast<NiObject*>(spData));

    NiDebugStringArray kStrings;
    spData->GetDebugStrings(kStrings);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        kLines.emplace_back(kStrings.GetAt(ui));
    }
    // An unnamed target is listed as NULL, so there is one name line per target, in target order.
    const std::vector<std::string> kExpected = {"--- NiMorphData ---",       "m_uiNumTargets = 3",
                                                "m_uiNumVertsPerTarget = 3", "--- MorphTargets ---",
                                                "m_pcName = Smile",          "m_pcName = NULL",
                                                "m_pcName = Blink"};
    ASSERT_GE(kLines.size(), kExpected.size());
    // Only the last seven lines are compared. Lines in front of them may change without breaking
    // this test, but a line added after the names would.
    EXPECT_EQ(
        std::vector<std::string>(kLines.end() - static_cast<long>(kExpected.size()), kLines.end()),
        kExpected);
}

} // namespace
