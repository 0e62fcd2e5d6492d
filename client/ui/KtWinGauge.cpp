/*
 * Turns the ratio of value to maximum into a crop of the selected image frame, so that the bar is
 * whatever part of the frame stays uncropped. SetFill stores the pair and lets UpdateFill work out
 * the pixels. The factories store the direction once the image exists; storing it crops nothing,
 * so it takes effect at the next UpdateFill.
 */
#include "client/ui/KtWinGauge.h"

#include "client/ui/KtWinFactory.h"

KtWinGauge::KtWinGauge()
    : m_uiDirection(DIRECTION_FROM_LEFT), m_fValue(100.0f), m_fMaximum(100.0f) {}

KtWinGauge::~KtWinGauge() = default;

void KtWinGauge::SetFill(float fValue, float fMaximum) {
    // A new gauge already holds 100 of 100, so SetFill(100, 100) on it does nothing. To crop again
    // with unchanged numbers, call UpdateFill.
    if (fValue == m_fValue && fMaximum == m_fMaximum) {
        return;
    }
    m_fValue = fValue;
    m_fMaximum = fMaximum;
    UpdateFill();
}

void KtWinGauge::UpdateFill() {
    const KtImageFrameInfo* pkInfo = GetFrameInfo();
    if (pkInfo == nullptr) {
        return;
    }
    const bool bVertical =
        m_uiDirection == DIRECTION_FROM_BOTTOM || m_uiDirection == DIRECTION_FROM_TOP;
    const std::uint32_t uiFull = bVertical ? pkInfo->m_uiFullHeight : pkInfo->m_uiFullWidth;
    std::uint32_t uiFill = 0;
    // A maximum of 0 skips the division and leaves the fill at 0. Otherwise 30 of 100 on a 16
    // pixel side gives 4.8, cut to 4, and 5 of 100 gives 0.8, which shows nothing.
    if (m_fMaximum != 0.0f) {
        const float fFill = m_fValue / m_fMaximum * static_cast<float>(uiFull);
        // The comparisons also keep a negative or not-a-number fill at 0.
        if (fFill >= static_cast<float>(uiFull)) {
            uiFill = uiFull;
        } else if (fFill >= 1.0f) {
            uiFill = static_cast<std::uint32_t>(fFill);
        }
    }
    const bool bFromFar =
        m_uiDirection == DIRECTION_FROM_RIGHT || m_uiDirection == DIRECTION_FROM_BOTTOM;
    if (bVertical) {
        CropHeight(uiFill, bFromFar);
    } else {
        CropWidth(uiFill, bFromFar);
    }
}

KtWinGauge* KtWinGauge::CreateGauge(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                    KtWin* pkParent, std::uint32_t uiDirection) {
    return KtCreateWin<KtWinGauge>([&](KtWinGauge& kWin) {
        if (!kWin.Create(iX, iY, pkSet, pkParent, nullptr, 0)) {
            return false;
        }
        kWin.m_uiDirection = uiDirection;
        return true;
    });
}

KtWinGauge* KtWinGauge::CreateGaugeFromTextureRect(
    std::int32_t iX, std::int32_t iY, NiTexture* pkTexture, bool bAlphaMask, std::int32_t iTexX,
    std::int32_t iTexY, std::uint32_t uiTexWidth, std::uint32_t uiTexHeight, KtWin* pkParent,
    std::uint32_t uiDirection, const char* pcName, std::int32_t iId) {
    return KtCreateWin<KtWinGauge>([&](KtWinGauge& kWin) {
        if (!kWin.CreateFromTextureRect(iX, iY, pkTexture, bAlphaMask, iTexX, iTexY, uiTexWidth,
                                        uiTexHeight, pkParent, pcName, iId)) {
            return false;
        }
        kWin.m_uiDirection = uiDirection;
        return true;
    });
}
