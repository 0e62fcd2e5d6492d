// The icon view: a drop its owner accepts (event 21 upward with the request) shows the
// payload in an inner slot made for its kind, a refused one leaves the view as it was and,
// when asked, keeps the drag going; inventory items show without count with their two source
// values kept, a later skill replaces them; item records, actions, item ids and the kinds that
// show nothing; the tooltip of a shown item.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/ui/DragPayload.h"
#include "client/ui/KtDragPayload.h"
#include "client/ui/KtIconView.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinActionSlot.h"
#include "client/ui/KtWinIconQuad.h"
#include "client/ui/KtWinIconSlot.h"
#include "client/ui/KtWinText.h"
#include "client/ui/tests/IconSlotTestSupport.h"

namespace {

using iconslots::FakeItem;
using iconslots::SkillView;
using iconslots::ViewRow;

// An owner that answers the view's drop requests and keeps what it saw.
class OwnerWin : public KtWin {
public:
    // Checks the code before the cast, because pvData is a drop request only for this event. The
    // kind is stored separately since a copied request still points at the sender's payload, which
    // may be gone by the time a test looks.
    void OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override {
        if (uiCode != KtIconView::kDropRequestEvent) {
            return;
        }
        auto* pkRequest = static_cast<KtIconViewDropRequest*>(pvData);
        m_kRequests.push_back(*pkRequest);
        m_kKinds.push_back(pkRequest->m_pkPayload->m_iKind);
        m_kSenders.push_back(pkSender);
        // The answer travels back through the sender's own struct. The copy was pushed before this
        // write, so m_iAccepted in m_kRequests still holds the value the view sent.
        if (m_bAccept) {
            pkRequest->m_iAccepted = 1;
        }
    }

    // Refusal is the default, so a test that wants an icon shown by a drop must set this first.
    bool m_bAccept = false;
    // Copies in order of arrival. Their m_pkPayload is good for comparing addresses, but may be
    // read only where the test itself owns the payload.
    std::vector<KtIconViewDropRequest> m_kRequests;
    // The payload's kind as the request showed it (a request's payload lives for the event).
    std::vector<std::int32_t> m_kKinds;
    std::vector<KtEventNode*> m_kSenders;
};

// Gives each test a shown owner window with one empty view inside it, plus the item and skill rows
// that the shown ids refer to.
class IconViewTest : public iconslots::IconSlotTest {
protected:
    // The base class goes first because the manager and the hooks used below belong to it. The
    // owner has to exist before the view, which sends its requests to it. Item 9 and skill 300 are
    // the ids that the tests below show.
    void SetUp() override {
        iconslots::IconSlotTest::SetUp();
        m_pkOwner = KtCreateWin<OwnerWin>(
            [](OwnerWin& kWin) { return kWin.Create(50, 50, 200, 200, nullptr, nullptr, 0); });
        ASSERT_NE(m_pkOwner, nullptr);
        ASSERT_TRUE(Manager().ShowWindow(m_pkOwner));
        m_pkView = KtIconView::CreateIconView(20, 30, m_pkOwner);
        ASSERT_NE(m_pkView, nullptr);
        Hooks().m_kItem.m_kItemViews[9] = ViewRow("Icons", 1);
        Hooks().m_kSkill.m_kSkillViews[300] = SkillView("Icons", 5, {1, 2, 3});
    }

    // Drop
    //   Offers the payload to the view as the window manager's drop handling does.
    bool Drop(KtDragPayload& kPayload, std::int32_t iX = 25, std::int32_t iY = 35) {
        // The drag object lives only for this call, while the payload belongs to the caller and
        // outlives it. The default point 25, 35 lies 5 units inside a view placed at 20, 30.
        KtDragObject kDrag{&kPayload, nullptr, 1};
        return m_pkView->CanAcceptDrop(&kDrag, iX, iY);
    }

    // Compares addresses only and never follows pkWin, so it can be asked about a window that has
    // already been destroyed.
    bool IsRegistered(const KtWin* pkWin) const {
        for (const NiRefPtr<KtWin>& spWin : Manager().GetRegisteredWindows()) {
            if (spWin == pkWin) {
                return true;
            }
        }
        return false;
    }

