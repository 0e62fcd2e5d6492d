#include "engine/shaders/nsb/NSBImplementation.h"
