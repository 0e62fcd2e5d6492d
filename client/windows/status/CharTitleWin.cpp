/*
 * Runs a window listing the player's titles, where picking a row shows its effects and applying it
 * sends a request. Create builds the controls from the layout and ends with Refresh, which unpacks
 * the player's packed title entries into list rows and parallel records in m_akRows. Control
 * commands arrive in OnCommand, which turns a row index into a record through GetRow, so list rows
 * and records must be added and cleared together. The two text columns share one pair of helpers
 * for clearing and filling, and effect texts are looked up afresh in the state table for each
 * title shown.
 */
#include "client/windows/status/CharTitleWin.h"

#include <algorithm>
#include <cstring>

#include "client/characters/MainChar.h"
#include "client/services/CheckedFormat.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/ItemRequestBodies.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/services/LevelTables.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtScrollBar.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/SLWCreateInfo.h"
#include "client/ui/ScrollListByMouseWheel.h"
#include "client/ui/SlideListWin.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/status/WindowLayout.h"
#include "platform/system/LittleEndian.h"

namespace {

// The lines are left-aligned and centred vertically; the captions centred both ways.
constexpr std::uint32_t kLineAlign = KtWinText::ALIGN_MIDDLE;
constexpr std::uint32_t kCentred = KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE;

// A state view row: u32 title id, u8 level, the effect text from byte 5.
constexpr std::size_t kStateLevelOffset = 4;
constexpr std::size_t kStateTextOffset = 5;

// The room of a column line: a header formatted around a 40-byte title, or an effect text.
constexpr std::size_t kLineTextSize = 256;

// The scroll bar sits 6 pixels left and 10 up of its layout place.
constexpr std::int32_t kScrollBarShiftX = -6;
constexpr std::int32_t kScrollBarShiftY = -10;

// PlayerTitleText
//   The player character's current title text; "" without a player.
const char* PlayerTitleText() {
    // The returned pointer refers to the player object's own buffer, so it is used at once and not
    // stored.
    return g_PKMAINCHAR != nullptr ? g_PKMAINCHAR->m_szTitle : "";
}

// TitleText
//   The title table's text of (id, level); "" for a level above 3 or an id without a row.
const char* TitleText(std::uint8_t ucTitleId, std::uint8_t ucLevel) {
    return GetCharacterTitleTable().GetTitleText(ucTitleId, ucLevel);
}

// CreateCaption
//   A disabled text of font slot 7 over the rectangle under pkParent, centred both ways.
KtWinText* CreateCaption(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                         std::uint32_t uiHeight, KtWin* pkParent, const char* pcText,
                         std::uint8_t ucRed, std::uint8_t ucGreen, std::uint8_t ucBlue) {
    KtWinText* pkText = KtWinText::CreateText(
        iX, iY, uiWidth, uiHeight,
        KtFont::FromSlotFont(GetFontSlot(CharTitleWin::kCaptionFontSlot)), pkParent, nullptr, 0);
    if (pkText == nullptr) {
        return nullptr;
    }
    pkText->SetAlign(kCentred);
    pkText->SetColor(ucRed, ucGreen, ucBlue, 255);
    pkText->SetText(pcText);
    pkText->SetEnable(false);
    return pkText;
}

} // namespace

// Scans the whole table on each call and assumes no sorting. Several rows may match one id and
// level; each becomes its own entry, duplicates included.
std::vector<std::string> CollectTitleStates(std::uint32_t uiTitleId, std::uint8_t ucLevel) {
    std::vector<std::string> kTexts;
    const CharacterTitleStateViewHolder* pkHolder = CharacterTitleStateViewHolder::Instance();
    if (pkHolder == nullptr) {
        return kTexts;
    }
    const DataTable* pkTable = &pkHolder->GetTable();
    const std::uint32_t uiCount = pkTable->GetRecordCount();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        const std::uint8_t* pucRow = pkTable->GetRecord(ui);
        const std::size_t uiSize = pkTable->GetRecordDataSize(ui);
        std::uint32_t uiId = 0;
        std::uint8_t ucRowLevel = 0;
        // The null test comes first because the loads read through pucRow. Both loads get the row
        // size, and the row is used only when both succeed, so uiId and ucRowLevel hold real
        // values below.
        if (pucRow == nullptr || !LittleEndian::Load(pucRow, uiSize, 0, uiId) ||
            !LittleEndian::Load(pucRow, uiSize, kStateLevelOffset, ucRowLevel)) {
            continue;
        }
        if (uiId != uiTitleId || ucRowLevel != ucLevel) {
            continue;
        }
        const char* pcText = reinterpret_cast<const char*>(pucRow) + kStateTextOffset;
        // The subtraction is unsigned, so it is guarded against wrapping. A 12-byte row leaves 7
        // bytes of text; a 5-byte row leaves 0 and gives an empty string.
        const std::size_t uiRoom = uiSize > kStateTextOffset ? uiSize - kStateTextOffset : 0;
        // The text need not be terminated inside the row: strnlen stops at the room left, and the
        // string takes its own copy of those bytes.
        kTexts.emplace_back(pcText, strnlen(pcText, uiRoom));
    }
    return kTexts;
}

