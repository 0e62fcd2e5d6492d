#include "client/windows/status/MultiLineTextWin.h"

#include "client/services/IconTextures.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"

MultiLineTextWin::~MultiLineTextWin() {
    if (GetMultiLineTextWin() == this) {
        SetMultiLineTextWin(nullptr);
    }
}

bool MultiLineTextWin::Create(NiTexture* pkTexture, std::uint32_t uiCornerWidth,
                              std::uint32_t uiCornerHeight) {
    if (!KtWinTextPanel::Create(pkTexture, uiCornerHeight, uiCornerWidth, 0, 0, nullptr, nullptr)) {
        return false;
    }
    Resize(2 * uiCornerWidth + kStartTextWidth, 2 * uiCornerHeight + kStartTextHeight);
    return true;
}

MultiLineTextWin* MultiLineTextWin::CreateMultiLineTextWin(NiTexture* pkTexture,
                                                           std::uint32_t uiCornerWidth,
                                                           std::uint32_t uiCornerHeight) {
    return KtCreateWin<MultiLineTextWin>([&](MultiLineTextWin& kWin) {
        return kWin.Create(pkTexture, uiCornerWidth, uiCornerHeight);
    });
}

MultiLineTextWin* MultiLineTextWin::CreateSharedInstance() {
    if (GetMultiLineTextWin() != nullptr) {
        return nullptr;
    }
    MultiLineTextWin* pkWin =
        CreateMultiLineTextWin(GetSlotTexture(kSharedTextureSlot), kSharedCorner, kSharedCorner);
    if (pkWin == nullptr) {
        return nullptr;
    }
    SetMultiLineTextWin(pkWin);
    // It stays in the shown list, invisible, until a tooltip shows it.
    KtWindowManager::GetInstance().ShowWindow(pkWin);
    pkWin->SetShow(false);
    pkWin->SetEnable(false);
    return pkWin;
}

void MultiLineTextWin::DestroySharedInstance(MultiLineTextWin* pkWin) {
    if (pkWin == nullptr) {
        return;
    }
    if (GetMultiLineTextWin() == pkWin) {
        SetMultiLineTextWin(nullptr);
    }
    KtWindowManager::GetInstance().DestroyWindow(pkWin);
}
