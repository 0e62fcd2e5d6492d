/*
 * Builds and runs the list of worlds on the login screen and passes the player's pick to the
 * owner. Create makes the rows and icons hidden, and OnShow fills them from KtSessionInfo. Row
 * clicks arrive through OnCommand and arrow keys through Update; both call SelectRow, which sets
 * m_iSelectedWorldNumber, while the callers keep m_iSelectedRow themselves. Select finishes the
 * pick: it calls the owner, saves row and page and clears the double-click state. A row counts
 * from 0 to 7 in the members, from 1 to 8 in node names and from 2 to 9 as a command id.
 */
#include "client/shell/login/WorldSelectWin.h"

#include <cstdio>
#include <memory>

#include "client/services/ClientDirectories.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/AccountFrameWork.h"
#include "client/shell/login/WorldSelectExitWin.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"
#include "engine/app/NiInputKeyboard.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/PlatformFile.h"

namespace {

// The list's place on the screen, as ratios.
constexpr float kRatioX = 0.51f;
constexpr float kRatioY = 0.6f;
// The room of a built path or node name, terminator included.
constexpr std::size_t kPathSize = 260;
constexpr std::size_t kNodeNameSize = 64;
// The bytes of the choice file: the selected row and the page.
constexpr std::size_t kChoiceSize = 8;

// The node prefixes of a row's status icons, in the icons' order.
constexpr const char* kIconPrefixes[WorldSelectWin::ICON_COUNT] = {
    "ServerConGood_", "ServerConBusy_", "ServerConNormal_", "ServerConCheck_", "ServerConClosed_"};

// The keys of the list (engine key codes).
constexpr std::uint32_t kKeyUp = 121;
constexpr std::uint32_t kKeyPad8 = 72;
constexpr std::uint32_t kKeyDown = 126;
constexpr std::uint32_t kKeyPad2 = 80;
constexpr std::uint32_t kKeyEscape = 1;
constexpr std::uint32_t kKeyReturn = 28;
constexpr std::uint32_t kKeyPadEnter = 106;

// The frames of a row button, in the order its image set holds them, and their tops in a cell
// row of the atlas.
constexpr std::uint32_t kFrameTops[3] = {
    WorldSelectWin::kNormalFrameTop, WorldSelectWin::kClickFrameTop, WorldSelectWin::kOverFrameTop};

// ChoicePath
//   The choice file's path into acPath; false when it does not fit.
bool ChoicePath(char (&acPath)[kPathSize]) {
    // snprintf returns the length the whole path needs, even when it had to cut it. A path of 259
    // characters still fits with its terminator; one of 260 is turned down, so a cut path is never
    // opened.
    const int iLength =
        std::snprintf(acPath, sizeof(acPath), WorldSelectWin::kChoiceFile, GetDataDir());
    return iLength >= 0 && static_cast<std::size_t>(iLength) < sizeof(acPath);
}

// NodeName
//   The node name of row n: the prefix and the row number in two digits ("%s%.2d").
void NodeName(char (&acName)[kNodeNameSize], const char* pcPrefix, std::int32_t n) {
    // Prefix "ServerNameNor_" with n = 3 gives "ServerNameNor_03". The longest names built here
    // have 18 characters, well inside kNodeNameSize.
    std::snprintf(acName, sizeof(acName), "%s%.2d", pcPrefix, n);
}

// AddImage
//   An image window of the node at its position less the frame's in pkParent; null when the
//   node gives no image.
KtWinImage* AddImage(KtWin* pkParent, NiNode* pkLayout, const char* pcNode, NiTexture* pkTexture,
                     std::int32_t iFrameX, std::int32_t iFrameY) {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spSet = KtImageSet::CreateFromLayout(pkLayout, pcNode, iX, iY, pkTexture);
    if (spSet == nullptr) {
        return nullptr;
    }
    // Layout positions are absolute while a child window's are relative to its parent: with the
    // frame at x = 100, a node at x = 130 is placed at 30.
    return KtWinImage::CreateImageWin(iX - iFrameX, iY - iFrameY, spSet, pkParent, nullptr, 0);
}

// AddButton
//   A button from the normal node with the click and over frames, at its position less the
//   frame's in pkParent; null when the normal node gives no image or a frame node is missing.
KtWinBut* AddButton(KtWin* pkParent, NiNode* pkLayout, const char* pcNormal, const char* pcClick,
                    const char* pcOver, NiTexture* pkTexture, std::uint32_t uiCommand,
                    std::int32_t iFrameX, std::int32_t iFrameY) {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spSet =
        KtImageSet::CreateFromLayout(pkLayout, pcNormal, iX, iY, pkTexture);
    // The frames are added in the order normal, click, over. SetRowCell counts on that order when
    // it pairs frame f with kFrameTops[f], so changing one means changing the other.
    if (spSet == nullptr || !spSet->AddFrameFromLayout(pkLayout, pcClick) ||
        !spSet->AddFrameFromLayout(pkLayout, pcOver)) {
        return nullptr;
    }
    return KtWinBut::CreateButton(iX - iFrameX, iY - iFrameY, spSet, pkParent, uiCommand, nullptr,
                                  0);
}

// NodeTexture
//   The base texture of the node's first geometry, or null.
NiTexture* NodeTexture(NiNode* pkLayout, const char* pcNode) {
    NiGeometry* pkGeometry = nullptr;
    // pkGeometry is read only after the search has succeeded; a missing node, like a node without
    // geometry, is expected to end here with null.
    if (!KtLayout::FindFirstGeometry(pkLayout->FindObjectByName(pcNode), pkGeometry)) {
        return nullptr;
    }
    NiTexturingProperty* pkTexturing =
        NiDynamicCast<NiTexturingProperty>(pkGeometry->GetProperty(NiProperty::TEXTURING));
    return pkTexturing != nullptr ? pkTexturing->GetBaseTexture() : nullptr;
}

} // namespace

