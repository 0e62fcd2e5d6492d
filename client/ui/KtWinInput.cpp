/*
 * Builds a text input box from cooperating parts and moves text, focus and caret state between
 * them. Create makes the edit control, the mirror text, an optional button and the caret in that
 * order, and undoes the earlier ones when a later one fails. Text calls go to the edit control,
 * colours to the mirror and caret. SetFocus and KillFocus claim and give up the shared pointer
 * behind GetFocusedInputBox, and Update reads it through HasFocus to decide whether the caret
 * blinks or hides. Until Create succeeds the parts can be null, so the public methods test them
 * before use.
 */
#include "client/ui/KtWinInput.h"
#include "client/ui/KtMainWindow.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "client/services/Fonts.h"
#include "client/ui/KtEditCtrl.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinEditText.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinInputFocus.h"
#include "engine/app/NiApplication.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win32/Imm.h"
#include "platform/win32/WinEdit.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinWindow.h"

namespace {

// The caret blink time in milliseconds, read from the system by the first box made.
std::uint32_t g_uiCaretBlinkMs = 0;
// Separate from the time itself, so that a reading of 0 still counts as read and is not asked for
// again.
bool g_bCaretBlinkRead = false;

// The caret quad's width, and how far above a line's top it starts.
constexpr std::uint32_t kCaretWidth = 2;
constexpr float kCaretRise = 2.0f;

// The layout format the caret is measured with: left, top.
constexpr std::uint32_t kCaretFormat = 0x11;

// CreateCaret
//   An untextured 2 x (line height + 2) quad with a white emissive material whose vertex
//   colours are ignored, raised 2 pixels; null when it cannot be made.
NiRefPtr<NiScreenElements> CreateCaret(std::uint32_t uiLineHeight) {
    NiRefPtr<NiScreenElementsData> spData =
        new NiScreenElementsData(false, false, 0, 1, 1, 4, 1, 2, 1);
    // A negative index means no polygon was added, and the rectangle must not be set on it.
    const int iPolygon = spData->Insert(4);
    // For a line height of 16 the quad is 2 x 18: the extra 2 pixels make up for the raise by
    // kCaretRise, so the caret still reaches the bottom of the line.
    if (iPolygon < 0 || !spData->SetRectangle(iPolygon, 0.0f, 0.0f, static_cast<float>(kCaretWidth),
                                              static_cast<float>(uiLineHeight + 2))) {
        return nullptr;
    }
    spData->UpdateBound();
    NiRefPtr<NiScreenElements> spCaret = new NiScreenElements(spData);
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    spCaret->AttachPropertyRef(spMaterial);
    NiRefPtr<NiVertexColorProperty> spVertexColor = new NiVertexColorProperty;
    spVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    // With vertex colours ignored and lighting reduced to the emissive term, the material's
    // emittance alone gives the caret its colour. That is why SetCaretColor changes nothing else.
    spVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    spCaret->AttachPropertyRef(spVertexColor);
    spCaret->SetTranslate(0.0f, -kCaretRise, 0.0f);
    return spCaret;
}

// TimeToMs
//   Seconds as whole milliseconds, truncated; a negative or not-a-number time is 0 and a
//   time past the 32-bit range stays at its end.
std::uint32_t TimeToMs(float fTime) {
    const double dMs = static_cast<double>(fTime) * 1000.0;
    // Written as a negated >= because every ordered comparison with a not-a-number value is false,
    // so such a time lands here too. Both range tests must come before the cast, since converting
    // an out-of-range double to an unsigned integer is undefined.
    if (!(dMs >= 0.0)) {
        return 0;
    }
    if (dMs >= 4294967295.0) {
        return 0xFFFFFFFFu;
    }
    return static_cast<std::uint32_t>(dMs);
}

// ClampedSum
//   iStart + uiExtent, kept to the signed 32-bit range.
LONG ClampedSum(std::int32_t iStart, std::uint32_t uiExtent) {
    // Added in 64 bits so that the sum itself cannot overflow: 2147483000 + 1000 gives 2147484000,
    // which is then cut to 2147483647. No lower limit is needed, because the extent is unsigned
    // and can only raise the start.
    const std::int64_t iSum = static_cast<std::int64_t>(iStart) + uiExtent;
    return iSum > INT32_MAX ? INT32_MAX : static_cast<LONG>(iSum);
}

} // namespace

