#pragma once

// The SDL events the window layer takes from SDL, handed on to the input layer. The window
// layer calls NoteSdlEvent with every event its pump takes; the DirectInput layer installs the
// observer that turns keys, mouse motion, game controllers and focus changes into device state.
// Without an observer the call does nothing, so neither layer needs the other.

union SDL_Event;

using SdlEventObserver = void (*)(const SDL_Event&);

// NoteSdlEvent
//   Hands the event to the installed observer; nothing without one.
void NoteSdlEvent(const SDL_Event& event);

// SetSdlEventObserver
//   Installs the observer (null removes it) and answers the one it replaces.
SdlEventObserver SetSdlEventObserver(SdlEventObserver observer);
