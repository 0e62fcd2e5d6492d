/*
 * Shows the player's timed states or charged effects as a grid of icons on a draggable bar.
 * Creation makes a fixed pool of hidden cells and icons, and later passes only fill, show, hide
 * and move them. ProcessMouse turns the size of the resizable box into columns and rows, which set
 * the capacity. Update refills the icons up to that capacity but goes on counting beyond it, and
 * the overflow sign compares the two numbers. The popup menu, reached through OnEvent, hides and
 * shows the content, while the bar's place and box size are written to the current character's
 * layout.
 */
#include "client/windows/status/StatusbuffWin.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "client/characters/AbStateHolder.h"
#include "client/characters/ItemNameIndex.h"
#include "client/characters/MainChar.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/CharacterLayout.h"
#include "client/services/CheckedFormat.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTable.h"
#include "client/services/DisplayText.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/shell/ChargedEffectList.h"
#include "client/shell/KtFrameClock.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtScreenQuad.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/ChargedTables.h"
#include "client/windows/status/PackedDate.h"
#include "client/windows/status/StatusWinHooks.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"

namespace {

constexpr float kHalfPi = 1.5707963705062866f;

// The box's fade: the hover wait runs down 10 times as fast as the frame time, the alpha
// moves twice as fast.
constexpr float kHoverRate = 10.0f;
constexpr float kFadeRate = 2.0f;

// The overflow sign: red at half opacity, one pixel inside the handle.
constexpr std::int32_t kSignInset = 1;
constexpr float kSignAlpha = 0.5f;

// A part of a remaining time holds at most 63 characters.
constexpr std::size_t kPartSize = 64;

// The expiry warnings' minute marks.
constexpr std::int32_t kFirstWarning = 60;
constexpr std::int32_t kSecondWarning = 30;
constexpr std::int32_t kLastWarning = 5;
// This limit and the next are in seconds, unlike the minute marks above: WarnExpiry looks at an
// effect only with more than 2 and at most 3600 seconds left.
constexpr std::int32_t kWarnFrom = 3600;
constexpr std::int32_t kWarnAbove = 2;

// The state tooltip's room.
constexpr std::size_t kToolTipSize = 512;

// ReadDisplayName
//   The text field of the row at the offset, cut to kDisplayNameSize - 1 characters; false
//   for a null row or one too short for it.
bool ReadDisplayName(const std::uint8_t* pucRow, std::uint32_t uiOffset,
                     char (&acName)[StatusbuffWin::kDisplayNameSize + 1]) {
    if (pucRow == nullptr) {
        return false;
    }
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    if (!kRow.Seek(uiOffset)) {
        return false;
    }
    // A row may end inside the field: its name then runs to the row's end.
    const std::size_t uiField = std::min<std::size_t>(kRow.Remaining(), sizeof(acName) - 1);
    return kRow.Text(acName, sizeof(acName), uiField);
}

// StateView
//   What the bar reads of a state's "AbStateView.brn" row.
struct StateView {
    char m_acName[StatusbuffWin::kDisplayNameSize + 1] = {};
    std::uint32_t m_uiCategory = 0;
    std::uint8_t m_ucShown = 0;
};

// ReadStateView
//   The view fields of the state; false without a row or for one too short for them.
bool ReadStateView(std::uint16_t usId, StateView& rkView) {
    const std::uint8_t* pucRow = GetAbStateViewInfo(usId);
    if (!ReadDisplayName(pucRow, StatusbuffWin::kViewNameOffset, rkView.m_acName)) {
        return false;
    }
    // The row is not null here, since ReadDisplayName has already refused a null one.
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    // The chain stops at the first field that cannot be read, so a false result may leave the view
    // partly filled. Callers must drop the view then.
    return kRow.Seek(StatusbuffWin::kViewCategoryOffset) && kRow.U32(rkView.m_uiCategory) &&
           kRow.Seek(StatusbuffWin::kViewShownOffset) && kRow.U8(rkView.m_ucShown);
}

// HasStackFlag
//   Whether the state's "AbState.brn" row sets its stack-count flag; false without a row or
//   for one too short for it.
bool HasStackFlag(std::uint16_t usId) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(GetAbStateInfo(usId));
    // Stays 0 unless the read succeeds, so a failed read cannot pass as a set flag.
    std::uint8_t ucFlag = 0;
    return kRow.Seek(StatusbuffWin::kStateStackOffset) && kRow.U8(ucFlag) && ucFlag != 0;
}

// StateToolTip
//   The tooltip of a state: the name alone without a countdown (the remaining seconds below
//   0 or above 600000), else the name and the seconds (below a minute) or whole minutes.
void StateToolTip(char (&acText)[kToolTipSize], const char* pcName, float fRemaining) {
    // The seconds truncated toward zero; times past the i32 range (and NaN) count as none.
    const std::int32_t iSeconds =
        fRemaining > -1.0f && fRemaining < static_cast<float>(StatusbuffWin::kLongestTimed + 1)
            ? static_cast<std::int32_t>(fRemaining)
            : -1;
    // A value just below zero still counts as running: -0.5 truncates to 0 and reads as 1 second,
    // while -1.0 shows the name alone.
    if (iSeconds < 0 || iSeconds > StatusbuffWin::kLongestTimed) {
        std::snprintf(acText, sizeof(acText), "%s", pcName);
        return;
    }
    char acTime[kPartSize];
    if (iSeconds < 60) {
        // The countdown's running second counts: 25.x left reads 26, though never 60.
        const std::int32_t iShown = iSeconds < 59 ? iSeconds + 1 : 59;
        FormatDisplayText(acTime, sizeof(acTime), GetTextData(StatusbuffWin::kSecondsText), iShown);
    } else {
        // Minutes are rounded down: 119 seconds read as 1 and 120 as 2.
        FormatDisplayText(acTime, sizeof(acTime), GetTextData(StatusbuffWin::kMinutesText),
                          iSeconds / 60);
    }
    // The display text has to take three strings in this order: the name, the blank line and the
    // time.
    FormatDisplayText(acText, sizeof(acText), GetTextData(StatusbuffWin::kStateToolTipText), pcName,
                      "\n\n", static_cast<const char*>(acTime));
}

} // namespace

