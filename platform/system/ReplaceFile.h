#pragma once

// Saving a settings file so that a crash or a kill in the middle never leaves it half written:
// the bytes go to a new file beside it, which is flushed to disk and then renamed over the old
// one. Readers see either the old file whole or the new one whole.

#include <cstddef>

// SaveFileReplacing
//   Writes size bytes of data as the whole file at path (through the client path mapping);
//   false, the old file untouched, when the path is refused or any step fails.
bool SaveFileReplacing(const char* path, const void* data, std::size_t size);

// SetReplaceFileKillPoint
//   For tests in a child process: the next save kills the process (SIGKILL) after that many
//   bytes of the new file were written. 0 turns it off.
void SetReplaceFileKillPoint(std::size_t bytes);
