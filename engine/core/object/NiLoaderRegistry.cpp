/*
 * Maps class names to creation functions and holds the post-load callbacks, both inside one heap
 * object that lives from Create to Destroy. Outside that span lookups give null, false or 0 and
 * additions are dropped, so registration has to follow Create. No lock is taken here, so callers
 * on several threads must do their own ordering.
 */
#include "engine/core/object/NiLoaderRegistry.h"

#include <memory>

#include "engine/core/object/NiPtrArray.h"
#include "engine/core/object/NiTextHashMap.h"

namespace {

struct Registry {
    // Class-name keys are the classes' own static texts, so they are not copied.
    NiTextHashMap<NiLoaderRegistry::CreateFunction> m_kLoaders{59, false};
    NiPtrArray<NiLoaderRegistry::PostProcessCallback> m_kCallbacks{0, 3};
};

// The pointer is built on first use, so it is ready even for a call made during static
// initialisation. Returning a reference lets Create fill it and Destroy empty it.
std::unique_ptr<Registry>& GetRegistry() {
    static std::unique_ptr<Registry> s_spRegistry;
    return s_spRegistry;
}

} // namespace

void NiLoaderRegistry::Create() {
    // Without this test a second call would replace the table and lose the loaders and callbacks
    // already registered.
    if (!GetRegistry()) {
        GetRegistry() = std::make_unique<Registry>();
    }
}

void NiLoaderRegistry::Destroy() {
    GetRegistry().reset();
}

bool NiLoaderRegistry::Exists() {
    return GetRegistry() != nullptr;
}

bool NiLoaderRegistry::RegisterLoader(const char* pcClassName, CreateFunction pfnCreate) {
    if (!GetRegistry() || !pcClassName) {
        return false;
    }
    GetRegistry()->m_kLoaders.SetAt(pcClassName, pfnCreate);
    return true;
}

bool NiLoaderRegistry::UnregisterLoader(const char* pcClassName) {
    return GetRegistry() && GetRegistry()->m_kLoaders.RemoveAt(pcClassName);
}

NiLoaderRegistry::CreateFunction NiLoaderRegistry::GetLoader(const char* pcClassName) {
    CreateFunction pfnCreate = nullptr;
    // The tests run left to right, so the map is reached only with a registry and a name. A class
    // registered with a null function also gives null, just like an unknown name.
    if (!GetRegistry() || !pcClassName ||
        !GetRegistry()->m_kLoaders.GetAt(pcClassName, pfnCreate)) {
        return nullptr;
    }
    return pfnCreate;
}

// No reference is taken here; the caller receives the creation function's raw pointer.
NiObject* NiLoaderRegistry::CreateObjectByName(const char* pcClassName) {
    CreateFunction pfnCreate = GetLoader(pcClassName);
    return pfnCreate ? pfnCreate() : nullptr;
}

void NiLoaderRegistry::GetClassNames(NiSimpleArray<const char*>& kNames) {
    if (!GetRegistry()) {
        return;
    }
    const NiTextHashMap<CreateFunction>& kLoaders = GetRegistry()->m_kLoaders;
    auto kPos = kLoaders.GetFirstPos();
    while (kPos) {
        const char* pcName = nullptr;
        CreateFunction pfnCreate = nullptr;
        // GetNext also moves kPos on, which is what ends the loop. The function it fills in is not
        // needed; the name is added as the registered pointer, without copying its text.
        kLoaders.GetNext(kPos, pcName, pfnCreate);
        kNames.Add(pcName);
    }
}

void NiLoaderRegistry::AddPostProcessCallback(PostProcessCallback pfnCallback) {
    if (GetRegistry()) {
        GetRegistry()->m_kCallbacks.AddFirstEmpty(pfnCallback);
    }
}

void NiLoaderRegistry::RemovePostProcessCallback(PostProcessCallback pfnCallback) {
    if (GetRegistry()) {
        // Removal empties a slot without closing the gap: with A, B, C stored, removing B leaves
        // A, null, C, and the next callback added takes the middle slot.
        GetRegistry()->m_kCallbacks.Remove(pfnCallback);
    }
}

// This counts slots, not callbacks, so a loop up to it must skip null entries.
std::uint32_t NiLoaderRegistry::GetPostProcessCallbackSize() {
    return GetRegistry() ? GetRegistry()->m_kCallbacks.GetSize() : 0;
}

NiLoaderRegistry::PostProcessCallback
NiLoaderRegistry::GetPostProcessCallbackAt(std::uint32_t uiIndex) {
    return GetRegistry() ? GetRegistry()->m_kCallbacks.GetAt(uiIndex) : nullptr;
}
