/*
 * Shows the player's character sheet and turns its buttons into stat requests or further windows.
 * Create builds the parts from a layout and a table of text nodes; the value texts are kept by
 * index in m_aspValues. While the window is shown, Update calls Refresh, which reads PlayerData,
 * the guild data and the inventory anew and rewrites the texts. Passive skill messages are stored
 * through ApplyPassiveSkillMessage and change the combat values at the next Refresh. The stat
 * order of the buttons, texts and index tables must agree, since one position selects from all of
 * them.
 */
#include "client/windows/status/CharInfoWin.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

#include "client/characters/CharClass.h"
#include "client/characters/Inventory.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/DataTable.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/KtLayout.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtFrameWork.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/CharTitleWin.h"
#include "client/windows/status/GroupedNumber.h"
#include "client/windows/status/StatDetailWin.h"
#include "client/windows/status/StatTitleWin.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/status/WindowLayout.h"
#include "client/world/WorldGameHooks.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

namespace {

constexpr std::uint32_t kCentred = KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE;

// The window's place: the screen's left edge, centred vertically; the stat detail panel's
// place: the screen's middle.
constexpr float kPlaceX = 0.0F;
constexpr float kPlaceY = 0.5F;
constexpr float kStatDetailPlace = 0.5F;

// The experience below this many points (its low 32 bits taken as signed) is written out whole.
constexpr std::int64_t kMillionsFrom = 1000000;
// Dividing by this leaves hundredths of a million, so two decimals survive the integer division:
// 12345678 becomes 1234.
constexpr std::int64_t kMillionsDivisor = 10000;

// The colours of the value rule.
struct Colour {
    std::uint8_t m_ucRed;
    std::uint8_t m_ucGreen;
    std::uint8_t m_ucBlue;
};
constexpr Colour kEqualColour = {255, 255, 255};
constexpr Colour kAboveColour = {102, 255, 51};
constexpr Colour kBelowColour = {255, 0, 0};

// One label or value node of the layout: its name, its value text (VALUE_COUNT for a label),
// its display text (0 for none; the literals "HP" and "SP" instead), its tooltip text (0 for
// none), its alignment, and whether it may be missing.
struct NodeText {
    const char* m_pcNode;
    CharInfoWin::ValueText m_eValue;
    std::uint32_t m_uiText;
    const char* m_pcLiteral;
    std::uint32_t m_uiToolTip;
    std::uint32_t m_uiAlign;
    bool m_bOptional;
};

constexpr CharInfoWin::ValueText kLabel = CharInfoWin::VALUE_COUNT;
constexpr std::uint32_t kLeft = 0;
constexpr std::uint32_t kRight = KtWinText::ALIGN_RIGHT;

// The value column decides where a text is kept: a value entry is stored in m_aspValues, while a
// label is created and then left alone. Only the two kill point nodes are optional, so the other
// value texts exist once Create has succeeded.
constexpr NodeText kNodeTexts[] = {
    {"SubName", kLabel, 3757110854, nullptr, 0, kLeft, false},
    {"SubNameTxt", CharInfoWin::VALUE_TITLE, 0, "-", 0, kLeft, false},
    {"sID", kLabel, 2158270101, nullptr, 0, kLeft, false},
    {"sIDTxt", CharInfoWin::VALUE_NAME, 0, "-", 0, kLeft, false},
    {"Job", kLabel, 1247775651, nullptr, 0, kLeft, false},
    {"JobTxt", CharInfoWin::VALUE_JOB, 0, "-", 0, kLeft, false},
    {"Guild", kLabel, 2343277225, nullptr, 0, kLeft, false},
    {"GuildTxt", CharInfoWin::VALUE_GUILD, 0, "-", 0, kLeft, false},
    {"nExp", kLabel, 1163893164, nullptr, 0, kLeft, false},
    {"nExpVal", CharInfoWin::VALUE_EXP, 0, "", 0, kLeft, false},
    {"honor", kLabel, 2611910376, nullptr, 0, kLeft, false},
    {"honorVal", CharInfoWin::VALUE_HONOUR, 0, "", 0, kLeft, false},
    {"Strength", kLabel, 1398774696, nullptr, 4211751488, kLeft, false},
    {"Dexterity", kLabel, 1147117977, nullptr, 3960094769, kLeft, false},
    {"Constitution", kLabel, 2628487905, nullptr, 877868416, kLeft, false},
    {"Intelligence", kLabel, 1231003042, nullptr, 4043979834, kLeft, false},
    {"MentalPower", kLabel, 1465883805, nullptr, 4278860597, kLeft, false},
    {"StrNum", CharInfoWin::VALUE_STR, 0, "", 0, kLeft, false},
    {"DexNum", CharInfoWin::VALUE_DEX, 0, "", 0, kLeft, false},
    {"ConNum", CharInfoWin::VALUE_CON, 0, "", 0, kLeft, false},
    {"IntNum", CharInfoWin::VALUE_INT, 0, "", 0, kLeft, false},
    {"HP", kLabel, 0, "HP", 3758617667, kLeft, false},
    {"HPNum", CharInfoWin::VALUE_HP, 0, "-", 0, kRight, false},
    {"SP", kLabel, 0, "SP", 3943167043, kLeft, false},
    {"SPNum", CharInfoWin::VALUE_SP, 0, "-", 0, kRight, false},
    {"Point", kLabel, 2762838691, nullptr, 1128610382, kLeft, false},
    {"PointNum", CharInfoWin::VALUE_POINTS, 0, "-", 0, kRight, false},
    {"KillPoint", kLabel, 4176798785, nullptr, 2426179552, kLeft, true},
    {"KillPointVal", CharInfoWin::VALUE_KILLS, 0, "-", 0, KtWinText::ALIGN_CENTRE, true},
    {"Point01", kLabel, 912271154, nullptr, 0, kLeft, false},
    {"PointNum01", CharInfoWin::VALUE_RELOAD, 0, "-", 0, kRight, false},
    {"MenNum", CharInfoWin::VALUE_MEN, 0, "", 0, kLeft, false},
    {"WeaponClass", kLabel, 3544334666, nullptr, 0, kLeft, false},
    {"WPNum", CharInfoWin::VALUE_WEAPON, 0, "", 0, kLeft, false},
    {"ArmorClass", kLabel, 877144875, nullptr, 0, kLeft, false},
    {"ACNum", CharInfoWin::VALUE_ARMOUR, 0, "", 0, kLeft, false},
    {"ToHit", kLabel, 2583949790, nullptr, 0, kLeft, false},
    {"THNum", CharInfoWin::VALUE_TO_HIT, 0, "", 0, kLeft, false},
    {"ToBlock", kLabel, 3655985742, nullptr, 0, kLeft, false},
    {"TBNum", CharInfoWin::VALUE_TO_BLOCK, 0, "", 0, kLeft, false},
    {"MagicAtt", kLabel, 994800536, nullptr, 0, kLeft, false},
    {"MANum", CharInfoWin::VALUE_MAGIC, 0, "", 0, kLeft, false},
    {"MagicRes", kLabel, 758937240, nullptr, 0, kLeft, false},
    {"MRNum", CharInfoWin::VALUE_MAGIC_RES, 0, "", 0, kLeft, false},
};

// The stat buttons in the window's order: the raising and the lowering button's prefix.
constexpr const char* kRaisePrefixes[CharInfoWin::kStatCount] = {"StrUp", "DexUp", "ConUp", "IntUp",
                                                                 "MenUp"};
// A position in these prefix tables is also the offset from the first raise or lower command and
// the index into kRequestIndex. Reordering one table alone would make a button change a different
// stat from the one beside it.
constexpr const char* kLowerPrefixes[CharInfoWin::kStatCount] = {"StrDn", "DexDn", "ConDn", "IntDn",
                                                                 "MenDn"};

// The value texts of the five stats in the window's order.
constexpr CharInfoWin::ValueText kStatTexts[CharInfoWin::kStatCount] = {
    CharInfoWin::VALUE_STR, CharInfoWin::VALUE_DEX, CharInfoWin::VALUE_CON, CharInfoWin::VALUE_INT,
    CharInfoWin::VALUE_MEN};

// StateButton
//   A push button from the prefix's "Nor", "Click" and "Over" nodes (and "Disable" when given)
//   posting the command; null when the normal node is missing.
KtWin* StateButton(KtLayout& rkBuilder, std::uint32_t uiCommand, const char* pcPrefix,
                   bool bWithDisable) {
    // The prefix "StrUp" yields "StrUpNor", "StrUpClick" and "StrUpOver". A name too long for its
    // buffer would be cut by snprintf and then name no intended node, so prefixes have to stay
    // short.
    char acNor[32];
    char acClick[32];
    char acOver[32];
    char acDisable[32];
    std::snprintf(acNor, sizeof(acNor), "%sNor", pcPrefix);
    std::snprintf(acClick, sizeof(acClick), "%sClick", pcPrefix);
    std::snprintf(acOver, sizeof(acOver), "%sOver", pcPrefix);
    std::snprintf(acDisable, sizeof(acDisable), "%sDisable", pcPrefix);
    return rkBuilder.AddCommandButton(uiCommand, acNor, acClick, acOver,
                                      bWithDisable ? acDisable : nullptr, false);
}

// AddCaption
//   A disabled text of font slot 7 covering the button, iDy pixels down, centred both ways;
//   false when it cannot be made.
bool AddCaption(KtWin* pkButton, const char* pcText, std::int32_t iDy) {
    // The button is read at once, so callers must pass one that exists. The caption is its child,
    // which makes iDy an offset from the button's own top edge.
    KtWinText* pkText = KtWinText::CreateText(
        0, iDy, pkButton->GetWidth(), pkButton->GetHeight(),
        KtFont::FromSlotFont(GetFontSlot(CharInfoWin::kFontSlot)), pkButton, nullptr, 0);
    if (pkText == nullptr) {
        return false;
    }
    pkText->SetAlign(kCentred);
    pkText->SetText(pcText);
    pkText->SetEnable(false);
    return true;
}

// SetPlainToolTip
//   The control shows the text in the shared text tooltip window.
void SetPlainToolTip(KtWin* pkWin, const char* pcText) {
    pkWin->SetToolTipWin(GetMultiLineTextWin());
    pkWin->SetToolTipText(pcText);
}

// SetColour
//   The text's colour, opaque.
void SetColour(KtWinText* pkText, const Colour& kColour) {
    pkText->SetColor(kColour.m_ucRed, kColour.m_ucGreen, kColour.m_ucBlue, 255);
}

// RuleColour
//   Equal white, above green, below red.
const Colour& RuleColour(std::int32_t iBase, std::int32_t iCurrent) {
    // A base of 20 shows a current value of 25 in green, 15 in red and 20 in white.
    if (iCurrent == iBase) {
        return kEqualColour;
    }
    return iCurrent > iBase ? kAboveColour : kBelowColour;
}

// StatBase / StatCurrent
//   The player's base and current value of a stat record index, as signed numbers.
std::int32_t StatBase(std::uint32_t uiStat) {
    return static_cast<std::int32_t>(PlayerData::Get().GetStatBase(uiStat));
}
std::int32_t StatCurrent(std::uint32_t uiStat) {
    // Despite the name of the getter, its result is used as the complete current value: it is
    // compared with the base and printed as it is, and the base must not be added to it.
    return static_cast<std::int32_t>(PlayerData::Get().GetStatBonus(uiStat));
}

// Percentage
//   progress x 100 / range truncated toward zero; 0 for an empty range. The product is formed
//   without overflow.
std::int64_t Percentage(std::int64_t llProgress, std::int64_t llRange) {
    // An empty range is caught here because the division below would otherwise be by zero.
    if (llRange == 0) {
        return 0;
    }
    // Up to this bound, 92233720368547758, a progress times 100 still fits in a signed 64-bit
    // number, so the exact integer path is taken: 999 of 1000 gives 99 and -5 of 200 gives -2.
    constexpr std::int64_t kSafe = std::numeric_limits<std::int64_t>::max() / 100;
    if (llProgress <= kSafe && llProgress >= -kSafe) {
        return llProgress * 100 / llRange;
    }
    // Larger values go through floating point, where the product cannot overflow an integer; the
    // cast back drops the fraction as the integer division does.
    const long double ldValue =
        static_cast<long double>(llProgress) * 100.0L / static_cast<long double>(llRange);
    return static_cast<std::int64_t>(ldValue);
}

// SetTextf
//   The text formatted from a fixed format; nothing for a null text.
void SetTextf(KtWinText* pkText, const char* pcFormat, ...) __attribute__((format(printf, 2, 3)));
void SetTextf(KtWinText* pkText, const char* pcFormat, ...) {
    if (pkText == nullptr) {
        return;
    }
    // Longer results are cut to 159 characters and a terminator. Names reach this function as
    // arguments and not as the format, so a percent sign in a name is printed as it stands.
    char acText[160];
    std::va_list kArgs;
    va_start(kArgs, pcFormat);
    std::vsnprintf(acText, sizeof(acText), pcFormat, kArgs);
    va_end(kArgs);
    pkText->SetText(acText);
}

} // namespace

