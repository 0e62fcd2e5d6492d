#include "client/ui/KtWinPlainSlot.h"

#include "client/ui/KtWinFactory.h"

KtWinPlainSlot::KtWinPlainSlot() = default;

void KtWinPlainSlot::SetIcon(NiTexture*, std::int32_t, std::uint32_t, std::uint32_t) {}

bool KtWinPlainSlot::Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                            std::uint32_t uiHeight, KtWin* pkParent) {
    if (!CreateEmpty(iX, iY, uiWidth, uiHeight, pkParent, 0, 0)) {
        return false;
    }
    CreateSlotQuad(uiWidth, uiHeight);
    return true;
}

KtWinPlainSlot* KtWinPlainSlot::CreatePlainSlot(std::int32_t iX, std::int32_t iY,
                                                std::uint32_t uiWidth, std::uint32_t uiHeight,
                                                KtWin* pkParent) {
    return KtCreateWin<KtWinPlainSlot>(
        [&](KtWinPlainSlot& kSlot) { return kSlot.Create(iX, iY, uiWidth, uiHeight, pkParent); });
}
