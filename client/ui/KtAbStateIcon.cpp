#include "client/ui/KtAbStateIcon.h"

#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"

namespace {

// The count text: its place, size, font slot and look.
constexpr std::int32_t kCountX = 1;
constexpr std::int32_t kCountY = 2;
constexpr std::uint32_t kCountWidth = 14;
constexpr std::uint32_t kCountHeight = 12;
constexpr int kCountFontSlot = 0;
constexpr std::int32_t kCountOutline = 1;

// The popup: its skin's slot texture and border sizes, and its entry's display text.
constexpr std::uint32_t kPopupSkinSlot = 1;
constexpr std::uint32_t kPopupBorder = 4;
constexpr std::uint32_t kCancelEntryTextId = 3657685811u;

// The notice for states that cannot be cancelled (categories 0 and 4).
constexpr std::uint32_t kCannotCancelTextId = 2683158210u;

// The atlas and cell that stand for a counted state.
constexpr const char kDefaultAtlas[] = "AbState01";
constexpr std::int32_t kDefaultCell = 49;

} // namespace

KtAbStateIcon::KtAbStateIcon()
    : m_usAbStateId(0), m_bPopupEnabled(false), m_bRightPressed(false), m_pkPopup(nullptr) {}

KtAbStateIcon::~KtAbStateIcon() {
    // The popup is a registered window of its own: it must not report to a dead listener, and
    // it goes with the icon (while the manager tears every window down it goes with the rest).
    if (m_pkPopup) {
        m_pkPopup->SetListener(nullptr);
    }
    m_pkPopup = nullptr;
    if (m_spPopupWin) {
        KtWindowManager& kManager = KtWindowManager::GetInstance();
        if (kManager.IsWindowAlive(m_spPopupWin)) {
            kManager.DestroyWindow(m_spPopupWin);
        }
    }
    m_spPopupWin = nullptr;
}

void KtAbStateIcon::SetShow(bool bShow) {
    KtWinSlotBut::SetShow(bShow);
}

void KtAbStateIcon::OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) {
    KtWinSlotBut::OnEvent(uiCode, pvData, pkSender);
    if (!m_bPopupEnabled) {
        return;
    }
    if (uiCode == EVENT_RIGHT_PRESSED) {
        if (HitTest(g_kMousePos.x, g_kMousePos.y) && IsShow()) {
            m_bRightPressed = true;
        }
    } else if (uiCode == EVENT_RIGHT_RELEASED) {
        if (HitTest(g_kMousePos.x, g_kMousePos.y) && IsShow()) {
            if (m_bRightPressed && m_spPopupWin) {
                m_spPopupWin->SetPosition(g_kMousePos.x, g_kMousePos.y);
                KtWindowManager::GetInstance().ShowPopup(nullptr, m_spPopupWin);
            }
            m_bRightPressed = false;
        }
    } else if (uiCode == kPopupCommandEvent && pvData) {
        if (*static_cast<const std::uint32_t*>(pvData) == kCancelCommand) {
            RequestCancel();
        }
    }
}

bool KtAbStateIcon::Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                           std::uint32_t uiHeight, KtWin* pkParent, bool bPopupEnabled) {
    if (!CreateEmpty(iX, iY, uiWidth, uiHeight, pkParent, 0, 0)) {
        return false;
    }

    m_spCountText =
        KtWinText::CreateText(kCountX, kCountY, kCountWidth, kCountHeight,
                              KtFont::FromSlotFont(GetFontSlot(kCountFontSlot)), this, nullptr, 0);
    if (m_spCountText) {
        m_spCountText->SetAlign(KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE);
        if (KtTextNode* pkNode = m_spCountText->GetTextNode()) {
            pkNode->SetOutline(kCountOutline);
        }
        m_spCountText->SetEnable(false);
        m_spCountText->SetColor(255, 255, 0, 255);
    }

    m_bPopupEnabled = bPopupEnabled;

    m_pkPopup = GetSkillWinHooks().CreatePopupListWin(GetSlotTexture(kPopupSkinSlot), kPopupBorder,
                                                      kPopupBorder, nullptr);
    if (m_pkPopup) {
        m_spPopupWin = m_pkPopup->GetWin();
        m_pkPopup->SetListener(this);
        m_pkPopup->ClearItems();
        if (KtWinBut* pkEntry =
                GetSkillWinHooks().CreateTextLabel(GetTextData2(kCancelEntryTextId))) {
            pkEntry->SetCommandId(kCancelCommand);
            m_pkPopup->AddItem(pkEntry);
        }
        m_pkPopup->LayoutItems();
        if (m_spPopupWin) {
            m_spPopupWin->SetShow(false);
        }
    }
    return true;
}

void KtAbStateIcon::SetAbState(std::uint16_t usId) {
    KtAbStateViewInfo kView;
    if (GetGameHooks().GetAbStateViewInfo(usId, kView) && kView.m_acIconName[0] != '-') {
        SetIcon(LoadIconTexture(kView.m_acIconName), kView.m_iIconIndex, kCellSize, kCellSize);
        m_usAbStateId = usId;
        SetShow(true);
    } else {
        SetShow(false);
    }
}

void KtAbStateIcon::SetIconByName(const char* pcIconName, std::int32_t iCellIndex) {
    if (!pcIconName) {
        return;
    }
    SetIcon(LoadIconTexture(pcIconName), iCellIndex, kCellSize, kCellSize);
    SetShow(true);
}

void KtAbStateIcon::ShowDefault(std::int32_t iCount) {
    SetIcon(LoadIconTexture(kDefaultAtlas), kDefaultCell, kCellSize, kCellSize);
    if (m_spCountText) {
        m_spCountText->SetTextF("x%d", iCount);
        m_spCountText->SetShow(true);
    }
    SetShow(true);
}

void KtAbStateIcon::ClearCount() {
    if (m_spCountText) {
        m_spCountText->SetText("");
        m_spCountText->SetShow(false);
    }
}

KtAbStateIcon* KtAbStateIcon::CreateAbStateIcon(std::int32_t iX, std::int32_t iY,
                                                std::uint32_t uiWidth, std::uint32_t uiHeight,
                                                KtWin* pkParent, bool bPopupEnabled) {
    return KtCreateWin<KtAbStateIcon>([&](KtAbStateIcon& kIcon) {
        if (!kIcon.Create(iX, iY, uiWidth, uiHeight, pkParent, bPopupEnabled)) {
            return false;
        }
        kIcon.CreateSlotQuad(uiWidth, uiHeight);
        return true;
    });
}

void KtAbStateIcon::RequestCancel() {
    KtAbStateViewInfo kView;
    KtAbStateInfo kState;
    if (!GetGameHooks().GetAbStateViewInfo(m_usAbStateId, kView) ||
        !GetGameHooks().GetAbStateInfo(m_usAbStateId, kState)) {
        return;
    }
    if (kView.m_uiCategory == 0 || kView.m_uiCategory == 4) {
        GetGameHooks().AddSystemMessage(GetTextData2(kCannotCancelTextId));
    } else {
        GetGameHooks().RequestAbStateCancel(kState.m_usKind);
    }
}
