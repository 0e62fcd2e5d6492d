#include "engine/shaders/nsb/NSBShader.h"
