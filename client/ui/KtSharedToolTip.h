#pragma once

// The shared multi-line tooltip text window: one window, made by the framework that starts
// play (and by the hair-shop screen for its own), that text windows use as their tooltip
// window to show a cell's full text. It belongs to the status windows above the window
// library, so the library keeps only where to find it: the framework that makes the window
// records it here and clears it again when it destroys it. Null until then.

class KtWin;

// GetMultiLineTextWin
//   The shared multi-line tooltip window, or null while no framework has made it.
KtWin* GetMultiLineTextWin();

// SetMultiLineTextWin
//   Records the shared multi-line tooltip window (not owned); null forgets it.
void SetMultiLineTextWin(KtWin* pkWin);
