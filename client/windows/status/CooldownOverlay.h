#pragma once

// The cooldown sweep over a 32 x 32 slot: a window that runs from Start until its duration has
// passed on the frame clock (the time the window updates get), shown while it runs and the
// slot under it is shown, hidden and stopped at the end. Its tick step counts a cooldown of the
// skill list down and takes the skill's cooldown entry out when the count runs out (through the
// skill windows' hooks, which the skill windows install).

#include <cstdint>

#include "client/ui/KtUiHooks.h"
#include "client/ui/KtWin.h"

class CooldownOverlay : public KtWin, public KtCooldownSweep {
public:
    // The size of the cell the sweep covers.
    static constexpr std::uint32_t kSize = 32;

    // CooldownOverlay
    //   Not running, start time and duration 0, id 0, may show.
    CooldownOverlay() = default;

    // ---- KtCooldownSweep ----

    // GetWin
    //   This window.
    KtWin* GetWin() override { return this; }

    // Start
    //   Running, the duration stored, start time = now - elapsed; then the sweep follows the
    //   time now at once (see Update).
    void Start(float fNow, float fDuration, float fElapsed) override;

    // Stop
    //   Hides the sweep and clears its running flag.
    void Stop() override;

    // Tick
    //   Stores the id; a duration that is not 0 is lowered by 1.0, and when it then is
    //   exactly 0 the id's entry leaves the skill list's cooldowns (RemoveCooldown of the skill
    //   windows' hooks).
    void Tick(std::uint32_t uiId) override;

    // IsRunning
    //   The running flag.
    bool IsRunning() const override { return m_ucRunning != 0; }

    // SetMayShow
    //   Whether the slot under the sweep is shown: a running sweep shows and hides with it.
    void SetMayShow(bool bMayShow) override;

    // ---- KtWin ----

    // Update
    //   While running: once fTime >= start time + duration the running flag is cleared and
    //   the sweep hidden; before that it is shown when it may show, else hidden.
    void Update(float fTime) override;

    // ---- Own operations ----

    // KtWin's Create stays reachable beside the one here.
    using KtWin::Create;

    // Create
    //   KtWin's Create at (x, y), 32 x 32, under pkParent, hidden until it starts. True.
    bool Create(std::int32_t iX, std::int32_t iY, KtWin* pkParent);

    // GetStartTime / GetDuration / GetTickId / IsMayShow
    //   The stored start time, duration, the id the last Tick gave, and whether it may show.
    float GetStartTime() const { return m_fStartTime; }
    float GetDuration() const { return m_fDuration; }
    std::uint32_t GetTickId() const { return m_uiTickId; }
    bool IsMayShow() const { return m_bMayShow; }

private:
    std::uint8_t m_ucRunning = 0;
    float m_fStartTime = 0.0f;
    float m_fDuration = 0.0f;
    std::uint32_t m_uiTickId = 0;
    bool m_bMayShow = true;
};

// CreateCooldownOverlay
//   A registered sweep at (x, y) under pkParent (Create); null when it cannot be made.
CooldownOverlay* CreateCooldownOverlay(std::int32_t iX, std::int32_t iY, KtWin* pkParent);
