/*
 * Defines the one far view range shared by the whole client.
 */
#include "client/world/ViewDistance.h"

float g_fViewDistance = 5000.0f;
