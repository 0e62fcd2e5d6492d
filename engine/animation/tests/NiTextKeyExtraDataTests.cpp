/*
 * Checks that NiTextKeyExtraData keeps its keys, each a time and a text that may be null, through
 * saving, loading, copying and comparing. Several tests start from the same three keys built by
 * MakeKeys and compare results with IsEqual, key by key or as saved bytes. Since IsEqual leaves
 * the name out, the name is checked on its own where it matters. Files that are cut short or claim
 * too many keys have to fail to load.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/startup/tests/SceneFileWriter.h"

namespace {

class TextKeyTest : public AnimationTest {
protected:
    // MakeKeys
    //   "Clip" with "start" at 0, a null text at 0.75 and "end" at 1.5.
    static NiTextKeyExtraDataPtr MakeKeys() {
        NiTextKeyExtraDataPtr spKeys = new NiTextKeyExtraData;
        spKeys->SetName("Clip");
        const NiTextKey akKeys[] = {{0.0f, "start"}, {0.75f, nullptr}, {1.5f, "end"}};
        // akKeys dies when this returns, so callers rely on SetKeys having copied the array. The
        // null text sits between two real ones, so a reader that mishandled it could also spoil
        // the key after it.
        spKeys->SetKeys(akKeys, 3);
        return spKeys;
    }
};

TEST_F(TextKeyTest, KeysRoundTripWithNullTextsAndTheSameBytes) {
    NiTextKeyExtraDataPtr spKeys = MakeKeys();
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spKeys);
    ASSERT_FALSE(kBytes.empty());

    NiRefPtr<NiObject> spLoaded = RoundTrip(spKeys);
    NiTextKeyExtraData* pkLoaded = NiDynamicCast<NiTextKeyExtraData>(spLoaded);
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(spKeys));
    EXPECT_STREQ(pkLoaded->GetName(), "Clip");
    std::uint32_t uiNumKeys = 0;
    const NiTextKey* pkArray = pkLoaded->GetKeys(uiNumKeys);
    ASSERT_EQ(uiNumKeys, 3u);
    EXPECT_EQ(pkArray[0].GetTime(), 0.0f);
    EXPECT_STREQ(pkArray[0].GetText(), "start");
    EXPECT_EQ(pkArray[1].GetTime(), 0.75f);
    // Null has to come back as null, not as an empty text.
    EXPECT_EQ(pkArray[1].GetText(), nullptr);
    EXPECT_EQ(pkArray[2].GetTime(), 1.5f);
    EXPECT_STREQ(pkArray[2].GetText(), "end");
    EXPECT_EQ(SaveToBytes(pkLoaded), kBytes);
}

TEST_F(TextKeyTest, NoKeysSaveAsTheCountAloneAndLoadWithoutAnArray) {
    NiTextKeyExtraDataPtr spEmpty = new NiTextKeyExtraData;
    NiTextKeyExtraDataPtr spOne = new NiTextKeyExtraData;
    const NiTextKey kKey(2.0f, nullptr);
    spOne->SetKeys(&kKey, 1);
    // The one key adds its time and a zero text length.
    EXPECT_EQ(SaveToBytes(spOne).size(), SaveToBytes(spEmpty).size() + 8);

    NiRefPtr<NiObject> spLoaded = RoundTrip(spEmpty);
    NiTextKeyExtraData* pkLoaded = NiDynamicCast<NiTextKeyExtraData>(spLoaded);
    ASSERT_NE(pkLoaded, nullptr);
    // A nonzero start shows that GetKeys writes the count even when it returns null.
    std::uint32_t uiNumKeys = 7;
    EXPECT_EQ(pkLoaded->GetKeys(uiNumKeys), nullptr);
    EXPECT_EQ(uiNumKeys, 0u);
    EXPECT_TRUE(pkLoaded->IsEqual(spEmpty));
}

TEST_F(TextKeyTest, ADeepCopyIsEqualAndIndependent) {
    NiTextKeyExtraDataPtr spKeys = MakeKeys();
    NiRefPtr<NiObject> spCopy = spKeys->CreateDeepCopy();
    ASSERT_NE(spCopy, nullptr);
    // Without this check the next one would prove little, as an object should equal itself.
    EXPECT_NE(spCopy, static_cast<NiObject*>(spKeys));
    EXPECT_TRUE(spCopy->IsEqual(spKeys));
}

TEST_F(TextKeyTest, AFileCutAtAnyByteFailsWithNothingLeaked) {
    ExpectEveryCutFails(SaveToBytes(MakeKeys()));
    NiTextKeyExtraDataPtr spEmpty = new NiTextKeyExtraData;
    ExpectEveryCutFails(SaveToBytes(spEmpty));
}

TEST_F(TextKeyTest, ACountPastTheFileFailsTheLoad) {
    NiObjectStream kStream;
    SceneFile kFile(NiStreamVersion(20, 0, 0, 4), {"NiTextKeyExtraData"});
    // The count claims 0x10000000 keys, but the data of only one follows. At 8 bytes or more per
    // key the file would need at least 0x80000000 bytes.
    kFile.BeginObject(0).Bytes().U32(0).U32(0x10000000).Float(0.0f).U32(0);
    EXPECT_FALSE(kFile.Load(kStream));
}

TEST_F(TextKeyTest, EqualityComparesTimesAndTextsButNotTheName) {
    NiTextKeyExtraDataPtr spKeys = MakeKeys();

    struct Case {
        const char* m_pcLabel;
        float m_fTime;
        const char* m_pcText;
        bool m_bEqual;
    };
    // Each case changes at most the third key. The name differs in all of them, so the "same" case
    // is what shows that names are ignored.
    const Case akCases[] = {
        {"same", 1.5f, "end", true},
        {"letter case", 1.5f, "End", false},
        {"time", 1.25f, "end", false},
        {"null against text", 1.5f, nullptr, false},
    };
    for (const Case& kCase : akCases) {
        NiTextKeyExtraDataPtr spOther = new NiTextKeyExtraData;
        spOther->SetName("Other");
        const NiTextKey akKeys[] = {
            {0.0f, "start"}, {0.75f, nullptr}, {kCase.m_fTime, kCase.m_pcText}};
        spOther->SetKeys(akKeys, 3);
        EXPECT_EQ(spKeys->IsEqual(spOther), kCase.m_bEqual) << kCase.m_pcLabel;
        EXPECT_EQ(spOther->IsEqual(spKeys), kCase.m_bEqual) << kCase.m_pcLabel;
    }

    // Its single key equals the first of the three, so only the count tells the two apart.
    NiTextKeyExtraDataPtr spShorter = new NiTextKeyExtraData;
    const NiTextKey kKey(0.0f, "start");
    spShorter->SetKeys(&kKey, 1);
    EXPECT_FALSE(spKeys->IsEqual(spShorter));
    EXPECT_FALSE(spKeys->IsEqual(nullptr));
}

TEST_F(TextKeyTest, ACloneHoldsIndependentCopiesOfTheTexts) {
    NiTextKeyExtraDataPtr spKeys = MakeKeys();
    NiRefPtr<NiObject> spClone = spKeys->Clone();
    NiTextKeyExtraData* pkClone = NiDynamicCast<NiTextKeyExtraData>(spClone);
    ASSERT_NE(pkClone, nullptr);
    ASSERT_NE(pkClone, static_cast<NiTextKeyExtraData*>(spKeys));
    EXPECT_TRUE(pkClone->IsEqual(spKeys));
    EXPECT_STREQ(pkClone->GetName(), "Clip");

    std::uint32_t uiSource = 0;
    std::uint32_t uiCopy = 0;
    NiTextKey* pkSource = spKeys->GetKeys(uiSource);
    const NiTextKey* pkCopy = pkClone->GetKeys(uiCopy);
    ASSERT_EQ(uiCopy, 3u);
    EXPECT_NE(pkCopy[0].GetText(), pkSource[0].GetText());
    // GetKeys gives access to the stored keys, so this edits the source in place. A clone sharing
    // the array or the text would show the change too.
    pkSource[0].SetText("changed");
    EXPECT_STREQ(pkCopy[0].GetText(), "start");
    EXPECT_STREQ(pkCopy[2].GetText(), "end");
}

TEST_F(TextKeyTest, DebugStringsListEveryKeyWithNullTexts) {
    NiTextKeyExtraDataPtr spKeys = MakeKeys();
    NiDebugStringArray kStrings;
    spKeys->GetDebugStrings(kStrings);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        kLines.emplace_back(kStrings.GetAt(ui));
    }
    // With fewer than five lines, end() - 5 below would point before the start of the vector.
    ASSERT_GE(kLines.size(), 5u);
    // Only the last five lines are compared: a heading, the count and one line per key. Lines
    // ahead of them may change freely.
    const std::vector<std::string> kTail(kLines.end() - 5, kLines.end());
    const std::vector<std::string> kExpected = {
        "--- NiTextKeyExtraData ---",        "m_uiNumKeys = 3",
        "TextKey = Time = 0 : Text = start", "TextKey = Time = 0.75 : Text = NULL",
        "TextKey = Time = 1.5 : Text = end",
    };
    EXPECT_EQ(kTail, kExpected);
}

} // namespace
