#pragma once

// printf-style formatting that allocates nothing and takes no lock, for the crash path, where
// the C library's printf family is not safe. It knows the flags '-' and '0', a width and a
// precision (numbers or '*'), the lengths hh, h, l, ll, z, j and t, and the conversions d, i,
// u, x, X, o, c, s, p and %; anything else is copied as it stands.

#include <cstdarg>
#include <cstddef>

namespace dump {

// FormatText / FormatTextV
//   Writes the formatted text into buffer, cut to size - 1 characters and always terminated
//   (nothing for size 0), and returns the length written. A null format or null "%s" argument
//   reads as "" and "(null)".
std::size_t FormatText(char* buffer, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
std::size_t FormatTextV(char* buffer, std::size_t size, const char* format, va_list arguments)
    __attribute__((format(printf, 3, 0)));

} // namespace dump
