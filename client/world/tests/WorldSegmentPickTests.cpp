// The segment pick's candidates and the terrain ray walk.

#include <gtest/gtest.h>

#include "client/world/World.h"
#include "client/world/tests/WorldPickTestSupport.h"
