#pragma once

#include <cstdint>

// The engine's clock, message box, text comparison and processor record.

// NiHighResSeconds
//   Seconds since the first call of the clock (the first call answers 0), from the
//   performance counter; as a float, which loses precision after a few hours.
float NiHighResSeconds();

// NiHighResSecondsDouble
//   The same clock unrounded, for callers that run for days.
double NiHighResSecondsDouble();

// NiRestartHighResSeconds
//   Makes the next call of the clock the first again (it reads the frequency anew).
void NiRestartHighResSeconds();

// The process-wide message-box function: (text, caption, extra) -> the function's answer.
using NiMessageBoxFunction = std::uint32_t (*)(const char* pcText, const char* pcCaption,
                                               void* pvExtra);

// NiMessageBox
//   Shows the text through the process-wide message-box function and returns its answer;
//   0 when no function is installed.
std::uint32_t NiMessageBox(const char* pcText, const char* pcCaption, void* pvExtra = nullptr);

// NiSetMessageBoxFunction
//   Installs the process-wide message-box function (null: none) and returns the one replaced.
NiMessageBoxFunction NiSetMessageBoxFunction(NiMessageBoxFunction pfnMessageBox);

// NiGetMessageBoxFunction
//   The installed message-box function; null when there is none.
NiMessageBoxFunction NiGetMessageBoxFunction();

// NiDefaultMessageBox
//   The default function: a top-most system box without owner and with an OK button; 0.
std::uint32_t NiDefaultMessageBox(const char* pcText, const char* pcCaption, void* pvExtra);

// NiStricmp
//   The C runtime's case-blind comparison: below 0, 0 or above 0 as a sorts before, with or
//   after b once both are lowered (ASCII letters only); INT_MAX when either is null.
int NiStricmp(const char* pcA, const char* pcB);

// NiCreateProcessorRecord
//   Records the number of processors the system reports (at least 1); a record that already
//   exists stays.
void NiCreateProcessorRecord();

// NiDeleteProcessorRecord
//   Frees the record; nothing happens without one.
void NiDeleteProcessorRecord();

// NiGetProcessorCount
//   The recorded number of processors; 0 when there is no record.
std::uint32_t NiGetProcessorCount();
