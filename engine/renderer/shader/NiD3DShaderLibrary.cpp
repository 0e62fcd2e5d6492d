#include "engine/renderer/shader/NiD3DShaderLibrary.h"

NiD3DShaderLibrary::NiD3DShaderLibrary(const char* pcName) : NiShaderLibrary(pcName) {}

NiD3DShaderLibrary::~NiD3DShaderLibrary() = default;

NiShaderLibraryInfo* NiD3DShaderLibrary::GetShaderLibraryDesc() {
    return m_spShaderLibraryDesc;
}

void NiD3DShaderLibrary::SetShaderLibraryDesc(NiShaderLibraryInfo* pkDesc) {
    m_spShaderLibraryDesc = pkDesc;
}

void NiD3DShaderLibrary::SetRenderer(NiDX9Renderer* pkRenderer) {
    m_pkD3DRenderer = pkRenderer;
}
