#pragma once

// The module, section and offset of an address, for the crash report.

#include "platform/system/Win32Types.h"

// GetLogicalAddress
//   Fills modulePath (room size) with the path of the module holding address, and section
//   (1 up) and offset with the first of its loaded sections that covers the address (its
//   relative address from the section's start to the start plus the larger of its file and
//   memory sizes, both ends included). False when no module holds the address, its path
//   cannot be had, or no section covers it (the path may then be filled).
bool GetLogicalAddress(const void* address, char* modulePath, DWORD size, DWORD& section,
                       DWORD& offset);
