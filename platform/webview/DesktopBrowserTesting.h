#pragma once

// What tests read back of the open service.

#include <string>
#include <vector>

// DesktopOpensForTesting
//   Every address asked for since the last reset (refused ones too), oldest first.
const std::vector<std::string>& DesktopOpensForTesting();

// ResetDesktopBrowserForTesting
//   Forgets the recorded addresses.
void ResetDesktopBrowserForTesting();