// Tests one bit, so other style bits do not matter: kStylePassword (0x50000020) contains
// ES_PASSWORD (0x20), while kStylePlain does not.
bool KtWinInput::IsPasswordStyle(DWORD dwStyle) {
    return (dwStyle & ES_PASSWORD) != 0;
}

bool KtWinInput::IsMultiLineStyle(DWORD dwStyle) {
    return (dwStyle & ES_MULTILINE) != 0;
}

KtWinInput::KtWinInput()
    : m_bEditable(true), m_dwStyle(0), m_bClickToFocus(false), m_uiCaretPhase(0), m_uiLastBlink(0) {
    if (!g_bCaretBlinkRead) {
        g_uiCaretBlinkMs = GetCaretBlinkTime();
        g_bCaretBlinkRead = true;
    }
}

// Clears only the shared pointer and, unlike KillFocus, leaves the Win32 focus and the mirror text
// alone. ClearOwner undoes the SetOwner made in Create before the reference to the control is
// released.
KtWinInput::~KtWinInput() {
    // The focused-box pointer must not outlive the box.
    if (GetFocusedInputBox() == this) {
        SetFocusedInputBox(nullptr);
    }
    if (m_spEditCtrl != nullptr) {
        m_spEditCtrl->ClearOwner();
    }
}

void KtWinInput::SetWidth(std::uint32_t uiWidth) {
    KtWin::SetWidth(uiWidth);
    if (m_spMirrorText != nullptr) {
        m_spMirrorText->SetWidth(uiWidth);
    }
}

void KtWinInput::SetHeight(std::uint32_t uiHeight) {
    KtWin::SetHeight(uiHeight);
    if (m_spMirrorText != nullptr) {
        m_spMirrorText->SetHeight(uiHeight);
    }
}

// Expects fTime in seconds on a running clock, not the time since the last call. The phase flips
// at most once per call however much time has passed, and it stands still while the box is without
// focus.
void KtWinInput::Update(float fTime) {
    if (m_spCaret == nullptr) {
        return;
    }
    if (!HasFocus()) {
        m_spCaret->SetAppCulled(true);
        return;
    }
    const std::uint32_t uiNow = TimeToMs(fTime);
    // Summed in 64 bits so that a last blink near the end of the 32-bit range does not wrap to a
    // small number and flip the phase on every call. With a blink time of 500 and a last blink at
    // 10000, the next flip comes at the first Update at or after 10500.
    if (static_cast<std::uint64_t>(m_uiLastBlink) + g_uiCaretBlinkMs <= uiNow) {
        m_uiCaretPhase = 1 - m_uiCaretPhase;
        m_uiLastBlink = uiNow;
    }
    // Phase 1 is the visible half of the blink, phase 0 the hidden one.
    m_spCaret->SetAppCulled(m_uiCaretPhase != 1);
    PlaceCaret();
}

// Needs a caret, which Update has checked before calling. The position starts at 0, 0 and stays
// there for an empty text, a missing font or text node, or a failed measurement, so the caret then
// stands at the start of the box.
void KtWinInput::PlaceCaret() {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    const char* pcText = m_spMirrorText != nullptr ? m_spMirrorText->GetText() : nullptr;
    KtTextNode* pkNode = m_spMirrorText != nullptr ? m_spMirrorText->GetTextNode() : nullptr;
    if (pcText != nullptr && pcText[0] != '\0' && pkNode != nullptr && m_spFont != nullptr) {
        // The box's font is selected into its device context before anything is measured.
        SelectObject(m_spFont->GetDC(), m_spFont->GetFont());
        const std::size_t uiLength = std::strlen(pcText);
        // A password box places its caret over the stars it shows, one per byte.
        std::unique_ptr<char[]> spStars;
        if (IsPasswordStyle(m_dwStyle)) {
            // If the allocation fails, pcText becomes null and the measurement below is skipped.
            // The caret then goes to the start instead of being measured over the real password.
            spStars.reset(new (std::nothrow) char[uiLength + 1]);
            if (spStars != nullptr) {
                std::memset(spStars.get(), '*', uiLength);
                spStars[uiLength] = '\0';
            }
            pcText = spStars.get();
        }
        std::uint32_t uiCaret = m_spEditCtrl != nullptr ? m_spEditCtrl->GetCaretPos() : 0;
        // The index comes from the edit control but the length from the mirror text, so the index
        // is limited to the string that is actually measured.
        if (uiCaret > uiLength) {
            uiCaret = static_cast<std::uint32_t>(uiLength);
        }
        // Measures with the layout option, wrap, markup and rectangle of the mirror's own text
        // node, so that the caret follows the text as it is laid out there.
        if (pcText != nullptr &&
            !m_spFont->MeasureCaret(pcText, uiCaret, iX, iY, pkNode->GetLayoutOption(),
                                    pkNode->GetWrap(), pkNode->GetMarkup(), pkNode->GetRect(),
                                    kCaretFormat)) {
            iX = 0;
            iY = 0;
        }
        // Held as a signed 64-bit value so that a negative iX compares as smaller than the width
        // rather than as a huge unsigned number.
        const std::int64_t iWidth = GetWidth();
        // Keeps the caret's left edge inside the box when the text is wider: at width 120 a
        // measured 130 becomes 119. Only the horizontal position is limited.
        if (iX >= iWidth) {
            iX = static_cast<std::int32_t>(iWidth - 1);
        }
    }
    m_spCaret->SetTranslate(static_cast<float>(iX), static_cast<float>(iY) - kCaretRise, 0.0f);
}

