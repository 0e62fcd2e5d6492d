#include "client/shell/login/CharCreateWin.h"

#include <cstring>
#include <vector>

#include "client/characters/CharAppearance.h"
#include "client/characters/LookTables.h"
#include "client/characters/Portrait.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/shell/NameLookups.h"
#include "client/shell/login/CharCreateFrameWork.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"
#include "engine/core/geometry/NiTriShape.h"
#include "platform/win32/WinWindow.h"

namespace {

// The font slot of the texts and of the name box, and the name box's key flags.
constexpr int kFontSlot = 0;
constexpr std::uint32_t kNameKeyFlags = 3;

// Where the frame is made before it is placed, and where it is placed.
constexpr std::int32_t kMadeX = 48;
constexpr std::int32_t kMadeY = 47;
constexpr std::uint32_t kNarrowWidth = 800;
constexpr std::int32_t kNarrowLeft = 10;
constexpr std::int32_t kTop = 10;

// A row's label lies 60 pixels left of its node, both texts 4 pixels below it; the name box
// 2 pixels right of and 6 below its node.
constexpr std::int32_t kLabelLeft = 60;
constexpr std::int32_t kTextDown = 4;
constexpr std::int32_t kNameBoxRight = 2;
constexpr std::int32_t kNameBoxDown = 6;

// The classes of the five cards.
constexpr std::uint8_t kCardClasses[] = {1, 6, 11, 16, 21};

// The name fields of the rows read: "ClassName.brn" at 21, "FaceInfo.brn" at 1 up to its grade
// at 33, "HairInfo.brn" at 33 up to its grade at 65, "HairColorInfo.brn" at 16 up to 61.
constexpr std::size_t kClassNameSize = 64;
constexpr std::size_t kFaceNameOffset = 1;
constexpr std::size_t kFaceNameSize = 32;
constexpr std::size_t kHairNameOffset = 33;
constexpr std::size_t kHairNameSize = 32;
constexpr std::size_t kHairColorNameOffset = 16;
constexpr std::size_t kHairColorNameSize = 45;
constexpr std::size_t kLongestName = 64;

const NiColorRGBA kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// One row: its node, label text and its arrows' nodes and commands (none for the first two).
struct InfoRow {
    const char* pcNode;
    std::uint32_t uiLabelText;
    const char* apcPrev[3];
    const char* apcNext[3];
    std::uint32_t uiPrevCommand;
    std::uint32_t uiNextCommand;
};

constexpr InfoRow kRows[CharCreateWin::kRowCount] = {
    {"Sex", 2528283296, {nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}, 0, 0},
    {"Job", 2359531499, {nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}, 0, 0},
    {"Hair",
     1185189013,
     {"HairArrowLNor", "HairArrowLClick", "HairArrowLOver"},
     {"HairArrowRNor", "HairArrowRClick", "HairArrowROver"},
     CharCreateWin::kFacePrevCommand,
     CharCreateWin::kFaceNextCommand},
    {"Color",
     1219596949,
     {"ColorArrowLNor", "ColorArrowLClick", "ColorArrowLOver"},
     {"ColorArrowRNor", "ColorArrowRClick", "ColorArrowROver"},
     CharCreateWin::kHairPrevCommand,
     CharCreateWin::kHairNextCommand},
    {"Face",
     2511246755,
     {"FaceArrowLNor", "FaceArrowLClick", "FaceArrowLOver"},
     {"FaceArrowRNor", "FaceArrowRClick", "FaceArrowROver"},
     CharCreateWin::kHairColorPrevCommand,
     CharCreateWin::kHairColorNextCommand},
};

// Size
//   A node's width or height as a window size (0 for a negative one).
std::uint32_t Size(std::int32_t iValue) {
    return iValue > 0 ? static_cast<std::uint32_t>(iValue) : 0u;
}

// RowText
//   The zero-ended text of at most uiField bytes at uiOffset of a table row, cut at the row's
//   end; false for null or a row too short to hold its first byte.
bool RowText(const std::uint8_t* pucRow, std::size_t uiOffset, std::size_t uiField,
             char (&acOut)[kLongestName + 1]) {
    acOut[0] = '\0';
    const std::size_t uiRowSize = DataTable::GetRecordDataSizeOf(pucRow);
    if (pucRow == nullptr || uiRowSize <= uiOffset) {
        return false;
    }
    std::size_t uiCount = uiRowSize - uiOffset;
    uiCount = uiCount < uiField ? uiCount : uiField;
    uiCount = uiCount < kLongestName ? uiCount : kLongestName;
    std::size_t i = 0;
    for (; i < uiCount && pucRow[uiOffset + i] != 0; i++) {
        acOut[i] = static_cast<char>(pucRow[uiOffset + i]);
    }
    acOut[i] = '\0';
    return true;
}

// SetTextIfChanged
//   Sets the text window's text unless it shows that text already.
void SetTextIfChanged(KtWinText* pkText, const char* pcText) {
    if (pkText == nullptr) {
        return;
    }
    const char* pcShown = pkText->GetText();
    if (std::strcmp(pcShown != nullptr ? pcShown : "", pcText) != 0) {
        pkText->SetText(pcText);
    }
}

// Step
//   The position one step (-1 or +1) on in a list of uiCount entries (at least one), wrapping
//   from the first to the last and back; a position outside the list steps from its end.
std::int32_t Step(std::int32_t iPosition, std::int32_t iStep, std::size_t uiCount) {
    const std::int32_t iLast = static_cast<std::int32_t>(uiCount) - 1;
    const std::int32_t iNext = iPosition + iStep;
    if (iStep < 0) {
        return iNext < 0 || iNext > iLast ? iLast : iNext;
    }
    return iNext < 0 || iNext > iLast ? 0 : iNext;
}

// CreateArrow
//   The arrow button of the three nodes drawn with the texture, at the normal node's position;
//   null when its normal node is missing.
KtWinBut* CreateArrow(NiNode* pkLayout, const char* const (&apcNodes)[3], NiTexture* pkTexture,
                      std::uint32_t uiCommand, KtWin* pkParent) {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spSet =
        KtImageSet::CreateFromLayout(pkLayout, apcNodes[0], iX, iY, pkTexture);
    if (spSet == nullptr) {
        return nullptr;
    }
    spSet->AddFrameFromLayout(pkLayout, apcNodes[1]);
    spSet->AddFrameFromLayout(pkLayout, apcNodes[2]);
    return KtWinBut::CreateButton(iX, iY, spSet, pkParent, uiCommand, nullptr, 0);
}

} // namespace

