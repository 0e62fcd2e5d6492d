#pragma once

// The observer of the window layer's SDL events: keys, relative mouse motion, buttons and the
// wheel, game controllers coming, going and moving, and the window's focus.

union SDL_Event;

namespace dinput8 {

// ObserveSdlEvent
//   Turns one SDL event into input state; events of other kinds change nothing.
void ObserveSdlEvent(const SDL_Event& event);

// StartSdlFeed
//   Installs the observer, and opens SDL's game controllers when SDL's video runs (the
//   window layer's); calling it again does no harm.
void StartSdlFeed();

} // namespace dinput8
