#include "client/ui/KtUiWinAccess.h"

#include "client/ui/KtWin.h"
#include "client/ui/KtWinText.h"

namespace {

// AsText
//   The window as a text window when its type record says it is one, else null.
KtWinText* AsText(KtWin* pkWin) {
    return NiDynamicCast<KtWinText>(pkWin);
}

// ToInt32
//   A size as the interface's signed pixels, held inside the i32 range.
std::int32_t ToInt32(std::uint32_t uiValue) {
    return uiValue > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<std::int32_t>(uiValue);
}

// TheAccess
//   The UI's one window access.
KtUiWinAccess& TheAccess() {
    static KtUiWinAccess s_kAccess;
    return s_kAccess;
}

} // namespace

const char* KtUiWinAccess::GetNodeName(const KtWin* pkWin) const {
    return pkWin ? pkWin->GetName() : nullptr;
}

std::int32_t KtUiWinAccess::GetX(const KtWin* pkWin) const {
    return pkWin ? pkWin->GetX() : 0;
}

std::int32_t KtUiWinAccess::GetY(const KtWin* pkWin) const {
    return pkWin ? pkWin->GetY() : 0;
}

std::int32_t KtUiWinAccess::GetWidth(const KtWin* pkWin) const {
    return pkWin ? ToInt32(pkWin->GetWidth()) : 0;
}

std::int32_t KtUiWinAccess::GetHeight(const KtWin* pkWin) const {
    return pkWin ? ToInt32(pkWin->GetHeight()) : 0;
}

void KtUiWinAccess::SetPosition(KtWin* pkWin, std::int32_t iX, std::int32_t iY) {
    if (pkWin) {
        pkWin->SetPosition(iX, iY);
    }
}

void KtUiWinAccess::SetEnabled(KtWin* pkWin, bool bEnabled) {
    if (pkWin) {
        pkWin->SetEnable(bEnabled);
    }
}

void KtUiWinAccess::SetTextAlign(KtWin* pkText, std::uint32_t uiFlags) {
    if (KtWinText* pkWinText = AsText(pkText)) {
        pkWinText->SetAlign(uiFlags);
    }
}

void KtUiWinAccess::SetTextColour(KtWin* pkText, const NiColorRGBA& kColour) {
    if (KtWinText* pkWinText = AsText(pkText)) {
        pkWinText->SetColorF(kColour);
    }
}

void KtUiWinAccess::SetText(KtWin* pkText, const char* pcText) {
    if (KtWinText* pkWinText = AsText(pkText)) {
        pkWinText->SetText(pcText ? pcText : "");
    }
}

KtUiWinAccess& KtUiWinAccess::Instance() {
    return TheAccess();
}
