/*
 * Keeps the window library's screen size, cursor rectangle and UI camera in one shared state that
 * the setters and getters below reach through State().
 */
#include "client/ui/KtScreenGlobals.h"

#include "engine/core/object/NiRefPtr.h"

namespace {

struct ScreenState {
    KtScreenSize m_kSize = {1024, 768, 1023, 767};
    RECT m_kCursorClip = {0, 0, 1024, 768};
    NiRefPtr<NiCamera> m_spUiCamera;
};

ScreenState& State() {
    // Built on first use, so even a caller running during static initialisation finds the
    // defaults.
    static ScreenState s_kState;
    return s_kState;
}

} // namespace

void KtSetScreenSize(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    // 1280 x 720 stores 1279 and 719 as the last column and row; the cursor rectangle stays
    // unchanged.
    State().m_kSize = {uiWidth, uiHeight, uiWidth - 1, uiHeight - 1};
}

const KtScreenSize& KtGetScreenSize() {
    return State().m_kSize;
}

ScreenSize KtGetServicesScreenSize() {
    const KtScreenSize& kSize = KtGetScreenSize();
    return ScreenSize{kSize.m_uiWidth, kSize.m_uiHeight};
}

void KtSetCursorClipRect(const RECT& kRect) {
    State().m_kCursorClip = kRect;
}

const RECT& KtGetCursorClipRect() {
    return State().m_kCursorClip;
}

void KtSetUiCamera(NiCamera* pkCamera) {
    State().m_spUiCamera = pkCamera;
}

NiCamera* KtGetUiCamera() {
    return State().m_spUiCamera;
}
