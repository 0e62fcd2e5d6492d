#pragma once

class NiTimeController;

// NiCopyControllerTiming
//   Gives pkDest the timing of pkSource: flag bits 0 to 4 (anim type, cycle type, active,
//   play backwards; pkDest's other bits stay), the frequency and the low and high key times.
//   The phase is not copied. Nothing when either is null.
void NiCopyControllerTiming(const NiTimeController* pkSource, NiTimeController* pkDest);
