/*
 * Builds a message box whose kind selects its buttons, and delivers one answer from it. Create
 * lays out the panel, the text lines and the buttons, then clears the targets, so a caller sets
 * the targets only after creation. A button command or the Escape key leads to Answer, which posts
 * the stored message to the frame work or window, raises the answer event and posts the box's own
 * destruction. SetText spreads a text over the fixed lines and can be called again to replace it.
 */
#include "client/ui/KtMsgBoxWin.h"

#include <cstdint>
#include <iterator>

#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/ui/KtEscapeHook.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtFrameWork.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtTextFit.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/MessageWin.h"
#include "engine/app/NiInputKeyboard.h"

// The box only ever sets this to true, on answer 0. Code that waits for a new acknowledgement has
// to clear it beforehand.
bool MsgBoxAcknowledged = false;

namespace {

// The confirm and cancel labels, and the labels of kinds 4 to 6.
constexpr std::uint32_t kConfirmText = MessageWin::kConfirmTextId;
constexpr std::uint32_t kCancelText = 2292357089;

// A row names the nodes of the normal, click and over pictures, then the command id and the
// label's text id. The command id is also the answer number, as OnCommand maps 0, 1 and 2 straight
// to the three answers, so reordering rows is harmless but renumbering them changes which message
// is posted.
constexpr KtMsgBoxWin::ButtonSpec kKind1[] = {
    {"BtnNor01", "BtnClick01", "BtnOver01", 0, kConfirmText},
};
constexpr KtMsgBoxWin::ButtonSpec kKind2[] = {
    {"BtnNor02", "BtnClick02", "BtnOver02", 0, kConfirmText},
    {"BtnNor03", "BtnClick03", "BtnOver03", 1, kCancelText},
};
constexpr KtMsgBoxWin::ButtonSpec kKind3[] = {
    {"BtnNor01", "BtnClick01", "BtnOver01", 0, kCancelText},
};
// The first button takes its normal picture from "BtnNor05" and the others from the "02" nodes.
constexpr KtMsgBoxWin::ButtonSpec kKind4[] = {
    {"BtnNor05", "BtnClick02", "BtnOver02", 0, 1113563817},
    {"BtnNor01", "BtnClick01", "BtnOver01", 1, 1403753881},
    {"BtnNor04", "BtnClick04", "BtnOver04", 2, kCancelText},
};
constexpr KtMsgBoxWin::ButtonSpec kKind5[] = {
    {"BtnNor02", "BtnClick02", "BtnOver02", 0, 2462169771},
    {"BtnNor03", "BtnClick03", "BtnOver03", 1, 2598894567},
};
constexpr KtMsgBoxWin::ButtonSpec kKind6[] = {
    {"BtnNor02", "BtnClick02", "BtnOver02", 0, 1263611766},
    {"BtnNor03", "BtnClick03", "BtnOver03", 1, 1536257685},
};

// The alignment of a lone line (centred) and of several lines (left).
constexpr std::uint32_t kOneLineAlign = KtWinText::ALIGN_CENTRE;
constexpr std::uint32_t kLinesAlign = 0;
// The labels are centred both ways.
constexpr std::uint32_t kLabelAlign = KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE;
// The lines' margin inside the panel.
constexpr std::int32_t kLineMargin = 8;

} // namespace

KtMsgBoxWin::KtMsgBoxWin()
    : m_iKind(0), m_akAnswer{}, m_pkTargetWin(nullptr), m_kWinMessage1{}, m_kWinMessage2{},
      m_pkTargetFrameWork(nullptr), m_bAnswered(false) {}

KtMsgBoxWin::~KtMsgBoxWin() = default;

KtMsgBoxWin* KtMsgBoxWin::CreateMsgBox(std::int32_t iKind) {
    return KtCreateWin<KtMsgBoxWin>([&](KtMsgBoxWin& kWin) { return kWin.Create(iKind); });
}

// An unknown kind yields a count of 0 with a null table; CreateParts then skips its button loop
// and never reads the pointer.
const KtMsgBoxWin::ButtonSpec* KtMsgBoxWin::GetButtonSpecs(std::int32_t iKind,
                                                           std::uint32_t& ruiCount) {
    switch (iKind) {
    case 1:
        ruiCount = std::size(kKind1);
        return kKind1;
    case 2:
        ruiCount = std::size(kKind2);
        return kKind2;
    case 3:
        ruiCount = std::size(kKind3);
        return kKind3;
    case 4:
        ruiCount = std::size(kKind4);
        return kKind4;
    case 5:
        ruiCount = std::size(kKind5);
        return kKind5;
    case 6:
        ruiCount = std::size(kKind6);
        return kKind6;
    default:
        ruiCount = 0;
        return nullptr;
    }
}