CharInfoWin::CharInfoWin()
    : m_pkStatTitleWin(nullptr), m_pkTitleWin(nullptr),
      m_spRequester(std::make_shared<StatPointRequester>()), m_pkStatDetail(nullptr),
      m_pkOwner(nullptr), m_ucTitleId(0), m_ucTitleLevel(0), m_uiBonusStep(0),
      m_bPassiveReceived(false) {
    // The requester reports back through this pointer, and the line after it shares the requester
    // with other code, so the destructor has to undo both.
    m_spRequester->SetFurtherListener(this);
    SetStatPointRequester(m_spRequester);
}

CharInfoWin::~CharInfoWin() {
    m_spRequester->ResetState();
    // The requester is held by shared pointers and may outlive the window, so it must not keep a
    // pointer to a listener that is being destroyed.
    m_spRequester->SetFurtherListener(nullptr);
    // The shared requester is cleared only if it is still this window's own; one that was set
    // later by someone else stays in place.
    if (GetStatPointRequester() == m_spRequester) {
        SetStatPointRequester(nullptr);
    }
}

CharInfoWin* CreateCharInfoWin(KtFrameWork* pkOwner) {
    return KtCreateWin<CharInfoWin>([&](CharInfoWin& kWin) { return kWin.Create(pkOwner); });
}

