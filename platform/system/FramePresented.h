#pragma once

// The count of frames presented to the screen. The Direct3D 9 layer calls NoteFramePresented
// at each Present; the window layer installs the hook that counts them (it closes the main
// window after the number of frames ZORVIK_FRAMES asks for). Without a hook the call does
// nothing, so the Direct3D layer needs no window layer.

using FramePresentedHook = void (*)();

// NoteFramePresented
//   Calls the installed hook once; nothing without one.
void NoteFramePresented();

// SetFramePresentedHook
//   Installs the hook (null removes it) and answers the one it replaces.
FramePresentedHook SetFramePresentedHook(FramePresentedHook hook);
