#pragma once

#include <cstdarg>
#include <cstddef>

// Text and memory copies that never write past their target. Every text result ends with a NUL
// at index size - 1 of the target; a target size of 0 is never written.

// BoundedSprintf
//   Formats into pcDest and returns the text's length when it fits whole (shorter than
//   uiDestSize), uiDestSize when it is exactly uiDestSize long, -1 when longer (both keep the
//   first uiDestSize - 1 characters); a size of 0 writes nothing and returns 1.
int BoundedSprintf(char* pcDest, std::size_t uiDestSize, const char* pcFormat, ...)
    __attribute__((format(printf, 3, 4)));

// BoundedVsprintf
//   BoundedSprintf with the arguments in a va_list; the same results.
int BoundedVsprintf(char* pcDest, std::size_t uiDestSize, const char* pcFormat, va_list kArgs)
    __attribute__((format(printf, 3, 0)));

// BoundedStrcpy
//   Copies pcSrc with its NUL when it fits, else its first uiDestSize - 1 characters and a NUL;
//   returns pcDest. A size of 0 writes nothing.
char* BoundedStrcpy(char* pcDest, std::size_t uiDestSize, const char* pcSrc);

// BoundedStrncpy
//   Copies at most the smaller of uiCount and uiDestSize characters of pcSrc, NUL-filling the
//   rest of those bytes after the source's end, then writes a NUL into the last byte; returns
//   pcDest. A size of 0 writes nothing.
char* BoundedStrncpy(char* pcDest, std::size_t uiDestSize, const char* pcSrc, std::size_t uiCount);

// BoundedStrcat
//   Appends as much of pcSrc as fits after pcDest's text, then a NUL; returns pcDest. A text
//   already filling uiDestSize - 1 characters or more gets nothing appended; a size of 0 writes
//   nothing.
char* BoundedStrcat(char* pcDest, std::size_t uiDestSize, const char* pcSrc);

// BoundedMemcpy
//   Copies uiCount bytes and returns 0, or returns -1 and copies nothing when uiDestSize is
//   below uiCount.
int BoundedMemcpy(void* pvDest, std::size_t uiDestSize, const void* pvSrc, std::size_t uiCount);

// NiMemcpy
//   Copies uiCount bytes; returns 0.
int NiMemcpy(void* pvDest, const void* pvSrc, std::size_t uiCount);