// The row and icon references start out null, which is why the refresh and select methods test
// them before use: those can then run on a list whose Create has not built its parts.
WorldSelectWin::WorldSelectWin()
    : m_pkOwner(nullptr), m_uiPage(0), m_iSelectedWorldNumber(-1), m_uiAtlasWidth(0),
      m_uiAtlasHeight(0), m_iSelectedRow(-1), m_iLastClickedCommand(-1), m_iFirstEmptyRow(-1),
      m_bClickPending(false), m_bRestored(false), m_bDoubleClick(false), m_pkExitWin(nullptr) {
    m_kDoubleClickTimer.m_fInterval = kDoubleClickInterval;
}

WorldSelectWin::~WorldSelectWin() = default;

WorldSelectWin* WorldSelectWin::CreateWorldSelectWin(AccountFrameWork* pkOwner) {
    return KtCreateWin<WorldSelectWin>([&](WorldSelectWin& kWin) { return kWin.Create(pkOwner); });
}

bool WorldSelectWin::Create(AccountFrameWork* pkOwner) {
    // Set before CreateParts, which passes the owner on to KtWinFrame::Create.
    m_pkOwner = pkOwner;
    NiTexture* pkAtlas = GetSlotTexture(kAtlasSlot);
    if (GetSlotTexture(kTextureSlot) == nullptr || pkAtlas == nullptr) {
        return false;
    }
    // SetRowCell divides pixel positions by this size to get texture coordinates, and does nothing
    // while either value is 0.
    m_uiAtlasWidth = pkAtlas->GetWidth();
    m_uiAtlasHeight = pkAtlas->GetHeight();
    if (!CreateParts()) {
        // The rows and icons made so far are registered windows of their own.
        for (std::int32_t r = 0; r < kRowCount; r++) {
            m_aspRow[r] = nullptr;
            for (NiRefPtr<KtWinImage>& spIcon : m_aspIcon[r]) {
                spIcon = nullptr;
            }
        }
        // The members gave up their references just before, so no row or icon pointer is left to a
        // window destroyed here.
        DestroyChildWindows();
        return false;
    }
    const KtScreenSize& kScreen = KtGetScreenSize();
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, kRatioX, kRatioY);
    // Only the row and page are taken over now. Whether that row has a world is tested in OnShow,
    // against the world list as it stands at that time.
    if (LoadChoice()) {
        m_bRestored = true;
    }
    return true;
}