CharTitleWin::CharTitleWin()
    : m_uiRowCount(0), m_pkList(nullptr), m_pkScrollBar(nullptr), m_uiPage(0), m_pkOwner(nullptr),
      m_iLineHeight(0) {}

CharTitleWin::~CharTitleWin() = default;

CharTitleWin* CreateCharTitleWin(KtWin* pkOwner) {
    return KtCreateWin<CharTitleWin>([&](CharTitleWin& kWin) { return kWin.Create(pkOwner); });
}

// Wraps CreateParts so that its early returns need no cleanup of their own; a failure at any step
// is undone here in one place.
bool CharTitleWin::Create(KtWin* pkOwner) {
    if (!CreateParts(pkOwner)) {
        // The parts made so far are registered windows of their own.
        for (std::uint32_t ui = 0; ui < kColumnLines; ui++) {
            // The column references are dropped before the children are destroyed, so the window
            // holds no line when its parent panel goes.
            m_aspLeftLines[ui] = nullptr;
            m_aspRightLines[ui] = nullptr;
        }
        // The list and scroll bar are plain pointers, which would dangle after DestroyChildWindows
        // if they were kept.
        m_pkList = nullptr;
        m_pkScrollBar = nullptr;
        DestroyChildWindows();
        return false;
    }
    return true;
}

