/*
 * Drives a state icon through a real window manager with fake game and skill hooks, and checks
 * what it shows and what it asks of the game. A test puts view rows, state rows and texts into the
 * hooks, makes an icon in a fresh parent window, then feeds it mouse frames or picks a popup
 * command directly. Results are read back from the icon's quad and count text, the manager's popup
 * list and the hooks' logs. Rows and failure switches that creation or SetAbState depends on have
 * to be set before those calls. The last tests cover teardown, where the icon, its popup and its
 * count text have different lifetimes.
 */
#include "client/ui/KtAbStateIcon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/services/IconTextures.h"
#include "client/ui/KtWinText.h"
#include "client/ui/tests/SlotTestSupport.h"

namespace {

using slottest::AbStateView;
using slottest::FakePopupList;

// SetUp stores the tests' own strings under these two ids, so the label and notice compared below
// come from the fixture's text data.
constexpr std::uint32_t kCancelTextId = 3657685811u;
constexpr std::uint32_t kNoticeTextId = 2683158210u;

// A texture rectangle: left, top, right, bottom.
struct TexRect {
    float m_fLeft;
    float m_fTop;
    float m_fRight;
    float m_fBottom;
};

// Vertices 0 and 2 are opposite corners of the quad, so these two pin the whole rectangle. The
// null check ends only this helper; the calling test runs on after it fails.
void ExpectRect(const KtWinSlotBut* pkSlot, const TexRect& kExpected) {
    const NiPoint2* pkUv = pkSlot->GetIconQuad()->GetScreenElementsData()->GetTextures(0, 0);
    ASSERT_NE(pkUv, nullptr);
    EXPECT_FLOAT_EQ(pkUv[0].x, kExpected.m_fLeft);
    EXPECT_FLOAT_EQ(pkUv[0].y, kExpected.m_fTop);
    EXPECT_FLOAT_EQ(pkUv[2].x, kExpected.m_fRight);
    EXPECT_FLOAT_EQ(pkUv[2].y, kExpected.m_fBottom);
}

NiTexture* BaseTextureOf(const KtWinSlotBut* pkSlot) {
    return pkSlot->GetIconTexturing()->GetBaseTexture();
}

// The icon atlases of these tests: "AbState01" of 128 x 128 (8 columns of 16 x 16 cells:
// cell 49 is column 1 of row 6) and "Buffs" of 64 x 64 (4 columns), and the two display texts.
class KtAbStateIconTest : public slottest::SlotTest {
protected:
    // The base fixture comes first because Data() belongs to it. The atlases must be on disk
    // before an icon loads one by name.
    void SetUp() override {
        slottest::SlotTest::SetUp();
        ASSERT_TRUE(Data().WriteIconAtlas("AbState01", 128, 128));
        ASSERT_TRUE(Data().WriteIconAtlas("Buffs", 64, 64));
        ASSERT_TRUE(Data().WriteSecondTexts(
            {{kCancelTextId, "Cancel the state"}, {kNoticeTextId, "This state stays"}}));
    }

    // Icon
    //   A 16 x 16 icon at (20, 30) in a shown window at (100, 100): screen (120, 130) to
    //   (135, 145).
    KtAbStateIcon* Icon(bool bPopupEnabled = true) {
        // Each call makes a new parent and overwrites m_pkParent, so a test that loops destroys
        // the old parent before it asks for the next icon.
        m_pkParent = Parent();
        KtAbStateIcon* pkIcon =
            KtAbStateIcon::CreateAbStateIcon(20, 30, 16, 16, m_pkParent, bPopupEnabled);
        // A failed creation is reported but null is still returned, so callers that want to stop
        // there need their own ASSERT.
        EXPECT_NE(pkIcon, nullptr);
        return pkIcon;
    }

    static FakePopupList* PopupOf(const KtAbStateIcon* pkIcon) {
        // The cast relies on the skill hooks having made the popup, which are fakes in this
        // fixture. A null popup stays null.
        return static_cast<FakePopupList*>(pkIcon->GetPopup());
    }

    // RightClick
    //   A frame with the right button going down at (x, y) and one with it going up at the
    //   release point.
    void RightClick(std::int32_t iPressX, std::int32_t iPressY, std::int32_t iReleaseX,
                    std::int32_t iReleaseY) {
        Frame(iPressX, iPressY, false, true);
        Frame(iReleaseX, iReleaseY, false, false);
    }

