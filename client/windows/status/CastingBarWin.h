#pragma once

// The progress bar shown while the player casts a skill, produces an item or uses an item with
// a delay: it fills over the given time (full at 95 % of it), lights its start cap at once and
// its end cap near the end, and fades out in half a second when the action ends, is stopped,
// cancelled or the player becomes busy. The game framework's window factory makes the casting
// bar; production and delayed item use make their own with the production layout. The window
// takes no input and has no name.

#include <cstdint>

#include "client/windows/status/TimedBarWin.h"

class CastingBarWin : public TimedBarWin {
    NiDeclareTypeRecord(CastingBarWin, TimedBarWin);

public:
    // The layouts of the two kinds of bar and the bar's place on the screen.
    static constexpr const char* kCastingLayout = "Game\\CastingBar.nif";
    static constexpr const char* kProductionLayout = "Game\\ProductBar.nif";
    static constexpr float kRatioX = 0.5f;
    static constexpr float kRatioY = 0.8f;
    // The sequence family that interrupts a bar.
    static constexpr std::uint32_t kInterruptFamily = 500000;

    CastingBarWin() = default;

    using KtWinFrame::Create;

    // Create
    //   The bar of the production layout when bProduction, else the casting layout, under
    //   pkParent: taking no input, hidden, without open and close sounds, at (0.5, 0.8) of the
    //   screen. False without the layout or its frame.
    bool Create(KtWin* pkParent, bool bProduction);

    // Start
    //   Runs the bar for uiMilliseconds x 0.001 s from the frame's time, empty, shown, caps
    //   hidden; with bFadeAtEnd the bar fades out by itself when its time is up, else it waits
    //   full for Stop or ClearProgress.
    void Start(std::uint32_t uiMilliseconds, std::uint8_t ucFadeAtEnd);

    // Stop
    //   Completes the bar: full, both caps lit, then the fade.
    void Stop();

    // Update
    //   The bar's frame: the interruption (once per bar) when the player's character plays a
    //   sequence of family 500000 or is busy, the fill, the fade, the hiding.
    void Update(float fTime) override;

    bool IsFadeAtEnd() const { return m_ucFadeAtEnd != 0; }
    bool IsInterrupted() const { return m_ucInterrupted != 0; }

private:
    std::uint8_t m_ucFadeAtEnd = 0;
    std::uint8_t m_ucInterrupted = 0;
};

// CreateCastingBarWin
//   A new bar (see CastingBarWin::Create), registered with the window manager; null when it
//   cannot be made (nothing stays registered).
CastingBarWin* CreateCastingBarWin(KtWin* pkParent, bool bProduction);