// Order matters here: the layout gives the frame origin used by later placements, the line height
// must be known before the columns, and the list and scroll bar must exist before Refresh.
bool CharTitleWin::CreateParts(KtWin* pkOwner) {
    m_pkOwner = pkOwner;
    if (GetSlotTexture(kSheetTextureSlot) == nullptr) {
        return false;
    }
    NiNodePtr spLayout;
    KtLayout kBuilder;
    if (!OpenLayoutFrame(*this, kLayoutFile, spLayout, "Plane01", pkOwner, nullptr, kWindowName,
                         kBuilder)) {
        return false;
    }
    // Layout positions are turned into frame-relative ones by subtracting this origin. A node at x
    // 220 with the frame at 200 goes to x 20.
    const std::int32_t iFrameX = kBuilder.GetOriginX();
    const std::int32_t iFrameY = kBuilder.GetOriginY();

    AddThemeImage(this, spLayout, iFrameX, iFrameY);
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    kBuilder.AddCommandButton(kCloseCommand, "ClsNor", "ClsClick", "ClsOver", nullptr, false);
    AddHelpButton(kBuilder, kHelpCommand);
    if (KtWin* pkPanel = kBuilder.AddPlainImage("Panel01", false)) {
        pkPanel->SetEnable(false);
    }
    kBuilder.AddPlainImage("Panel02", false);

    // The columns: the lines take their height from font slot 0.
    KtWin* pkLeft = kBuilder.AddPlainImage("Panel03", false);
    KtSlotFont* pkLineFont = GetFontSlot(kLineFontSlot);
    // Checked before the line height is read from the font. CreateColumn fetches the same slot
    // again and relies on this check.
    if (pkLineFont == nullptr) {
        return false;
    }
    m_iLineHeight = KtFont::FromSlotFont(pkLineFont)->GetLineHeight();
    if (pkLeft != nullptr) {
        if (!CreateColumn(pkLeft, m_aspLeftLines, 255, 255, 0)) {
            return false;
        }
        m_aspLeftLines[0]->SetText(PlayerTitleText());
    }
    KtWin* pkRight = kBuilder.AddPlainImage("Panel04", false);
    // A layout without this panel is accepted and leaves the right lines null, but a panel whose
    // lines cannot be made fails the window.
    if (pkRight != nullptr && !CreateColumn(pkRight, m_aspRightLines, 102, 255, 51)) {
        return false;
    }

    std::int32_t iW = 0;
    std::int32_t iH = 0;
    // The caption is made only after GetNodeRect has filled the rectangle. Sizes are clamped at 0
    // before the cast, since -1 would become 4294967295 as an unsigned width.
    if (!KtLayout::GetNodeRect(spLayout, "WinTitle", iX, iY, iW, iH) ||
        CreateCaption(iX - iFrameX, iY - iFrameY, static_cast<std::uint32_t>(std::max(iW, 0)),
                      static_cast<std::uint32_t>(std::max(iH, 0)), this, GetTextData(kTitleText),
                      255, 255, 0) == nullptr) {
        return false;
    }
    KtWin* pkOk =
        kBuilder.AddCommandButton(kApplyCommand, "OkNor", "OkClick", "OkOver", nullptr, false);
    // The caption is a child of the button, so it starts at 0, 0 and takes the button's full size
    // instead of layout coordinates.
    if (pkOk == nullptr || CreateCaption(0, 0, pkOk->GetWidth(), pkOk->GetHeight(), pkOk,
                                         GetTextData(kApplyText), 255, 255, 255) == nullptr) {
        return false;
    }

    // The list: one row background and one text column inside "ColumnBox".
    SLWCreateInfo kInfo;
    SLWCreateInfo::Item* pkRowItem = kInfo.AddItem();
    pkRowItem->m_uiKind = SLWCreateInfo::Item::KIND_ROW;
    pkRowItem->m_spLayoutRoot = spLayout;
    pkRowItem->m_kNodeNames = {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"};
    SLWCreateInfo::Item* pkColumn = kInfo.AddItem();
    pkColumn->m_uiKind = SLWCreateInfo::Item::KIND_COLUMN;
    pkColumn->m_spLayoutRoot = spLayout;
    pkColumn->m_kNodeNames = {"Column01"};
    NiRefPtr<KtImageSet> spBox =
        KtImageSet::CreateFromLayout(spLayout, "ColumnBox", iX, iY, nullptr);
    // A list that cannot be built does not fail the window. m_pkList then stays null, which is why
    // the methods that use its rows test it first.
    if (kInfo.Build(nullptr) && spBox != nullptr) {
        m_pkList = SlideListWin::CreateSlideList(iX - iFrameX, iY - iFrameY, spBox, this, &kInfo, 0,
                                                 false);
    }
    if (m_pkList != nullptr) {
        // Makes a picked row arrive in OnCommand as kRowPickedCommand, with the row index as its
        // parameter.
        m_pkList->m_iLeftCommandId = static_cast<std::int32_t>(kRowPickedCommand);
        m_pkList->RefreshRows();
    }

    NiRefPtr<KtImageSet> spThumb =
        KtImageSet::CreateFromLayout(spLayout, "SlideBar_SlideBtnMiddle", iX, iY, nullptr);
    // The thumb image is needed to make the bar. Without it m_pkScrollBar stays null and the
    // window is still created.
    if (spThumb != nullptr) {
        m_pkScrollBar = KtScrollBar::CreateScrollBar(spLayout, "SlideBar", "SlideBar_UpBtn",
                                                     "SlideBar_DnBtn", spThumb, 0, this);
    }
    if (m_pkScrollBar != nullptr) {
        m_pkScrollBar->SetCommandId(static_cast<std::int32_t>(kScrollCommand));
        m_pkScrollBar->SetOrientation(KtScrollBar::VERTICAL);
        // The bar is first placed in layout coordinates, so the frame origin is taken off before
        // the shift. With x 500 and the frame at 200 the result is 500 - 200 - 6 = 294.
        m_pkScrollBar->SetPosition(m_pkScrollBar->GetX() - iFrameX + kScrollBarShiftX,
                                   m_pkScrollBar->GetY() - iFrameY + kScrollBarShiftY);
    }

    kBuilder.AddCommandButton(kPreviousPageCommand, "PrePageNor", "PrePageClick", "PrePageOver",
                              nullptr, false);
    kBuilder.AddCommandButton(kNextPageCommand, "NextPageNor", "NextPageClick", "NextPageOver",
                              nullptr, false);

    const KtScreenSize& kScreen = KtGetScreenSize();
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, 0.5f, 0.5f);
    // Comes last because it fills the list and sets the scroll range, so both controls must
    // already be in place.
    Refresh();
    return true;
}

