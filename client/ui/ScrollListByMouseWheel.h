#pragma once

// The mouse wheel over a scrolling list: while the pointer is over the list and the list's
// top-level window is the front-most one, each wheel notch steps the list's scroll bar, which
// reports the step to its parent like a click on its step buttons.

class KtScrollBar;
class KtWin;

// ScrollListByMouseWheel
//   A wheel turned away from the player (delta above 0) steps the bar back, towards the player
//   forward, once per frame; nothing for a null list or bar, a delta of 0, a pointer off the
//   list or a list whose top-level window is not the front-most shown window. True when the
//   bar was stepped.
bool ScrollListByMouseWheel(KtWin* pkList, KtScrollBar* pkBar);
