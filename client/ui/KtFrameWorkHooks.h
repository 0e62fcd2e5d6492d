#pragma once

// What the framework manager asks of the layers above it when a refused entry would leave the
// client without a running framework: logging out of every server (the connections belong to
// the shell) and the failure box that ends the program (shown by the shell). The client's start-up
// wiring installs the shell's answers; tests install their own. Without a hook, one line naming it
// goes to the debugger output instead.

#include <functional>

// FrameWorkLogoutHook
//   Logs out of every server and closes the connections (KtNetManager::LogoutAll).
using FrameWorkLogoutHook = std::function<void()>;

// FrameWorkFailureHook
//   Shows the modal failure box with the text; returns when it was closed.
using FrameWorkFailureHook = std::function<void(const char* pcText)>;

// SetFrameWorkLogoutHook / SetFrameWorkFailureHook
//   Install the hook and return the one they replace; an empty hook uninstalls it.
FrameWorkLogoutHook SetFrameWorkLogoutHook(FrameWorkLogoutHook kHook);
FrameWorkFailureHook SetFrameWorkFailureHook(FrameWorkFailureHook kHook);

// LogoutEverywhere
//   Runs the logout hook; without one, writes a line and does nothing else.
void LogoutEverywhere();

// ShowFrameWorkFailure
//   Runs the failure hook with the text; without one, writes the text as a line.
void ShowFrameWorkFailure(const char* pcText);
