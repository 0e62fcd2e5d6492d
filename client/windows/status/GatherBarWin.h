#pragma once

// The timing game shown while the player gathers at a resource. The bar fills and drains in
// cycles of the given length; the success zone ("PickPoint") sits at a random place on the bar.
// One click per cycle is evaluated: it hits when both the click and the bar's fill edge lie in
// the zone, which plays the "MineSuc" effect under the fill and raises event 30 to the
// listener. The gathering controller makes the bar without a parent, listens to it, starts it
// when the server accepts a gathering and ends it with ClearProgress; the player's entering
// sequence family 500000 ends it too.

#include <cstdint>
#include <memory>

#include "client/ui/KtWinImage.h"
#include "client/windows/status/TimedBarWin.h"

class NodeAniTimer;

class GatherBarWin : public TimedBarWin {
    NiDeclareTypeRecord(GatherBarWin, TimedBarWin);

public:
    static constexpr const char* kLayout = "Game\\ProductBar.nif";
    static constexpr const char* kZoneNode = "PickPoint";
    static constexpr const char* kHitEffect = "MineSuc";
    static constexpr float kRatioX = 0.5f;
    static constexpr float kRatioY = 0.7f;
    // The sequence family that ends the game.
    static constexpr std::uint32_t kEndFamily = 500000;
    // The click the controller passes on (data: the screen position, two i32) and the hit
    // raised to the listener.
    static constexpr std::uint32_t kClickEvent = 8;
    static constexpr std::uint32_t kHitEvent = 30;
    // Where the hit effect stands from the zone image.
    static constexpr float kEffectOffsetX = -7.0f;
    static constexpr float kEffectOffsetY = 4.0f;
    static constexpr float kEffectDepth = -8.0f;

    GatherBarWin() = default;
    ~GatherBarWin() override;

    using KtWinFrame::Create;

    // Create
    //   The bar of the production layout under pkParent with the zone image, taking no input,
    //   hidden, not draggable, at (0.5, 0.7) of the screen; the hit effect when its model
    //   loads. False without the layout or its frame.
    bool Create(KtWin* pkParent);

    // Start
    //   Runs the game from the frame's time: cycles of uiCycleMs, uiCycleCount of them as the
    //   duration, the zone iZoneWidth wide (at most the bar, at least 0) at a random place on
    //   the bar; the cycle counter back to 0.
    void Start(std::uint32_t uiCycleMs, std::uint32_t uiCycleCount, std::int32_t iZoneWidth);

    // Update
    //   The end by sequence family 500000, the hit effect's timer, the fill (even cycles fill,
    //   odd ones drain), the fade and the hiding.
    void Update(float fTime) override;

    // OnEvent
    //   The click (kClickEvent): evaluated once per cycle while the game runs.
    void OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override;

    float GetCycle() const { return m_fCycle; }
    std::int32_t GetBarWidth() const { return m_iBarWidth; }
    std::int32_t GetZoneStart() const { return m_iZoneStart; }
    std::int32_t GetZoneEnd() const { return m_iZoneEnd; }
    std::int32_t GetCycleCounter() const { return m_iCycleCounter; }
    KtWinImage* GetZoneImage() const { return m_pkZone; }
    NodeAniTimer* GetHitEffect() const { return m_pkHitEffect.get(); }

private:
    // Phase
    //   The cycle index and the fill share at fNow since the start.
    void Phase(float fNow, std::int32_t& riCycle, float& rfShare) const;

    // OnClick
    //   Evaluates a click at the screen position (iX, iY).
    void OnClick(std::int32_t iX, std::int32_t iY);

    float m_fCycle = 0.0f;
    std::int32_t m_iBarWidth = 0;
    std::int32_t m_iZoneStart = 0;
    std::int32_t m_iZoneEnd = 0;
    std::int32_t m_iCycleCounter = 0;
    KtWinImage* m_pkZone = nullptr;
    std::unique_ptr<NodeAniTimer> m_pkHitEffect;
};

// CreateGatherBarWin
//   A new bar (see GatherBarWin::Create), registered with the window manager and in its shown
//   list (hidden until Start); null when it cannot be made (nothing stays registered).
GatherBarWin* CreateGatherBarWin(KtWin* pkParent);
