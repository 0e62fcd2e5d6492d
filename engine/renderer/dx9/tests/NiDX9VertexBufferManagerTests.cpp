#include "engine/renderer/dx9/NiDX9VertexBufferManager.h"
