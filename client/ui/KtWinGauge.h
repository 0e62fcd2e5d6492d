#pragma once

// The straight gauge bar: an image window that shows the part of its frame matching value /
// maximum, cut from one side. Status windows use it for hit points, mana, experience and
// casting progress.

#include <cstdint>

#include "client/ui/KtImageSet.h"
#include "client/ui/KtWinImage.h"

class NiTexture;

class KtWinGauge : public KtWinImage {
public:
    // The side the bar grows from.
    enum Direction : std::uint32_t {
        DIRECTION_FROM_RIGHT = 0,
        DIRECTION_FROM_BOTTOM = 1,
        DIRECTION_FROM_LEFT = 2,
        DIRECTION_FROM_TOP = 3,
    };

    // KtWinGauge
    //   KtWinImage's defaults, direction 2 (anchored left), value and maximum 100.
    KtWinGauge();

    // ~KtWinGauge
    //   KtWinImage's.
    ~KtWinGauge() override;

    // SetFill
    //   When fValue or fMaximum differs from the current one, stores both and runs
    //   UpdateFill; otherwise nothing.
    void SetFill(float fValue, float fMaximum);

    // UpdateFill
    //   Crops the selected frame to truncate(value / maximum x full size), at most the full
    //   size, 0 for a maximum of 0 (a negative fill shows nothing as well): the width for
    //   directions 0 and 2, the height for 1 and 3, kept on the right (bottom) for 0 and 1,
    //   on the left (top) for 2 and 3. Nothing while no frame is selected.
    void UpdateFill();

    // GetDirection / SetDirection
    //   The side the bar grows from (Direction).
    std::uint32_t GetDirection() const { return m_uiDirection; }
    void SetDirection(std::uint32_t uiDirection) { m_uiDirection = uiDirection; }

    // GetValue / GetMaximum
    //   The current and the full amount.
    float GetValue() const { return m_fValue; }
    float GetMaximum() const { return m_fMaximum; }

    // ---- Factories (every one through KtCreateWin; null, nothing registered, on failure) --

    // CreateGauge
    //   A gauge showing pkSet (KtWinImage::Create with no name, id 0) growing from
    //   uiDirection's side; null without a set.
    static KtWinGauge* CreateGauge(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                   KtWin* pkParent, std::uint32_t uiDirection);

    // CreateGaugeFromTextureRect
    //   A gauge showing a texture rectangle (KtWinImage::CreateFromTextureRect) growing from
    //   uiDirection's side; null when no set comes of the rectangle.
    static KtWinGauge*
    CreateGaugeFromTextureRect(std::int32_t iX, std::int32_t iY, NiTexture* pkTexture,
                               bool bAlphaMask, std::int32_t iTexX, std::int32_t iTexY,
                               std::uint32_t uiTexWidth, std::uint32_t uiTexHeight, KtWin* pkParent,
                               std::uint32_t uiDirection, const char* pcName, std::int32_t iId);

private:
    std::uint32_t m_uiDirection;
    float m_fValue;
    float m_fMaximum;
};

using KtWinGaugePtr = NiRefPtr<KtWinGauge>;
