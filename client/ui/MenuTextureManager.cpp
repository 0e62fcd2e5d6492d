/*
 * Supplies a start-up step that does no work and reports success.
 */
#include "client/ui/MenuTextureManager.h"

bool MenuTextureManager::Init() {
    return true;
}
