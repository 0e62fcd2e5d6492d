#pragma once

// The trace of a message list whose stated count runs past its body: the readers apply the
// whole entries the body holds and write one debug-output line about the rest.

// TraceListCut
//   The printf format filled with the caller's values, cut to a line of 127 characters, to the
//   debug output.
[[gnu::format(printf, 1, 2)]] void TraceListCut(const char* pcFormat, ...);