bool CharInfoWin::Create(KtFrameWork* pkOwner) {
    if (!CreateParts(pkOwner)) {
        // The parts made so far are registered windows of their own.
        for (NiRefPtr<KtWinText>& rspText : m_aspValues) {
            // References are released before the windows themselves are destroyed below, so a
            // failed window keeps no texts or buttons that no longer exist.
            rspText = nullptr;
        }
        for (NiRefPtr<KtWin>& rspButton : m_aspLowerButtons) {
            rspButton = nullptr;
        }
        DestroyChildWindows();
        // The stat detail panel is made without this window as its parent, so destroying the
        // children does not reach it and it has to go through the window manager.
        if (m_pkStatDetail != nullptr) {
            KtWindowManager::GetInstance().DestroyWindow(m_pkStatDetail);
            m_pkStatDetail = nullptr;
        }
        return false;
    }
    return true;
}

bool CharInfoWin::CreateParts(KtFrameWork* pkOwner) {
    // The owner is kept because the stat title window is created later, on its first opening, and
    // needs it then.
    m_pkOwner = pkOwner;
    // 1-2. The interface sheet, the layout and the frame.
    if (GetSlotTexture(kSheetTextureSlot) == nullptr) {
        return false;
    }
    NiNodePtr spLayout;
    KtLayout kBuilder;
    if (!OpenLayoutFrame(*this, kLayoutFile, spLayout, "Frame", nullptr, pkOwner, kWindowName,
                         kBuilder)) {
        return false;
    }
    // The text helper takes the frame origin explicitly, whereas the builder's own calls below are
    // not given it.
    const std::int32_t iFrameX = kBuilder.GetOriginX();
    const std::int32_t iFrameY = kBuilder.GetOriginY();

    // 3. The theme, the close and help buttons and the panels.
    AddThemeImage(this, spLayout, iFrameX, iFrameY);
    kBuilder.AddButton("ClsNor", "ClsClick", "ClsOver");
    AddHelpButton(kBuilder, kHelpCommand);
    if (KtWin* pkPanel = kBuilder.AddPlainImage("Panel01", false)) {
        pkPanel->SetEnable(false);
    }
    kBuilder.AddPlainImage("Panel02", false);

    // 4. The window title.
    KtWinText* pkTitle = AddNodeText(spLayout, "WinTitle", iFrameX, iFrameY, kFontSlot,
                                     KtWinText::ALIGN_CENTRE, GetTextData(kTitleText), this);
    if (pkTitle == nullptr) {
        return false;
    }
    pkTitle->SetColor(255, 255, 0, 255);

    // 5. The titles button and its caption.
    if (KtWin* pkButton = StateButton(kBuilder, kTitleWinCommand, "SubNameBtn", false)) {
        AddCaption(pkButton, GetTextData(kTitleButtonText), 1);
    }

    // 6. The raising buttons with their tooltip, the lowering buttons kept and hidden.
    for (std::uint32_t ui = 0; ui < kStatCount; ui++) {
        if (KtWin* pkRaise =
                StateButton(kBuilder, kFirstRaiseCommand + ui, kRaisePrefixes[ui], false)) {
            SetPlainToolTip(pkRaise, GetTextData2(kRaiseToolTip2));
        }
        // A button missing from the layout leaves null in its slot, so the positions still match
        // the stats and users of the array have to test for null.
        m_aspLowerButtons[ui] =
            StateButton(kBuilder, kFirstLowerCommand + ui, kLowerPrefixes[ui], false);
        if (m_aspLowerButtons[ui] != nullptr) {
            // Lowering a stat depends on reset items, so the buttons start hidden and Refresh
            // shows them once the inventory holds such an item.
            m_aspLowerButtons[ui]->SetShow(false);
        }
    }

    // 7. The icon slot's image.
    kBuilder.AddPlainImage("IconSlot", false);

    // 8. The labels and the value texts.
    for (const NodeText& kNode : kNodeTexts) {
        // The test is for a null pointer and not for an empty text. A value node with "" therefore
        // starts blank, and text number 0 is not looked up for it.
        const char* pcText =
            kNode.m_pcLiteral != nullptr ? kNode.m_pcLiteral : GetTextData(kNode.m_uiText);
        KtWinText* pkText = AddNodeText(spLayout, kNode.m_pcNode, iFrameX, iFrameY, kFontSlot,
                                        kNode.m_uiAlign, pcText, this);
        if (pkText == nullptr) {
            // A missing optional node leaves its m_aspValues entry null; SetTextf accepts that, so
            // Refresh needs no special case for it.
            if (kNode.m_bOptional) {
                continue;
            }
            return false;
        }
        if (kNode.m_uiToolTip != 0) {
            // A text with a tooltip is enabled so that it can react to the mouse.
            pkText->SetEnable(true);
            SetPlainToolTip(pkText, GetTextData(kNode.m_uiToolTip));
        }
        if (kNode.m_eValue != kLabel) {
            m_aspValues[kNode.m_eValue] = pkText;
        }
    }
    // No null test is needed: this node is not optional, so the loop above has already returned
    // false if it could not be made.
    KtWinText* pkExp = m_aspValues[VALUE_EXP];
    pkExp->SetEnable(true);
    SetPlainToolTip(pkExp, "");

    // 9. The worn title: the first entry of the player's title list with both state bits.
    m_ucTitleId = 0;
    m_ucTitleLevel = 0;
    if (g_PKMAINCHAR != nullptr) {
        // The stored count is held to the size of the title table, so a larger count cannot lead
        // the loop past its end.
        const std::uint32_t uiCount =
            std::min(g_PKMAINCHAR->m_uiTitleCount, MainChar::kTitleEntries);
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            const std::uint8_t ucLevelState = g_PKMAINCHAR->m_aucTitles[ui][1];
            // Comparing with the whole mask demands that both bits are set; a plain non-zero test
            // would also accept an entry with just one of them.
            if ((ucLevelState & MainChar::kTitleInUse) == MainChar::kTitleInUse) {
                m_ucTitleId = g_PKMAINCHAR->m_aucTitles[ui][0];
                // The byte carries the level and the state bits together, so the mask is needed to
                // keep the state out of the level.
                m_ucTitleLevel = ucLevelState & CharTitleWin::kLevelMask;
                break;
            }
        }
    }

    // 10. The card collection button with its tooltip and caption.
    if (KtWin* pkCollect = StateButton(kBuilder, kCollectCommand, "Btn04", true)) {
        SetPlainToolTip(pkCollect, GetTextData2(kCollectToolTip2));
        AddCaption(pkCollect, GetTextData2(kCollectText2), 0);
    }

    // 11. The stat detail button and its caption.
    if (KtWin* pkDetail = StateButton(kBuilder, kStatDetailCommand, "FreeStat", false)) {
        AddCaption(pkDetail, GetTextData(kStatDetailText), 1);
    }

    // 12-13. The place and the stat detail panel.
    const KtScreenSize& kScreen = KtGetScreenSize();
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, kPlaceX, kPlaceY);
    // The result is not checked here: a window without the panel still counts as created, and
    // ToggleStatDetail then does nothing.
    m_pkStatDetail = StatDetailWin::CreateStatDetailWin(GetSlotTexture(kStatDetailTextureSlot),
                                                        kStatDetailMargin, kStatDetailMargin);
    return true;
}

