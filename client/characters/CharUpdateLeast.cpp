// Least forms of the per-frame steps that other character code completes.

#include "client/characters/Char.h"

void Char::UpdateBlink() {}