    // Parent of the latest icon; destroying it is how the tests take the icon down.
    KtWin* m_pkParent = nullptr;
};

} // namespace

TEST_F(KtAbStateIconTest, ShowDefaultShowsAYellowCountOverCell49OfTheDefaultAtlas) {
    KtAbStateIcon* pkIcon = Icon();
    ASSERT_NE(pkIcon, nullptr);
    KtWinText* pkCount = pkIcon->GetCountText();
    ASSERT_NE(pkCount, nullptr);
    EXPECT_EQ(pkCount->GetParentWin(), pkIcon);
    // The text is inset 1 pixel at the sides and 2 at top and bottom of the 16 x 16 icon: 16 - 2 *
    // 1 = 14 wide and 16 - 2 * 2 = 12 high.
    EXPECT_EQ(pkCount->GetX(), 1);
    EXPECT_EQ(pkCount->GetY(), 2);
    EXPECT_EQ(pkCount->GetWidth(), 14u);
    EXPECT_EQ(pkCount->GetHeight(), 12u);
    EXPECT_FALSE(pkCount->IsEnable());
    ASSERT_NE(pkCount->GetTextNode(), nullptr);
    EXPECT_EQ(pkCount->GetTextNode()->GetAlignFlags(),
              static_cast<std::int32_t>(KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE));
    EXPECT_EQ(pkCount->GetTextNode()->GetOutline(), 1);

    pkIcon->ShowDefault(3);
    EXPECT_STREQ(pkCount->GetText(), "x3");
    EXPECT_TRUE(pkCount->IsShow());
    float fRed = 0, fGreen = 0, fBlue = 0;
    pkCount->GetTextNode()->GetColor(fRed, fGreen, fBlue);
    EXPECT_FLOAT_EQ(fRed, 1.0f);
    EXPECT_FLOAT_EQ(fGreen, 1.0f);
    EXPECT_FLOAT_EQ(fBlue, 0.0f);
    EXPECT_FLOAT_EQ(pkCount->GetAlpha(), 1.0f);

    EXPECT_TRUE(pkIcon->IsShow());
    // Textures are compared by pointer, which works because loading the same name again yields the
    // same texture object.
    EXPECT_EQ(BaseTextureOf(pkIcon), LoadIconTexture("AbState01"));
    EXPECT_EQ(pkIcon->GetIconIndex(), 49);
    // Cell 49 of 8 columns is row 6, column 1: left 16 / 128 = 0.125, top 96 / 128 = 0.75, and
    // each side spans another 0.125.
    ExpectRect(pkIcon, {0.125f, 0.75f, 0.25f, 0.875f});

    pkIcon->ClearCount();
    // Clearing leaves a null text, not an empty string, and hides the count alone; the icon stays
    // visible.
    EXPECT_EQ(pkCount->GetText(), nullptr);
    EXPECT_FALSE(pkCount->IsShow());
    EXPECT_TRUE(pkIcon->IsShow());
}

TEST_F(KtAbStateIconTest, TheStatesViewRowGivesTheIconOrHidesIt) {
    // Row 5 is usable. Rows 6 and 7 carry names starting with '-', which mean no icon, and id 8 is
    // left without a row.
    Hooks().m_kGame.m_kAbStateViews[5] = AbStateView("Buffs", 6, 1);
    Hooks().m_kGame.m_kAbStateViews[6] = AbStateView("-", 2, 1);
    Hooks().m_kGame.m_kAbStateViews[7] = AbStateView("-Buffs", 2, 1);
    KtAbStateIcon* pkIcon = Icon();

    pkIcon->SetAbState(5);
    EXPECT_EQ(pkIcon->GetAbState(), 5);
    EXPECT_TRUE(pkIcon->IsShow());
    EXPECT_EQ(BaseTextureOf(pkIcon), LoadIconTexture("Buffs"));
    // Cell 6 in the 4 columns of "Buffs" is row 1, column 2: left 32 / 64 = 0.5, top 16 / 64 =
    // 0.25.
    ExpectRect(pkIcon, {0.5f, 0.25f, 0.75f, 0.5f});

    struct Case {
        const char* m_pcWhat;
        std::uint16_t m_usId;
    };
    for (const Case& kCase : {Case{"an icon name of \"-\"", 6},
                              Case{"a name beginning with '-'", 7}, Case{"no view row", 8}}) {
        SCOPED_TRACE(kCase.m_pcWhat);
        // Shown again before each case, since the case before has hidden the icon and the check
        // would otherwise pass without SetAbState doing anything.
        pkIcon->SetShow(true);
        pkIcon->SetAbState(kCase.m_usId);
        EXPECT_FALSE(pkIcon->IsShow());
        // A refused id only hides the icon: state 5 and its texture remain from the earlier
        // successful call.
        EXPECT_EQ(pkIcon->GetAbState(), 5);
        EXPECT_EQ(BaseTextureOf(pkIcon), LoadIconTexture("Buffs"));
    }
}