// The kind starts as a valid one because Update and StoreBox use it as an array index. The
// capacity stays 0 until ArrangeSlots runs, and the hover wait starts full, so the box does not
// appear at the first touch of the pointer.
StatusbuffWin::StatusbuffWin()
    : m_iKind(kBuffKind), m_uiCapacity(0), m_uiCount(0), m_ucShown(1), m_ucPressed(0),
      m_ucResizing(0), m_fHoverWait(1.0f), m_fBoxAlpha(0.0f), m_fLastChargedRefresh(0.0f) {}

StatusbuffWin::~StatusbuffWin() {
    if (m_pkPopup != nullptr) {
        // The popup holds this window as its listener. Clearing that first keeps events from
        // reaching a bar that is being destroyed.
        m_pkPopup->SetListener(nullptr);
    }
    m_pkPopup = nullptr;
    if (m_spPopup != nullptr) {
        // While the manager tears every window down the popup goes with the rest.
        KtWindowManager& kManager = KtWindowManager::GetInstance();
        if (kManager.IsWindowAlive(m_spPopup)) {
            kManager.DestroyWindow(m_spPopup);
        }
    }
    m_spPopup = nullptr;
    m_kWarnings.clear();
    m_spOverflowSign = nullptr;
    m_spSignMaterial = nullptr;
    m_spBoxMaterial = nullptr;
    // Drops only the bar's own references to the pooled windows.
    for (std::uint32_t ui = 0; ui < kSlotCount; ui++) {
        m_aspSlots[ui] = nullptr;
        m_aspCells[ui] = nullptr;
    }
    m_spBox = nullptr;
}

StatusbuffWin* CreateStatusbuffWin(KtWin* pkParent, std::int32_t iKind) {
    return KtCreateWin<StatusbuffWin>(
        [&](StatusbuffWin& kWin) { return kWin.Create(pkParent, iKind); });
}

bool StatusbuffWin::Create(KtWin* pkParent, std::int32_t iKind) {
    // CreateParts returns from wherever it fails, so the clean-up here must cope with a pool and a
    // popup that exist in part or not at all.
    if (!CreateParts(pkParent, iKind)) {
        if (m_pkPopup != nullptr) {
            m_pkPopup->SetListener(nullptr);
            m_pkPopup = nullptr;
        }
        if (m_spPopup != nullptr) {
            // The popup is made on its own and not as a child of the bar, so it is destroyed
            // through the manager and not left to DestroyChildWindows.
            KtWindowManager::GetInstance().DestroyWindow(m_spPopup);
            m_spPopup = nullptr;
        }
        // The references go before the children are destroyed, so that GetSlot and GetCell give
        // null after a failure.
        for (std::uint32_t ui = 0; ui < kSlotCount; ui++) {
            m_aspSlots[ui] = nullptr;
            m_aspCells[ui] = nullptr;
        }
        m_spBox = nullptr;
        DestroyChildWindows();
        return false;
    }
    return true;
}

