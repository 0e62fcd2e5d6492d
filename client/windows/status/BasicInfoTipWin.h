#pragma once

// The beginner tips: a translucent black band across the whole screen width, two thirds of the
// way down, showing one gameplay tip at a time. Every cycle the window takes the next
// "BasicInfoTip.brn" record whose level range holds the player's level, shows its text for ten
// seconds and lets it fade; the band fades in behind the text and out with it. While the
// beginner-tip option is off no tip starts and a fully visible one begins to fade. The in-game
// framework makes the window at start-up with the cycle of "BasicInfoTipCycle.brn", calls
// Update every frame and OnScreenResize after a change of the screen size. The window is built
// in code and takes no input.

#include <cstddef>
#include <cstdint>

#include "client/ui/KtTextNode.h"
#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinImage.h"
#include "engine/core/math/NiColor.h"

class BasicInfoTipWin : public KtWinFrame {
    NiDeclareTypeRecord(BasicInfoTipWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    static constexpr const char* kWindowName = "BasicInfoTipWin";
    // The font of the tips; the band is four of its lines tall.
    static constexpr int kFontSlot = 8;
    static constexpr std::int32_t kBandLines = 4;
    // Where the window stands on the screen.
    static constexpr float kRatioX = 0.5f;
    static constexpr float kRatioY = 0.67f;
    // The "ColorInfo.brn" colour of the text.
    static constexpr std::uint32_t kTextColorIndex = 7;
    // How long a tip stays fully visible, and the band's full opacity.
    static constexpr float kDisplayTime = 10.0f;
    static constexpr float kBandAlpha = 0.3f;

    // "BasicInfoTip.brn": the tip text (256 bytes) at 32, the u8 minimum and maximum level at
    // 288 and 289.
    static constexpr std::size_t kTipTextOffset = 32;
    static constexpr std::size_t kTipTextSize = 256;
    static constexpr std::size_t kTipMinLevelOffset = 288;
    static constexpr std::size_t kTipMaxLevelOffset = 289;

    // BasicInfoTipWin
    //   Tip index 0, last tip time 0, not fading in, display time 10, cycle 0, band alpha 0.3,
    //   no text and no band.
    BasicInfoTipWin();
    ~BasicInfoTipWin() override;

    // Create
    //   The empty frame "BasicInfoTipWin" under pkParent; the band, a hidden and disabled
    //   image of a solid black texture at (0, 0), screen width x 4 lines of font slot 8, alpha
    //   0.3; under it the text in font slot 8 without outline, over the band's area, centred
    //   both ways, in "ColorInfo.brn" colour 7. The window is as high as the band, placed at
    //   (0.5, 0.67) of the screen, disabled and shown. False when the frame cannot be made or
    //   font slot 8 is empty.
    bool Create(KtWin* pkParent);

    // Update
    //   The tip cycle at fNow (seconds). Nothing without the text and the band. With the
    //   beginner-tip option off the last tip time follows fNow, so no tip starts; a band hidden
    //   in its tree stops there, else a fully visible text (alpha exactly 1) starts to fade.
    //   Once more than the cycle has passed since the last tip, the next record (the index
    //   wrapping to 0 at the record count) is tried: a record whose level range holds the
    //   player's level replaces the text, shows the band fading in and brings the window to
    //   the front; the index moves on either way. Then, while the band is shown: fading in, it
    //   rises by twice the frame delta up to 0.3; otherwise it follows the text's alpha down
    //   and is hidden once the text's alpha is 0.
    void Update(float fNow) override;

    // OnScreenResize
    //   The band uiWidth wide, the window placed at (0.5, 0.67) of the new size, the text over
    //   (0, 0, uiWidth, band height), centred both ways. Nothing without the band.
    void OnScreenResize(std::uint32_t uiWidth, std::uint32_t uiHeight);

    // ShowTip
    //   pcText in the text colour, shown for the display time.
    void ShowTip(const char* pcText);

    // ClearTip
    //   An empty text shown with display time -1: nothing to see at once.
    void ClearTip();

    // IsLevelInRange
    //   Whether ucMinimum <= the player's level <= ucMaximum.
    static bool IsLevelInRange(std::uint8_t ucMinimum, std::uint8_t ucMaximum);

    // SetCycle / GetCycle
    //   The seconds between two tips (the factory's value).
    void SetCycle(float fSeconds) { m_fCycle = fSeconds; }
    float GetCycle() const { return m_fCycle; }

    std::uint32_t GetTipIndex() const { return m_uiTipIndex; }
    float GetLastTipTime() const { return m_fLastTipTime; }
    bool IsFadingIn() const { return m_ucFadingIn != 0; }
    const NiColorRGBA& GetTextColor() const { return m_kTextColor; }
    KtTextNode* GetTextNode() const { return m_spText; }
    KtWinImage* GetBand() const { return m_pkBand; }

private:
    // ReadTip
    //   The text and level range of record uiIndex of "BasicInfoTip.brn"; false without the
    //   table or the record, and for a record too short for its fields.
    static bool ReadTip(std::uint32_t uiIndex, char (&acText)[kTipTextSize + 1],
                        std::uint8_t& rucMinimum, std::uint8_t& rucMaximum);

    // PlaceText
    //   The text over (0, 0, uiWidth, band height), centred both ways.
    void PlaceText(std::uint32_t uiWidth);

    std::uint32_t m_uiTipIndex;
    float m_fLastTipTime;
    NiColorRGBA m_kTextColor;
    std::uint8_t m_ucFadingIn;
    float m_fDisplayTime;
    float m_fCycle;
    float m_fBandAlpha;
    NiRefPtr<KtTextNode> m_spText;
    KtWinImage* m_pkBand;
};

// CreateBasicInfoTipWin
//   A new tip window under pkParent with a cycle of fCycle seconds (see BasicInfoTipWin::
//   Create), registered with the window manager; null when it cannot be made (nothing stays
//   registered).
BasicInfoTipWin* CreateBasicInfoTipWin(KtWin* pkParent, float fCycle);

// ReadBasicInfoTipCycle
//   The tip cycle in seconds: the first u32 of the first "BasicInfoTipCycle.brn" record, in
//   milliseconds, times 0.001; 0 without the table, without a record or for a record shorter
//   than four bytes.
float ReadBasicInfoTipCycle();