void KtWinInput::OnHide() {
    KillFocus(true);
    KtWin::OnHide();
}

// The parent learns which box the key came from through the second parameter. Without a parent the
// key is dropped, but the focus is still given up.
void KtWinInput::OnEditKey(KtWinMsgParam uiKey, KtWinMsgParam /*uiSource*/) {
    if (KtWin* pkParent = GetParentWin()) {
        PostWinMsg(pkParent, MSG_EDIT_KEY, uiKey, reinterpret_cast<KtWinMsgParam>(this));
    }
    KillFocus(true);
}

void KtWinInput::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam /*uiParam*/) {
    if (uiCommandId == static_cast<KtWinMsgParam>(kFocusCommand) && m_bEditable &&
        m_bClickToFocus) {
        SetFocus();
    }
}

const char* KtWinInput::GetText() {
    return m_spEditCtrl != nullptr ? m_spEditCtrl->GetText() : nullptr;
}

const char* KtWinInput::GetCommittedText() {
    return m_spEditCtrl != nullptr ? m_spEditCtrl->GetCommittedText() : nullptr;
}

void KtWinInput::SetText(const char* pcText) {
    if (m_spEditCtrl != nullptr) {
        m_spEditCtrl->SetText(pcText);
    }
}

// The key message is sent, not posted, so the edit window has handled it by the time this returns.
// It must follow SetText, so that the caret moves to the end of the new text.
void KtWinInput::SetTextCaretEnd(const char* pcText) {
    SetText(pcText);
    if (m_spEditCtrl != nullptr && m_spEditCtrl->GetWindow() != nullptr) {
        SendMessageA(m_spEditCtrl->GetWindow(), WM_KEYDOWN, static_cast<WPARAM>(VK_END), 0);
    }
}

void KtWinInput::ClearText() {
    if (m_spEditCtrl != nullptr) {
        m_spEditCtrl->ClearAll();
    }
}

void KtWinInput::SetTextColor(const NiColorRGBA& kColor) {
    if (m_spMirrorText != nullptr) {
        m_spMirrorText->SetColorF(kColor);
    }
}

void KtWinInput::SetCaretColor(const NiColor& kColor) {
    if (m_spCaret == nullptr) {
        return;
    }
    if (auto* pkMaterial =
            static_cast<NiMaterialProperty*>(m_spCaret->GetProperty(NiProperty::MATERIAL))) {
        // SetEmittance counts the revision.
        pkMaterial->SetEmittance(kColor);
    }
}

// Another box that held the focus is replaced without its KillFocus running; its caret disappears
// at its own next Update, when HasFocus turns false.
void KtWinInput::SetFocus() {
    if (!m_bEditable) {
        return;
    }
    SetFocusedInputBox(this);
    if (m_spEditCtrl != nullptr) {
        m_spEditCtrl->SetFocus();
    }
    // A last blink of 0 makes the next Update flip phase 0 to 1 as soon as the clock is at least
    // one blink time past zero, so the caret appears at once rather than after a wait.
    m_uiCaretPhase = 0;
    m_uiLastBlink = 0;
    if (m_spMirrorText != nullptr) {
        m_spMirrorText->SetShow(true);
    }
}

// The early return lets OnHide, OnEditKey and SetEditable call this freely: a box that is not
// focused cannot take the focus away from the one that is. The final call is written with ::
// because the class's own SetFocus hides the Win32 function.
void KtWinInput::KillFocus(bool bShowText) {
    if (GetFocusedInputBox() != this) {
        return;
    }
    SetFocusedInputBox(nullptr);
    if (m_spMirrorText != nullptr) {
        m_spMirrorText->SetShow(bShowText);
    }
    ::SetFocus(KtGetMainWindow());
}

