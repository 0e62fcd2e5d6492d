/*
 * Exercises the character manager's list and the state of the characters it makes. Previews are
 * built from a list entry made of raw bytes, looked up by pointer, handle or root node, and taken
 * out singly or together. The manager and the global g_PKMAINCHAR are shared by the whole process,
 * so both fixtures empty the manager before and after each test. The second fixture adds written
 * model files for the test that runs Update. The last two tests use a MainChar created directly,
 * without the manager.
 */
#include "client/characters/CharManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "client/characters/CharListEntry.h"
#include "client/characters/MainChar.h"
#include "client/characters/PreviewChar.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "engine/core/image/NiTexture.h"

namespace {

// The manager is one instance: each test starts and ends with it empty.
class CharManagerTest : public testing::Test {
protected:
    // RemoveEverything rather than RemoveAll, because RemoveAll would leave the player's own
    // character listed and shift the counts of the next test.
    void SetUp() override { CharManager::GetInstance().RemoveEverything(); }
    void TearDown() override { CharManager::GetInstance().RemoveEverything(); }

public:
    // An entry with an appearance of class 6, female, and a look block counting up.
    static CharListEntry Entry() {
        std::uint8_t aucBytes[CharListEntry::kSize] = {};
        // The class sits above the two lowest bits: 6 << 2 is 24, which reads back as class 6 and
        // gender 0.
        aucBytes[40] = 6 << 2;
        aucBytes[41] = 3;
        aucBytes[42] = 4;
        aucBytes[43] = 5;
        for (std::uint32_t i = 0; i < CharListEntry::kLookBlockSize; i++) {
            // The look block follows the four appearance bytes at 40 to 43. Its bytes run 1, 2, 3
            // and so on, so a copy shifted by even one byte fails the memcmp below.
            aucBytes[44 + i] = static_cast<std::uint8_t>(i + 1);
        }
        return CharListEntry::FromBytes(aucBytes);
    }
};

} // namespace

TEST_F(CharManagerTest, APreviewTakesTheEntrysLookAndPlace) {
    CharManager& kManager = CharManager::GetInstance();
    const CharListEntry kEntry = Entry();
    PreviewChar* pkPreview = kManager.CreatePreviewCharFromEntry(
        kEntry, NiPoint3(10.0f, 20.0f, 3.0f), NiPoint3(1.0f, 0.0f, 0.0f), false);
    ASSERT_NE(pkPreview, nullptr);
    EXPECT_TRUE(kManager.IsListed(pkPreview));
    EXPECT_EQ(kManager.GetCharCount(), 1u);
    EXPECT_EQ(pkPreview->GetClassId(), 6);
    EXPECT_EQ(pkPreview->GetGender(), 0);
    EXPECT_EQ(std::memcmp(pkPreview->GetAppearance(), kEntry.GetAppearance(), 4), 0);
    EXPECT_EQ(std::memcmp(pkPreview->m_kLook.m_kEquipLook.m_aucBytes, kEntry.GetLookBlock(), 43),
              0);
    ASSERT_NE(pkPreview->GetRootNode(), nullptr);
    EXPECT_FALSE(pkPreview->GetRootNode()->GetAppCulled());
    EXPECT_EQ(pkPreview->GetRootNode()->GetTranslate(), NiPoint3(10.0f, 20.0f, 3.0f));
    EXPECT_EQ(pkPreview->GetDirectionRef(), NiPoint3(1.0f, 0.0f, 0.0f));
    // Facing +x: forward (column 1) is +x, right (column 0) is forward x up = -y.
    const NiPoint3 kForward = pkPreview->GetRootNode()->GetRotate().GetCol(1);
    // With forward (1, 0, 0) and up (0, 0, 1) the cross product is (0, -1, 0), so the y of the
    // right column is -1.
    const NiPoint3 kRight = pkPreview->GetRootNode()->GetRotate().GetCol(0);
    EXPECT_NEAR(kForward.x, 1.0f, 1e-6f);
    EXPECT_NEAR(kRight.y, -1.0f, 1e-6f);
    EXPECT_EQ(pkPreview->m_iSequenceId, Char::kNoSequence) << "no animator plays the idle";
    EXPECT_EQ(kManager.FindByNode(pkPreview->GetRootNode()), pkPreview);

    PreviewChar* pkStill =
        kManager.CreatePreviewCharFromEntry(kEntry, NiPoint3(0, 0, 0), NiPoint3(0, 1, 0), true);
    ASSERT_NE(pkStill, nullptr);
    // The same entry may be previewed twice; each call adds a character of its own.
    EXPECT_EQ(kManager.GetCharCount(), 2u);
}

