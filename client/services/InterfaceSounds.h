#pragma once

// The interface click and window sounds: entries of the interface sound pool, played through
// the hooks of InterfaceSoundHooks.h. The button classes play the click after a click's action
// when their click-sound switch is on; a window plays its sound when shown (KtWin::OnShow) and
// hidden (KtWin::OnHide), each only while the framework manager's flag for it is set.

#include <cstdint>

// The pool entries of the interface sounds.
inline constexpr std::uint32_t kButtonSoundEntry = 4;
inline constexpr std::uint32_t kWindowSoundEntry = 27;

// PlayButtonSound
//   Plays the button click, pool entry 4, whatever the window sound flags say.
void PlayButtonSound();

// PlayWindowOpenSound
//   Plays pool entry 27 when the window-open sound flag is set; nothing otherwise.
void PlayWindowOpenSound();

// PlayWindowCloseSound
//   Plays pool entry 27 when the window-close sound flag is set; nothing otherwise.
void PlayWindowCloseSound();