    // Plain pointers that hold no reference. A test that destroys the view through the manager and
    // goes on using it must take a KtIconViewPtr beforehand.
    OwnerWin* m_pkOwner = nullptr;
    KtIconView* m_pkView = nullptr;
};

// Fixes the empty state that other tests compare against: kind KT_DRAG_NONE, no inner slot and
// skill id -1.
TEST_F(IconViewTest, ANewViewIsAnEmpty32By32DropTarget) {
    EXPECT_EQ(m_pkView->GetWidth(), 32u);
    EXPECT_EQ(m_pkView->GetHeight(), 32u);
    EXPECT_TRUE(m_pkView->IsAcceptDrop());
    EXPECT_EQ(m_pkView->GetKindShown(), KT_DRAG_NONE);
    EXPECT_EQ(m_pkView->GetInnerSlot(), nullptr);
    EXPECT_EQ(m_pkView->GetSkillId(), -1);
    EXPECT_FALSE(m_pkView->IsKeepDragOnRefusal());
}

TEST_F(IconViewTest, AnAcceptedItemShowsWithoutCountAndASkillThenReplacesIt) {
    m_pkOwner->m_bAccept = true;
    // The item is number 9 with a count of 12. Owned leaves one reference, so the count of 1
    // checked at the end means that no slot still holds the item.
    FakeItem* pkItem = Owned(FakeItem::Make(9, 0, 12, 50));
    KtDragPayload kItem;
    kItem.m_iKind = KT_DRAG_ITEM;
    kItem.m_pkItem = pkItem;
    // Two different values, so that swapping them on the way into GetItemSource would be noticed.
    kItem.m_auiSource[0] = 9;
    kItem.m_auiSource[1] = 41;
    // Set before the drop, because the inner slot is made during it and is expected at 2, 3
    // straight away.
    m_pkView->SetInnerPosition(2, 3);
    // A point other than Drop's default, to show that the request carries the coordinates exactly
    // as the view received them.
    ASSERT_TRUE(Drop(kItem, 27, 38));

    ASSERT_EQ(m_pkOwner->m_kRequests.size(), 1u);
    EXPECT_EQ(m_pkOwner->m_kRequests[0].m_pkPayload, &kItem);
    EXPECT_EQ(m_pkOwner->m_kRequests[0].m_iX, 27);
    EXPECT_EQ(m_pkOwner->m_kRequests[0].m_iY, 38);
    EXPECT_EQ(m_pkOwner->m_kSenders[0], static_cast<KtEventNode*>(m_pkView));
    EXPECT_EQ(m_pkView->GetKindShown(), KT_DRAG_ITEM);
    EXPECT_EQ(m_pkView->GetItemSource()[0], 9u);
    EXPECT_EQ(m_pkView->GetItemSource()[1], 41u);
    // The cast is unchecked and relies on the kind shown: an inventory item gets a KtWinIconSlot,
    // while actions and skills get other slot classes.
    auto* pkItemSlot = static_cast<KtWinIconSlot*>(m_pkView->GetInnerSlot());
    ASSERT_NE(pkItemSlot, nullptr);
    EXPECT_EQ(pkItemSlot->GetParentWin(), m_pkView);
    EXPECT_EQ(pkItemSlot->GetX(), 2);
    EXPECT_EQ(pkItemSlot->GetY(), 3);
    EXPECT_EQ(pkItemSlot->GetItem(), pkItem);
    // The item has a count of 12, so the hidden label comes from the way the view shows a dropped
    // item and not from an empty count.
    EXPECT_FALSE(pkItemSlot->IsCountEnabled());
    EXPECT_FALSE(pkItemSlot->GetCountLabel()->IsShow());
    // The inner slot is for display only: visible, but disabled and no drop target itself. That
    // leaves the surrounding view to take the next drop.
    EXPECT_FALSE(pkItemSlot->IsAcceptDrop());
    EXPECT_FALSE(pkItemSlot->IsEnable());
    EXPECT_TRUE(pkItemSlot->IsShow());
    EXPECT_EQ(m_pkView->GetSkillId(), -1);

    KtDragPayload kSkill;
    kSkill.m_iKind = KT_DRAG_SKILL;
    kSkill.m_usSkillId = 300;
    ASSERT_TRUE(Drop(kSkill));
    EXPECT_EQ(m_pkView->GetKindShown(), KT_DRAG_SKILL);
    EXPECT_EQ(m_pkView->GetSkillId(), 300);
    EXPECT_NE(m_pkView->GetInnerSlot(), pkItemSlot);
    // One child means the old slot was detached and not merely covered by the new one.
    EXPECT_EQ(m_pkView->GetChildCount(), 1u);
    EXPECT_EQ(m_pkView->GetAt(0), m_pkView->GetInnerSlot());
    // The item slot went with its reference to the item.
    EXPECT_EQ(pkItem->GetRefCount(), 1u);
    EXPECT_FALSE(IsRegistered(pkItemSlot));
}

// A skill is put in place first, so that a refusal has something it could wrongly clear or
// replace.
TEST_F(IconViewTest, ARefusedDropLeavesTheViewAndKeepsTheDragOnlyWhenAsked) {
    m_pkOwner->m_bAccept = true;
    KtDragPayload kSkill;
    kSkill.m_iKind = KT_DRAG_SKILL;
    kSkill.m_usSkillId = 300;
    ASSERT_TRUE(Drop(kSkill));
    KtWin* pkShown = m_pkView->GetInnerSlot();
    m_pkOwner->m_bAccept = false;
    for (bool bKeep : {false, true}) {
        SCOPED_TRACE(bKeep);
        // The flag is global, so it is reset on each pass. Otherwise a value left over from
        // earlier could pass for one set by the view.
        g_bKeepDragObject = false;
        m_pkView->SetKeepDragOnRefusal(bKeep);
        KtDragPayload kItem;
        kItem.m_iKind = KT_DRAG_ITEM_ID;
        kItem.m_usItemId = 9;
        EXPECT_FALSE(Drop(kItem));
        EXPECT_EQ(g_bKeepDragObject, bKeep);
        // Item id 9 would be shown if it were accepted. The same slot pointer therefore proves
        // that the view clears its old icon only after the owner has agreed.
        EXPECT_EQ(m_pkView->GetInnerSlot(), pkShown);
        EXPECT_EQ(m_pkView->GetKindShown(), KT_DRAG_SKILL);
    }
    // Other tests read this global without setting it first, such as the one for an absent drag
    // object, so it must not stay true.
    g_bKeepDragObject = false;
}

// The item window uses its own payload type. The view turns it into a KT_DRAG_ITEM payload for the
// request and keeps source kind and index as the two source values, so a bag item at index 17
// gives DRAG_SOURCE_BAG and 17.
TEST_F(IconViewTest, AnItemWindowsPayloadOfBagEquipmentOrCompensationShowsItsItem) {
    m_pkOwner->m_bAccept = true;
    FakeItem* pkItem = Owned(FakeItem::Make(9, 0, 12, 50));
    struct Case {
        std::uint32_t m_uiKind;
        bool m_bShown;
    };
    // Every case carries the same valid item, so the outcome depends on the source kind alone.
    const Case akCases[] = {
        {DRAG_SOURCE_BAG, true},          {DRAG_SOURCE_EQUIP, true},
        {DRAG_SOURCE_COMPENSATION, true}, {DRAG_SOURCE_SKILL_BOOK, false},
        {DRAG_SOURCE_NPC_GOODS, false},   {DRAG_SOURCE_ACTION_WIN, false},
        {DRAG_SOURCE_NPC_STORAGE, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiKind);
        // Clears the previous case's icon and records, so that one request or one shown item must
        // come from this case.
        m_pkView->ClearIcon();
        m_pkOwner->m_kRequests.clear();
        m_pkOwner->m_kKinds.clear();
        DragPayload kPayload;
        kPayload.m_uiSourceKind = kCase.m_uiKind;
        kPayload.m_uiSourceIndex = 17;
        kPayload.m_pkItem = pkItem;
        // A DragHolder and not the KtDragObject that Drop builds, which is why the view is called
        // directly here.
        DragHolder kHolder{&kPayload, nullptr, 1, KT_DRAG_RECORD_ITEM};
        EXPECT_EQ(m_pkView->CanAcceptDrop(&kHolder, 25, 35), kCase.m_bShown);
        // The owner would accept, so zero requests shows that the view turns these sources away by
        // itself.
        EXPECT_EQ(m_pkOwner->m_kRequests.size(), kCase.m_bShown ? 1u : 0u);
        if (!kCase.m_bShown) {
            EXPECT_EQ(m_pkView->GetKindShown(), KT_DRAG_NONE);
            continue;
        }
        EXPECT_EQ(m_pkOwner->m_kKinds[0], KT_DRAG_ITEM);
        EXPECT_EQ(m_pkView->GetKindShown(), KT_DRAG_ITEM);
        EXPECT_EQ(m_pkView->GetItemSource()[0], kCase.m_uiKind);
        EXPECT_EQ(m_pkView->GetItemSource()[1], 17u);
        auto* pkSlot = static_cast<KtWinIconSlot*>(m_pkView->GetInnerSlot());
        ASSERT_NE(pkSlot, nullptr);
        EXPECT_EQ(pkSlot->GetItem(), pkItem);
    }
}

// Keeping the drag is switched on and the owner is willing, yet neither matters: with nothing to
// offer, the view sends no request and leaves the global flag alone.
TEST_F(IconViewTest, NoDragObjectOrPayloadIsRefusedWithoutAsking) {
    m_pkOwner->m_bAccept = true;
    m_pkView->SetKeepDragOnRefusal(true);
    EXPECT_FALSE(m_pkView->CanAcceptDrop(nullptr, 0, 0));
    KtDragObject kEmpty{nullptr, nullptr, 1};
    EXPECT_FALSE(m_pkView->CanAcceptDrop(&kEmpty, 0, 0));
    EXPECT_TRUE(m_pkOwner->m_kRequests.empty());
    EXPECT_FALSE(g_bKeepDragObject);
}

TEST_F(IconViewTest, EachKindGetsItsSlot) {
    Hooks().m_kGame.m_kActionViews[4] = slottest::ActionView("Icons", 6);
    Hooks().m_kGame.m_kMaxStacks[9] = 30;
    const std::uint8_t aucRecord[3] = {0, 9, 0};
    // iKind is the kind expected after the drop, which differs from the payload's kind where
    // nothing can be shown.
    struct Case {
        const char* pcName;
        KtDragPayload kPayload;
        std::int32_t iKind;
    };
    std::vector<Case> kCases(6);
    kCases[0] = {"item record", {}, KT_DRAG_ITEM_RECORD};
    kCases[0].kPayload.m_iKind = KT_DRAG_ITEM_RECORD;
    kCases[0].kPayload.m_pucItemRecord = aucRecord;
    kCases[1] = {"action", {}, KT_DRAG_ACTION};
    kCases[1].kPayload.m_iKind = KT_DRAG_ACTION;
    kCases[1].kPayload.m_uiActionId = 4;
    kCases[2] = {"item id", {}, KT_DRAG_ITEM_ID};
    kCases[2].kPayload.m_iKind = KT_DRAG_ITEM_ID;
    kCases[2].kPayload.m_usItemId = 9;
    // 0xFFFF, the largest 16-bit id, counts as no item, so the view ends up empty.
    kCases[3] = {"item id 65535", {}, KT_DRAG_NONE};
    kCases[3].kPayload.m_iKind = KT_DRAG_ITEM_ID;
    kCases[3].kPayload.m_usItemId = 0xFFFF;
    kCases[4] = {"an unknown kind", {}, KT_DRAG_NONE};
    kCases[4].kPayload.m_iKind = 4;
    kCases[5] = {"skill", {}, KT_DRAG_SKILL};
    kCases[5].kPayload.m_iKind = KT_DRAG_SKILL;
    kCases[5].kPayload.m_usSkillId = 300;
    m_pkOwner->m_bAccept = true;
    for (Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        // Something shown before: an accepted drop clears it first.
        m_pkView->ShowItemById(9);
        ASSERT_NE(m_pkView->GetInnerSlot(), nullptr);
        // True even for the two cases that show nothing, because the result is the owner's answer
        // and not whether a slot could be made.
        EXPECT_TRUE(Drop(kCase.kPayload));
        EXPECT_EQ(m_pkView->GetKindShown(), kCase.iKind);
        EXPECT_EQ(m_pkView->GetInnerSlot() != nullptr, kCase.iKind != KT_DRAG_NONE);
        // For KT_DRAG_NONE the child count must be 0: the icon shown earlier is gone although
        // nothing took its place.
        EXPECT_EQ(m_pkView->GetChildCount(), kCase.iKind != KT_DRAG_NONE ? 1u : 0u);
    }
}

// Calls the Show methods directly, without drops or owner. Each call replaces the slot of the one
// before, so every slot pointer is read before the next call.
TEST_F(IconViewTest, TheInnerSlotsShowWhatTheyWereGiven) {
    Hooks().m_kGame.m_kActionViews[4] = slottest::ActionView("Icons", 6);
    Hooks().m_kGame.m_kMaxStacks[9] = 30;
    const std::uint8_t aucRecord[3] = {0, 9, 0};
    m_pkView->ShowItemRecord(aucRecord);
    EXPECT_EQ(m_pkView->GetKindShown(), KT_DRAG_ITEM_RECORD);
    auto* pkRecordSlot = static_cast<KtWinIconSlot*>(m_pkView->GetInnerSlot());
    ASSERT_NE(pkRecordSlot, nullptr);
    // The text equals the stack limit of 30 set for item 9 above.
    EXPECT_EQ(std::string(pkRecordSlot->GetCountLabel()->GetText()), "30");

    m_pkView->ShowAction(4);
    EXPECT_EQ(m_pkView->GetKindShown(), KT_DRAG_ACTION);
    auto* pkAction = static_cast<KtWinActionSlot*>(m_pkView->GetInnerSlot());
    ASSERT_NE(pkAction, nullptr);
    EXPECT_EQ(pkAction->GetIconIndex(), 6);
    EXPECT_EQ(m_pkView->GetChildCount(), 1u);

    FakeItem* pkItem = Owned(FakeItem::Make(9, 0, 12, 50));
    // With true the slot shows the item's own count, 12. An accepted drop of the same item leaves
    // the label hidden.
    m_pkView->ShowItem(pkItem, true);
    auto* pkItemSlot = static_cast<KtWinIconSlot*>(m_pkView->GetInnerSlot());
    ASSERT_NE(pkItemSlot, nullptr);
    EXPECT_EQ(std::string(pkItemSlot->GetCountLabel()->GetText()), "12");
    EXPECT_TRUE(pkItemSlot->GetCountLabel()->IsShow());

    m_pkView->ClearIcon();
    EXPECT_EQ(m_pkView->GetKindShown(), KT_DRAG_NONE);
    EXPECT_EQ(m_pkView->GetInnerSlot(), nullptr);
    EXPECT_EQ(m_pkView->GetChildCount(), 0u);
    EXPECT_EQ(pkItem->GetRefCount(), 1u);
}

TEST_F(IconViewTest, AViewTheManagerDestroyedKeepsItsInnerSkillSlotWhole) {
    // The owner still holds the view; its inner slot stays in the live skill-slot list.
    KtIconViewPtr spView = m_pkView;
    // The level is set before the skill is shown and changed after the view is destroyed, so a
    // slot that no longer refreshes would still report 1.
    Hooks().m_kSkill.m_kEmpowerLevels[300] = 0x00000001u;
    spView->ShowSkill(300);
    ASSERT_NE(spView->GetInnerSlot(), nullptr);
    Manager().DestroyWindow(spView);
    Hooks().m_kSkill.m_kEmpowerLevels[300] = 0x00000003u;
    // Refreshes the live skill slots. Reading 3 afterwards proves that the inner slot is still
    // among them and took in the new level.
    KtWinIconQuad::RefreshAll();
    EXPECT_EQ(spView->GetSkillId(), 300);
    auto* pkSlot = static_cast<KtWinIconQuad*>(spView->GetInnerSlot());
    EXPECT_EQ(pkSlot->GetLevels(), 3u);
    // Clearing must still work on a destroyed view, since whoever holds the reference may do so
    // later.
    spView->ClearIcon();
    EXPECT_EQ(spView->GetInnerSlot(), nullptr);
    EXPECT_EQ(spView->GetKindShown(), KT_DRAG_NONE);
}

TEST_F(IconViewTest, TheTooltipOfAShownItemIsFilledWithIt) {
    wmtest::MgrWin* pkToolTip = Win(0, 0, 100, 40);
    // Set before ShowItem, because the view is expected to have this tooltip window as soon as the
    // item is shown.
    Hooks().m_kItem.m_pkToolTipWin = pkToolTip;
    FakeItem* pkItem = Owned(FakeItem::Make(9, 0, 1, 1));
    m_pkView->ShowItem(pkItem, false);
    EXPECT_EQ(m_pkView->GetToolTipWin(), pkToolTip);
    m_pkView->ShowToolTip();
    ASSERT_EQ(Hooks().m_kItem.m_kToolTipItems.size(), 1u);
    EXPECT_EQ(Hooks().m_kItem.m_kToolTipItems[0], pkItem);
    EXPECT_TRUE(pkToolTip->IsShow());

    // A skill fills nothing, though the tooltip window stays.
    m_pkView->ShowSkill(300);
    m_pkView->ShowToolTip();
    // Still 1, the entry left by the item: showing the tooltip for a skill added none.
    EXPECT_EQ(Hooks().m_kItem.m_kToolTipItems.size(), 1u);
}

} // namespace