bool WorldSelectWin::CreateParts() {
    NiTexture* pkTexture = GetSlotTexture(kTextureSlot);
    NiTexture* pkAtlas = GetSlotTexture(kAtlasSlot);
    NiNodePtr spLayout;
    if (!KtLayout::LoadNif(JoinPath(GetMenuDir(), kLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        return false;
    }
    std::int32_t iFrameX = 0;
    std::int32_t iFrameY = 0;
    // The frame is drawn with the texture its own node carries, not with a shared slot. Its
    // position comes back in iFrameX and iFrameY, which the calls below subtract from their own.
    NiRefPtr<KtImageSet> spFrame = KtImageSet::CreateFromLayout(spLayout, "Frame", iFrameX, iFrameY,
                                                                NodeTexture(spLayout, "Frame"));
    // The frame window has to exist before the parts below, since they are created with this
    // window as their parent.
    if (spFrame == nullptr ||
        !KtWinFrame::Create(0, 0, spFrame, nullptr, m_pkOwner, "WorldSelectWin", 0)) {
        return false;
    }
    KtWinImage* pkPanel = AddImage(this, spLayout, "Panel01", pkTexture, iFrameX, iFrameY);
    if (pkPanel == nullptr) {
        return false;
    }
    pkPanel->SetEnable(false);
    if (AddButton(this, spLayout, "SelectNor", "SelectClick", "SelectOver", pkTexture,
                  kSelectCommand, iFrameX, iFrameY) == nullptr) {
        return false;
    }
    char acNormal[kNodeNameSize];
    char acClick[kNodeNameSize];
    char acOver[kNodeNameSize];
    for (std::int32_t n = 1; n <= kRowCount; n++) {
        NodeName(acNormal, "ServerNameNor_", n);
        NodeName(acClick, "ServerNameClick_", n);
        NodeName(acOver, "ServerNameOver_", n);
        // Row n gets command n + 1, so rows 1 to 8 send 2 to 9, starting at kFirstRowCommand.
        // OnCommand subtracts that constant to get the row index back; the two must stay in step.
        m_aspRow[n - 1] = AddButton(this, spLayout, acNormal, acClick, acOver, pkAtlas,
                                    static_cast<std::uint32_t>(n + 1), iFrameX, iFrameY);
        if (m_aspRow[n - 1] == nullptr) {
            return false;
        }
        // A row stays hidden until RefreshRows finds a world for it.
        m_aspRow[n - 1]->SetShow(false);
    }
    char acIcon[kNodeNameSize];
    for (std::int32_t n = 1; n <= kRowCount; n++) {
        // The index i serves both as the place in kIconPrefixes and as the StatusIcon value, so
        // the prefixes must keep the order of the enum. Eight rows with five icons make forty
        // windows, of which RefreshStatusIcons shows at most one per row.
        for (std::int32_t i = 0; i < ICON_COUNT; i++) {
            NodeName(acIcon, kIconPrefixes[i], n);
            m_aspIcon[n - 1][i] = AddImage(this, spLayout, acIcon, pkTexture, iFrameX, iFrameY);
            if (m_aspIcon[n - 1][i] == nullptr) {
                return false;
            }
            m_aspIcon[n - 1][i]->SetShow(false);
        }
    }
    return true;
}

// The window is kept as a plain pointer without a reference. When creation fails it stays null,
// which OnShow, OnHide and OnDestroy allow for.
WorldSelectExitWin* WorldSelectWin::CreateExitWin(AccountFrameWork* pkOwner) {
    m_pkExitWin = WorldSelectExitWin::CreateExitWin(pkOwner);
    return m_pkExitWin;
}

std::uint32_t WorldSelectWin::EntryIndex(std::int32_t iRow) const {
    // Row 3 is entry 3 on page 0 and entry 11 on page 1. The sum is unsigned, so iRow must not be
    // negative; SelectRow tests this before calling.
    return m_uiPage * kRowCount + static_cast<std::uint32_t>(iRow);
}

void WorldSelectWin::SetRowCell(std::int32_t iRow, std::uint32_t uiWorld) {
    KtImageSet* pkSet = m_aspRow[iRow] != nullptr ? m_aspRow[iRow]->GetImageSet() : nullptr;
    if (pkSet == nullptr || m_uiAtlasWidth == 0 || m_uiAtlasHeight == 0) {
        return;
    }
    const float fWidth = static_cast<float>(m_uiAtlasWidth);
    const float fHeight = static_cast<float>(m_uiAtlasHeight);
    // World number 6 lies in column 2 and atlas row 1, so its cell starts at x = 200 and y = 150.
    // The normal frame then covers x 200 to 298 and y 161 to 198, the click frame starts at y =
    // 261 and the over frame at y = 211.
    const std::uint32_t uiLeft = kCellStepX * (uiWorld % kAtlasColumns);
    const std::uint32_t uiRowTop = kCellStepY * (uiWorld / kAtlasColumns);
    for (std::uint32_t f = 0; f < 3 && f < pkSet->GetFrameCount(); f++) {
        const std::uint32_t uiTop = uiRowTop + kFrameTops[f];
        const float fU0 = static_cast<float>(uiLeft) / fWidth;
        const float fV0 = static_cast<float>(uiTop) / fHeight;
        const float fU1 = static_cast<float>(uiLeft + kCellWidth) / fWidth;
        const float fV1 = static_cast<float>(uiTop + kCellHeight) / fHeight;
        // The coordinates are written twice, to the frame's description here and to the quad
        // below, so that both give the same cut.
        if (KtImageFrameInfo* pkInfo = pkSet->GetFrameInfo(f)) {
            pkInfo->SetTextureCoordinate(KtImageFrameInfo::CORNER_TOP_LEFT, fU0, fV0);
            pkInfo->SetTextureCoordinate(KtImageFrameInfo::CORNER_BOTTOM_LEFT, fU0, fV1);
            pkInfo->SetTextureCoordinate(KtImageFrameInfo::CORNER_BOTTOM_RIGHT, fU1, fV1);
            pkInfo->SetTextureCoordinate(KtImageFrameInfo::CORNER_TOP_RIGHT, fU1, fV0);
        }
        // The quads are shared with the button's own instance: what they show changes too.
        NiScreenElements* pkQuad = pkSet->GetFrame(f);
        NiScreenElementsData* pkData =
            pkQuad != nullptr ? pkQuad->GetScreenElementsData() : nullptr;
        if (pkData != nullptr && pkData->SetTextures(0, 0, NiPoint2(fU0, fV0), NiPoint2(fU0, fV1),
                                                     NiPoint2(fU1, fV1), NiPoint2(fU1, fV0))) {
            // Changed coordinates have to be flagged, or the renderer may go on drawing the row
            // with the cell it had before.
            pkData->MarkAsChanged(NiGeometryData::TEXTURE_MASK);
        }
    }
}

void WorldSelectWin::RefreshRows() {
    for (NiRefPtr<KtWinBut>& spRow : m_aspRow) {
        if (spRow != nullptr) {
            spRow->SetChecked(false);
        }
    }
    const KtSessionInfo& kSession = KtSessionInfo::Get();
    for (std::int32_t r = 0; r < kRowCount; r++) {
        KtWinBut* pkRow = m_aspRow[r];
        // The count is compared first, so GetWorld is asked only for entries the list has.
        const KtWorldEntry* pkWorld =
            EntryIndex(r) < kSession.GetWorldCount() ? kSession.GetWorld(EntryIndex(r)) : nullptr;
        if (pkWorld != nullptr) {
            if (pkRow != nullptr) {
                pkRow->SetShow(true);
            }
            m_iFirstEmptyRow = -1;
            SetRowCell(r, pkWorld->m_ucNumber);
        } else {
            if (pkRow != nullptr) {
                pkRow->SetShow(false);
            }
            if (m_iFirstEmptyRow == -1) {
                m_iFirstEmptyRow = r;
                // With three worlds, row 3 is the first empty one, and a selected row 5 moves to
                // 2. With no world at row 0 a selected row 0 becomes -1, which means none. A
                // selection of -1 is below every row and stays as it is.
                if (r <= m_iSelectedRow) {
                    m_iSelectedRow = r - 1;
                }
            }
        }
    }
    RefreshStatusIcons();
}

// The result is an index into a row's icons, or ICON_NONE, which must be tested before indexing.
// Status 9, for example, gives ICON_NORMAL, the icon at index 2.
std::int32_t WorldSelectWin::StatusIconOf(std::uint32_t uiStatus) {
    switch (uiStatus) {
    case 0:
    case 2:
    case 3:
    case 4:
        return ICON_CLOSED;
    case 1:
        return ICON_CHECK;
    case 5:
    case 10:
        return ICON_BUSY;
    case 6:
    case 7:
    case 8:
        return ICON_GOOD;
    case 9:
        return ICON_NORMAL;
    default:
        return ICON_NONE;
    }
}

void WorldSelectWin::RefreshStatusIcons() {
    const KtSessionInfo& kSession = KtSessionInfo::Get();
    for (std::int32_t r = 0; r < kRowCount; r++) {
        // All icons of the row are hidden before one is shown, so a changed status leaves no old
        // icon behind and GetShownStatusIcon can stop at the first it finds.
        for (NiRefPtr<KtWinImage>& spIcon : m_aspIcon[r]) {
            if (spIcon != nullptr) {
                spIcon->SetShow(false);
            }
        }
        const KtWorldEntry* pkWorld =
            EntryIndex(r) < kSession.GetWorldCount() ? kSession.GetWorld(EntryIndex(r)) : nullptr;
        if (pkWorld == nullptr) {
            continue;
        }
        const std::int32_t iIcon = StatusIconOf(pkWorld->m_ucStatus);
        if (iIcon != ICON_NONE && m_aspIcon[r][iIcon] != nullptr) {
            m_aspIcon[r][iIcon]->SetShow(true);
        }
    }
}

// m_iSelectedRow is not written here; callers that move the selection store it themselves.
void WorldSelectWin::SelectRow(std::int32_t iRow) {
    for (NiRefPtr<KtWinBut>& spRow : m_aspRow) {
        if (spRow != nullptr) {
            spRow->SetChecked(false);
        }
    }
    // A row outside the list or without a world checks nothing and selects no world.
    const KtSessionInfo& kSession = KtSessionInfo::Get();
    // The range is tested before EntryIndex is called, because -1 on page 0 would turn into the
    // unsigned index 4294967295.
    const KtWorldEntry* pkWorld =
        iRow >= 0 && iRow < kRowCount && EntryIndex(iRow) < kSession.GetWorldCount()
            ? kSession.GetWorld(EntryIndex(iRow))
            : nullptr;
    if (pkWorld == nullptr) {
        m_iSelectedWorldNumber = -1;
    } else {
        m_iSelectedWorldNumber = pkWorld->m_ucNumber;
        if (m_aspRow[iRow] != nullptr) {
            m_aspRow[iRow]->SetChecked(true);
        }
    }
    // This comes last because the owner's SendWorldChoice must find the world number of the row
    // just clicked.
    if (m_bDoubleClick) {
        Select();
    }
}

// Select button, Return and double click all end here. The world was settled earlier by SelectRow;
// this method does not look at m_iSelectedRow except to save it.
void WorldSelectWin::Select() {
    if (m_pkOwner != nullptr) {
        m_pkOwner->SendWorldChoice();
    }
    SaveChoice();
    m_iLastClickedCommand = -1;
    m_bClickPending = false;
    m_bDoubleClick = false;
}

// m_iSelectedWorldNumber is left alone; OnShow clears it separately. The first empty row stays
// unknown until RefreshRows next finds one.
void WorldSelectWin::ResetSelection() {
    m_iSelectedRow = -1;
    m_iLastClickedCommand = -1;
    m_iFirstEmptyRow = -1;
    m_bClickPending = false;
    m_bDoubleClick = false;
}

void WorldSelectWin::SaveChoice() {
    char acPath[kPathSize];
    if (!ChoicePath(acPath)) {
        return;
    }
    // This mode creates the file or empties an existing one, so the old choice is gone before the
    // new one is written.
    std::unique_ptr<PlatformFile> spFile = PlatformFile::Open(acPath, "w+b");
    if (spFile == nullptr) {
        return;
    }
    std::uint8_t aucChoice[kChoiceSize];
    // No selection, -1, is stored as four FF bytes and read back as -1 by LoadChoice. Row 3 on
    // page 0 gives 03 00 00 00 00 00 00 00.
    LittleEndian::StoreU32(aucChoice, static_cast<std::uint32_t>(m_iSelectedRow));
    LittleEndian::StoreU32(aucChoice + 4, m_uiPage);
    spFile->Write(aucChoice, sizeof(aucChoice));
}

bool WorldSelectWin::LoadChoice() {
    char acPath[kPathSize];
    if (!ChoicePath(acPath)) {
        return false;
    }
    std::unique_ptr<PlatformFile> spFile = PlatformFile::Open(acPath, "rb");
    if (spFile == nullptr) {
        return false;
    }
    std::uint8_t aucChoice[kChoiceSize];
    // The whole record is read before a member changes, so a short file leaves row and page as
    // they were.
    if (spFile->Read(aucChoice, sizeof(aucChoice)) != sizeof(aucChoice)) {
        return false;
    }
    // A row outside the list restores no selection.
    const std::int32_t iRow = LittleEndian::LoadI32(aucChoice);
    m_iSelectedRow = iRow >= 0 && iRow < kRowCount ? iRow : -1;
    m_uiPage = LittleEndian::LoadU32(aucChoice + 4);
    return true;
}

void WorldSelectWin::OnShow() {
    KtWinFrame::OnShow();
    if (m_pkExitWin != nullptr) {
        KtWindowManager::GetInstance().ShowWindow(m_pkExitWin);
    }
    // On page 0 the row index and the world-list index are the same.
    m_uiPage = 0;
    m_iSelectedWorldNumber = -1;
    if (!m_bRestored) {
        ResetSelection();
    }
    // Must run before SelectRow: it unchecks every row and may pull m_iSelectedRow back to the
    // last row that has a world, and only then is the row worth checking.
    RefreshRows();
    if (m_bRestored) {
        SelectRow(m_iSelectedRow);
    }
}

void WorldSelectWin::OnHide() {
    KtWinFrame::OnHide();
    if (m_pkExitWin != nullptr) {
        KtWindowManager::GetInstance().HideWindow(m_pkExitWin);
    }
}

void WorldSelectWin::OnDestroy() {
    KtWinFrame::OnDestroy();
    if (m_pkExitWin != nullptr) {
        // The member is cleared before the window is destroyed, so calls that reach this list
        // during the destruction find no exit window.
        WorldSelectExitWin* pkExitWin = m_pkExitWin;
        m_pkExitWin = nullptr;
        KtWindowManager::GetInstance().DestroyWindow(pkExitWin);
    }
}

void WorldSelectWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam) {
    const std::int32_t iId = static_cast<std::int32_t>(uiCommandId);
    if (iId == kSelectCommand) {
        Select();
        return;
    }
    // Ids 2 to 9 pass; id 5, for example, is row 3. Id 1 belongs to no control of this window and
    // is ignored along with the rest.
    if (iId < kFirstRowCommand || iId >= kFirstRowCommand + kRowCount) {
        return;
    }
    // Tested before the interval is started below. In the other order a single click would find
    // its own command pending and count as a double click.
    if (m_bClickPending && m_iLastClickedCommand == iId) {
        m_bDoubleClick = true;
    }
    if (!m_bClickPending) {
        m_kDoubleClickTimer.m_fInterval = kDoubleClickInterval;
        m_kDoubleClickTimer.Start(GetFrameClock().m_fCurrent);
        m_bClickPending = true;
        m_iLastClickedCommand = iId;
    }
    // When the double-click flag is set, this call also sends and saves the choice, and Select
    // clears the flag again.
    SelectRow(iId - kFirstRowCommand);
    m_iSelectedRow = iId - kFirstRowCommand;
}

void WorldSelectWin::Update(float fTime) {
    KtWinFrame::Update(fTime);
    if (!IsShow()) {
        return;
    }
    // Handled ahead of the keyboard test, so a pending click expires even when there is no
    // keyboard. A later click on the same row then starts a new interval.
    if (m_kDoubleClickTimer.Update(fTime) > 0) {
        m_bClickPending = false;
        m_iLastClickedCommand = -1;
    }
    const NiInputKeyboard* pkKeyboard = KtWindowManager::GetInstance().GetKeyboard();
    if (pkKeyboard == nullptr) {
        return;
    }
    const auto Pressed = [pkKeyboard](std::uint32_t uiKey, std::uint32_t uiOther) {
        return pkKeyboard->KeyWasPressed(uiKey) || pkKeyboard->KeyWasPressed(uiOther);
    };
    // The keys form one chain, so a frame acts on one of them at most, with Up ahead of Down,
    // Escape and Return. With nothing selected, Up and Down both begin at row 0.
    if (Pressed(kKeyUp, kKeyPad8)) {
        if (m_iSelectedRow == -1) {
            m_iSelectedRow = 0;
            SelectRow(m_iSelectedRow);
        } else if (m_iSelectedRow > 0) {
            m_iSelectedRow--;
            SelectRow(m_iSelectedRow);
        }
    } else if (Pressed(kKeyDown, kKeyPad2)) {
        const std::int32_t iBefore = m_iSelectedRow;
        if (m_iSelectedRow == -1) {
            // From row 2 with first empty row 3 the selection stays put. When all eight rows are
            // filled the first empty row is -1, which no next row equals, and the limit is row 7.
            m_iSelectedRow = 0;
        } else if (m_iSelectedRow < kRowCount - 1 && m_iSelectedRow + 1 != m_iFirstEmptyRow) {
            m_iSelectedRow++;
        }
        if (m_iSelectedRow != iBefore) {
            SelectRow(m_iSelectedRow);
        }
    } else if (pkKeyboard->KeyWasPressed(kKeyEscape)) {
        // Cleared before the owner is told, while this window's state is still this method's to
        // change.
        ResetSelection();
        if (m_pkOwner != nullptr) {
            m_pkOwner->CancelWorldSelect();
        }
    } else if (Pressed(kKeyReturn, kKeyPadEnter)) {
        Select();
    }
}

KtWinBut* WorldSelectWin::GetRowButton(std::int32_t iRow) const {
    return iRow >= 0 && iRow < kRowCount ? static_cast<KtWinBut*>(m_aspRow[iRow]) : nullptr;
}

KtWinImage* WorldSelectWin::GetStatusIcon(std::int32_t iRow, std::int32_t iIcon) const {
    if (iRow < 0 || iRow >= kRowCount || iIcon < 0 || iIcon >= ICON_COUNT) {
        return nullptr;
    }
    return m_aspIcon[iRow][iIcon];
}

std::int32_t WorldSelectWin::GetShownStatusIcon(std::int32_t iRow) const {
    for (std::int32_t i = 0; i < ICON_COUNT; i++) {
        // GetStatusIcon returns null for a row out of range, so such a row ends as ICON_NONE
        // without a test of its own.
        const KtWinImage* pkIcon = GetStatusIcon(iRow, i);
        if (pkIcon != nullptr && pkIcon->IsShow()) {
            return i;
        }
    }
    return ICON_NONE;
}