bool CharTitleWin::CreateColumn(KtWin* pkPanel, NiRefPtr<KtWinText> (&aspLines)[kColumnLines],
                                std::uint8_t ucRed, std::uint8_t ucGreen, std::uint8_t ucBlue) {
    // With a line height of 12 the pitch is 20: the lines start at x 24 and at y 5, 25, 45 and so
    // on to 125.
    const std::int32_t iPitch = m_iLineHeight + 8;
    KtFont* pkFont = KtFont::FromSlotFont(GetFontSlot(kLineFontSlot));
    for (std::uint32_t ui = 0; ui < kColumnLines; ui++) {
        aspLines[ui] = KtWinText::CreateText(
            2 * m_iLineHeight, 5 + static_cast<std::int32_t>(ui) * iPitch, pkPanel->GetWidth(),
            static_cast<std::uint32_t>(std::max(iPitch, 0)), pkFont, pkPanel, nullptr, 0);
        // Lines already made stay in the array; Create clears them when this failure reaches it.
        if (aspLines[ui] == nullptr) {
            return false;
        }
        aspLines[ui]->SetAlign(kLineAlign);
        aspLines[ui]->SetEnable(false);
        aspLines[ui]->SetText("");
    }
    // Only the header line is coloured here; the effect lines keep the colour they were created
    // with.
    aspLines[0]->SetColor(ucRed, ucGreen, ucBlue, 255);
    return true;
}

// Lends the base class altered button counters for one call and then puts them back, so the hold
// counts seen by later code are those from before the call.
void CharTitleWin::ProcessMouse(bool& rbHit) {
    if (!HitTest(g_kMousePos.x, g_kMousePos.y)) {
        rbHit = false;
        return;
    }
    KtMouseButtonRecord& kLeft = g_akMouseButton[KT_MOUSE_LEFT_HELD];
    KtMouseButtonRecord& kRight = g_akMouseButton[KT_MOUSE_RIGHT_HELD];
    const std::int32_t iLeft = kLeft.m_iCount;
    const std::int32_t iRight = kRight.m_iCount;
    // A count of 0 is left alone so that a button that is not held does not look held. A count of
    // 3 reads as 4 during the base call and is 3 again afterwards.
    if (iLeft != 0) {
        kLeft.m_iCount = iLeft + 1;
    }
    if (iRight != 0) {
        kRight.m_iCount = iRight + 1;
    }
    KtWinFrame::ProcessMouse(rbHit);
    kLeft.m_iCount = iLeft;
    kRight.m_iCount = iRight;
    // Cleared after the base call, so the frame and its controls can still see the press that is
    // being used up.
    g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount = 0;
    g_akMouseButton[KT_MOUSE_RIGHT_PRESSED].m_iCount = 0;
}

void CharTitleWin::Update(float fTime) {
    KtWinFrame::Update(fTime);
    if (KtFrameWorkManager::GetInstance().FindFrameWork(g_uiGameFrameWorkId) != nullptr) {
        ScrollListByMouseWheel(m_pkList, m_pkScrollBar);
    }
}

// Only the picked title's details are dropped; the left column keeps its text for the next time
// the window is shown.
void CharTitleWin::OnHide() {
    ClearLines(m_aspRightLines);
    KtWinFrame::OnHide();
}

void CharTitleWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) {
    switch (uiCommandId) {
    case kApplyCommand:
        ApplySelection();
        break;
    case kScrollCommand:
        SyncScroll();
        break;
    case kRowPickedCommand:
        // The range is tested at the parameter's full width before it is narrowed to 32 bits.
        // GetRow then tests the index against the rows really in use.
        if (uiParam < kMaxRows) {
            ShowTitleDetail(static_cast<std::uint32_t>(uiParam));
        }
        break;
    case kPreviousPageCommand:
        // The counter is unsigned: stepping back from 0 would wrap to 4294967295.
        if (m_uiPage > 0) {
            m_uiPage--;
        }
        break;
    case kNextPageCommand:
        m_uiPage++;
        break;
    case kHelpCommand:
        OpenHelpWin();
        break;
    case kCloseCommand:
        KtWin::PostWinMsg(this, MSG_HIDE, 0, 0);
        break;
    default:
        break;
    }
}

