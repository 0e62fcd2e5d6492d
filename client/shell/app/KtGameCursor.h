#pragma once

// The game cursor: the cursor drawn by the game in place of the system's. Only its life, its
// position, its per-frame step, its drawing slot and the re-application of the hardware
// cursor's shape after a device reset are here so far; the fourteen cursor shapes and their
// pictures come with the cursors.

#include <cstdint>

#include "client/ui/KtCursor.h"

class KtGameCursor : public KtCursor {
public:
    // Create
    //   Makes the game cursor (GetInstance answers it from then on); a second call keeps the
    //   one made. False when it cannot be allocated.
    static bool Create();

    // Destroy
    //   Deletes it; GetInstance answers null.
    static void Destroy();

    // GetInstance
    //   The game cursor; null before Create and after Destroy.
    static KtGameCursor* GetInstance();

    void SetPosition(int iX, int iY) override;
    int GetX() const override { return m_iX; }
    int GetY() const override { return m_iY; }

    // Update
    //   The per-frame step at the frame time (the shape's animation); counted.
    void Update(float fTime);

    // Draw
    //   Draws the cursor over the frame; counted, nothing is drawn yet.
    void Draw();

    // ReapplyHardwareCursor
    //   Applies the current shape to the device's hardware cursor again (after a device
    //   reset); counted.
    void ReapplyHardwareCursor();

    // Show
    //   Shows the game cursor (the system cursor stays hidden).
    void Show() { m_bShown = true; }

    bool IsShown() const { return m_bShown; }
    std::uint32_t GetUpdateCount() const { return m_uiUpdates; }
    std::uint32_t GetDrawCount() const { return m_uiDraws; }
    std::uint32_t GetReapplyCount() const { return m_uiReapplies; }
    float GetLastUpdateTime() const { return m_fLastTime; }

private:
    KtGameCursor() = default;

    int m_iX = 0;
    int m_iY = 0;
    bool m_bShown = false;
    float m_fLastTime = 0.0f;
    std::uint32_t m_uiUpdates = 0;
    std::uint32_t m_uiDraws = 0;
    std::uint32_t m_uiReapplies = 0;
};
