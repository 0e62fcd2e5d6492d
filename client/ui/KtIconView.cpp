/*
 * Shows one icon at a time in a small window and turns accepted drops into icons. A drop enters
 * through CanAcceptDrop, which asks the owner by event and, on a yes, passes the payload to
 * ShowDragObject, which picks the Show method for its kind. Those methods share one path: clear
 * the old slot, create a child slot, fill it and hand it to SetInnerSlot. m_iKindShown tells which
 * slot class m_spInnerSlot holds, and later casts rely on it, so the two must change together.
 */
#include "client/ui/KtIconView.h"

#include "client/ui/DragPayload.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinActionSlot.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinIconQuad.h"
#include "client/ui/KtWinIconSlot.h"
#include "client/ui/KtWindowManager.h"

namespace {

constexpr std::uint32_t kViewSize = 32;

} // namespace

KtIconView::KtIconView()
    : m_bKeepDragOnRefusal(false), m_iInnerX(0), m_iInnerY(0),
      m_iKindShown(KT_DRAG_NONE), m_auiItemSource{} {}

KtIconView::~KtIconView() {
    m_spInnerSlot = nullptr;
}

KtIconView* KtIconView::CreateIconView(std::int32_t iX, std::int32_t iY, KtWin* pkParent) {
    return KtCreateWin<KtIconView>([&](KtIconView& kView) {
        if (!kView.KtWin::Create(iX, iY, kViewSize, kViewSize, pkParent, nullptr, 0)) {
            return false;
        }
        kView.SetAcceptDrop(true);
        return true;
    });
}

void KtIconView::SetInnerPosition(std::int32_t iX, std::int32_t iY) {
    m_iInnerX = iX;
    m_iInnerY = iY;
}

void KtIconView::ClearIcon() {
    if (m_spInnerSlot != nullptr) {
        // The local reference keeps the slot alive through both calls below, since the member has
        // already let go of it.
        NiRefPtr<KtWin> spSlot = m_spInnerSlot;
        m_spInnerSlot = nullptr;
        // The slot is a registered window: the manager lets go of it too, so that cleared
        // slots do not pile up in its registered list.
        KtWindowManager::GetInstance().DestroyWindow(spSlot);
        DetachChild(spSlot);
    }
    m_iKindShown = KT_DRAG_NONE;
}

void KtIconView::SetInnerSlot(KtWin* pkSlot, std::int32_t iKind) {
    if (pkSlot == nullptr) {
        return;
    }
    pkSlot->SetAcceptDrop(false);
    pkSlot->SetEnable(false);
    m_spInnerSlot = pkSlot;
    m_iKindShown = iKind;
}

void KtIconView::ShowItem(CountedItem* pkItem, bool bShowCount) {
    // Clearing first means that a failed slot creation leaves the view empty with kind -1 instead
    // of showing the old item.
    ClearIcon();
    KtWinIconSlot* pkSlot = KtWinIconSlot::CreateIconSlot(m_iInnerX, m_iInnerY, this);
    if (pkSlot == nullptr) {
        return;
    }
    pkSlot->SetItem(pkItem);
    pkSlot->SetCountVisible(bShowCount);
    SetInnerSlot(pkSlot, KT_DRAG_ITEM);
    SetToolTipWin(GetItemWinHooks().GetItemToolTipWin());
}

void KtIconView::ShowSkill(std::uint16_t usId) {
    ClearIcon();
    KtWinIconQuad* pkSlot = KtWinIconQuad::CreateSkillSlot(m_iInnerX, m_iInnerY, this);
    if (pkSlot == nullptr) {
        return;
    }
    pkSlot->SetSkill(usId);
    SetInnerSlot(pkSlot, KT_DRAG_SKILL);
}

void KtIconView::ShowItemRecord(const std::uint8_t* pucRecord) {
    ClearIcon();
    KtWinIconSlot* pkSlot = KtWinIconSlot::CreateIconSlot(m_iInnerX, m_iInnerY, this);
    if (pkSlot == nullptr) {
        return;
    }
    pkSlot->SetItemRecord(pucRecord);
    SetInnerSlot(pkSlot, KT_DRAG_ITEM_RECORD);
}