CharCreateWin::CharCreateWin()
    : m_pkAppearance(nullptr), m_iHairPosition(0), m_iHairColorPosition(0), m_iFacePosition(0),
      m_pkOwner(nullptr) {}

CharCreateWin::~CharCreateWin() {
    ReleaseParts();
    Portrait::ReleaseAll();
}

CharCreateWin* CharCreateWin::CreateCharCreateWin(CharAppearance* pkAppearance,
                                                  CharCreateFrameWork* pkOwner) {
    return KtCreateWin<CharCreateWin>(
        [&](CharCreateWin& kWin) { return kWin.Create(pkAppearance, pkOwner); });
}

bool CharCreateWin::Create(CharAppearance* pkAppearance, CharCreateFrameWork* pkOwner) {
    m_pkAppearance = pkAppearance;
    m_pkOwner = pkOwner;
    m_iHairPosition = 0;
    m_iHairColorPosition = 0;
    m_iFacePosition = 0;
    if (!CreateParts()) {
        // The parts made so far are registered windows of their own.
        ReleaseParts();
        DestroyChildWindows();
        return false;
    }
    return true;
}

void CharCreateWin::ReleaseParts() {
    m_spPortrait = nullptr;
    m_spNameBox = nullptr;
    for (std::uint32_t ui = 0; ui < kRowCount; ui++) {
        m_aspValueTexts[ui] = nullptr;
        m_aspLabelTexts[ui] = nullptr;
    }
}

