#include "engine/shaders/nsb/NSBPass.h"
