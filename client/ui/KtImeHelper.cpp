/*
 * Keeps the window and context handle from Attach until the destructor.
 */
#include "client/ui/KtImeHelper.h"

KtImeHelper::~KtImeHelper() {
    ImmReleaseContext(m_hWnd, m_hContext);
}

void KtImeHelper::Attach(HWND hWnd) {
    m_hWnd = hWnd;
    m_hContext = ImmGetContext(hWnd);
    ImmReleaseContext(hWnd, m_hContext);
}
