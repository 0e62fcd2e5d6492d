#include "client/shell/login/CharSelectMenuWin.h"

#include <cstring>

#include "client/characters/CharListEntry.h"
#include "client/services/CheckedFormat.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/shell/NameLookups.h"
#include "client/shell/login/CharSelectFrameWork.h"
#include "client/shell/login/LoginPanelBuilder.h"
#include "client/shell/login/LoginTextIds.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtTextNode.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"
#include "engine/app/NiInputKeyboard.h"

namespace {

// The font slots of the texts as made and as shown, and the info text's line gap.
constexpr int kMadeFontSlot = 0;
constexpr int kShownFontSlot = 3;
constexpr std::int32_t kInfoLineGap = 6;

// Texts and labels sit 2 pixels below the top of their image.
constexpr std::int32_t kTextTop = 2;

// The label colours: the highlighted green and the client's white.
const NiColorRGBA kHighlightColour(55.0f / 255.0f, 1.0f, 0.0f, 1.0f);
const NiColorRGBA kNormalColour(1.0f, 1.0f, 1.0f, 1.0f);

// The panel's left edge on the two screen widths that do not start it at 0.
constexpr std::uint32_t kNarrowWidth = 800;
constexpr std::int32_t kNarrowLeft = -274;
constexpr std::uint32_t kMiddleWidth = 1024;
constexpr std::int32_t kMiddleLeft = -64;

// The map rows' display name (40 bytes at 14), the class-name rows' name text (at 21), and
// the map-name prefix whose maps all read as the one map of that name.
constexpr std::size_t kMapDisplayNameOffset = 14;
constexpr std::size_t kMapDisplayNameSize = 40;
constexpr std::size_t kClassNameTextSize = 64;
constexpr char kGuildMapPrefix[] = "GuildT04";
constexpr std::size_t kGuildMapPrefixLength = sizeof(kGuildMapPrefix) - 1;
constexpr char kPrisonMap[] = "EldPri";

// The longest info text.
constexpr std::size_t kInfoTextSize = 1024 + 1;

// One button of the panel: its three frames, command and label text.
struct MenuButton {
    const char* pcNormal;
    const char* pcClick;
    const char* pcOver;
    std::uint32_t uiCommand;
    std::uint32_t uiLabelText;
};

constexpr MenuButton kButtons[] = {
    {"CreatCharNor", "CreatCharClick", "CreatCharOver", CharSelectMenuWin::kCreateCommand,
     CharSelectMenuWin::kCreateLabelText},
    {"DelCharNor", "DelCharClick", "DelCharOver", CharSelectMenuWin::kDeleteCommand,
     LoginText::kDeleteCaption},
    {"StartNor", "StartClick", "StartOver", CharSelectMenuWin::kStartCommand,
     CharSelectMenuWin::kStartLabelText},
    {"PrePageNor", "PrePageClick", "PrePageOver", CharSelectMenuWin::kBackCommand,
     CharSelectMenuWin::kBackLabelText},
};

// CopyRowText
//   The zero-ended text of at most uiField bytes at uiOffset of a table row into acOut
//   (uiOutSize bytes, terminated), cut at the row's end; empty for null or a row too short.
void CopyRowText(const std::uint8_t* pucRow, std::size_t uiOffset, std::size_t uiField, char* pcOut,
                 std::size_t uiOutSize) {
    pcOut[0] = '\0';
    const std::size_t uiRowSize = DataTable::GetRecordDataSizeOf(pucRow);
    if (pucRow == nullptr || uiRowSize <= uiOffset) {
        return;
    }
    std::size_t uiCount = uiRowSize - uiOffset;
    uiCount = uiCount < uiField ? uiCount : uiField;
    uiCount = uiCount < uiOutSize - 1 ? uiCount : uiOutSize - 1;
    std::size_t i = 0;
    for (; i < uiCount && pucRow[uiOffset + i] != 0; i++) {
        pcOut[i] = static_cast<char>(pucRow[uiOffset + i]);
    }
    pcOut[i] = '\0';
}

// ClassNameText
//   The name text of the class-name row whose index is the class id; empty without one.
void ClassNameText(std::uint8_t ucClassId, char (&acOut)[kClassNameTextSize + 1]) {
    const ClassNameHolder* pkHolder = ClassNameHolder::Instance();
    const std::uint8_t* pucRow =
        pkHolder != nullptr ? pkHolder->GetTable().GetRecord(ucClassId) : nullptr;
    CopyRowText(pucRow, kClassNameTextOffset, kClassNameTextSize, acOut, sizeof(acOut));
}

// ClassIdOf
//   The class id of an appearance record: bits 2 to 6 of its first byte.
std::uint8_t ClassIdOf(const std::uint8_t* pucAppearance) {
    return static_cast<std::uint8_t>((pucAppearance[0] >> 2) & 0x1F);
}

} // namespace