bool StatusbuffWin::CreateParts(KtWin* pkParent, std::int32_t iKind) {
    // The kind indexes the tables of frame nodes, tooltips, cell nodes and vertical ratios without
    // a further test, so it is checked before anything else.
    if (iKind < 0 || iKind >= kKindCount) {
        return false;
    }
    m_iKind = iKind;
    NiTexture* pkTexture = GetSlotTexture(kTextureSlot);
    NiNodePtr spLayout;
    if (pkTexture == nullptr ||
        !KtLayout::LoadNif(JoinPath(GetMenuDir(), kLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        return false;
    }

    // Receives the frame node's place in the layout. The box and the cells are taken from the same
    // layout, and subtracting this place makes their positions relative to the bar.
    std::int32_t iFrameX = 0;
    std::int32_t iFrameY = 0;
    NiRefPtr<KtImageSet> spFrame =
        KtImageSet::CreateFromLayout(spLayout, kFrameNodes[iKind], iFrameX, iFrameY, pkTexture);
    if (spFrame == nullptr ||
        !KtWinFrame::Create(0, 0, spFrame, pkParent, nullptr, kWindowName, 0)) {
        return false;
    }
    SetToolTipText(GetTextData2(kToolTipTexts[iKind]));

    // Needs the frame made above, since the sign is sized from the bar's width and height.
    CreateOverflowSign();
    SetToolTipWin(GetMultiLineTextWin());

    // The frame box shows its own node's picture as a 9-slice skin.
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spBox = KtImageSet::CreateFromLayout(spLayout, kBoxNode, iX, iY, nullptr);
    KtImageFrameInfo* pkBoxInfo = spBox != nullptr ? spBox->GetFrameInfo(0) : nullptr;
    NiSourceTexture* pkBoxTexture = spBox != nullptr ? spBox->GetTexture() : nullptr;
    if (pkBoxInfo == nullptr || pkBoxTexture == nullptr) {
        return false;
    }
    // The skin is cut by the texture's size: without a renderer that has made the texture
    // yet, its file is read here.
    if (pkBoxTexture->GetWidth() == 0) {
        pkBoxTexture->LoadPixelDataFromFile();
    }
    m_spBox = KtWinTextPanel::CreateTextPanel(pkBoxTexture, kBoxMargin, kBoxMargin, iX - iFrameX,
                                              iY - iFrameY, this, nullptr);
    if (m_spBox == nullptr) {
        return false;
    }
    m_spBox->SetEnable(false);
    // The box starts at the size of its layout node. ProcessMouse later divides this size by the
    // cell size to get the grid, so it also sets the first capacity derived from the box.
    m_spBox->Resize(pkBoxInfo->m_uiFullWidth, pkBoxInfo->m_uiFullHeight);
    m_spBox->SetDraggable(false);
    m_spBox->SetResizable(true);
    m_spBox->SetSizeLimits(kBoxMinWidth, kBoxMaxWidth, kBoxMinHeight, kBoxMaxHeight);
    // Hidden until FadeBox has seen the pointer rest over it for the hover wait.
    m_spBox->SetShow(false);

    // A missing popup is no failure: the bar then works without its menu, and OnEvent tests for
    // it.
    CreatePopup();

    std::int32_t iCellX = 0;
    std::int32_t iCellY = 0;
    std::int32_t iCellWidth = 0;
    std::int32_t iCellHeight = 0;
    if (!KtLayout::GetNodeRect(spLayout, kCellNodes[iKind], iCellX, iCellY, iCellWidth,
                               iCellHeight)) {
        return false;
    }
    iCellX -= iFrameX;
    iCellY -= iFrameY;
    // A cell no wider than its two insets gives a width of 0. Without the test the negative
    // difference would turn into a huge unsigned size.
    const std::uint32_t uiIconWidth =
        iCellWidth > 2 * kIconInset ? static_cast<std::uint32_t>(iCellWidth - 2 * kIconInset) : 0;
    const std::uint32_t uiIconHeight =
        iCellHeight > 2 * kIconInset ? static_cast<std::uint32_t>(iCellHeight - 2 * kIconInset) : 0;
    // Only the buff bar's icons carry the cancel menu.
    const bool bCancelMenu = iKind == kBuffKind;
    // A cell or an icon that cannot be made leaves a null entry and the loop goes on, which is why
    // the methods that use the pool test each pointer.
    for (std::uint32_t ui = 0; ui < kSlotCount; ui++) {
        // Slot 0 starts one cell to the right of the layout's cell node, slot 1 two cells, and so
        // on. These are first positions only, since ArrangeSlots below moves the windows.
        const std::int32_t iX0 = iCellX + static_cast<std::int32_t>(ui + 1) * iCellWidth;
        std::int32_t iUnused = 0;
        NiRefPtr<KtImageSet> spCell =
            KtImageSet::CreateFromLayout(spLayout, kCellNodes[iKind], iUnused, iUnused, pkTexture);
        if (spCell != nullptr) {
            m_aspCells[ui] = KtWinImage::CreateImageWin(iX0, iCellY, spCell, this, nullptr, 0);
        }
        if (m_aspCells[ui] != nullptr) {
            m_aspCells[ui]->SetEnable(false);
            m_aspCells[ui]->SetShow(false);
        }
        m_aspSlots[ui] = KtAbStateIcon::CreateAbStateIcon(
            iX0 + kIconInset, iCellY + kIconInset, uiIconWidth, uiIconHeight, this, bCancelMenu);
        if (m_aspSlots[ui] != nullptr) {
            m_aspSlots[ui]->SetEnable(false);
            m_aspSlots[ui]->SetShow(false);
        }
    }

    // Begins as a single row with room for the whole pool. The first ProcessMouse replaces this
    // grid with the one that fits the box.
    ArrangeSlots(kSlotCount, 1);

    const KtScreenSize& kScreen = KtGetScreenSize();
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, kRatioX, kRatioY[iKind]);
    m_fLastChargedRefresh = 0.0f;
    SetDraggable(true);
    return true;
}

void StatusbuffWin::CreateOverflowSign() {
    NiRefPtr<NiScreenElementsData> spData = KtScreenQuad::CreateRectQuad(1, 1);
    // The inset is taken off both sides: a bar 20 pixels wide gets a sign 18 wide that starts at
    // 1. Very small bars are held at 0 below.
    const std::int32_t iWidth = static_cast<std::int32_t>(GetWidth()) - 2 * kSignInset;
    const std::int32_t iHeight = static_cast<std::int32_t>(GetHeight()) - 2 * kSignInset;
    spData->SetRectangle(0, static_cast<float>(kSignInset), static_cast<float>(kSignInset),
                         static_cast<float>(iWidth > 0 ? iWidth : 0),
                         static_cast<float>(iHeight > 0 ? iHeight : 0));
    spData->SetColors(0, NiColorRGBA(0.0f, 0.0f, 0.0f, 0.0f));
    spData->UpdateBound();
    m_spOverflowSign = new NiScreenElements(spData);

    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetFlags(KtImageSet::kBlendAlphaFlags);
    m_spOverflowSign->AttachPropertyRef(spAlpha);
    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    spTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    // The texture is known to exist, because CreateParts returns early without it.
    spTexturing->SetBaseMap(new NiTexturingProperty::Map(GetSlotTexture(kTextureSlot), 0,
                                                         NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                         NiTexturingProperty::FILTER_NEAREST));
    m_spOverflowSign->AttachPropertyRef(spTexturing);

    const NiColor kRed(1.0f, 0.0f, 0.0f);
    m_spSignMaterial = new NiMaterialProperty;
    m_spSignMaterial->SetAmbientColor(kRed);
    m_spSignMaterial->SetDiffuseColor(kRed);
    m_spSignMaterial->SetEmittance(kRed);
    m_spSignMaterial->SetAlpha(kSignAlpha);
    m_spOverflowSign->AttachPropertyRef(m_spSignMaterial);
    m_spBoxMaterial = new NiMaterialProperty;
    m_spBoxMaterial->SetAmbientColor(kRed);
    m_spBoxMaterial->SetDiffuseColor(kRed);
    m_spBoxMaterial->SetEmittance(kRed);
    m_spBoxMaterial->SetAlpha(0.0f);

    // Stays culled until Update finds more entries than the grid has room for.
    m_spOverflowSign->SetAppCulled(true);
    // Comes after the last property is attached, because attached properties take effect on the
    // element only once they are updated.
    m_spOverflowSign->UpdateProperties();
    m_spOverflowSign->Update(0.0f, false);
    AttachChild(m_spOverflowSign);
}

void StatusbuffWin::CreatePopup() {
    // The popup list is the skill windows' (PopupListWin), reached through their hooks.
    m_pkPopup = GetSkillWinHooks().CreatePopupListWin(GetSlotTexture(kPopupSkinSlot), kPopupMargin,
                                                      kPopupMargin, nullptr);
    if (m_pkPopup == nullptr) {
        return;
    }
    m_spPopup = m_pkPopup->GetWin();
    // Makes the popup's choices arrive in this window's OnEvent, which tells the entries apart by
    // the command ids set below.
    m_pkPopup->SetListener(this);
    const struct {
        std::uint32_t uiText;
        std::uint32_t uiCommand;
    } kEntries[] = {{kHideText, kHideCommand}, {kShowText, kShowCommand}};
    for (const auto& kEntry : kEntries) {
        // An entry whose label cannot be made is left out, and the other one still goes in.
        if (KtWinBut* pkLabel = GetSkillWinHooks().CreateTextLabel(GetTextData2(kEntry.uiText))) {
            pkLabel->SetCommandId(kEntry.uiCommand);
            m_pkPopup->AddItem(pkLabel);
        }
    }
    // Laid out once both entries have been tried, so that the list is arranged for those it really
    // has.
    m_pkPopup->LayoutItems();
    if (m_spPopup != nullptr) {
        m_spPopup->SetShow(false);
    }
}

bool StatusbuffWin::IsOverflowShown() const {
    return m_spOverflowSign != nullptr && !m_spOverflowSign->GetAppCulled();
}

KtAbStateIcon* StatusbuffWin::GetSlot(std::uint32_t uiIndex) const {
    return uiIndex < kSlotCount ? static_cast<KtAbStateIcon*>(m_aspSlots[uiIndex]) : nullptr;
}

KtWinImage* StatusbuffWin::GetCell(std::uint32_t uiIndex) const {
    return uiIndex < kSlotCount ? static_cast<KtWinImage*>(m_aspCells[uiIndex]) : nullptr;
}

void StatusbuffWin::SetBoxSize(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    if (m_spBox != nullptr) {
        m_spBox->Resize(uiWidth, uiHeight);
    }
}

// Fills the grid row by row. With 4 columns and 2 rows, slot 5 lands in row 1, column 1, at x =
// kGridX + kCellSize and y = kCellSize, and the capacity becomes 8. Slots beyond the grid keep
// their old position, which does no harm as the refills do not show them.
void StatusbuffWin::ArrangeSlots(std::uint32_t uiColumns, std::uint32_t uiRows) {
    // Rows past the last slot (or of no columns) hold nothing to place.
    for (std::uint32_t uiRow = 0;
         uiRow < uiRows && static_cast<std::uint64_t>(uiRow) * uiColumns < kSlotCount; uiRow++) {
        for (std::uint32_t uiColumn = 0; uiColumn < uiColumns; uiColumn++) {
            // Computed in 64 bits so that a large row and column count cannot wrap round to a
            // small slot index.
            const std::uint64_t uiSlot = static_cast<std::uint64_t>(uiRow) * uiColumns + uiColumn;
            if (uiSlot >= kSlotCount) {
                break;
            }
            const std::int32_t iX = kGridX + kCellSize * static_cast<std::int32_t>(uiColumn);
            const std::int32_t iY = kCellSize * static_cast<std::int32_t>(uiRow);
            if (m_aspCells[uiSlot] != nullptr) {
                m_aspCells[uiSlot]->SetPosition(iX, iY);
            }
            if (m_aspSlots[uiSlot] != nullptr) {
                m_aspSlots[uiSlot]->SetPosition(iX + kIconInset, iY + kIconInset);
            }
        }
    }
    // This is the size of the grid, not of the pool, and may be larger than kSlotCount. Code that
    // fills slots therefore has to test both limits.
    const std::uint64_t uiCapacity = static_cast<std::uint64_t>(uiColumns) * uiRows;
    m_uiCapacity = uiCapacity > std::numeric_limits<std::uint32_t>::max()
                       ? std::numeric_limits<std::uint32_t>::max()
                       : static_cast<std::uint32_t>(uiCapacity);
}

void StatusbuffWin::ClearSlots() {
    for (std::uint32_t ui = 0; ui < kSlotCount; ui++) {
        if (m_aspSlots[ui] != nullptr) {
            m_aspSlots[ui]->SetShow(false);
            // A slot that showed a stack count may hold a state's icon after the next refill, so
            // the number must not be left behind.
            m_aspSlots[ui]->ClearCount();
        }
        if (m_aspCells[ui] != nullptr) {
            m_aspCells[ui]->SetShow(false);
        }
    }
}

void StatusbuffWin::ShowSlot(std::uint32_t uiIndex, bool bWithCell) {
    if (KtAbStateIcon* pkSlot = GetSlot(uiIndex)) {
        pkSlot->SetShow(true);
        // The slots are created disabled and are enabled only here, when they have something to
        // show.
        pkSlot->SetEnableTree(true);
    }
    if (bWithCell) {
        if (KtWinImage* pkCell = GetCell(uiIndex)) {
            pkCell->SetShow(true);
        }
    }
}

// Showing turns on the whole pool, empty slots included. That holds only until the next refill:
// the state bars clear and refill in their next Update, and the charged bar is refreshed at once
// by OnEvent.
void StatusbuffWin::SetShowAll(bool bShow) {
    for (std::uint32_t ui = 0; ui < kSlotCount; ui++) {
        if (m_aspCells[ui] != nullptr) {
            m_aspCells[ui]->SetShow(bShow);
        }
        if (m_aspSlots[ui] != nullptr) {
            m_aspSlots[ui]->SetShow(bShow);
        }
    }
    if (m_spBox != nullptr) {
        m_spBox->SetShow(bShow);
    }
}

void StatusbuffWin::StoreBox() {
    if (m_spBox == nullptr) {
        return;
    }
    BuffBarLayout& kStored = GetCurrentCharacterLayout().m_akBuffBars[m_iKind];
    const std::uint32_t uiMax = std::numeric_limits<std::uint16_t>::max();
    // Sizes above 65535 are stored as 65535. A bare cast would wrap them to a small number.
    kStored.usWidth = static_cast<std::uint16_t>(std::min(m_spBox->GetWidth(), uiMax));
    kStored.usHeight = static_cast<std::uint16_t>(std::min(m_spBox->GetHeight(), uiMax));
}

void StatusbuffWin::ProcessMouse(bool& rbHit) {
    KtWinFrame::ProcessMouse(rbHit);
    if (m_spBox == nullptr) {
        return;
    }
    // The size is rounded only when the button is released after a resize, so the box follows the
    // pointer freely during the drag.
    if (IsMouseEvent(KT_MOUSE_LEFT_RELEASED) && m_ucResizing != 0) {
        // The box keeps to whole cells: a remainder above half a cell takes one more.
        const auto kSnap = [](std::uint32_t uiSize) {
            // For a cell of 32, a width of 48 leaves a remainder of 16, which is not above half,
            // and becomes 32, while 49 becomes 64.
            const std::uint32_t uiCell = static_cast<std::uint32_t>(kCellSize);
            std::uint32_t uiCells = uiSize / uiCell;
            if (uiSize % uiCell > uiCell / 2) {
                uiCells++;
            }
            return uiCells * uiCell;
        };
        SetBoxSize(kSnap(m_spBox->GetWidth()), kSnap(m_spBox->GetHeight()));
        // Ends the resize: FadeBox may fade the box out again, and GetBorderState stops answering
        // 2.
        m_ucResizing = 0;
    }
    // Done on each call and not only after a release, so the icons regroup while the box is still
    // being dragged. The division drops a cell that fits only in part.
    ArrangeSlots(m_spBox->GetWidth() / kCellSize, m_spBox->GetHeight() / kCellSize);
    StoreBox();
}

void StatusbuffWin::Update(float fTime) {
    KtWinFrame::Update(fTime);
    const KtScreenSize& kScreen = KtGetScreenSize();
    BuffBarLayout& kStored = GetCurrentCharacterLayout().m_akBuffBars[m_iKind];
    // Without a known screen size the stored place is left as it was, which also avoids a division
    // by zero.
    if (kScreen.m_uiWidth != 0 && kScreen.m_uiHeight != 0) {
        // Stored as a fraction of the screen, so the place keeps its meaning at another
        // resolution: x = 400 on a width of 1600 is 0.25.
        kStored.fLeft = static_cast<float>(GetX()) / static_cast<float>(kScreen.m_uiWidth);
        kStored.fTop = static_cast<float>(GetY()) / static_cast<float>(kScreen.m_uiHeight);
    }
    // The place above is still stored for a hidden bar, but nothing below runs: no fade, no refill
    // and, for the charged bar, no expiry warnings.
    if (m_ucShown == 0) {
        if (m_spOverflowSign != nullptr) {
            m_spOverflowSign->SetAppCulled(true);
        }
        return;
    }
    FadeBox(GetFrameClock().m_fDelta);

    if (m_iKind == kChargedKind) {
        // The charged list is rebuilt only after the refresh interval has passed. Between
        // refreshes its slots stay as they are and m_uiCount keeps its last value.
        if (fTime > m_fLastChargedRefresh + kChargedRefresh) {
            RefreshCharged(fTime);
        }
    } else {
        // The state bars start from nothing each time, so an ended state disappears without being
        // tracked.
        ClearSlots();
        std::uint32_t uiCount = 0;
        if (m_iKind == kBuffKind) {
            // The order of the categories is the order of the icons in the bar. One count runs
            // through the four passes, so each pass goes on where the one before it stopped.
            for (std::uint32_t uiCategory : {1u, 2u, 3u, 0u}) {
                AddAbStates(uiCategory, uiCount);
            }
        } else {
            AddAbStates(4, uiCount);
        }
        m_uiCount = uiCount;
    }
    if (m_spOverflowSign != nullptr) {
        // Shown only above the capacity: 5 entries in a grid of 5 leave it hidden and 6 show it.
        // The capacity is current even when the charged count is not, so a resize takes effect
        // here at once.
        m_spOverflowSign->SetAppCulled(!(m_uiCapacity < m_uiCount));
    }
}

void StatusbuffWin::FadeBox(float fDelta) {
    if (m_spBox == nullptr) {
        return;
    }
    if (m_spBox->ContainsPoint(g_kMousePos.x, g_kMousePos.y)) {
        if (m_fHoverWait > 0.0f) {
            // The wait starts at 1.0, so at ten times the frame time it is over after 0.1 units of
            // it. A full fade at twice the frame time takes 0.5.
            m_fHoverWait -= kHoverRate * fDelta;
        }
        // Tested again after the subtraction, so the fade begins in the same call that ends the
        // wait.
        if (m_fHoverWait <= 0.0f) {
            m_spBox->SetShow(true);
            if (m_fBoxAlpha < 1.0f) {
                m_fBoxAlpha += kFadeRate * fDelta;
                if (m_fBoxAlpha > 1.0f) {
                    m_fBoxAlpha = 1.0f;
                }
            }
        }
    } else if (m_ucResizing == 0) {
        if (m_fBoxAlpha > 0.0f) {
            m_fBoxAlpha -= kFadeRate * fDelta;
        }
        // The wait is refilled only once the box is fully faded. A pointer that returns in the
        // middle of a fade brings the box back at once, while one that left during the wait has to
        // wait in full again.
        if (m_fBoxAlpha <= 0.0f) {
            m_fBoxAlpha = 0.0f;
            m_fHoverWait = 1.0f;
            m_spBox->SetShow(false);
        }
    }
    float fAlpha = 0.0f;
    if (m_fBoxAlpha >= 1.0f) {
        fAlpha = 1.0f;
    } else if (m_fBoxAlpha > 0.0f) {
        // A quarter sine wave makes the visible alpha rise quickly at first and then level off: at
        // 0.5 the box already shows at about 0.71. The two ends are set exactly, without the sine.
        fAlpha = std::sin(kHalfPi * m_fBoxAlpha);
    }
    if (m_spBoxMaterial != nullptr) {
        m_spBoxMaterial->SetAlpha(fAlpha);
    }
    m_spBox->SetAlpha(fAlpha);
}

// Adds the player's states of one category from slot ruiCount on, and leaves the count ready for
// the next category. A state takes one slot, or two when it also shows a stack count. The count
// grows past m_uiCapacity so that Update can detect an overflow, but not past kSlotCount.
void StatusbuffWin::AddAbStates(std::uint32_t uiCategory, std::uint32_t& ruiCount) {
    const MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr) {
        return;
    }
    for (const AbStateEntry& kEntry : pkPlayer->GetAbStateList()) {
        if (ruiCount >= kSlotCount) {
            return;
        }
        // A fresh view for each entry, so that no field of the state before it can remain after a
        // partial read.
        StateView kView;
        // Only the bar's own category counts here: the other passes count the rest.
        if (!ReadStateView(kEntry.m_usId, kView) || kView.m_ucShown == 0 ||
            kView.m_uiCategory != uiCategory) {
            continue;
        }
        const bool bStacked = kEntry.m_uiStackCount != 0 && HasStackFlag(kEntry.m_usId);
        // There is no room left in the grid: the state is counted, with its stack slot, but not
        // shown.
        if (ruiCount >= m_uiCapacity) {
            ruiCount++;
            if (bStacked && ruiCount < kSlotCount) {
                ruiCount++;
            }
            continue;
        }
        KtAbStateIcon* pkSlot = GetSlot(ruiCount);
        if (pkSlot != nullptr) {
            pkSlot->SetAbState(kEntry.m_usId);
            char acToolTip[kToolTipSize];
            // Built anew in each pass, because the remaining time in it runs down.
            StateToolTip(acToolTip, kView.m_acName, kEntry.m_fRemainingTime);
            pkSlot->SetToolTipText(acToolTip);
            pkSlot->SetToolTipWin(GetMultiLineTextWin());
        }
        ShowSlot(ruiCount, true);
        ruiCount++;
        if (!bStacked || ruiCount >= kSlotCount) {
            continue;
        }
        // The icon may have taken the last free place. With a capacity of 3 and a count of 2, the
        // icon goes to slot 2, the number is not shown, and the count still becomes 4, which turns
        // on the overflow sign.
        if (ruiCount < m_uiCapacity) {
            if (KtAbStateIcon* pkCountSlot = GetSlot(ruiCount)) {
                // The count is unsigned and the slot takes a signed number, so values past the
                // signed maximum are held there and cannot turn negative.
                pkCountSlot->ShowDefault(static_cast<std::int32_t>(std::min<std::uint32_t>(
                    kEntry.m_uiStackCount, std::numeric_limits<std::int32_t>::max())));
            }
            ShowSlot(ruiCount, true);
        }
        ruiCount++;
    }
}

