#pragma once

// The in-game framework, the seventh of the client's frameworks. Only its identity and the
// framework base's behaviour are here so far, with its pending-Escape flag (windows that act
// on Escape themselves clear it, so that the game does not act on the key as well) and the two
// flags the application reads each frame: whether the player is in the world (set once the
// player has entered it, cleared by the exit countdown) and whether the display mode is to be
// applied again (set by the option windows and by this framework). Its play, windows and
// messages come with the game.

#include <cstdint>

#include "client/ui/KtFrameWork.h"

class GameFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(GameFrameWork, KtFrameWork);

public:
    // The framework message the application posts when the main window is asked to close
    // while the game runs.
    static constexpr std::uint32_t kCloseRequestMessage = 24;

    GameFrameWork() = default;
    ~GameFrameWork() override = default;

    // Create
    //   A new game framework; null when it cannot be allocated.
    static KtFrameWork* Create();

    // GetPendingEscapeFlag / SetPendingEscapeFlag
    //   The byte that tells the game the Escape key still waits to be acted on; 0 at the start.
    std::uint8_t GetPendingEscapeFlag() const { return m_ucPendingEscapeFlag; }
    void SetPendingEscapeFlag(std::uint8_t ucFlag) { m_ucPendingEscapeFlag = ucFlag; }

private:
    std::uint8_t m_ucPendingEscapeFlag = 0;
};

// GetInWorld / SetInWorld
//   Whether the player has entered the world; false at the start.
bool GetInWorld();
void SetInWorld(bool bInWorld);

// GetPendingDisplayChange / SetPendingDisplayChange
//   Whether the display mode is to be applied at the next idle step; false at the start.
bool GetPendingDisplayChange();
void SetPendingDisplayChange(bool bPending);

// ClearGameFrameWorkPendingEscape
//   Clears the pending-Escape flag of the game framework registered with the framework
//   manager (found by its type record); nothing when none is registered.
void ClearGameFrameWorkPendingEscape();

// InstallGameFrameWorkCreator
//   Installs GameFrameWork::Create in the framework set's game slot and
//   ClearGameFrameWorkPendingEscape as the windows' pending-Escape step; called once at
//   start-up.
void InstallGameFrameWorkCreator();
