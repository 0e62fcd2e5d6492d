#pragma once

// The input system's trace lines: formatted as printf does into a 2,048-character buffer and
// dropped in this build. They mark the enumeration and failure steps for a debugging build.

// NiInputTrace
//   Formats one trace line; it goes nowhere.
void NiInputTrace(const char* pcFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
