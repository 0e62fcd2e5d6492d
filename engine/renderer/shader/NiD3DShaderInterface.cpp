#include "engine/renderer/shader/NiD3DShaderInterface.h"

NiD3DShaderInterface::NiD3DShaderInterface() = default;

NiD3DShaderInterface::~NiD3DShaderInterface() = default;

void NiD3DShaderInterface::OnDeviceLost() {}

void NiD3DShaderInterface::OnDeviceReset() {}
