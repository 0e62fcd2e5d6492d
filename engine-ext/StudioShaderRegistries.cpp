/*
 * Keeps the shader maps in one function-local static array, built on first use, so code running
 * during static initialisation can already reach them.
 */
#include "engine-ext/StudioShaderRegistries.h"

namespace {

StudioShaderRegistry* Registries() {
    static StudioShaderRegistry s_akRegistries[kStudioShaderRegistryCount];
    return s_akRegistries;
}

} // namespace

StudioShaderRegistry* GetStudioShaderRegistry(std::uint32_t uiIndex) {
    return uiIndex < kStudioShaderRegistryCount ? &Registries()[uiIndex] : nullptr;
}

void EmptyStudioShaderRegistries() {
    for (std::uint32_t ui = 0; ui < kStudioShaderRegistryCount; ui++) {
        Registries()[ui].RemoveAll();
    }
}
