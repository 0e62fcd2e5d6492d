#pragma once

// Everything of the Direct3D 9 layer that code written for Direct3D 9 includes: the values,
// the records, the interfaces and Direct3DCreate9. Tests add DeviceControl.h, CallLog.h and
// LayerSettings.h.

#include "platform/d3d9/Buffer9.h"
#include "platform/d3d9/D3D9Caps.h"
#include "platform/d3d9/D3D9DeviceValues.h"
#include "platform/d3d9/D3D9Formats.h"
#include "platform/d3d9/D3D9Ids.h"
#include "platform/d3d9/D3D9RenderStates.h"
#include "platform/d3d9/D3D9ResourceValues.h"
#include "platform/d3d9/D3D9Results.h"
#include "platform/d3d9/D3D9ShaderTokens.h"
#include "platform/d3d9/D3D9StageStates.h"
#include "platform/d3d9/D3D9Structures.h"
#include "platform/d3d9/D3D9VertexValues.h"
#include "platform/d3d9/Device9.h"
#include "platform/d3d9/Direct3D9.h"
#include "platform/d3d9/Resource9.h"
#include "platform/d3d9/Shader9.h"
#include "platform/d3d9/Surface9.h"
#include "platform/d3d9/SwapChain9.h"
#include "platform/d3d9/Texture9.h"