// Safe to call again at any time, since it starts from an empty list. Without a player the list
// stays empty and the scroll range is still updated.
void CharTitleWin::Refresh() {
    if (m_pkList == nullptr) {
        return;
    }
    m_pkList->Clear();
    // Reset together with the list, so that list row n and m_akRows[n] keep describing the same
    // title.
    m_uiRowCount = 0;
    if (const MainChar* pkPlayer = g_PKMAINCHAR) {
        // The count is capped at the array's size, so a larger value cannot read past m_aucTitles.
        const std::uint32_t uiCount = std::min(pkPlayer->m_uiTitleCount, MainChar::kTitleEntries);
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            const std::uint8_t ucLevelState = pkPlayer->m_aucTitles[ui][1];
            // The second byte packs both values: 0x85 gives level 5 from the low 6 bits and state
            // 2 from the top 2.
            AddTitleRow(pkPlayer->m_aucTitles[ui][0], ucLevelState & kLevelMask,
                        static_cast<std::uint8_t>(ucLevelState >> 6));
        }
    }
    m_pkList->RefreshRows();
    if (m_pkScrollBar != nullptr) {
        m_pkScrollBar->SetRange(static_cast<std::int32_t>(m_pkList->GetItemCount()));
    }
}

void CharTitleWin::AddTitleRow(std::uint8_t ucTitleId, std::uint8_t ucLevel, std::uint8_t ucState) {
    // Tested before either the list or the records change, so they grow in step. Skipped entries
    // leave no gap, so a row index is not an index into the player's title array.
    if (ucState == kStateNone || m_pkList == nullptr || m_uiRowCount >= kMaxRows) {
        return;
    }
    const std::int32_t iItem = m_pkList->AddItem(TitleText(ucTitleId, ucLevel));
    switch (ucState) {
    case kStateLocked:
        m_pkList->SetRowColor(iItem, 0, 0, 0);
        break;
    case kStateAvailable:
        m_pkList->SetRowColor(iItem, 255, 255, 255);
        break;
    // From Refresh only state 3 gets here, since two bits hold 0 to 3 and the other values are
    // handled above.
    default:
        m_pkList->SetRowColor(iItem, 255, 0, 255);
        break;
    }
    TitleRow& kRow = m_akRows[m_uiRowCount++];
    kRow.m_ucTitleId = ucTitleId;
    // Packs the pair as the player's entry does: level 5 with state 2 becomes 5 | 128 = 133.
    // Masking the level keeps it out of the state bits.
    kRow.m_ucLevelState = static_cast<std::uint8_t>((ucLevel & kLevelMask) | (ucState << 6));
    kRow.m_usExtra = 0;
}

void CharTitleWin::ShowCurrentTitle(std::uint8_t ucTitleId, std::uint8_t ucLevel) {
    // ShowTitleLines writes only the lines it needs, so effects of the previous title would remain
    // without this.
    ClearLines(m_aspLeftLines);
    ShowTitleLines(m_aspLeftLines, kCurrentTitleFormat, TitleText(ucTitleId, ucLevel), ucTitleId,
                   ucLevel, ucTitleId != kNoTitleId && ucTitleId != kGatherTitleId);
}

void CharTitleWin::ShowTitleDetail(std::uint32_t uiRow) {
    const TitleRow* pkRow = GetRow(uiRow);
    if (pkRow == nullptr) {
        return;
    }
    const std::uint8_t ucLevel = pkRow->m_ucLevelState & kLevelMask;
    const char* pcTitle = TitleText(pkRow->m_ucTitleId, ucLevel);
    // Done before the comparison below, so picking the worn title leaves the column empty instead
    // of showing the previous pick.
    ClearLines(m_aspRightLines);
    // Titles are compared by text, not by id, so a different title with the same text also counts
    // as worn. Without a player, a row whose text is empty matches too.
    if (std::strcmp(pcTitle, PlayerTitleText()) == 0) {
        // The worn title: its effects already show on the left.
        return;
    }
    ShowTitleLines(m_aspRightLines, kDetailTitleFormat, pcTitle, pkRow->m_ucTitleId, ucLevel,
                   pkRow->m_ucTitleId != kGatherTitleId);
}

