#pragma once

// The Win32 window services the application calls, by their Windows names.

#include "platform/win32/Windows.h"