// Rebuilds the bar from the linked list of charged effects. The name read from an effect's row is
// the key to two further lookups, one for its icon and display name and one for its expiry
// message. The two are independent: an effect without a usable icon takes no slot but can still
// warn.
void StatusbuffWin::RefreshCharged(float fNow) {
    ClearSlots();
    std::uint32_t uiCount = 0;
    for (const ChargedEffectRecord* pkEffect = ChargedEffectList::Get().GetHead();
         pkEffect != nullptr && uiCount < kSlotCount; pkEffect = pkEffect->m_pkNext) {
        char acName[kChargedNameSize + 1];
        if (!ReadChargedText(FindChargedEffect(pkEffect->m_usEffectId), kChargedEffectNameOffset,
                             acName)) {
            continue;
        }
        // An effect that does not fit is counted for the overflow sign and then left, so neither
        // its icon nor its expiry message is handled in this refresh.
        if (uiCount >= m_uiCapacity) {
            uiCount++;
            continue;
        }
        const std::uint8_t* pucIcon = FindChargedIconItem(acName);
        const std::uint8_t* pucMessage = FindChargedMessageItem(acName);
        char acDisplayName[kChargedNameSize + 1];
        char acSheet[kChargedNameSize + 1];
        std::uint32_t uiCell = 0;
        BoundedReader kIcon = DataTable::GetRecordReaderOf(pucIcon);
        // The null test comes first in the chain, so the icon reader is used only for a real row,
        // and the slot is touched only when all the fields were read.
        if (pucIcon != nullptr &&
            ReadChargedText(pucIcon, kChargedIconDisplayNameOffset, acDisplayName) &&
            ReadChargedText(pucIcon, kChargedIconSheetOffset, acSheet) &&
            kIcon.Seek(kChargedIconCellOffset) && kIcon.U32(uiCell)) {
            char acTime[kTimeTextSize];
            RemainingTimeText(acTime, sizeof(acTime), pkEffect);
            char acToolTip[kToolTipSize];
            std::snprintf(acToolTip, sizeof(acToolTip), "%s\n\n%s: %s", acDisplayName,
                          GetTextData(kChargedCaptionText), acTime);
            if (KtAbStateIcon* pkSlot = GetSlot(uiCount)) {
                pkSlot->SetToolTipText(acToolTip);
                pkSlot->SetToolTipWin(GetMultiLineTextWin());
                pkSlot->SetIconByName(acSheet,
                                      static_cast<std::int32_t>(std::min<std::uint32_t>(
                                          uiCell, std::numeric_limits<std::int32_t>::max())));
            }
            // Charged icons are shown without the cell picture behind them, unlike the icons of
            // the state bars.
            ShowSlot(uiCount, false);
            uiCount++;
        }
        if (pucMessage != nullptr) {
            WarnExpiry(pucMessage, SecondsLeft(*pkEffect));
        }
    }
    m_uiCount = uiCount;
    // OnEvent also calls this when the bar is shown again, so the interval starts over from that
    // moment.
    m_fLastChargedRefresh = fNow;
}

