#pragma once

// The box the world manager's screens (character select and creation, the hair shop) show when
// their connection is lost: every server is logged out, and the box names the loss, or the
// login elsewhere that caused it; its OK quits.

#include <cstdint>

class KtFrameWork;

// ShowConnectionLostBox
//   Logs out of every server, then shows a modal box of kind 1 with LoginText::kDuplicateLogin
//   when the session's kicked flag is set (the flag is then cleared), else
//   LoginText::kConnectionLost; its OK result is framework message uiQuitMessage to pkTarget.
void ShowConnectionLostBox(KtFrameWork* pkTarget, std::uint32_t uiQuitMessage);
