#pragma once

// The whole window layer, for code that calls the Win32 window services by their names.

#include "platform/system/MessageBox.h"
#include "platform/system/Win32Types.h"
#include "platform/win32/CommCtrl.h"
#include "platform/win32/CommandLine.h"
#include "platform/win32/DisplaySettings.h"
#include "platform/win32/WideText.h"
#include "platform/win32/WinDialogs.h"
#include "platform/win32/WinEdit.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinResources.h"
#include "platform/win32/WinTypes.h"
#include "platform/win32/WinWindow.h"
