// Stand-ins for the operations of targets and picking that the game input calls, until that
// section is merged. Delete this file (and the marked declarations in GameFrameWork.h and
// GameInput.cpp) with the merge.

#include "client/game/GameFrameWork.h"

bool CanMainCharAct() {
    return true;
}

void GameFrameWork::OnClickChar(Char*) {}

void GameFrameWork::OnActivateChar(Char*) {}
