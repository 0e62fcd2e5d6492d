#pragma once

// The program's module handle and the stock resources the windows are registered with: the
// system cursors and icons (handles that name the shape; with a display a cursor handle
// becomes an SDL system cursor when set), the stock brushes. There are no resource files, so
// loads from a module answer a handle that names the resource id.

#include "platform/win32/WinTypes.h"

#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDI_HAND MAKEINTRESOURCEA(32513)
#define IDI_WARNING MAKEINTRESOURCEA(32515)

// Stock objects (GetStockObject).
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;

// GetModuleHandleA
//   The program's instance handle for null; null for any other name.
HMODULE GetModuleHandleA(LPCSTR lpModuleName);

// LoadCursorA
//   A handle for a system cursor (null instance, IDC_ value) or the module's cursor resource
//   of that id; null for an unknown system cursor or a named resource.
HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);

// LoadIconA
//   A handle for a system icon (null instance, IDI_ value) or the module's icon resource of
//   that id; null for a named resource.
HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);

// GetStockObject
//   The stock object's handle; null for an unknown index.
HGDIOBJ GetStockObject(int i);