bool CharCreateWin::CreateParts() {
    NiTexture* pkTexture = GetSlotTexture(kTextureSlot);
    if (pkTexture == nullptr) {
        return false;
    }
    NiNodePtr spLayout;
    if (!KtLayout::LoadNif(JoinPath(GetMenuDir(), kLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        return false;
    }
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spPanel =
        KtImageSet::CreateFromLayout(spLayout, "Panel", iX, iY, pkTexture);
    if (spPanel == nullptr ||
        !KtWinFrame::Create(kMadeX, kMadeY, spPanel, nullptr, m_pkOwner, "CharCreateWin", 0)) {
        return false;
    }

    // The rows: label, value and, for the last three, the two arrows.
    for (std::uint32_t ui = 0; ui < kRowCount; ui++) {
        const InfoRow& kRow = kRows[ui];
        std::int32_t iW = 0;
        std::int32_t iH = 0;
        if (!KtLayout::GetNodeRect(spLayout, kRow.pcNode, iX, iY, iW, iH)) {
            return false;
        }
        m_aspLabelTexts[ui] =
            KtWinText::CreateText(iX - kLabelLeft, iY + kTextDown, Size(iW), Size(iH),
                                  KtFont::FromSlotFont(GetFontSlot(kFontSlot)), this, nullptr, 0);
        m_aspValueTexts[ui] =
            KtWinText::CreateText(iX, iY + kTextDown, Size(iW), Size(iH),
                                  KtFont::FromSlotFont(GetFontSlot(kFontSlot)), this, nullptr, 0);
        if (m_aspLabelTexts[ui] == nullptr || m_aspValueTexts[ui] == nullptr) {
            return false;
        }
        m_aspLabelTexts[ui]->SetAlign(0);
        m_aspLabelTexts[ui]->SetColorF(kWhite);
        m_aspLabelTexts[ui]->SetText(GetTextData(kRow.uiLabelText));
        m_aspValueTexts[ui]->SetAlign(KtWinText::ALIGN_CENTRE);
        m_aspValueTexts[ui]->SetEnable(false);
        if (kRow.apcPrev[0] != nullptr) {
            CreateArrow(spLayout, kRow.apcPrev, pkTexture, kRow.uiPrevCommand, this);
            CreateArrow(spLayout, kRow.apcNext, pkTexture, kRow.uiNextCommand, this);
        }
    }

    // The face portrait over the mask geometry; the default portrait until the face is drawn.
    // Its mesh keeps the layout's vertices, so its place comes off them once, here.
    auto* pkMask = NiDynamicCast<NiTriShape>(spLayout->FindObjectByName("Face_Mask"));
    std::int32_t iW = 0;
    std::int32_t iH = 0;
    if (pkMask == nullptr || !KtLayout::GetNodeRect(spLayout, "Face_Mask", iX, iY, iW, iH)) {
        return false;
    }
    NiRefPtr<NiTriShape> spMask = pkMask;
    spMask->SetTranslate(spMask->GetTranslate() -
                         NiPoint3(static_cast<float>(iX), static_cast<float>(iY), 0.0f));
    m_spPortrait = KtPortraitWin::CreatePortraitWin(iX, iY, spMask, this);
    if (m_spPortrait == nullptr) {
        return false;
    }
    m_spPortrait->SetPortraitTexture(Portrait::GetDefaultTexture());
    m_spPortrait->SetEnable(false);

    // The name box with its label.
    if (!KtLayout::GetNodeRect(spLayout, "Name", iX, iY, iW, iH)) {
        return false;
    }
    m_spNameBox = KtWinInput::CreateInputWin(
        iX + kNameBoxRight, iY + kNameBoxDown, Size(iW - kNameBoxRight), Size(iH), this,
        WS_CHILD | WS_VISIBLE, kNameLength, kNameKeyFlags, false, kFontSlot, true);
    if (m_spNameBox == nullptr) {
        return false;
    }
    m_spNameBox->SetFocus();
    KtWinText* pkNameLabel =
        KtWinText::CreateText(iX - kLabelLeft, iY + kTextDown, Size(iW), Size(iH),
                              KtFont::FromSlotFont(GetFontSlot(kFontSlot)), this, nullptr, 0);
    if (pkNameLabel == nullptr) {
        return false;
    }
    pkNameLabel->SetText(GetTextData(kNameLabelText));
    pkNameLabel->SetColorF(kWhite);
    pkNameLabel->SetAlign(0);
    pkNameLabel->SetEnable(false);

    SetPosition(KtGetScreenSize().m_uiWidth == kNarrowWidth ? kNarrowLeft : 0, kTop);
    SetDraggable(false);
    return true;
}

void CharCreateWin::Update(float fTime) {
    KtWinFrame::Update(fTime);
    if (m_pkAppearance == nullptr) {
        return;
    }
    char acName[kLongestName + 1];

    // The class's name; empty without its row.
    const ClassNameHolder* pkClasses = ClassNameHolder::Instance();
    const std::uint8_t* pucClass =
        pkClasses != nullptr ? pkClasses->GetTable().GetRecord(m_pkAppearance->GetClassId())
                             : nullptr;
    RowText(pucClass, kClassNameTextOffset, kClassNameSize, acName);
    SetTextIfChanged(m_aspValueTexts[kClassRow], acName);

    SetTextIfChanged(m_aspValueTexts[kGenderRow],
                     GetTextData(m_pkAppearance->GetGender() != 0 ? kMaleText : kFemaleText));

    // The face at the face position; the no-face text without its row.
    const std::uint8_t* pucFace =
        m_iFacePosition >= 0 ? FindFaceInfo(static_cast<std::uint32_t>(m_iFacePosition)) : nullptr;
    SetTextIfChanged(m_aspValueTexts[kFaceRow],
                     RowText(pucFace, kFaceNameOffset, kFaceNameSize, acName)
                         ? acName
                         : GetTextData(kNoFaceText));

    // The hair and the hair colour stay as they are without their rows.
    if (RowText(FindHairInfo(m_pkAppearance->GetHairId()), kHairNameOffset, kHairNameSize,
                acName)) {
        SetTextIfChanged(m_aspValueTexts[kHairRow], acName);
    }
    if (RowText(FindHairColorInfo(m_pkAppearance->GetHairColor()), kHairColorNameOffset,
                kHairColorNameSize, acName)) {
        SetTextIfChanged(m_aspValueTexts[kHairColorRow], acName);
    }
}

void CharCreateWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam /*uiParam*/) {
    if (m_pkAppearance == nullptr) {
        return;
    }
    switch (uiCommandId) {
    case kFacePrevCommand:
        StepFace(-1);
        break;
    case kFaceNextCommand:
        StepFace(1);
        break;
    case kHairPrevCommand:
        StepHair(-1);
        break;
    case kHairNextCommand:
        StepHair(1);
        break;
    case kHairColorPrevCommand:
        StepHairColor(-1);
        break;
    case kHairColorNextCommand:
        StepHairColor(1);
        break;
    default:
        break;
    }
}

void CharCreateWin::SetShow(bool bShow) {
    KtWinFrame::SetShow(bShow);
    if (bShow && m_spNameBox != nullptr) {
        m_spNameBox->SetFocus();
    }
}

void CharCreateWin::StepFace(std::int32_t iStep) {
    // The list gives the count; the position itself is the face row.
    const std::vector<std::uint8_t> kFaces = GetCreationFaceRows();
    if (kFaces.empty()) {
        m_iFacePosition = 0;
    } else {
        m_iFacePosition = Step(m_iFacePosition, iStep, kFaces.size());
        if (FindFaceInfo(static_cast<std::uint32_t>(m_iFacePosition)) != nullptr) {
            m_pkAppearance->SetFace(static_cast<std::uint8_t>(m_iFacePosition));
        } else {
            m_iFacePosition = 0;
        }
    }
    if (m_pkOwner != nullptr) {
        m_pkOwner->ApplyFace();
    }
}

void CharCreateWin::StepHair(std::int32_t iStep) {
    const std::vector<std::uint8_t> kHairs =
        GetCreationHairRows(m_pkAppearance->GetClassId(), m_pkAppearance->GetGender());
    if (kHairs.empty()) {
        m_iHairPosition = 0;
        m_pkAppearance->SetHairId(0);
    } else {
        m_iHairPosition = Step(m_iHairPosition, iStep, kHairs.size());
        m_pkAppearance->SetHairId(kHairs[static_cast<std::size_t>(m_iHairPosition)]);
    }
    if (m_pkOwner != nullptr) {
        m_pkOwner->ApplyHair();
    }
}

void CharCreateWin::StepHairColor(std::int32_t iStep) {
    const std::vector<std::uint8_t> kColors = GetCreationHairColorRows();
    if (kColors.empty()) {
        m_iHairColorPosition = 0;
        m_pkAppearance->SetHairColor(0);
    } else {
        m_iHairColorPosition = Step(m_iHairColorPosition, iStep, kColors.size());
        m_pkAppearance->SetHairColor(kColors[static_cast<std::size_t>(m_iHairColorPosition)]);
    }
    if (m_pkOwner != nullptr) {
        m_pkOwner->ApplyHairColor();
    }
}

void CharCreateWin::SetCardClass(std::uint32_t uiCardIndex) {
    if (m_pkAppearance == nullptr || uiCardIndex >= sizeof(kCardClasses)) {
        return;
    }
    m_pkAppearance->SetClassId(kCardClasses[uiCardIndex]);
    FollowHairList();
}

void CharCreateWin::SetCardGender(bool bMale) {
    if (m_pkAppearance == nullptr) {
        return;
    }
    m_pkAppearance->SetGender(bMale ? 1 : 0);
    FollowHairList();
}

void CharCreateWin::FollowHairList() {
    const std::vector<std::uint8_t> kHairs =
        GetCreationHairRows(m_pkAppearance->GetClassId(), m_pkAppearance->GetGender());
    if (m_iHairPosition >= 0 && static_cast<std::size_t>(m_iHairPosition) < kHairs.size()) {
        m_pkAppearance->SetHairId(kHairs[static_cast<std::size_t>(m_iHairPosition)]);
    } else {
        m_iHairPosition = 0;
        m_pkAppearance->SetHairId(kHairs.empty() ? 0 : kHairs[0]);
    }
    if (m_pkOwner != nullptr) {
        m_pkOwner->RebuildPreviews();
    }
}

void CharCreateWin::DropNameFocus() {
    if (m_spNameBox != nullptr) {
        m_spNameBox->KillFocus(true);
    }
}

void CharCreateWin::FocusAndClearName() {
    if (m_spNameBox != nullptr) {
        m_spNameBox->SetFocus();
        m_spNameBox->ClearText();
    }
}

const char* CharCreateWin::GetNameText() const {
    if (m_spNameBox == nullptr) {
        return "";
    }
    const char* pcText = m_spNameBox->GetText();
    return pcText != nullptr ? pcText : "";
}

KtWinText* CharCreateWin::GetValueText(std::uint32_t uiRow) const {
    return uiRow < kRowCount ? static_cast<KtWinText*>(m_aspValueTexts[uiRow]) : nullptr;
}

KtWinText* CharCreateWin::GetLabelText(std::uint32_t uiRow) const {
    return uiRow < kRowCount ? static_cast<KtWinText*>(m_aspLabelTexts[uiRow]) : nullptr;
}
