#pragma once

class NiInterpolator;

// NiInterpolatorReaches
//   Whether pkFrom is pkTarget or leads to it through the interpolators other interpolators
//   hold: the items of blends and the sub-interpolators of look-at interpolators. Blends and
//   look-at interpolators refuse what would make them hold themselves, since such a loop would
//   evaluate without end and never be freed.
bool NiInterpolatorReaches(NiInterpolator* pkFrom, const NiInterpolator* pkTarget);