// GetFocus gives null when no window of the calling thread's message queue has the keyboard, as
// after a switch to another application. The caret then hides although this is still the focused
// input box.
bool KtWinInput::HasFocus() const {
    return GetFocusedInputBox() == this && GetFocus() != nullptr;
}

bool KtWinInput::Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                        std::uint32_t uiHeight, KtWin* pkParent, DWORD dwStyle,
                        std::uint32_t uiMaxLength, std::uint32_t uiKeyFlags, bool bClearAfterCommit,
                        std::uint32_t uiFontSlot, bool bClickToFocus) {
    // The slot is checked against the slot count before the lookup; a number out of range fails
    // like a slot without a font.
    KtFont* pkFont = uiFontSlot < static_cast<std::uint32_t>(kFontSlotCount)
                         ? KtFont::FromSlotFont(GetFontSlot(static_cast<int>(uiFontSlot)))
                         : nullptr;
    if (pkFont == nullptr) {
        return false;
    }
    m_spFont = pkFont;
    if (!KtWin::Create(iX, iY, uiWidth, uiHeight, pkParent, nullptr, 0)) {
        return false;
    }

    const bool bMultiLine = IsMultiLineStyle(dwStyle);
    RECT kRect{};
    // Only the multi-line control gets a rectangle and a font; for the other styles null is passed
    // for both.
    if (bMultiLine) {
        kRect.left = iX;
        kRect.top = iY;
        kRect.right = ClampedSum(iX, uiWidth);
        kRect.bottom = ClampedSum(iY, uiHeight);
    }
    m_spEditCtrl = KtEditCtrl::CreateEditCtrl(
        NiApplication::ms_hInstance, KtGetMainWindow(), dwStyle, uiKeyFlags, uiMaxLength,
        bClearAfterCommit, bMultiLine ? &kRect : nullptr, bMultiLine ? pkFont->GetFont() : nullptr);
    // Without its edit control the box could take no text.
    if (m_spEditCtrl == nullptr) {
        m_spFont = nullptr;
        return false;
    }
    m_spEditCtrl->SetFont(pkFont);
    m_dwStyle = dwStyle;

    // The mirror text is a child of this box, hence its position 0, 0, and either kind is held
    // through the same KtWinEditText pointer.
    if (IsPasswordStyle(dwStyle)) {
        m_spMirrorText =
            KtWinEditBox::CreateEditBox(0, 0, uiWidth, uiHeight, pkFont, this, nullptr, 0);
    } else {
        m_spMirrorText =
            KtWinEditText::CreateEditText(0, 0, uiWidth, uiHeight, pkFont, this, nullptr, 0);
    }
    // No owner has been set yet, so the control can be released here without ClearOwner, unlike in
    // the later failure paths.
    if (m_spMirrorText == nullptr) {
        m_spEditCtrl = nullptr;
        m_spFont = nullptr;
        return false;
    }
    if (bMultiLine) {
        if (KtTextNode* pkNode = m_spMirrorText->GetTextNode()) {
            pkNode->SetWrap(true);
        }
        m_spMirrorText->SetKeepEndVisible(false);
    }
    m_spEditCtrl->SetOwner(m_spMirrorText);

    m_bClickToFocus = bClickToFocus;
    // The button covers the whole box and its command comes back to OnCommand. No member keeps it:
    // it lives as a child window, which is why the failure paths call DestroyChildWindows.
    if (bClickToFocus && KtWinBut::CreateButtonNoImage(0, 0, uiWidth, uiHeight, this,
                                                       static_cast<std::uint32_t>(kFocusCommand),
                                                       nullptr, 0) == nullptr) {
        // The mirror text is a registered window of its own.
        m_spEditCtrl->ClearOwner();
        m_spEditCtrl = nullptr;
        m_spMirrorText = nullptr;
        DestroyChildWindows();
        m_spFont = nullptr;
        return false;
    }

    SIZE kBar{};
    pkFont->GetTextExtent("|", 1, kBar);
    // The height of a bar character stands for the line height. If no extent is obtained, the
    // height is 0 and the caret is a 2 x 2 quad.
    m_spCaret = CreateCaret(kBar.cy > 0 ? static_cast<std::uint32_t>(kBar.cy) : 0);
    if (m_spCaret == nullptr) {
        m_spEditCtrl->ClearOwner();
        m_spEditCtrl = nullptr;
        m_spMirrorText = nullptr;
        DestroyChildWindows();
        m_spFont = nullptr;
        return false;
    }
    AttachChild(m_spCaret);
    // Run after the caret is attached, so that its properties and transform take effect. The
    // qualified NiAVObject::Update is the scene graph's own pass and does not run the blinking
    // Update of this class.
    UpdateProperties();
    NiAVObject::Update(0.0f, false);
    return true;
}

