#include "engine/renderer/dx9/NiDX9VertexBufferManager.h"

NiDX9VertexBufferManager::NiDX9VertexBufferManager(IDirect3DDevice9* pkDevice)
    : m_pkD3DDevice(pkDevice) {}