TEST_F(KtAbStateIconTest, SetIconByNameShowsTheNamedCellAndIgnoresNull) {
    KtAbStateIcon* pkIcon = Icon();
    // Hidden first, so that a null name leaving it hidden and a real name showing it can be told
    // apart.
    pkIcon->SetShow(false);
    pkIcon->SetIconByName(nullptr, 3);
    EXPECT_FALSE(pkIcon->IsShow());
    EXPECT_EQ(BaseTextureOf(pkIcon), nullptr);

    pkIcon->SetIconByName("Buffs", 3);
    EXPECT_TRUE(pkIcon->IsShow());
    EXPECT_EQ(BaseTextureOf(pkIcon), LoadIconTexture("Buffs"));
    ExpectRect(pkIcon, {0.75f, 0.0f, 1.0f, 0.25f});
}

TEST_F(KtAbStateIconTest, ThePopupHasOneHiddenCancelEntryAndListensToTheIcon) {
    KtAbStateIcon* pkIcon = Icon();
    const slottest::FakeSkillWinHooks& kSkill = Hooks().m_kSkill;
    ASSERT_EQ(kSkill.m_kPopupCalls.size(), 1u);
    EXPECT_EQ(kSkill.m_kPopupCalls[0].m_pkSkin, GetSlotTexture(1));
    // Needed beside the equality above, which would also hold if both textures were null.
    EXPECT_NE(kSkill.m_kPopupCalls[0].m_pkSkin, nullptr);
    EXPECT_EQ(kSkill.m_kPopupCalls[0].m_uiBorderWidth, 4u);
    EXPECT_EQ(kSkill.m_kPopupCalls[0].m_uiBorderHeight, 4u);
    // Without a parent the popup is not in the icon's window tree, so destroying the icon has to
    // take it down separately.
    EXPECT_EQ(kSkill.m_kPopupCalls[0].m_pkParent, nullptr);

    FakePopupList* pkPopup = PopupOf(pkIcon);
    ASSERT_NE(pkPopup, nullptr);
    EXPECT_EQ(pkPopup->GetListener(), pkIcon);
    EXPECT_EQ(pkPopup->m_uiClears, 1u);
    EXPECT_EQ(pkPopup->m_uiLayouts, 1u);
    EXPECT_FALSE(pkPopup->IsShow());
    EXPECT_EQ(kSkill.m_kLabelTexts, std::vector<std::string>{"Cancel the state"});
    ASSERT_EQ(pkPopup->m_kItems.size(), 1u);
    EXPECT_EQ(pkPopup->m_kItems[0], kSkill.m_kLabels[0]);
    EXPECT_EQ(kSkill.m_kLabels[0]->GetCommandId(), KtAbStateIcon::kCancelCommand);
}

TEST_F(KtAbStateIconTest, WithoutAPopupTheIconStillWorks) {
    // Set before Icon(), because the popup is requested while the icon is being created.
    Hooks().m_kSkill.m_bFailPopups = true;
    KtAbStateIcon* pkIcon = Icon();
    ASSERT_NE(pkIcon, nullptr);
    EXPECT_EQ(pkIcon->GetPopup(), nullptr);
    RightClick(125, 135, 125, 135);
    EXPECT_TRUE(Manager().GetPopups().empty());
    pkIcon->ShowDefault(2);
    EXPECT_STREQ(pkIcon->GetCountText()->GetText(), "x2");
}

