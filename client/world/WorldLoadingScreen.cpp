#include "client/world/World.h"

// World::DrawLoadingProgress
//   Least form until the loading screen is built: draws nothing.
void World::DrawLoadingProgress(std::int32_t /*iPercent*/) {}
