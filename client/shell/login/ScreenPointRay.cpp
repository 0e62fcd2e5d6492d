/*
 * Maps a pixel to a ratio of the screen, then through the viewport to a point of the view frustum,
 * from which the camera builds the ray.
 */
#include "client/shell/login/ScreenPointRay.h"

#include "client/ui/KtScreenGlobals.h"

bool ScreenPointToRay(const NiCamera& kCamera, std::int32_t iX, std::int32_t iY, NiPoint3& kOrigin,
                      NiPoint3& kDirection) {

    const KtScreenSize& kScreen = KtGetScreenSize();
    if (kScreen.m_uiWidth == 0 || kScreen.m_uiHeight == 0) {
        return false;
    }
    const float fX = static_cast<float>(iX) / static_cast<float>(kScreen.m_uiWidth);
    // Flipped because pixels count downward and the viewport upward: y 150 of 600 gives 0.75.
    const float fY = 1.0f - static_cast<float>(iY) / static_cast<float>(kScreen.m_uiHeight);
    const NiViewportRect& kPort = kCamera.GetViewPort();
    // Edges count as inside; the equality tests keep the divisions below from dividing by zero.
    if (fX > kPort.m_right || fX < kPort.m_left || fY > kPort.m_top || fY < kPort.m_bottom ||
        kPort.m_right == kPort.m_left || kPort.m_top == kPort.m_bottom) {
        return false;
    }
    const NiFrustum& kFrustum = kCamera.GetViewFrustum();
    // With a viewport from 0 to 1 and a frustum from -0.5 to 0.5, fX 0.75 gives 0.25.
    const float fViewX = (kFrustum.m_fRight - kFrustum.m_fLeft) * (fX - kPort.m_left) /
                             (kPort.m_right - kPort.m_left) +
                         kFrustum.m_fLeft;
    const float fViewY = (kFrustum.m_fTop - kFrustum.m_fBottom) * (fY - kPort.m_bottom) /
                             (kPort.m_top - kPort.m_bottom) +
                         kFrustum.m_fBottom;
    kCamera.ViewPointToRay(fViewX, fViewY, kOrigin, kDirection);
    return true;
}
