#pragma once

// The shell's side of the framework manager's hooks: when a refused entry sends the client back
// to the login, the manager logs out of every server through KtNetManager::LogoutAll; when not
// even the account framework enters, it shows its failure text in a stop box captioned
// "ZorvikOnline" before the program quits.

// kFrameWorkFailureCaption
//   The caption of the failure box.
inline constexpr const char* kFrameWorkFailureCaption = "ZorvikOnline";

// InstallShellFrameWorkHooks
//   Installs both hooks; called once at start-up.
void InstallShellFrameWorkHooks();