void KtIconView::ShowAction(std::uint32_t uiId) {
    ClearIcon();
    KtWinActionSlot* pkSlot = KtWinActionSlot::CreateActionSlot(m_iInnerX, m_iInnerY, this);
    if (pkSlot == nullptr) {
        return;
    }
    pkSlot->SetAction(uiId);
    SetInnerSlot(pkSlot, KT_DRAG_ACTION);
}

void KtIconView::ShowItemById(std::uint16_t usId) {
    ClearIcon();
    KtWinIconSlot* pkSlot = KtWinIconSlot::CreateIconSlot(m_iInnerX, m_iInnerY, this);
    if (pkSlot == nullptr) {
        return;
    }
    pkSlot->SetItemById(usId);
    SetInnerSlot(pkSlot, KT_DRAG_ITEM_ID);
    SetToolTipWin(GetItemWinHooks().GetItemToolTipWin());
}

void KtIconView::ShowDragObject(const KtDragPayload* pkPayload) {
    if (pkPayload == nullptr) {
        return;
    }
    switch (pkPayload->m_iKind) {
    case KT_DRAG_ITEM:
        ShowItem(pkPayload->m_pkItem, false);
        // Only this case writes the source values; the other kinds and ClearIcon leave them, so
        // they can outlast the item's icon.
        m_auiItemSource[0] = pkPayload->m_auiSource[0];
        m_auiItemSource[1] = pkPayload->m_auiSource[1];
        break;
    case KT_DRAG_SKILL:
        ShowSkill(pkPayload->m_usSkillId);
        break;
    case KT_DRAG_ITEM_RECORD:
        ShowItemRecord(pkPayload->m_pucItemRecord);
        break;
    case KT_DRAG_ACTION:
        ShowAction(pkPayload->m_uiActionId);
        break;
    case KT_DRAG_ITEM_ID:
        // Id 65534 is still shown, while 65535 leaves the view as it was.
        if (pkPayload->m_usItemId < 0xFFFF) {
            ShowItemById(pkPayload->m_usItemId);
        }
        break;
    default:
        break;
    }
}

std::int32_t KtIconView::GetSkillId() const {
    // The kind check makes the cast below valid: KT_DRAG_SKILL is recorded only by ShowSkill,
    // whose slot is a KtWinIconQuad.
    if (m_iKindShown != KT_DRAG_SKILL || m_spInnerSlot == nullptr) {
        return -1;
    }
    return static_cast<KtWinIconQuad*>(static_cast<KtWin*>(m_spInnerSlot))->GetSkillId();
}

bool KtIconView::CanAcceptDrop(KtDragObject* pkDrag, std::int32_t iX, std::int32_t iY) {
    KtDragPayload kItemView;
    const KtDragPayload* pkPayload = GetIconPayload(pkDrag, kItemView);
    if (pkPayload == nullptr) {
        return false;
    }
    // The request lives on this stack frame and its answer is read as soon as RaiseEvent returns,
    // so an owner must answer inside its handler and not keep the pointer.
    KtIconViewDropRequest kRequest{pkPayload, iX, iY, 0};
    RaiseEvent(kDropRequestEvent, &kRequest, KtEventNode::kUp);
    if (kRequest.m_iAccepted != 0) {
        // ShowDragObject does nothing for an unknown kind or item id 65535, so without this call
        // an accepted drop of that sort would leave the old icon standing. With it the view ends
        // up empty, and the drop still counts as taken.
        ClearIcon();
        ShowDragObject(pkPayload);
        return true;
    }
    if (m_bKeepDragOnRefusal) {
        g_bKeepDragObject = true;
    }
    return false;
}

void KtIconView::ShowToolTip() {
    // Records and item ids also use a KtWinIconSlot, but only KT_DRAG_ITEM fills the tooltip here.
    // The fill comes before the base call so that the tooltip has its item when it is displayed.
    if (m_iKindShown == KT_DRAG_ITEM && GetToolTipWin() != nullptr) {
        CountedItem* pkItem = nullptr;
        if (m_spInnerSlot != nullptr) {
            pkItem = static_cast<KtWinIconSlot*>(static_cast<KtWin*>(m_spInnerSlot))->GetItem();
        }
        GetItemWinHooks().SetToolTipItem(pkItem);
    }
    KtWin::ShowToolTip();
}