void CharInfoWin::Update(float fTime) {
    KtWinFrame::Update(fTime);
    // A hidden window skips the whole reading and formatting. Its texts may be old, but the first
    // Update after it is shown brings them up to date.
    if (IsShow()) {
        Refresh();
    }
}

void CharInfoWin::OnHide() {
    // The title window is created without a parent, so it would stay open on its own if it were
    // not hidden together with this one.
    if (m_pkTitleWin != nullptr) {
        KtWindowManager::GetInstance().HideWindow(m_pkTitleWin);
    }
    KtWinFrame::OnHide();
}

void CharInfoWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) {
    static_cast<void>(uiParam);
    if (uiCommandId >= kFirstRaiseCommand && uiCommandId < kFirstRaiseCommand + kStatCount) {
        // The offset from the first command is the position in the window's order, and
        // kRequestIndex translates it into the requester's numbering. For the raising buttons,
        // offset 1 is the one built from "DexUp". The displayed number is not touched here;
        // Refresh takes it from PlayerData.
        m_spRequester->RequestIncrease(kRequestIndex[uiCommandId - kFirstRaiseCommand]);
        return;
    }
    if (uiCommandId >= kFirstLowerCommand && uiCommandId < kFirstLowerCommand + kStatCount) {
        m_spRequester->RequestDecrease(kRequestIndex[uiCommandId - kFirstLowerCommand]);
        return;
    }
    switch (uiCommandId) {
    case kStatTitleCommand:
        ShowStatTitleWin();
        break;
    case kTitleWinCommand:
        ShowTitleWin();
        break;
    case kStatDetailCommand:
        ToggleStatDetail();
        break;
    case kHelpCommand:
        OpenHelpWin();
        break;
    case kCollectCommand:
        GetStatusWinHooks().ShowCollectWin(true);
        break;
    default:
        break;
    }
}

