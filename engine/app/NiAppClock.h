#pragma once

// The clock the application's frame timing and the frame-rate meter read: the engine's
// high-resolution seconds, replaceable so that tests can drive time by hand.

// The clock: seconds since some fixed start, in double precision.
using NiAppClockFunction = double (*)();

// NiAppSeconds
//   The reading of the installed clock (NiHighResSecondsDouble when none was installed).
double NiAppSeconds();

// NiSetAppClock
//   Installs a clock (null: the engine's clock again) and returns the one replaced.
NiAppClockFunction NiSetAppClock(NiAppClockFunction pfnClock);
