/*
 * Keeps the library's name in a buffer it owns, filled through SetName at construction too, and
 * supplies a default shader lookup that finds nothing.
 */
#include "engine/core/geometry/NiShaderLibrary.h"

#include <cstring>

NiShaderLibrary::NiShaderLibrary(const char* pcName) {
    SetName(pcName);
}

NiShaderLibrary::~NiShaderLibrary() = default;

NiShader* NiShaderLibrary::GetShader(NiRenderer* /*pkRenderer*/, const char* /*pcName*/,
                                     std::uint32_t /*uiImplementation*/) {
    return nullptr;
}

void NiShaderLibrary::SetName(const char* pcName) {
    m_kName.reset();
    if (!pcName || pcName[0] == '\0') {
        return;
    }
    const std::size_t uiLength = std::strlen(pcName);
    // The extra byte holds the terminator, so "abc" takes 4 bytes.
    m_kName = std::make_unique<char[]>(uiLength + 1);
    std::memcpy(m_kName.get(), pcName, uiLength + 1);
}
