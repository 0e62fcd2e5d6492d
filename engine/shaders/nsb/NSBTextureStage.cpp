#include "engine/shaders/nsb/NSBTextureStage.h"
