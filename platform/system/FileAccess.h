#pragma once

// The C runtime's access check the client makes before it reads a settings file. The path goes
// through the client path mapping, so names match without regard to letter case.

// The one mode the client asks for: whether the file or folder exists.
constexpr int kAccessExists = 0;

// _access
//   0 when path names an existing file or folder (mode 0); -1 with errno ENOENT when it does
//   not or the path is refused, and with EINVAL for any other mode, which the client never asks.
int _access(const char* path, int mode);