// The difference between the packed end date in value 1 and the time given by the hooks. It is
// negative once the end has passed, and 0 when the date cannot be converted.
std::int32_t StatusbuffWin::SecondsLeft(const ChargedEffectRecord& kEffect) {
    const std::time_t tEnd = PackedDateToTime(kEffect.m_auiValues[1]);
    if (tEnd == static_cast<std::time_t>(-1)) {
        return 0;
    }
    const double dSeconds = std::difftime(tEnd, GetStatusWinHooks().GetServerDateTime());
    // Both limits are tested before the cast, because converting a double outside the range of the
    // integer type is undefined.
    if (dSeconds >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (dSeconds <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(dSeconds);
}

void StatusbuffWin::RemainingTimeText(char* pcBuffer, std::size_t uiSize,
                                      const ChargedEffectRecord* pkEffect) {
    if (pcBuffer == nullptr || uiSize == 0) {
        return;
    }
    // Set before the null test, so the caller gets a valid empty string even without an effect.
    pcBuffer[0] = '\0';
    if (pkEffect == nullptr) {
        return;
    }
    const std::int32_t iSeconds = SecondsLeft(*pkEffect);
    const std::int32_t iDays = iSeconds / 86400;
    const std::int32_t iHours = iSeconds / 3600;
    std::int32_t iMinutes = iSeconds / 60;
    char acDays[kPartSize];
    char acHours[kPartSize];
    char acMinutes[kPartSize];
    // The largest unit decides how many parts are shown, and the smaller ones are reduced to their
    // remainder. 90061 seconds are 1 day, 25 hours and 1501 minutes in total, and read as 1 day, 1
    // hour and 1 minute.
    if (iSeconds >= 86400) {
        FormatDisplayText(acDays, sizeof(acDays), GetTextData2(kDaysText), iDays);
        FormatDisplayText(acHours, sizeof(acHours), GetTextData2(kHoursText), iHours % 24);
        FormatDisplayText(acMinutes, sizeof(acMinutes), GetTextData2(kMinutePartText),
                          iMinutes % 60);
        std::snprintf(pcBuffer, uiSize, "%s %s %s", acDays, acHours, acMinutes);
    } else if (iSeconds >= 3600) {
        FormatDisplayText(acHours, sizeof(acHours), GetTextData2(kHoursText), iHours % 24);
        FormatDisplayText(acMinutes, sizeof(acMinutes), GetTextData2(kMinutePartText),
                          iMinutes % 60);
        std::snprintf(pcBuffer, uiSize, "%s %s", acHours, acMinutes);
    } else {
        iMinutes %= 60;
        // The last minute does not read as zero: with 59 seconds left the text says 1 minute.
        if (iMinutes == 0) {
            iMinutes = 1;
        }
        FormatDisplayText(acMinutes, sizeof(acMinutes), GetTextData2(kMinutePartText), iMinutes);
        std::snprintf(pcBuffer, uiSize, "%s", acMinutes);
    }
}

// Warns at set minute marks before an effect ends. Refreshes come more than once within a minute,
// so m_kWarnings keeps a flag under the message row's name that stops the same mark from being
// announced twice.
void StatusbuffWin::WarnExpiry(const std::uint8_t* pucMessageRow, std::int32_t iSeconds) {
    if (iSeconds <= kWarnAbove || iSeconds > kWarnFrom) {
        return;
    }
    char acName[kChargedNameSize + 1];
    if (!ReadChargedText(pucMessageRow, kChargedMessageNameOffset, acName)) {
        return;
    }
    char acItemName[kDisplayNameSize + 1];
    // The name in the message row is looked up among the items, and the player sees that item's
    // display name. Without such an item there is no warning.
    if (!ReadDisplayName(FindItemInfoByName(acName), kItemDisplayNameOffset, acItemName)) {
        return;
    }
    // Whole minutes, so a mark lasts for a minute and not for a moment: 1859 down to 1800 seconds
    // all give 30.
    const std::int32_t iMinutes = iSeconds / 60;
    const auto kWarn = [&](std::int32_t iMark) {
        char acText[kToolTipSize];
        FormatDisplayText(acText, sizeof(acText), GetTextData2(kExpiryText),
                          static_cast<const char*>(acItemName), iMark);
        GetGameHooks().AddSystemMessage(acText);
    };
    // Used only in the branches below that insert nothing, so the insertion at the earlier marks
    // cannot make it stale.
    const auto kFound = m_kWarnings.find(acName);
    if (iMinutes == kFirstWarning || iMinutes == kSecondWarning) {
        // Inserting an existing name changes nothing and gives back the flag already there, while
        // a new name starts at 0.
        std::uint8_t& rucWarned = m_kWarnings.emplace(acName, 0).first->second;
        if (rucWarned == 0) {
            rucWarned = 1;
            kWarn(iMinutes);
        }
    } else if (iMinutes == kLastWarning) {
        // Only a name recorded at an earlier mark is announced here. Erasing it afterwards keeps
        // the next refresh in the same minute quiet.
        if (kFound != m_kWarnings.end()) {
            kWarn(kLastWarning);
            m_kWarnings.erase(kFound);
        }
    } else if (kFound != m_kWarnings.end()) {
        // Between the marks the flag is cleared, so a name announced at one mark can be announced
        // again at the next.
        kFound->second = 0;
    }
}

void StatusbuffWin::OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) {
    KtWinFrame::OnEvent(uiCode, pvData, pkSender);
    if (uiCode == kRightPressedEvent) {
        if (HitTest(g_kMousePos.x, g_kMousePos.y)) {
            m_ucPressed = 1;
        }
    } else if (uiCode == kRightReleasedEvent) {
        if (HitTest(g_kMousePos.x, g_kMousePos.y)) {
            // The menu opens only when a press was noted on the bar before this release, and it
            // opens at the pointer.
            if (m_ucPressed != 0 && m_spPopup != nullptr) {
                m_spPopup->SetPosition(g_kMousePos.x, g_kMousePos.y);
                KtWindowManager::GetInstance().ShowPopup(nullptr, m_spPopup);
            }
            m_ucPressed = 0;
        }
    } else if (uiCode == kBoxResizedEvent && pvData != nullptr && m_spBox != nullptr &&
               pkSender == static_cast<KtEventNode*>(static_cast<KtWin*>(m_spBox))) {
        // The box reports how far its left and top edges moved; the bar follows them.
        const std::int32_t* piMoved = static_cast<const std::int32_t*>(pvData);
        // Stays set until ProcessMouse sees the left button released. Until then it also keeps
        // FadeBox from fading the box while the pointer is off it.
        m_ucResizing = 1;
        if (piMoved[0] != 0) {
            // The box is a child of the bar, so when its left edge moves by -10 the whole bar
            // moves 10 to the left.
            SetX(GetX() + piMoved[0]);
        }
        if (piMoved[1] != 0) {
            SetY(GetY() + piMoved[1]);
        }
    } else if (uiCode == kPopupCommandEvent && pvData != nullptr && m_spPopup != nullptr &&
               pkSender == static_cast<KtEventNode*>(static_cast<KtWin*>(m_spPopup))) {
        const std::uint32_t uiCommand = *static_cast<const std::uint32_t*>(pvData);
        // Both commands test the current state, so choosing the one already in force changes
        // nothing.
        if (uiCommand == kHideCommand && m_ucShown != 0) {
            SetShowAll(false);
            m_ucShown = 0;
            if (m_iKind == kChargedKind) {
                ClearSlots();
            }
        } else if (uiCommand == kShowCommand && m_ucShown == 0) {
            SetShowAll(true);
            m_ucShown = 1;
            if (m_iKind == kChargedKind) {
                // Refilled at once, because SetShowAll has just shown the whole pool and the timer
                // in Update might leave the empty slots visible for a while.
                RefreshCharged(GetFrameClock().m_fCurrent);
            }
        }
    }
}

// Gives 0 when the box cannot be resized or the pointer is not on its border, 1 over the border
// and 2 during a resize. The resize is tested before the border, since the pointer may leave the
// border while dragging.
std::uint8_t StatusbuffWin::GetBorderState() {
    if (m_spBox == nullptr || !m_spBox->IsResizable()) {
        return 0;
    }
    if (m_ucResizing != 0) {
        return 2;
    }
    return m_spBox->HitTestBorders() ? 1 : 0;
}