bool KtMsgBoxWin::Create(std::int32_t iKind) {
    if (!CreateParts(iKind)) {
        // The lines, backdrop and buttons made so far are registered windows of their own.
        for (NiRefPtr<KtWinText>& spLine : m_aspLines) {
            spLine = nullptr;
        }
        // The line references are released first, so a failed box keeps no pointers to the
        // children destroyed here and SetText finds no font to work with.
        DestroyChildWindows();
        return false;
    }
    // The kind is stored only once all parts exist. Until then it is 0, for which the Escape
    // handling gives no answer.
    m_iKind = iKind;
    const KtScreenSize& kScreen = KtGetScreenSize();
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, 0.5f, 0.5f);
    // Targets start out empty, so anything set before Create is lost. The answer records are not
    // touched here; they are zeroed by the constructor.
    SetEventTarget(nullptr);
    m_pkTargetFrameWork = nullptr;
    m_pkTargetWin = nullptr;
    m_kWinMessage1 = {};
    m_kWinMessage2 = {};
    return true;
}

bool KtMsgBoxWin::CreateParts(std::int32_t iKind) {
    // The panel and all buttons draw from this one texture, so its absence ends the build before
    // any window is made.
    NiSourceTexture* pkButtonTexture = GetSlotTexture(kButtonTextureSlot);
    if (pkButtonTexture == nullptr) {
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
        KtImageSet::CreateFromLayout(spLayout, "Panel01", iX, iY, pkButtonTexture);
    if (spPanel == nullptr || !KtWinFrame::Create(0, 0, spPanel, nullptr, nullptr, nullptr, 0)) {
        return false;
    }

    // The backdrop is the one part the box does without.
    NiRefPtr<KtImageSet> spTheme =
        KtImageSet::CreateFromLayout(spLayout, "Theme", iX, iY, GetSlotTexture(kThemeTextureSlot));
    if (spTheme != nullptr) {
        if (KtWinImage* pkTheme = KtWinImage::CreateImageWin(iX, iY, spTheme, this, nullptr, 0)) {
            pkTheme->SetEnable(false);
        }
    }

    KtFont* pkFont = KtFont::FromSlotFont(GetFontSlot(kFontSlot));
    if (pkFont == nullptr) {
        return false;
    }
    // The clamp matters because the height is cast to an unsigned value below, where a negative
    // size would become a huge one.
    const std::int32_t iFontHeight = pkFont->GetNominalSize() > 0 ? pkFont->GetNominalSize() : 0;
    const std::uint32_t uiWidth = GetWidth();
    // The margin is taken off both sides: a panel 200 wide leaves lines of 184. A panel of 16 or
    // less gives 0, as the unsigned subtraction would otherwise wrap around.
    const std::uint32_t uiLineWidth =
        uiWidth > 2 * static_cast<std::uint32_t>(kLineMargin) ? uiWidth - 2 * kLineMargin : 0;
    for (std::uint32_t ui = 0; ui < kLineCount; ui++) {
        // Lines are spaced by the font height plus one pixel. With a height of 12 they start at 8,
        // 21, 34 and so on.
        const std::int32_t iLineY = kLineMargin + static_cast<std::int32_t>(ui) * (iFontHeight + 1);
        m_aspLines[ui] = KtWinText::CreateText(kLineMargin, iLineY, uiLineWidth,
                                               static_cast<std::uint32_t>(iFontHeight), pkFont,
                                               this, nullptr, 0);
        if (m_aspLines[ui] == nullptr) {
            return false;
        }
        m_aspLines[ui]->SetEnable(false);
    }

    std::uint32_t uiButtons = 0;
    const ButtonSpec* pkSpecs = GetButtonSpecs(iKind, uiButtons);
    for (std::uint32_t ui = 0; ui < uiButtons; ui++) {
        const ButtonSpec& kSpec = pkSpecs[ui];
        // This lookup also sets the button's position, so a button sits where its normal node is;
        // the click and over nodes only add pictures. The first button of kind 4 therefore stands
        // at "BtnNor05".
        NiRefPtr<KtImageSet> spSet =
            KtImageSet::CreateFromLayout(spLayout, kSpec.m_pcNormal, iX, iY, pkButtonTexture);
        if (spSet == nullptr || !spSet->AddFrameFromLayout(spLayout, kSpec.m_pcClick) ||
            !spSet->AddFrameFromLayout(spLayout, kSpec.m_pcOver)) {
            return false;
        }
        KtWinBut* pkButton = KtWinBut::CreateButton(
            iX, iY, spSet, this, static_cast<std::uint32_t>(kSpec.m_iCommandId), nullptr, 0);
        if (pkButton == nullptr) {
            return false;
        }
        // Here the label is a child of the button, so it starts at 0, 0 and takes the button's
        // size.
        KtWinText* pkLabel = KtWinText::CreateText(
            0, 0, pkButton->GetWidth(), pkButton->GetHeight(), pkFont, pkButton, nullptr, 0);
        if (pkLabel == nullptr) {
            return false;
        }
        pkLabel->SetAlign(kLabelAlign);
        pkLabel->SetText(GetTextData(kSpec.m_uiTextId));
        pkLabel->SetEnable(false);
    }
    return true;
}

// Handles the Escape key and leaves the hit flag alone. Escape stands for the refusing answer
// where there is a choice: answer 1 for kind 2, answer 2 for kind 4. Kind 1 offers only
// confirmation, so there it gives answer 0. The key state is polled, so a held key can come
// through here again before the posted destruction is handled; the flag in Answer stops a second
// answer.
void KtMsgBoxWin::ProcessMouse(bool& /*rbHit*/) {
    if (!CanProcessInput()) {
        return;
    }
    NiInputKeyboard* pkKeyboard = KtWindowManager::GetInstance().GetKeyboard();
    if (pkKeyboard == nullptr || !pkKeyboard->KeyIsDown(NiInputKeyboard::KEY_ESCAPE)) {
        return;
    }
    ClearPendingEscape();
    switch (m_iKind) {
    case 1:
        Answer0();
        break;
    case 2:
    case 3:
    case 5:
    case 6:
        Answer1();
        break;
    case 4:
        Answer2();
        break;
    default:
        break;
    }
}

void KtMsgBoxWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam /*uiParam*/) {
    switch (uiCommandId) {
    case 0:
        Answer0();
        break;
    case 1:
        Answer1();
        break;
    case 2:
        Answer2();
        break;
    default:
        break;
    }
}

