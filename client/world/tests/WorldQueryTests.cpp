#include "client/world/World.h"

#include <gtest/gtest.h>