void CharInfoWin::OnStatPointEvent(std::uint32_t uiEvent, std::uint32_t uiValue,
                                   const char* pcText) {
    static_cast<void>(uiValue);
    // Only text events travel further up the window tree; other events end here. The cast is
    // needed because the parameter of BubbleUp is not const.
    if (uiEvent == StatPointRequester::kEventText && pcText != nullptr) {
        BubbleUp(uiEvent, const_cast<char*>(pcText), this);
    }
}

void CharInfoWin::ShowStatTitleWin() {
    // The window is made on first use and then kept. After a failure the pointer is still null, so
    // the next click tries again.
    if (m_pkStatTitleWin == nullptr) {
        m_pkStatTitleWin = StatTitleWin::CreateStatTitleWin(m_pkOwner);
        if (m_pkStatTitleWin == nullptr) {
            return;
        }
    }
    KtWindowManager::GetInstance().ShowWindow(m_pkStatTitleWin);
}

void CharInfoWin::ShowTitleWin() {
    if (m_pkTitleWin == nullptr) {
        m_pkTitleWin = CreateCharTitleWin(nullptr);
        if (m_pkTitleWin == nullptr) {
            return;
        }
    }
    KtWindowManager::GetInstance().ShowWindow(m_pkTitleWin);
    m_pkTitleWin->Refresh();
    // The worn title is passed at each opening because SetCurrentTitle can only store it while the
    // title window has not been created yet.
    m_pkTitleWin->ShowCurrentTitle(m_ucTitleId, m_ucTitleLevel);
}

void CharInfoWin::ToggleStatDetail() {
    if (m_pkStatDetail == nullptr) {
        return;
    }
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    if (m_pkStatDetail->IsShow()) {
        kManager.HideWindow(m_pkStatDetail);
        return;
    }
    // The position is worked out again at each opening, so a change of the screen size in the
    // meantime is taken into account.
    const KtScreenSize& kScreen = KtGetScreenSize();
    m_pkStatDetail->PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, kStatDetailPlace,
                                 kStatDetailPlace);
    // The values are handed over once, before the panel appears. Refresh does not update the
    // panel, so an open one keeps the values of its opening.
    m_pkStatDetail->ShowValues(StatDetailWin::CurrentRecord());
    kManager.ShowWindow(m_pkStatDetail);
}

void CharInfoWin::SetCurrentTitle(std::uint8_t ucTitleId, std::uint8_t ucLevel) {
    m_ucTitleId = ucTitleId;
    // The level may arrive with state bits still in it, so it is masked as in CreateParts. Both
    // values are stored even without a title window, for its later opening.
    m_ucTitleLevel = ucLevel & CharTitleWin::kLevelMask;
    if (m_pkTitleWin != nullptr) {
        m_pkTitleWin->ShowCurrentTitle(m_ucTitleId, m_ucTitleLevel);
    }
}

void CharInfoWin::SetJobText(std::uint8_t ucClassId) {
    if (KtWinText* pkJob = m_aspValues[VALUE_JOB]) {
        // This writes the class name alone; the next Refresh replaces it with the name and level
        // together.
        pkJob->SetText(GetClassName(ucClassId));
    }
}

KtWinText* CharInfoWin::GetValueText(ValueText eText) const {
    // VALUE_COUNT, which marks labels in the node table, is one past the last entry and gives
    // null. Callers must also expect null for an optional text that the layout lacks.
    return eText < VALUE_COUNT ? m_aspValues[eText] : nullptr;
}

KtWin* CharInfoWin::GetLowerButton(std::uint32_t uiStat) const {
    return uiStat < kStatCount ? m_aspLowerButtons[uiStat] : nullptr;
}

void CharInfoWin::ShowStatValue(KtWinText* pkText, std::int32_t iBase, std::int32_t iCurrent,
                                std::int32_t iSpent) {
    if (pkText == nullptr) {
        return;
    }
    SetColour(pkText, RuleColour(iBase, iCurrent));
    // The spent points are shown beside the current value and are not added to it: base 20,
    // current 25 and 3 spent points give "25 (+3)" in green.
    if (iSpent != 0) {
        SetTextf(pkText, "%d (+%d)", iCurrent, iSpent);
    } else {
        SetTextf(pkText, "%d", iCurrent);
    }
}

void CharInfoWin::ShowStatRange(KtWinText* pkText, std::int32_t iBaseMin, std::int32_t iCurrentMin,
                                std::int32_t iCurrentMax) {
    if (pkText == nullptr) {
        return;
    }
    // The colour is decided by the lower ends alone. A base minimum of 10 with a current range of
    // 12 to 18 gives "12 ~ 18" in green.
    SetColour(pkText, RuleColour(iBaseMin, iCurrentMin));
    if (iCurrentMin == iCurrentMax) {
        SetTextf(pkText, "%d", iCurrentMin);
    } else {
        SetTextf(pkText, "%d ~ %d", iCurrentMin, iCurrentMax);
    }
}

