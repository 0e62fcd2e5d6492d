#include "engine/shaders/nsb/NiBinaryShader.h"
