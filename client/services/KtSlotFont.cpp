/*
 * Holds two process-wide function pointers, both null at first; each setter hands back the pointer
 * it replaces, so that a caller can put it back later, and the functions that use them test for
 * null before the call.
 */
#include "client/services/KtSlotFont.h"

namespace {

KtSlotFontFactory g_pfnFactory = nullptr;
TextCameraStep g_pfnTextCamera = nullptr;

} // namespace

KtSlotFont::KtSlotFont() : m_iNominalSize(0) {}

KtSlotFont::~KtSlotFont() = default;

KtSlotFontFactory SetSlotFontFactory(KtSlotFontFactory pfnFactory) {
    const KtSlotFontFactory pfnPrevious = g_pfnFactory;
    g_pfnFactory = pfnFactory;
    return pfnPrevious;
}

KtSlotFont* CreateSlotFont() {
    return g_pfnFactory != nullptr ? g_pfnFactory() : nullptr;
}

TextCameraStep SetTextCameraStep(TextCameraStep pfnStep) {
    const TextCameraStep pfnPrevious = g_pfnTextCamera;
    g_pfnTextCamera = pfnStep;
    return pfnPrevious;
}

void RunTextCameraStep() {
    if (g_pfnTextCamera != nullptr) {
        g_pfnTextCamera();
    }
}
