/*
 * Gives start-up code a map object step that cannot fail.
 */
#include "client/world/WorldLayers.h"

bool MapObjectManager::Init() {
    return true;
}