void CharInfoWin::Refresh() {
    const PlayerData& kPlayer = PlayerData::Get();
    // 1-2. The name, and the class line with the level.
    char acName[17] = {};
    // Sixteen bytes are copied into a zeroed array of 17, so the name is terminated even when it
    // fills its whole field.
    std::memcpy(acName, kPlayer.GetNamePtr(), 16);
    if (KtWinText* pkName = m_aspValues[VALUE_NAME]) {
        pkName->SetText(acName);
    }
    SetTextf(m_aspValues[VALUE_JOB], "%s (Lv %d)", GetClassName(kPlayer.GetClass()),
             static_cast<int>(kPlayer.GetLevel()));

    // 3. The experience.
    ShowExperience();

    // 4. The guild.
    if (KtWinText* pkGuild = m_aspValues[VALUE_GUILD]) {
        const GuildDataView* pkData = GetWorldGameHooks().GetMyGuildData();
        // An id of 0 counts as having no guild, so a record that exists but is empty shows "-"
        // just like a missing one.
        if (pkData != nullptr && pkData->uiGuildId != 0) {
            char acGuild[17] = {};
            std::memcpy(acGuild, pkData->acName, 16);
            pkGuild->SetText(acGuild);
        } else {
            pkGuild->SetText("-");
        }
    }

    // 5. The honour.
    SetTextf(m_aspValues[VALUE_HONOUR], "%d/50000", static_cast<std::int32_t>(kPlayer.GetPoints()));

    // 6. The five stats with their spent points.
    for (std::uint32_t ui = 0; ui < kStatCount; ui++) {
        // Two numberings are in play: kStatRecordIndex selects the base and current values,
        // kRequestIndex the spent points. Using one for the other would pair a value with the
        // points of another stat.
        const std::uint32_t uiStat = kStatRecordIndex[ui];
        ShowStatValue(m_aspValues[kStatTexts[ui]], StatBase(uiStat), StatCurrent(uiStat),
                      kPlayer.GetStatPoints(kRequestIndex[ui]));
    }

    // 7. The combat values.
    if (m_bPassiveReceived) {
        ShowPassiveCombat();
    } else {
        ShowOrdinaryCombat();
    }

    // 8-10. HP, SP, the free points and the kill points.
    SetTextf(m_aspValues[VALUE_HP], "%d/%d", static_cast<std::int32_t>(kPlayer.GetHP()),
             static_cast<std::int32_t>(kPlayer.GetMaxHP()));
    SetTextf(m_aspValues[VALUE_SP], "%d/%d", static_cast<std::int32_t>(kPlayer.GetSP()),
             static_cast<std::int32_t>(kPlayer.GetMaxSP()));
    SetTextf(m_aspValues[VALUE_POINTS], "%d", kPlayer.GetFreeStatPoints());
    SetTextf(m_aspValues[VALUE_KILLS], "%d Point",
             static_cast<std::int32_t>(kPlayer.GetKillPoints()));

    // 11. The stat-reload items and the lowering buttons.
    const std::uint32_t uiReload = g_kInventory.CountStatResetItems();
    for (NiRefPtr<KtWin>& rspButton : m_aspLowerButtons) {
        if (rspButton != nullptr) {
            // Visibility is set again at each Refresh, so the buttons disappear by themselves once
            // the last reset item has been used.
            rspButton->SetShow(uiReload > 0);
        }
    }
    if (uiReload > 0) {
        SetTextf(m_aspValues[VALUE_RELOAD], "%2d", static_cast<int>(uiReload));
    } else if (KtWinText* pkReload = m_aspValues[VALUE_RELOAD]) {
        pkReload->SetText("0");
    }
}

void CharInfoWin::ShowExperience() {
    KtWinText* pkExp = m_aspValues[VALUE_EXP];
    if (pkExp == nullptr) {
        return;
    }
    const PlayerData& kPlayer = PlayerData::Get();
    // Progress and range are both measured from the start of the level. With a start of 1000, the
    // next level at 3000 and 1500 points, the text shows 500 of 2000 and 25 percent.
    const std::int64_t llStart = static_cast<std::int64_t>(kPlayer.GetLevelStartExp());
    const std::int64_t llRange =
        static_cast<std::int64_t>(kPlayer.GetNextLevelExp() - kPlayer.GetLevelStartExp());
    // The subtraction is unsigned and the cast brings the sign back: 900 points with a level start
    // of 1000 give -100, not a huge positive number.
    const std::int64_t llProgress =
        static_cast<std::int64_t>(kPlayer.GetExp() - static_cast<std::uint64_t>(llStart));
    const int iPercent = static_cast<int>(Percentage(llProgress, llRange));

    char acProgress[32];
    char acRange[32];
    FormatGroupedNumber(llProgress, acProgress, sizeof(acProgress));
    FormatGroupedNumber(llRange, acRange, sizeof(acRange));
    const std::int32_t iLow = static_cast<std::int32_t>(static_cast<std::uint32_t>(llProgress));
    // The value is widened before it is negated, because the smallest signed 32-bit number has no
    // positive counterpart in 32 bits.
    const std::int64_t llMagnitude = iLow < 0 ? -static_cast<std::int64_t>(iLow) : iLow;
    if (llMagnitude < kMillionsFrom) {
        // The short form already shows the full numbers, so a tooltip window set by an earlier
        // Refresh is taken away again.
        pkExp->SetToolTipWin(nullptr);
        SetTextf(pkExp, "%s/%s   %d%%", acProgress, acRange, iPercent);
        return;
    }
    char acToolTip[72];
    // The tooltip has to be put together before the two buffers are reused for the shortened
    // numbers below, or the exact figures would be lost. Two strings of at most 31 characters, a
    // slash and the terminator fit in 72 bytes.
    std::snprintf(acToolTip, sizeof(acToolTip), "%s/%s", acProgress, acRange);
    pkExp->SetToolTipText(acToolTip);
    pkExp->SetToolTipWin(GetMultiLineTextWin());
    // Both numbers are shortened by the same divisor, but the percentage was worked out from the
    // exact ones, so it does not suffer from the rounding.
    FormatMillions(llProgress / kMillionsDivisor, acProgress, sizeof(acProgress));
    FormatMillions(llRange / kMillionsDivisor, acRange, sizeof(acRange));
    SetTextf(pkExp, "%s/%s   %d%%", acProgress, acRange, iPercent);
}