TEST_F(CharManagerTest, AVerticalFacingKeepsTheRotation) {
    PreviewChar* pkPreview = CharManager::GetInstance().CreatePreviewCharFromEntry(
        Entry(), NiPoint3(0, 0, 0), NiPoint3(0.0f, 2.0f, 0.0f), true);
    ASSERT_NE(pkPreview, nullptr);
    // Copied by value, so the comparison below sees whether the refused facings touched the
    // matrix.
    const NiMatrix3 kBefore = pkPreview->GetRootNode()->GetRotate();
    // A facing along z, like the zero vector on the next line, has no part on the ground plane to
    // turn towards. SetPosition then returns false, yet it has already taken the new place, so
    // false does not mean that nothing changed.
    EXPECT_FALSE(pkPreview->SetPosition(NiPoint3(1.0f, 2.0f, 3.0f), NiPoint3(0.0f, 0.0f, -1.0f)));
    EXPECT_FALSE(pkPreview->SetPosition(NiPoint3(1.0f, 2.0f, 3.0f), NiPoint3(0.0f, 0.0f, 0.0f)));
    EXPECT_EQ(pkPreview->GetRootNode()->GetRotate(), kBefore);
    EXPECT_EQ(pkPreview->GetPosition(), NiPoint3(1.0f, 2.0f, 3.0f)) << "the place still changes";
}

TEST_F(CharManagerTest, CharactersWithoutAnAnimatorPlayNoSequence) {
    PreviewChar* pkPreview = CharManager::GetInstance().CreatePreviewCharFromEntry(
        Entry(), NiPoint3(0, 0, 0), NiPoint3(0, 1, 0), true);
    ASSERT_NE(pkPreview, nullptr);
    EXPECT_FALSE(pkPreview->PlaySequence(10202010, false, false));
    EXPECT_EQ(pkPreview->m_iSequenceId, Char::kNoSequence) << "nothing started";
    EXPECT_EQ(pkPreview->GetSequence(10202010), nullptr);
    pkPreview->ResumeIdle();
    EXPECT_EQ(pkPreview->m_iSequenceId, Char::kNoSequence) << "the idle starts nothing either";
    // A refused action must leave no trace: the action id, the action sequence and the current
    // sequence object still read as none.
    EXPECT_FALSE(pkPreview->DoAction(3));
    EXPECT_EQ(pkPreview->GetActionId(), Char::kNoAction);
    EXPECT_EQ(pkPreview->GetActionSequence(), -1);
    EXPECT_EQ(pkPreview->GetCurrentSequenceObject(), nullptr);
}

TEST_F(CharManagerTest, RemoveAllKeepsThePlayersOwnCharacter) {
    CharManager& kManager = CharManager::GetInstance();
    ASSERT_TRUE(kManager.CreateMainChar());
    MainChar* pkMain = g_PKMAINCHAR;
    ASSERT_NE(pkMain, nullptr);
    ASSERT_TRUE(kManager.CreateMainChar());
    EXPECT_EQ(g_PKMAINCHAR, pkMain) << "a second call keeps the one made";
    // Handles are given by hand here so that each lookup can be told apart: 7 is the player's
    // character and 8 the preview.
    pkMain->SetHandle(7);
    PreviewChar* pkPreview =
        kManager.CreatePreviewCharFromEntry(Entry(), NiPoint3(0, 0, 0), NiPoint3(0, 1, 0), true);
    ASSERT_NE(pkPreview, nullptr);
    pkPreview->SetHandle(8);
    EXPECT_EQ(kManager.FindByHandle(7), pkMain);
    EXPECT_EQ(kManager.FindByHandle(8), pkPreview);
    EXPECT_EQ(kManager.FindByHandle(Char::kNoHandle), nullptr);

    kManager.RemoveAll();
    EXPECT_EQ(kManager.GetCharCount(), 1u);
    EXPECT_EQ(g_PKMAINCHAR, pkMain);
    EXPECT_EQ(kManager.FindByHandle(8), nullptr);

    // Unlike RemoveAll, this takes the player's character too and has to reset g_PKMAINCHAR, which
    // would otherwise point at a character no longer listed.
    kManager.RemoveEverything();
    EXPECT_EQ(kManager.GetCharCount(), 0u);
    EXPECT_EQ(g_PKMAINCHAR, nullptr);
    EXPECT_EQ(kManager.FindByHandle(7), nullptr);
}

TEST_F(CharManagerTest, RemoveTakesOneCharacterOut) {
    CharManager& kManager = CharManager::GetInstance();
    ASSERT_TRUE(kManager.CreateMainChar());
    PreviewChar* pkFirst =
        kManager.CreatePreviewCharFromEntry(Entry(), NiPoint3(0, 0, 0), NiPoint3(0, 1, 0), true);
    PreviewChar* pkSecond =
        kManager.CreatePreviewCharFromEntry(Entry(), NiPoint3(0, 0, 0), NiPoint3(0, 1, 0), true);
    ASSERT_NE(pkSecond, nullptr);
    kManager.Remove(pkFirst);
    // From here on pkFirst serves as a value to look up and is not dereferenced by the test.
    EXPECT_FALSE(kManager.IsListed(pkFirst));
    EXPECT_TRUE(kManager.IsListed(pkSecond));
    EXPECT_EQ(kManager.GetCharCount(), 2u);
    kManager.Remove(nullptr);
    // This character lives on the stack and was never listed. Remove has to check the list first,
    // since deleting a stack object is undefined behaviour.
    PreviewChar kStranger;
    kManager.Remove(&kStranger);
    EXPECT_EQ(kManager.GetCharCount(), 2u) << "a character not listed is left alone";

    // Removing the player's character singly must clear the global as well; pkSecond is then the
    // one character left.
    kManager.Remove(g_PKMAINCHAR);
    EXPECT_EQ(g_PKMAINCHAR, nullptr);
    EXPECT_EQ(kManager.GetCharCount(), 1u);
}

