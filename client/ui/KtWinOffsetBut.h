#pragma once

// The offset button: a push button that moves by an offset from its base position while the
// mouse is over it or presses it, and that can report the pointer being dragged out of it with
// the button held. The main menu bar and the quick-slot bars use it; they set the base
// position, the offset, the offset flag and the drag-out watch, and read the dragged-out flag.

#include <cstdint>

#include "client/ui/KtImageSet.h"
#include "client/ui/KtWinBut.h"

class KtWinOffsetBut : public KtWinBut {
public:
    // The number of owner values (KtWinOffsetBut keeps them for its owners only).
    static constexpr std::uint32_t kOwnerValueCount = 4;

    // KtWinOffsetBut
    //   KtWinBut's defaults; every flag false, every position, offset and owner value 0.
    KtWinOffsetBut();

    // ~KtWinOffsetBut
    //   KtWinBut's.
    ~KtWinOffsetBut() override;

    // ProcessMouse
    //   The button's mouse step. Nothing (rbHit false) while it cannot take input. Otherwise
    //   KtWin's step runs with the left press and release counts raised by one, so that it
    //   leaves them for this step. A left press over the button clicks at once in click mode 0
    //   (not pressed) or takes the capture and becomes pressed; else a left release drops
    //   pressed, gives up a capture held and, over the button in click mode 1, clicks. Then:
    //   over it, pressed gives state 1, else state 2 and not dragged out; elsewhere, pressed
    //   with the drag-out watch on marks it dragged out (state kept), not pressed gives state
    //   0 and not dragged out. A handled press or release takes one from its count, then both
    //   counts drop by one (never below 0). No click sound.
    void ProcessMouse(bool& rbHit) override;

    // SetState
    //   Nothing when uiState is the current state; no state-change hook. 0: frame 0, back to
    //   the base position when the offset is on. 1: frame 2 with at least 3 frames, frame 1
    //   with exactly 2, frame 0 with fewer; moved to base + offset when the offset is on.
    //   2: with at least 3 frames frame 2 and the move of state 1, else frame 0 and no move.
    //   3: frame 3 with at least 4 frames, else frame 0. Other states are only stored.
    void SetState(std::uint32_t uiState) override;

    // SetBasePosition / SetOffset / SetOffsetOn
    //   The position of state 0, the move of the pressed and hovered looks and whether the
    //   button moves at all (the owner's values, stored only).
    void SetBasePosition(std::int32_t iX, std::int32_t iY) {
        m_iBaseX = iX;
        m_iBaseY = iY;
    }
    void SetOffset(std::int32_t iX, std::int32_t iY) {
        m_iOffsetX = iX;
        m_iOffsetY = iY;
    }
    void SetOffsetOn(bool bOn) { m_bOffsetOn = bOn; }
    std::int32_t GetBaseX() const { return m_iBaseX; }
    std::int32_t GetBaseY() const { return m_iBaseY; }
    std::int32_t GetOffsetX() const { return m_iOffsetX; }
    std::int32_t GetOffsetY() const { return m_iOffsetY; }
    bool IsOffsetOn() const { return m_bOffsetOn; }

    // SetDragOutWatch / IsDraggedOut / SetDraggedOut
    //   Whether a press dragged out of the button is noted, and the note (the owner clears
    //   it when it has acted on it).
    void SetDragOutWatch(bool bWatch) { m_bDragOutWatch = bWatch; }
    bool IsDragOutWatch() const { return m_bDragOutWatch; }
    bool IsDraggedOut() const { return m_bDraggedOut; }
    void SetDraggedOut(bool bDraggedOut) { m_bDraggedOut = bDraggedOut; }

    // SetOwnerFlag / GetOwnerFlag / SetOwnerValue / GetOwnerValue
    //   A flag and kOwnerValueCount values the owning windows keep in the button; the value
    //   accessors ignore (give 0 for) an index past them.
    void SetOwnerFlag(bool bFlag) { m_bOwnerFlag = bFlag; }
    bool GetOwnerFlag() const { return m_bOwnerFlag; }
    void SetOwnerValue(std::uint32_t uiIndex, std::uint32_t uiValue);
    std::uint32_t GetOwnerValue(std::uint32_t uiIndex) const;

    // ---- Factories (every one through KtCreateWin; null, nothing registered, on failure) --

    // CreateOffsetButton
    //   An offset button showing pkSet (KtWinBut::Create); null without a set.
    static KtWinOffsetBut* CreateOffsetButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                              KtWin* pkParent, std::uint32_t uiCommandId,
                                              const char* pcName, std::int32_t iId);

private:
    // MoveByOffset
    //   To base + offset when the offset is on.
    void MoveByOffset();

    bool m_bDragOutWatch;
    bool m_bOwnerFlag;
    bool m_bDraggedOut;
    std::uint32_t m_auiOwnerValues[kOwnerValueCount];
    std::int32_t m_iBaseX;
    std::int32_t m_iBaseY;
    std::int32_t m_iOffsetX;
    std::int32_t m_iOffsetY;
    bool m_bOffsetOn;
};

using KtWinOffsetButPtr = NiRefPtr<KtWinOffsetBut>;
