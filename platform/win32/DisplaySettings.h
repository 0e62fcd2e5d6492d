#pragma once

// Display modes: the list of modes of the display, the desktop (registry) mode and the mode in
// use. With a display the list and the desktop come from SDL's display 0 and a full-screen
// change puts the first top-level SDL window into full screen with that mode; headless they
// come from a built-in list of sizes from 640 x 480 to 1920 x 1080 with a desktop of 1024 x 768 x
// 32 at 60 Hz, which tests may replace (platform/win32/Win32Testing.h).
// GetSystemMetrics(SM_CXSCREEN / SM_CYSCREEN) follows the mode in use.

#include "platform/win32/WinTypes.h"

constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFFu;
constexpr DWORD ENUM_REGISTRY_SETTINGS = 0xFFFFFFFEu;

constexpr DWORD DM_BITSPERPEL = 0x00040000;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD DM_DISPLAYFLAGS = 0x00200000;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;

constexpr DWORD CDS_UPDATEREGISTRY = 0x00000001;
constexpr DWORD CDS_TEST = 0x00000002;
constexpr DWORD CDS_FULLSCREEN = 0x00000004;
constexpr DWORD CDS_GLOBAL = 0x00000008;
constexpr DWORD CDS_SET_PRIMARY = 0x00000010;
constexpr DWORD CDS_NORESET = 0x10000000;
constexpr DWORD CDS_RESET = 0x40000000;

constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_RESTART = 1;
constexpr LONG DISP_CHANGE_FAILED = -1;
constexpr LONG DISP_CHANGE_BADMODE = -2;
constexpr LONG DISP_CHANGE_NOTUPDATED = -3;
constexpr LONG DISP_CHANGE_BADFLAGS = -4;
constexpr LONG DISP_CHANGE_BADPARAM = -5;

// A display mode record: the display fields of the Windows DEVMODEA, in its order.
struct DEVMODEA {
    BYTE dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    POINT dmPosition;
    DWORD dmDisplayOrientation;
    DWORD dmDisplayFixedOutput;
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
};
using LPDEVMODEA = DEVMODEA*;

// EnumDisplaySettingsA
//   Fills the record (size, fields, bits per pixel, width, height, frequency) with mode
//   iModeNum of the list, the mode in use (ENUM_CURRENT_SETTINGS) or the desktop mode
//   (ENUM_REGISTRY_SETTINGS); FALSE past the end of the list or for a null record. The device
//   name is ignored (there is one display).
BOOL EnumDisplaySettingsA(LPCSTR lpszDeviceName, DWORD iModeNum, DEVMODEA* lpDevMode);

// ChangeDisplaySettingsA
//   Null record: back to the desktop mode. Otherwise the listed mode matching the fields that
//   dmFields names becomes the mode in use (CDS_TEST only checks; CDS_UPDATEREGISTRY also
//   makes it the desktop mode). DISP_CHANGE_SUCCESSFUL, DISP_CHANGE_BADMODE for a mode not
//   listed, DISP_CHANGE_BADFLAGS for CDS_TEST with CDS_UPDATEREGISTRY.
LONG ChangeDisplaySettingsA(DEVMODEA* lpDevMode, DWORD dwFlags);