TEST_F(CharManagerTest, ARemovedCharacterLeavesTheScene) {
    CharManager& kManager = CharManager::GetInstance();
    NiNodePtr spScene = new NiNode;
    PreviewChar* pkPreview =
        kManager.CreatePreviewCharFromEntry(Entry(), NiPoint3(0, 0, 0), NiPoint3(0, 1, 0), true);
    ASSERT_NE(pkPreview, nullptr);
    spScene->AttachChild(pkPreview->GetRootNode());
    // This reference keeps the root node alive after the manager has dropped the character, so
    // that its parent can still be read.
    NiNodePtr spRoot = pkPreview->GetRootNode();
    ASSERT_EQ(spRoot->GetParent(), spScene);
    kManager.RemoveAll();
    EXPECT_EQ(spRoot->GetParent(), nullptr);
    EXPECT_EQ(spScene->GetEffectiveChildCount(), 0u);
}

// The writer's class actors in a temporary client folder: the previews have their models.
class CharManagerModelTest : public looktest::CharLookTest {
protected:
    void SetUp() override {
        looktest::CharLookTest::SetUp();
        CharManager::GetInstance().RemoveEverything();
    }
    void TearDown() override {
        // The characters go before the base fixture takes down what their models were built from,
        // the reverse of the order in SetUp.
        CharManager::GetInstance().RemoveEverything();
        looktest::CharLookTest::TearDown();
    }
};

TEST_F(CharManagerModelTest, UpdateMovesEveryModelToItsPlace) {
    CharManager& kManager = CharManager::GetInstance();
    PreviewChar* pkPreview = kManager.CreatePreviewCharFromEntry(
        CharManagerTest::Entry(), NiPoint3(5.0f, 6.0f, 7.0f), NiPoint3(0, 1, 0), true);
    ASSERT_NE(pkPreview, nullptr);
    // Creation sets the local translation; the world translation stays behind until an update
    // carries it down the node tree.
    EXPECT_NE(pkPreview->GetRootNode()->GetWorldTranslate(), NiPoint3(5.0f, 6.0f, 7.0f));
    kManager.Update(1.0f);
    EXPECT_EQ(pkPreview->GetRootNode()->GetWorldTranslate(), NiPoint3(5.0f, 6.0f, 7.0f));
}

TEST(CharTest, TheNameLineRisesAboveTheRoot) {
    MainChar kChar;
    EXPECT_EQ(kChar.GetGender(), 1) << "the player's character starts male";
    kChar.SetPosition(NiPoint3(1.0f, 2.0f, 3.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    kChar.m_fNameHeightOffset = 2.0f;
    NiPoint3 kPoint;
    // The height is the root's z plus head height plus offset: 3 + 30 + 2 = 35. x and y are those
    // of the root.
    kChar.GetNameTagPosition(kPoint);
    // An unbound part set has the head height of 30.
    EXPECT_EQ(kPoint, NiPoint3(1.0f, 2.0f, 35.0f));
}

TEST(MainCharTest, ZoneDataOfAnotherLengthIsRefusedAndTheMapChangeResets) {
    MainChar kChar;
    const std::uint8_t aucBody[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(kChar.ReceiveZoneData(aucBody, sizeof(aucBody)));
    // A null body is refused whether the length given is 3 or 0.
    EXPECT_FALSE(kChar.ReceiveZoneData(nullptr, 3));
    EXPECT_FALSE(kChar.ReceiveZoneData(nullptr, 0));
    EXPECT_EQ(kChar.GetHandle(), Char::kNoHandle) << "nothing half-applied";

    kChar.SetState(3);
    kChar.SetAuraAttached(true);
    kChar.SetMapValue(68);
    kChar.m_uiViewRange = 209;
    // The reset puts state 3 back to 1 and counts itself, but the aura flag, the map value 68 and
    // the view range 209 must come through unchanged.
    kChar.ResetForMapChange();
    EXPECT_EQ(kChar.GetState(), 1);
    EXPECT_EQ(kChar.GetMapChangeResetCount(), 1u);
    EXPECT_TRUE(kChar.IsAuraAttached()) << "the transfer clears the aura itself";
    EXPECT_EQ(kChar.GetMapValue(), 68u);
    EXPECT_EQ(kChar.m_uiViewRange, 209u);
}