void KtMsgBoxWin::SetTargetWindow(KtWin* pkWin, std::int32_t iMessage1, std::int32_t iA1,
                                  std::int32_t iB1, std::int32_t iMessage2, std::int32_t iA2,
                                  std::int32_t iB2) {
    // This target is used only while no frame work is set, because Answer looks at the frame work
    // first. A message number of 0 means that nothing is posted for that answer.
    m_pkTargetWin = pkWin;
    m_kWinMessage1 = {iMessage1, iA1, iB1};
    m_kWinMessage2 = {iMessage2, iA2, iB2};
}

void KtMsgBoxWin::SetResultMessages(KtFrameWork* pkFrameWork, const KtFrameWorkMessage* pkRecord1,
                                    const KtFrameWorkMessage* pkRecord2) {
    SetEventTarget(pkFrameWork);
    m_pkTargetFrameWork = pkFrameWork;
    // Records are copied, so the caller's may be temporary. A null record leaves the stored one as
    // it was.
    if (pkRecord1 != nullptr) {
        m_akAnswer[0] = *pkRecord1;
    }
    if (pkRecord2 != nullptr) {
        m_akAnswer[1] = *pkRecord2;
    }
}

void KtMsgBoxWin::SetResultMessages3(KtFrameWork* pkFrameWork, const KtFrameWorkMessage* pkRecord1,
                                     const KtFrameWorkMessage* pkRecord2,
                                     const KtFrameWorkMessage* pkRecord3) {
    SetResultMessages(pkFrameWork, pkRecord1, pkRecord2);
    if (pkRecord3 != nullptr) {
        m_akAnswer[2] = *pkRecord3;
    }
}