CharSelectMenuWin::CharSelectMenuWin() : m_pkOwner(nullptr), m_bModalAtLastUpdate(false) {}

CharSelectMenuWin::~CharSelectMenuWin() = default;

CharSelectMenuWin* CharSelectMenuWin::CreateMenuWin(CharSelectFrameWork* pkOwner) {
    return KtCreateWin<CharSelectMenuWin>(
        [&](CharSelectMenuWin& kWin) { return kWin.Create(pkOwner); });
}

bool CharSelectMenuWin::Create(CharSelectFrameWork* pkOwner) {
    m_pkOwner = pkOwner;
    if (!CreateParts()) {
        // The parts made so far are registered windows of their own.
        m_spBackButton = nullptr;
        m_spInfoText = nullptr;
        m_spStartButton = nullptr;
        m_spDeleteButton = nullptr;
        m_spCreateLabel = nullptr;
        m_spStartLabel = nullptr;
        DestroyChildWindows();
        return false;
    }
    return true;
}

bool CharSelectMenuWin::CreateParts() {
    LoginPanelBuilder kBuilder(*this);
    if (!kBuilder.CreateFrame(kLayoutFile, "Plane01", 0, 0, m_pkOwner, "CharSelectMenuWin")) {
        return false;
    }

    // The info text inside its panel image; a layout without the panel has no info text.
    m_spInfoText = kBuilder.CreateTextOver("TextPanel", kTextTop, kMadeFontSlot);
    if (m_spInfoText != nullptr) {
        if (KtTextNode* pkNode = m_spInfoText->GetTextNode()) {
            pkNode->SetWrap(true);
        }
        m_spInfoText->SetText(GetTextData(kInitialInfoText));
        if (KtTextNode* pkNode = m_spInfoText->GetTextNode()) {
            pkNode->SetLayoutOption(kInfoLineGap);
        }
        if (KtFont* pkFont = KtFont::FromSlotFont(GetFontSlot(kShownFontSlot))) {
            m_spInfoText->SetFont(pkFont);
        }
    }

    // The four buttons with their labels; a button whose normal frame is missing is left out,
    // one whose label cannot be made stays without it.
    for (const MenuButton& kButton : kButtons) {
        KtWinBut* pkButton = nullptr;
        KtWinText* pkLabel = nullptr;
        kBuilder.CreateCaptionedButton({kButton.pcNormal, kButton.pcClick, kButton.pcOver},
                                       kButton.uiCommand, kTextTop,
                                       KtFont::FromSlotFont(GetFontSlot(kShownFontSlot)), nullptr,
                                       GetTextData(kButton.uiLabelText), pkButton, pkLabel);
        if (pkButton == nullptr) {
            continue;
        }
        if (pkLabel != nullptr) {
            pkLabel->SetColorF(kHighlightColour);
        }
        switch (kButton.uiCommand) {
        case kCreateCommand:
            pkButton->SetClickSound(false);
            m_spCreateLabel = pkLabel;
            break;
        case kDeleteCommand:
            m_spDeleteButton = pkButton;
            break;
        case kStartCommand:
            m_spStartButton = pkButton;
            m_spStartLabel = pkLabel;
            break;
        default:
            m_spBackButton = pkButton;
            break;
        }
    }

    const KtScreenSize& kScreen = KtGetScreenSize();
    std::int32_t iLeft = 0;
    if (kScreen.m_uiWidth == kMiddleWidth) {
        iLeft = kMiddleLeft;
    } else if (kScreen.m_uiWidth == kNarrowWidth) {
        iLeft = kNarrowLeft;
    }
    kBuilder.PlaceAtBottom(iLeft);
    return true;
}