void CharInfoWin::ShowCombatValue(ValueText eText) {
    KtWinText* pkText = m_aspValues[eText];
    switch (eText) {
    case VALUE_WEAPON:
        // The three arguments are the base minimum, the current minimum and the current maximum;
        // the base maximum plays no part in the display.
        ShowStatRange(pkText, StatBase(kWeaponMinStat), StatCurrent(kWeaponMinStat),
                      StatCurrent(kWeaponMaxStat));
        break;
    case VALUE_MAGIC:
        ShowStatRange(pkText, StatBase(kMagicMinStat), StatCurrent(kMagicMinStat),
                      StatCurrent(kMagicMaxStat));
        break;
    case VALUE_ARMOUR:
        ShowStatValue(pkText, StatBase(kArmourStat), StatCurrent(kArmourStat), 0);
        break;
    case VALUE_TO_HIT:
        ShowStatValue(pkText, StatBase(kToHitStat), StatCurrent(kToHitStat), 0);
        break;
    case VALUE_TO_BLOCK:
        ShowStatValue(pkText, StatBase(kToBlockStat), StatCurrent(kToBlockStat), 0);
        break;
    case VALUE_MAGIC_RES:
        ShowStatValue(pkText, StatBase(kMagicResStat), StatCurrent(kMagicResStat), 0);
        break;
    default:
        break;
    }
}

void CharInfoWin::ShowOrdinaryCombat() {
    for (ValueText eText :
         {VALUE_WEAPON, VALUE_ARMOUR, VALUE_TO_HIT, VALUE_TO_BLOCK, VALUE_MAGIC, VALUE_MAGIC_RES}) {
        ShowCombatValue(eText);
    }
}

void CharInfoWin::ShowPassiveCombat() {
    for (std::uint16_t usSkill : m_kPassiveSkills) {
        // The stored id is looked up at each Refresh, and an id without a record is passed over.
        // The record's size goes along so that the name in it can be read within its bounds.
        const std::uint8_t* pucRecord = FindPassiveSkillInfo(usSkill);
        if (pucRecord != nullptr) {
            ShowPassiveSkillStats(pucRecord, DataTable::GetRecordDataSizeOf(pucRecord));
        }
    }
}

void CharInfoWin::AddPassiveSkill(std::uint16_t usSkillId) {
    // A repeated message for a skill adds nothing here, so the list holds an id once and does not
    // grow from repeats.
    if (std::find(m_kPassiveSkills.begin(), m_kPassiveSkills.end(), usSkillId) ==
        m_kPassiveSkills.end()) {
        m_kPassiveSkills.push_back(usSkillId);
    }
}

void CharInfoWin::SetBonusEntry(const BonusEntry& kEntry) {
    for (BonusEntry& rkEntry : m_kBonusEntries) {
        // Step and kind together form the key. Replacing a match in place keeps one entry per
        // pair, so the first match found by FindBonusEntry is also the only one.
        if (rkEntry.m_ucStep == kEntry.m_ucStep && rkEntry.m_ucKind == kEntry.m_ucKind) {
            rkEntry = kEntry;
            return;
        }
    }
    m_kBonusEntries.push_back(kEntry);
}

const CharInfoWin::BonusEntry* CharInfoWin::FindBonusEntry(std::uint32_t uiStep,
                                                           std::uint8_t ucKind) const {
    const std::uint8_t ucStep = static_cast<std::uint8_t>(uiStep);
    for (const BonusEntry& kEntry : m_kBonusEntries) {
        if (kEntry.m_ucStep == ucStep && kEntry.m_ucKind == ucKind) {
            // The pointer leads into m_kBonusEntries, so it should be used before the list is
            // changed again.
            return &kEntry;
        }
    }
    return nullptr;
}

bool CharInfoWin::LostHpStep(std::int32_t& riKey) const {
    const PlayerData& kPlayer = PlayerData::Get();
    const std::uint32_t uiMaxHp = kPlayer.GetMaxHP();
    // Both numbers are divisors below. Without a step from a message, or without a maximum, there
    // is no key and the caller keeps the ordinary values.
    if (m_uiBonusStep == 0 || uiMaxHp == 0) {
        return false;
    }
    // The difference is taken in signed 64 bits, so HP above the maximum gives a negative loss
    // instead of wrapping to a huge one.
    const float fLost = static_cast<float>(static_cast<std::int64_t>(uiMaxHp) -
                                           static_cast<std::int64_t>(kPlayer.GetHP()));
    const float fPercent = fLost / static_cast<float>(uiMaxHp) * 100.0F;
    // The cast drops the fraction, which turns the lost percentage into a whole number of steps.
    // With 1300 of 2000 HP and a step of 10, 35 percent is lost, 3.5 becomes 3, and the entries of
    // step 3 apply.
    riKey = static_cast<std::int32_t>(fPercent / static_cast<float>(m_uiBonusStep));
    return true;
}

