#pragma once

// The box the world manager's screens (character select and creation, the hair shop) show when
// their connection is lost: every server is logged out, and the box names the loss, or the
// login elsewhere that caused it; its OK quits.

#include <cstdint>

class KtFrameWork;

// The texts: a login elsewhere (the session's kicked flag set) and any other loss.
inline constexpr std::uint32_t kLostToDuplicateLoginText = 374499920;
inline constexpr std::uint32_t kConnectionLostBoxText = 3474329675;

// ShowConnectionLostBox
//   Logs out of every server, then shows a modal box of kind 1 with kLostToDuplicateLoginText
//   when the session's kicked flag is set (the flag is then cleared), else
//   kConnectionLostBoxText; its OK result is framework message uiQuitMessage to pkTarget.
void ShowConnectionLostBox(KtFrameWork* pkTarget, std::uint32_t uiQuitMessage);
