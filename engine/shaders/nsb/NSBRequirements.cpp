#include "engine/shaders/nsb/NSBRequirements.h"