TEST_F(KtAbStateIconTest, ARightPressAndReleaseOverTheIconOpensThePopupAtTheMouse) {
    struct Case {
        const char* m_pcWhat;
        bool m_bPopupEnabled;
        bool m_bIconShown;
        std::int32_t m_iPressX;
        std::int32_t m_iReleaseX;
        bool m_bOpens;
        bool m_bStillPressed;
    };
    // The icon covers x 120 to 135 and y 130 to 145, so 125 and 127 are over it and 160 is
    // outside. The heights used, 135 for the press and 140 for the release, are both over it.
    const Case akCases[] = {
        {"press and release over", true, true, 125, 127, true, false},
        {"press outside, release over", true, true, 160, 127, false, false},
        // A release elsewhere keeps the mark.
        {"press over, release outside", true, true, 125, 160, false, true},
        {"popup disabled", false, true, 125, 127, false, false},
        {"icon hidden", true, false, 125, 127, false, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        KtAbStateIcon* pkIcon = Icon(kCase.m_bPopupEnabled);
        pkIcon->SetShow(kCase.m_bIconShown);
        FakePopupList* pkPopup = PopupOf(pkIcon);
        ASSERT_NE(pkPopup, nullptr);
        RightClick(kCase.m_iPressX, 135, kCase.m_iReleaseX, 140);
        EXPECT_EQ(pkPopup->IsShow(), kCase.m_bOpens);
        if (kCase.m_bOpens) {
            EXPECT_EQ(Manager().GetPopups(), std::vector<KtWin*>{pkPopup});
            // The press was at (125, 135) and the release at (127, 140), so these values show that
            // the popup opens at the release point.
            EXPECT_EQ(pkPopup->GetX(), kCase.m_iReleaseX);
            EXPECT_EQ(pkPopup->GetY(), 140);
        } else {
            EXPECT_TRUE(Manager().GetPopups().empty());
        }
        // The mark survives only a release away from the icon. Opening the popup uses it up, and a
        // disabled popup or hidden icon ends without one.
        EXPECT_EQ(pkIcon->IsRightPressed(), kCase.m_bStillPressed);
        // An open popup is closed before its icon goes, so the next case starts with an empty
        // popup list.
        Manager().ClosePopupsFrom(nullptr);
        Manager().DestroyWindow(m_pkParent);
    }
}

TEST_F(KtAbStateIconTest, AReleaseElsewhereKeepsThePressForALaterReleaseOverTheIcon) {
    KtAbStateIcon* pkIcon = Icon();
    Frame(125, 135, false, true);
    EXPECT_TRUE(pkIcon->IsRightPressed());
    Frame(170, 135, false, false);
    EXPECT_TRUE(pkIcon->IsRightPressed());
    EXPECT_FALSE(PopupOf(pkIcon)->IsShow());

    // The next press outside and release over the icon opens it with the press kept.
    Frame(170, 135, false, true);
    // This press was outside the icon and would open nothing alone, as the table test above shows.
    // The popup opens because the mark from the first press is still set.
    Frame(126, 136, false, false);
    EXPECT_TRUE(PopupOf(pkIcon)->IsShow());
    EXPECT_FALSE(pkIcon->IsRightPressed());
}

TEST_F(KtAbStateIconTest, TheCancelEntryAsksTheServerOrShowsTheNoticeByCategory) {
    struct Case {
        const char* m_pcWhat;
        std::uint32_t m_uiCategory;
        bool m_bViewRow;
        bool m_bStateRow;
        std::uint32_t m_uiCommand;
        std::vector<std::string> m_kMessages;
        std::vector<std::uint16_t> m_kRequests;
    };
    const std::string kNotice = "This state stays";
    const Case akCases[] = {
        {"category 0", 0, true, true, 1013, {kNotice}, {}},
        {"category 4", 4, true, true, 1013, {kNotice}, {}},
        {"category 1", 1, true, true, 1013, {}, {0x1234}},
        {"category 5", 5, true, true, 1013, {}, {0x1234}},
        {"no view row", 1, false, true, 1013, {}, {}},
        {"no state row", 1, true, false, 1013, {}, {}},
        {"another command", 1, true, true, 1014, {}, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        slottest::FakeGameHooks& kGame = Hooks().m_kGame;
        // The hooks live for the whole test, so rows and logs of the previous case are emptied to
        // keep each comparison to its own case.
        kGame.m_kAbStateViews.clear();
        kGame.m_kAbStates.clear();
        kGame.m_kSystemMessages.clear();
        kGame.m_kCancelRequests.clear();
        kGame.m_kAbStateViews[9] = AbStateView("Buffs", 1, kCase.m_uiCategory);
        KtAbStateIcon* pkIcon = Icon();
        pkIcon->SetAbState(9);
        ASSERT_EQ(pkIcon->GetAbState(), 9);
        // The view row goes only after SetAbState(9) has accepted it, since without a row the id
        // would not be taken. The icon therefore has to look the row up again when the command
        // arrives.
        if (!kCase.m_bViewRow) {
            kGame.m_kAbStateViews.clear();
        }
        if (kCase.m_bStateRow) {
            KtAbStateInfo kState;
            // The row's kind field is 32 bits; the request carries its low 16.
            kState.m_usKind = 0x1234;
            kGame.m_kAbStates[9] = kState;
        }
        PopupOf(pkIcon)->Choose(kCase.m_uiCommand);
        EXPECT_EQ(kGame.m_kSystemMessages, kCase.m_kMessages);
        // The request carries the state row's kind, 0x1234, and not the state id 9.
        EXPECT_EQ(kGame.m_kCancelRequests, kCase.m_kRequests);
        Manager().DestroyWindow(m_pkParent);
    }
}

TEST_F(KtAbStateIconTest, WithThePopupDisabledTheCancelCommandIsIgnored) {
    Hooks().m_kGame.m_kAbStateViews[9] = AbStateView("Buffs", 1, 1);
    Hooks().m_kGame.m_kAbStates[9] = KtAbStateInfo{0x22};
    // Both rows exist and category 1 would normally send a request, so the disabled flag is the
    // only thing that can stop the command. The popup is still created, which lets the test choose
    // from it.
    KtAbStateIcon* pkIcon = Icon(false);
    pkIcon->SetAbState(9);
    PopupOf(pkIcon)->Choose(KtAbStateIcon::kCancelCommand);
    EXPECT_TRUE(Hooks().m_kGame.m_kCancelRequests.empty());
    EXPECT_TRUE(Hooks().m_kGame.m_kSystemMessages.empty());
}

TEST_F(KtAbStateIconTest, ADestroyedIconsPopupNoLongerReportsToIt) {
    Hooks().m_kGame.m_kAbStateViews[9] = AbStateView("Buffs", 1, 1);
    Hooks().m_kGame.m_kAbStates[9] = KtAbStateInfo{0x22};
    KtAbStateIcon* pkIcon = Icon();
    pkIcon->SetAbState(9);
    // This reference keeps the popup object valid after the icon is destroyed, so its listener can
    // be read and a late choice made.
    NiRefPtr<FakePopupList> spPopup = PopupOf(pkIcon);
    Manager().DestroyWindow(m_pkParent);
    EXPECT_EQ(spPopup->GetListener(), nullptr);
    spPopup->Choose(KtAbStateIcon::kCancelCommand);
    EXPECT_TRUE(Hooks().m_kGame.m_kCancelRequests.empty());
}

TEST_F(KtAbStateIconTest, TheIconsPopupIsDestroyedWithTheIcon) {
    // The popup is registered on its own: a bar made and destroyed again and again (the game's
    // buff bars at every entry) must not leave one registered each time.
    NiRefPtr<FakePopupList> spPopup = PopupOf(Icon());
    ASSERT_NE(spPopup, nullptr);
    ASSERT_TRUE(Manager().IsWindowAlive(spPopup));
    Manager().DestroyWindow(m_pkParent);
    // The held reference keeps the object in memory, so this checks that the manager has dropped
    // the window, not that it was freed.
    EXPECT_FALSE(Manager().IsWindowAlive(spPopup));
    EXPECT_EQ(spPopup->GetListener(), nullptr);
}

TEST_F(KtAbStateIconTest, TheCountTextOutlivesTheWindowManagersDestructionOfTheIconsChildren) {
    // Destroying the icon takes its child windows down and off it, while the icon itself stays
    // under its parent (and its owner may still hold it): the count text must still be there.
    KtAbStateIcon* pkIcon = Icon();
    // The reference keeps pkIcon usable after DestroyWindow, as an owner holding the icon would.
    NiRefPtr<KtAbStateIcon> spIcon = pkIcon;
    Manager().DestroyWindow(pkIcon);
    ASSERT_NE(pkIcon->GetCountText(), nullptr);
    // Setting and clearing the count must still work at this point, so the icon needs its own hold
    // on the text beyond the child list that was emptied.
    pkIcon->ShowDefault(4);
    EXPECT_STREQ(pkIcon->GetCountText()->GetText(), "x4");
    pkIcon->ClearCount();
    EXPECT_FALSE(pkIcon->GetCountText()->IsShow());
}