void KtWinInput::SetEditable(bool bEditable) {
    m_bEditable = bEditable;
    if (!bEditable) {
        KillFocus(true);
    }
}

// Goes to the edit control directly instead of through this class's SetFocus, so the blink phase
// and the mirror text stay as they are. Nothing is done when the edit window already has the
// focus.
void KtWinInput::RestoreFocus() {
    if (!m_bEditable || GetFocusedInputBox() != this || m_spEditCtrl == nullptr) {
        return;
    }
    HWND hEdit = m_spEditCtrl->GetWindow();
    if (hEdit != nullptr && GetFocus() != hEdit) {
        m_spEditCtrl->SetFocus();
    }
}

std::uint32_t KtWinInput::GetImeMode() const {
    HWND hEdit = m_spEditCtrl != nullptr ? m_spEditCtrl->GetWindow() : nullptr;
    if (hEdit == nullptr) {
        return 0;
    }
    HIMC hContext = ImmGetContext(hEdit);
    if (hContext == nullptr) {
        return 0;
    }
    DWORD dwConversion = 0;
    DWORD dwSentence = 0;
    const BOOL bRead = ImmGetConversionStatus(hContext, &dwConversion, &dwSentence);
    // Released before the result is tested, so that both outcomes give the context back.
    ImmReleaseContext(hEdit, hContext);
    if (!bRead) {
        return 0;
    }
    return (dwConversion & IME_CMODE_NATIVE) != 0 ? 1 : 2;
}

// The conversion mode is replaced as a whole, so other conversion flags that were set are dropped.
// The old status is read only for its sentence mode, which stays IME_SMODE_NONE if the read fails.
void KtWinInput::SetImeNativeMode(std::uint32_t uiMode) {
    HWND hEdit = m_spEditCtrl != nullptr ? m_spEditCtrl->GetWindow() : nullptr;
    if (hEdit == nullptr) {
        return;
    }
    HIMC hContext = ImmGetContext(hEdit);
    if (hContext == nullptr) {
        return;
    }
    DWORD dwConversion = 0;
    DWORD dwSentence = IME_SMODE_NONE;
    ImmGetConversionStatus(hContext, &dwConversion, &dwSentence);
    ImmSetConversionStatus(hContext, uiMode == 1 ? IME_CMODE_NATIVE : IME_CMODE_ALPHANUMERIC,
                           dwSentence);
    ImmReleaseContext(hEdit, hContext);
}

void KtWinInput::SelectAll() {
    if (m_spEditCtrl != nullptr && m_spEditCtrl->GetWindow() != nullptr) {
        SendMessageA(m_spEditCtrl->GetWindow(), EM_SETSEL, 0, static_cast<LPARAM>(-1));
    }
}

KtEditCtrl* KtWinInput::GetEditCtrl() const {
    return m_spEditCtrl;
}

KtWinEditText* KtWinInput::GetMirrorText() const {
    return m_spMirrorText;
}

NiScreenElements* KtWinInput::GetCaret() const {
    return m_spCaret;
}

KtFont* KtWinInput::GetFont() const {
    return m_spFont;
}

std::uint32_t KtWinInput::GetCaretBlinkMs() {
    return g_uiCaretBlinkMs;
}

KtWinInput* KtWinInput::CreateInputWin(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                                       std::uint32_t uiHeight, KtWin* pkParent, DWORD dwStyle,
                                       std::uint32_t uiMaxLength, std::uint32_t uiKeyFlags,
                                       bool bClearAfterCommit, std::uint32_t uiFontSlot,
                                       bool bClickToFocus) {
    // The lambda captures by reference, and its result tells KtCreateWin whether the new box was
    // set up.
    return KtCreateWin<KtWinInput>([&](KtWinInput& kWin) {
        return kWin.Create(iX, iY, uiWidth, uiHeight, pkParent, dwStyle, uiMaxLength, uiKeyFlags,
                           bClearAfterCommit, uiFontSlot, bClickToFocus);
    });
}