void CharInfoWin::ShowPassiveSkillStats(const std::uint8_t* pucRecord, std::size_t uiSize) {
    if (pucRecord == nullptr || uiSize <= kPassiveNameOffset) {
        return;
    }
    const char* pcName = reinterpret_cast<const char*>(pucRecord + kPassiveNameOffset);
    // The search for the terminator ends with the record, so a name that fills the rest of it is
    // still read within bounds.
    const std::size_t uiLength = strnlen(pcName, uiSize - kPassiveNameOffset);
    // Two characters are cut off below; a shorter name would make the unsigned length wrap around.
    if (uiLength < 2) {
        return;
    }
    // The last two characters are left out of the comparison, so records whose names differ only
    // there are treated as the same skill.
    const std::string kBase(pcName, uiLength - 2);
    const bool bFury = kBase == kStrongFury;
    const bool bEndure = kBase == kStrongEndure;
    const bool bEvasion = kBase == kMoveEvasion;
    if (!bFury && !bEndure && !bEvasion) {
        return;
    }
    // The ordinary values are written first and serve as the fallback: what the bonus table does
    // not cover, or a condition that is not met, leaves them standing.
    ShowOrdinaryCombat();

    // A looked-up value: the entry's, or nothing when the table lacks it.
    auto Lookup = [this](std::int32_t iStep, std::uint8_t ucKind, std::int32_t& riValue) {
        const BonusEntry* pkEntry = FindBonusEntry(static_cast<std::uint32_t>(iStep), ucKind);
        if (pkEntry == nullptr) {
            return false;
        }
        // The entry holds the final value to show and not an amount to add; the base value is
        // needed only to choose the colour.
        riValue = static_cast<std::int32_t>(pkEntry->m_uiValue);
        return true;
    };
    std::int32_t iKey = 0;
    std::int32_t iMin = 0;
    std::int32_t iMax = 0;
    if (bFury && LostHpStep(iKey)) {
        // Both ends of the range have to be found before anything is shown, so a table with just
        // one of them does not produce a mixed range.
        if (Lookup(iKey, kBonusWeaponMin, iMin) && Lookup(iKey, kBonusWeaponMax, iMax)) {
            ShowStatRange(m_aspValues[VALUE_WEAPON], StatBase(kWeaponMinStat), iMin, iMax);
        }
        if (Lookup(iKey, kBonusMagicMin, iMin) && Lookup(iKey, kBonusMagicMax, iMax)) {
            ShowStatRange(m_aspValues[VALUE_MAGIC], StatBase(kMagicMinStat), iMin, iMax);
        }
    } else if (bEndure && LostHpStep(iKey)) {
        if (Lookup(iKey, kBonusArmour, iMin)) {
            ShowStatValue(m_aspValues[VALUE_ARMOUR], StatBase(kArmourStat), iMin, 0);
        }
        if (Lookup(iKey, kBonusMagicRes, iMin)) {
            ShowStatValue(m_aspValues[VALUE_MAGIC_RES], StatBase(kMagicResStat), iMin, 0);
        }
    } else if (bEvasion && g_PKMAINCHAR != nullptr && g_PKMAINCHAR->IsMoving()) {
        // This bonus depends on movement and not on lost HP, so its entry is looked up under the
        // fixed step 0.
        if (Lookup(0, kBonusToBlock, iMin)) {
            ShowStatValue(m_aspValues[VALUE_TO_BLOCK], StatBase(kToBlockStat), iMin, 0);
        }
    }
}

bool ApplyPassiveSkillMessage(CharInfoWin& rkWin, const void* pvBody, std::uint32_t uiLength) {
    std::uint16_t usSkill = 0;
    std::uint16_t usStep = 0;
    std::uint16_t usCount = 0;
    // The header is three 16-bit numbers: the skill at 0, the step at 2 and the entry count at 4.
    // They are read before the window is touched, so a message too short for them changes nothing.
    if (pvBody == nullptr || !LittleEndian::Load(pvBody, uiLength, 0, usSkill) ||
        !LittleEndian::Load(pvBody, uiLength, 2, usStep) ||
        !LittleEndian::Load(pvBody, uiLength, 4, usCount)) {
        char acLine[96];
        std::snprintf(acLine, sizeof(acLine), "passive skill message of %u bytes: no header\n",
                      static_cast<unsigned>(uiLength));
        OutputDebugStringA(acLine);
        return false;
    }
    rkWin.SetPassiveReceived(true);
    rkWin.AddPassiveSkill(usSkill);
    rkWin.SetBonusStep(usStep);
    // This subtraction relies on the header loads above having succeeded; with a shorter message
    // the unsigned difference would wrap.
    const std::size_t uiFit =
        (uiLength - CharInfoWin::kPassiveHeaderSize) / CharInfoWin::kBonusEntrySize;
    // The smaller of the announced and the fitting count is used. A message that announces 10
    // entries but has room for 7 applies 7, and reading stays inside the body.
    const std::size_t uiApplied = std::min<std::size_t>(usCount, uiFit);
    const auto* pucBody = static_cast<const std::uint8_t*>(pvBody);
    for (std::size_t ui = 0; ui < uiApplied; ui++) {
        const std::size_t uiAt =
            CharInfoWin::kPassiveHeaderSize + ui * CharInfoWin::kBonusEntrySize;
        CharInfoWin::BonusEntry kEntry;
        // An entry is a step byte, a kind byte and the value from offset 2 on.
        kEntry.m_ucStep = pucBody[uiAt];
        kEntry.m_ucKind = pucBody[uiAt + 1];
        LittleEndian::Load(pucBody, uiLength, uiAt + 2, kEntry.m_uiValue);
        rkWin.SetBonusEntry(kEntry);
    }
    // The entries that did fit stay applied; the false result only tells the caller that the
    // message was incomplete.
    if (uiApplied < usCount) {
        char acLine[112];
        std::snprintf(acLine, sizeof(acLine),
                      "passive skill message of %u bytes: %zu of %u entries\n",
                      static_cast<unsigned>(uiLength), uiApplied, static_cast<unsigned>(usCount));
        OutputDebugStringA(acLine);
        return false;
    }
    return true;
}