// Clears every line before looking at the text, so a null or empty text blanks the box. The text
// is then cut piece by piece to the width of the first line, which all lines share; whatever is
// left after the last line is not shown.
void KtMsgBoxWin::SetText(const char* pcText) {
    for (const NiRefPtr<KtWinText>& spLine : m_aspLines) {
        if (spLine != nullptr) {
            spLine->SetText(nullptr);
        }
    }
    KtFont* pkFont = m_aspLines[0] != nullptr ? m_aspLines[0]->GetFont() : nullptr;
    if (pcText == nullptr || pcText[0] == '\0' || pkFont == nullptr) {
        return;
    }
    const std::int32_t iWidth = static_cast<std::int32_t>(m_aspLines[0]->GetWidth());
    std::uint32_t uiUsed = 0;
    while (uiUsed < kLineCount && *pcText != '\0') {
        char acLine[kLineBufferSize];
        const std::uint32_t uiFit =
            FitTextToWidth(acLine, sizeof(acLine), pcText, pkFont->GetDC(), iWidth);
        // A fit of 0 would leave the text pointer where it is and fill all remaining lines with
        // nothing, so the loop ends. The upper bound keeps one byte free for the terminator
        // written next.
        if (uiFit == 0 || uiFit >= sizeof(acLine)) {
            break;
        }
        acLine[uiFit] = '\0';
        m_aspLines[uiUsed]->SetText(acLine);
        pcText += uiFit;
        uiUsed++;
    }
    // The alignment depends on how many lines were filled: one is centred, two or more are all set
    // to the left. When none was filled the earlier alignment stays.
    if (uiUsed == 1) {
        m_aspLines[0]->SetAlign(kOneLineAlign);
    } else if (uiUsed > 1) {
        for (const NiRefPtr<KtWinText>& spLine : m_aspLines) {
            spLine->SetAlign(kLinesAlign);
        }
    }
}

void KtMsgBoxWin::Answer0() {
    Answer(0);
}

void KtMsgBoxWin::Answer1() {
    Answer(1);
}

void KtMsgBoxWin::Answer2() {
    Answer(2);
}

KtWinText* KtMsgBoxWin::GetLine(std::uint32_t uiLine) const {
    return uiLine < kLineCount ? static_cast<KtWinText*>(m_aspLines[uiLine]) : nullptr;
}

void KtMsgBoxWin::ShowWithText(const char* pcText, bool bModal) {
    // The text goes in before the box is shown, so it does not come up with the lines of an
    // earlier text.
    SetText(pcText);
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    if (bModal) {
        kManager.ShowModal(this);
    } else {
        kManager.ShowWindow(this);
    }
}

void KtMsgBoxWin::Answer(std::uint32_t uiAnswer) {
    // Only the first answer counts. The box lives on until its posted destroy message is handled,
    // and a second click or key press in that time must not post the result again.
    if (m_bAnswered) {
        return;
    }
    m_bAnswered = true;
    // A frame work takes precedence over a target window and has a record for each of the three
    // answers. A window has messages for answers 0 and 1 only, so answer 2 posts nothing to it.
    if (m_pkTargetFrameWork != nullptr) {
        const KtFrameWorkMessage& kRecord = m_akAnswer[uiAnswer];
        m_pkTargetFrameWork->PostMessage(kRecord.m_uiMessage, kRecord.m_uiParamA,
                                         kRecord.m_uiParamB);
    } else if (uiAnswer < 2 && m_pkTargetWin != nullptr) {
        const WindowMessage& kMessage = uiAnswer == 0 ? m_kWinMessage1 : m_kWinMessage2;
        if (kMessage.m_iMessage != 0) {
            KtWin::PostWinMsg(
                m_pkTargetWin, static_cast<std::uint32_t>(kMessage.m_iMessage),
                static_cast<KtWinMsgParam>(static_cast<std::intptr_t>(kMessage.m_iA)),
                static_cast<KtWinMsgParam>(static_cast<std::intptr_t>(kMessage.m_iB)));
        }
    }
    // The event knows two outcomes: 0 stays 0, while 1 and 2 both become 1. A listener that must
    // tell answer 1 from answer 2 in a box of kind 4 needs the frame work records instead. The
    // direction differs too, up for 0 and down for the others.
    std::int32_t iDatum = uiAnswer == 0 ? 0 : 1;
    RaiseEvent(kAnswerEvent, &iDatum, uiAnswer == 0 ? KtEventNode::kUp : KtEventNode::kDown);
    if (uiAnswer == 0) {
        MsgBoxAcknowledged = true;
    }
    // The box is destroyed by a posted message and not directly, since this runs inside its own
    // command or input handling.
    KtWin::PostWinMsg(this, MSG_DESTROY, 0, 0);
}
