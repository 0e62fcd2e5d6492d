#pragma once

// The shell's side of the framework manager's hooks: when a refused entry sends the client back
// to the login, the manager logs out of every server through KtNetManager::LogoutAll; when not
// even the account framework enters, it shows its failure text in a stop box captioned
// "ZorvikOnline" before the program quits.

// kFrameWorkFailureCaption
//   The caption of the failure box.
inline constexpr const char* kFrameWorkFailureCaption = "ZorvikOnline";

// LogoutForFrameWork
//   KtNetManager::LogoutAll of the one manager (the framework manager's logout hook).
void LogoutForFrameWork();

// ShowFrameWorkFailureBox
//   The failure text in a stop box captioned kFrameWorkFailureCaption (the framework manager's
//   failure hook).
void ShowFrameWorkFailureBox(const char* pcText);
