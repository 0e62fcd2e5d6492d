#pragma once

// InstallCharacterTableHooks
//   Gives the start-up table load the characters' two steps, the item-name index and the
//   player models' action files; called once at start-up.
void InstallCharacterTableHooks();
