#include "engine/renderer/dx9/NiDX9GeometryGroupManager.h"
