/*
 * Hands two function pointers to the start-up hook setters; it calls neither loader itself.
 */
#include "client/characters/CharacterTableHooks.h"

#include "client/characters/ItemNameIndex.h"
#include "client/characters/PlayerActionFiles.h"
#include "client/services/StartupTableHooks.h"

void InstallCharacterTableHooks() {
    SetItemNameIndexHook(&BuildItemNameIndex);
    SetPlayerActionFilesHook(&LoadPlayerActionFiles);
}