void CharTitleWin::ApplySelection() {
    if (m_pkList == nullptr) {
        return;
    }
    const std::int32_t iSelected = m_pkList->GetSelectedIndex();
    // A negative index means no selection. It is tested before the cast, which would turn -1 into
    // a huge row number.
    const TitleRow* pkRow =
        iSelected >= 0 ? GetRow(static_cast<std::uint32_t>(iSelected)) : nullptr;
    if (pkRow == nullptr || (pkRow->m_ucLevelState >> 6) != kStateAvailable) {
        return;
    }
    // The result is not looked at: the right column is emptied even when the send is refused. The
    // rows keep their states until the next Refresh.
    SendTitleSelect(static_cast<std::uint32_t>(iSelected));
    ClearLines(m_aspRightLines);
}

// Checks only that the row has a record. The rule that the title must be available is kept by
// ApplySelection, so a direct caller has to test the state itself.
bool CharTitleWin::SendTitleSelect(std::uint32_t uiRow) {
    const TitleRow* pkRow = GetRow(uiRow);
    if (pkRow == nullptr) {
        return false;
    }
    // The body the game framework's own sender writes too; the row's extra word is always 0.
    const TitleSelectBody kBody = MakeTitleSelectBody(pkRow->m_ucTitleId, pkRow->m_ucLevelState);
    return GetStatusWinHooks().SendRequest(kTitleDepartment, kTitleSelectCommand, kBody.data(),
                                           static_cast<std::uint32_t>(kBody.size()));
}

void CharTitleWin::SyncScroll() {
    if (m_pkList == nullptr || m_pkScrollBar == nullptr) {
        return;
    }
    // Redrawing must follow the new offset, or the list would go on showing the old rows.
    m_pkList->m_iScrollOffset = m_pkScrollBar->GetPos();
    m_pkList->RefreshRows();
}

// The limit is the number of records in use, not the array size, so leftovers from a longer
// earlier list are not returned. The pointer goes into the window's own array, whose entries the
// next Refresh overwrites.
const CharTitleWin::TitleRow* CharTitleWin::GetRow(std::uint32_t uiRow) const {
    return uiRow < m_uiRowCount ? &m_akRows[uiRow] : nullptr;
}

KtWinText* CharTitleWin::GetLeftLine(std::uint32_t uiLine) const {
    return uiLine < kColumnLines ? m_aspLeftLines[uiLine] : nullptr;
}

KtWinText* CharTitleWin::GetRightLine(std::uint32_t uiLine) const {
    return uiLine < kColumnLines ? m_aspRightLines[uiLine] : nullptr;
}

void CharTitleWin::ClearLines(NiRefPtr<KtWinText> (&aspLines)[kColumnLines]) {
    for (NiRefPtr<KtWinText>& spLine : aspLines) {
        // Lines are null when the layout had no panel for the column, so clearing such a column
        // does nothing.
        if (spLine != nullptr) {
            spLine->SetText("");
        }
    }
}

// Callers clear the column first, as lines beyond the new effects are left untouched here.
void CharTitleWin::ShowTitleLines(NiRefPtr<KtWinText> (&aspLines)[kColumnLines],
                                  std::uint32_t uiFormat, const char* pcTitle,
                                  std::uint8_t ucTitleId, std::uint8_t ucLevel, bool bEffects) {
    if (aspLines[0] == nullptr) {
        return;
    }
    char acHeader[kLineTextSize];
    FormatDisplayText(acHeader, sizeof(acHeader), GetTextData2(uiFormat), pcTitle);
    aspLines[0]->SetText(acHeader);
    if (!bEffects) {
        return;
    }
    // More effects than lines are cut: the columns have no paging.
    const std::vector<std::string> kEffects = CollectTitleStates(ucTitleId, ucLevel);
    // Nine effects give 6 shown and three dropped; two effects give 2.
    const std::size_t uiShown = std::min<std::size_t>(kEffects.size(), kEffectLines);
    for (std::size_t ui = 0; ui < uiShown; ui++) {
        aspLines[ui + 1]->SetText(kEffects[ui].c_str());
    }
}
