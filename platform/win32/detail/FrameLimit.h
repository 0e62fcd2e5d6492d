#pragma once

// The frame count after which the layer closes the main window: ZORVIK_FRAMES=N, else 100
// frames headless, else none.

namespace win32detail {

// InstallFrameLimit
//   Reads ZORVIK_FRAMES (once per reset) and installs the frame-presented hook.
void InstallFrameLimit();

// ResetFrameLimit
//   Forgets the count so far and reads ZORVIK_FRAMES again at the next install.
void ResetFrameLimit();

} // namespace win32detail
