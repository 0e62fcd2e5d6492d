#pragma once

// The hooks that bind the shader framework to a renderer: the renderer attaches it when its
// device and state cache exist and detaches it when it goes.

class NiDX9Renderer;

// AttachShaderSystem
//   The framework takes the renderer and the renderer's state cache writes its whole state to
//   the device; the program factory is made when there is none.
void AttachShaderSystem(NiDX9Renderer* pkRenderer);

// DetachShaderSystem
//   The framework forgets the renderer and the program factory goes.
void DetachShaderSystem();
