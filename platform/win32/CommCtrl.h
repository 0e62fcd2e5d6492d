#pragma once

// The common controls the program uses: the status bar ("msctls_statusbar32") as a model that
// keeps its height, its parts and their texts and lies along the bottom of its parent's client
// area (re-laid on WM_SIZE). InitCommonControlsEx registers the class.

#include "platform/win32/WinMessages.h"
#include "platform/win32/WinTypes.h"

constexpr DWORD ICC_LISTVIEW_CLASSES = 0x00000001;
constexpr DWORD ICC_TREEVIEW_CLASSES = 0x00000002;
constexpr DWORD ICC_BAR_CLASSES = 0x00000004;
constexpr DWORD ICC_TAB_CLASSES = 0x00000008;
constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};
using LPINITCOMMONCONTROLSEX = INITCOMMONCONTROLSEX*;

#define STATUSCLASSNAMEA "msctls_statusbar32"

constexpr DWORD SBARS_SIZEGRIP = 0x0100;

constexpr UINT SB_SETTEXTA = WM_USER + 1;
constexpr UINT SB_GETTEXTA = WM_USER + 2;
constexpr UINT SB_GETTEXTLENGTHA = WM_USER + 3;
constexpr UINT SB_SETPARTS = WM_USER + 4;
constexpr UINT SB_GETPARTS = WM_USER + 6;
constexpr UINT SB_GETBORDERS = WM_USER + 7;
constexpr UINT SB_SETMINHEIGHT = WM_USER + 8;
constexpr UINT SB_SIMPLE = WM_USER + 9;
constexpr UINT SB_GETRECT = WM_USER + 10;

// The most parts a status bar takes.
constexpr int kStatusBarMaxParts = 256;
// The status bar's height in pixels.
constexpr int kStatusBarHeight = 20;

// InitCommonControlsEx
//   Registers the classes the flags name (ICC_BAR_CLASSES: the status bar); FALSE for a null
//   record or a size other than sizeof(INITCOMMONCONTROLSEX).
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);

// The status bar's messages:
//   SB_SETPARTS (count 1 to 256, const int* right edges, -1 = to the right end): TRUE, FALSE
//     for a bad count or null edges; the texts of dropped parts go.
//   SB_GETPARTS (count, int* edges or null): the part count, filling up to count edges.
//   SB_SETTEXTA (part in the low byte | drawing type in the high byte, text): TRUE; FALSE for
//     a part beyond the count.
//   SB_GETTEXTA (part, char* buffer): MAKELONG(length, type), copying the text and NUL.
//   SB_GETTEXTLENGTHA (part): MAKELONG(length, type).
//   SB_GETRECT (part, RECT*): TRUE with the part's rectangle in the bar's client coordinates.
//   WM_SIZE: lies again along the bottom of the parent's client area, full width.