void CharSelectMenuWin::Update(float fTime) {
    KtWinFrame::Update(fTime);
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    NiInputKeyboard* pkKeyboard = kWindows.GetKeyboard();
    // A modal box takes Escape for itself (a message box answers with it, then is destroyed
    // before this update): the same press must not also leave character select and close both
    // connections.
    const bool bModal = m_bModalAtLastUpdate || kWindows.GetModalWindow() != nullptr;
    m_bModalAtLastUpdate = kWindows.GetModalWindow() != nullptr;
    if (m_pkOwner != nullptr && pkKeyboard != nullptr && !bModal &&
        pkKeyboard->KeyWasPressed(NiInputKeyboard::KEY_ESCAPE)) {
        m_pkOwner->OnBack();
    }
}

void CharSelectMenuWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam /*uiParam*/) {
    if (m_pkOwner == nullptr) {
        return;
    }
    switch (uiCommandId) {
    case kCreateCommand:
        m_pkOwner->OnCreate();
        break;
    case kDeleteCommand:
        m_pkOwner->OnDelete();
        break;
    case kStartCommand:
        m_pkOwner->OnStart();
        break;
    case kBackCommand:
        m_pkOwner->OnBack();
        break;
    default:
        break;
    }
}

void CharSelectMenuWin::EnableAllKeepBack(bool bEnable) {
    SetEnableTree(bEnable);
    if (m_spBackButton != nullptr) {
        m_spBackButton->SetEnable(true);
        m_spBackButton->SetEnableTree(true);
    }
}

void CharSelectMenuWin::HighlightStart(bool bStart) {
    if (m_spStartLabel != nullptr) {
        m_spStartLabel->SetColorF(bStart ? kHighlightColour : kNormalColour);
    }
    if (m_spCreateLabel != nullptr) {
        m_spCreateLabel->SetColorF(bStart ? kNormalColour : kHighlightColour);
    }
}

void CharSelectMenuWin::EnableStartDelete(bool bEnable) {
    if (m_spStartButton != nullptr) {
        m_spStartButton->SetEnable(bEnable);
    }
    if (m_spDeleteButton != nullptr) {
        m_spDeleteButton->SetEnable(bEnable);
    }
}

void CharSelectMenuWin::ShowCharInfo(const CharListEntry& kEntry) {
    if (m_spInfoText == nullptr) {
        return;
    }
    char acName[17];
    kEntry.GetName(acName);
    const Name12 kMapName = kEntry.GetMapName();
    const bool bGuildMap =
        std::memcmp(kMapName.m_aucBytes, kGuildMapPrefix, kGuildMapPrefixLength) == 0;
    const std::uint8_t* pucMap = FindMapInfoByName(bGuildMap ? Name12(kGuildMapPrefix) : kMapName);
    if (pucMap == nullptr) {
        return;
    }
    char acMapName[kMapDisplayNameSize + 1];
    CopyRowText(pucMap, kMapDisplayNameOffset, kMapDisplayNameSize, acMapName, sizeof(acMapName));

    char acText[kInfoTextSize];
    if (kMapName.Equals(Name12(kPrisonMap))) {
        FormatDisplayText(acText, sizeof(acText), GetTextData(kPrisonInfoFormat), acName,
                          acMapName);
    } else {
        char acClassName[kClassNameTextSize + 1];
        ClassNameText(ClassIdOf(kEntry.GetAppearance()), acClassName);
        FormatDisplayText(acText, sizeof(acText), GetTextData(kInfoFormat), acName,
                          static_cast<std::int32_t>(kEntry.GetLevel()), acClassName, acMapName);
    }
    m_spInfoText->SetText(acText);
}

void CharSelectMenuWin::ShowNoCharacter() {
    if (m_spInfoText != nullptr) {
        m_spInfoText->SetText(GetTextData(kNoCharacterText));
    }
}
