#pragma once

// Everything of the D3DX 9 library that code written for D3DX 9 includes: the results, the
// math, the image files and textures, surface loading and shader profiles, the shader
// functions and effects. The program's image readers are installed through D3DX9ImageDecoder.h.

#include "platform/d3dx9/D3DX9Buffer.h"
#include "platform/d3dx9/D3DX9ConstantTable.h"
#include "platform/d3dx9/D3DX9Effect.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "platform/d3dx9/D3DX9Profiles.h"
#include "platform/d3dx9/D3DX9Results.h"
#include "platform/d3dx9/D3DX9Shader.h"
#include "platform/d3dx9/D3DX9ShaderValues.h"
#include "platform/d3dx9/D3DX9Surface.h"
#include "platform/d3dx9/D3DX9Texture.h"
#include "platform/d3dx9/D3DX9TextureValues.h"
