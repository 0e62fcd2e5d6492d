#pragma once

// The effects the server starts on objects of the field (7/17, 7/18): one per object handle.
// A new effect for a handle ends the one it had, so an object never carries two.

#include <cstddef>
#include <cstdint>
#include <map>

class Effect;

class ObjectEffectRegistry {
public:
    // Add
    //   The effect (already started) becomes the handle's; the effect the handle had is
    //   removed from the effect manager first, when the manager still holds it.
    void Add(std::uint32_t uiHandle, Effect* pkEffect);

    // Remove
    //   The handle's effect leaves the registry and the effect manager; nothing without one.
    void Remove(std::uint32_t uiHandle);

    // Find
    //   The handle's effect while the effect manager still holds it; else null.
    Effect* Find(std::uint32_t uiHandle) const;

    // GetCount
    //   The handles registered.
    std::size_t GetCount() const { return m_kEffects.size(); }

    // Clear
    //   Every registered effect the effect manager still holds is removed from it, then every
    //   handle is forgotten.
    void Clear();

private:
    // Per object handle the effect manager's id of its effect: an effect the manager has
    // already ended is found no more.
    std::map<std::uint32_t, std::uint32_t> m_kEffects;
};

// GetObjectEffectRegistry
//   The one registry, made on first use and destroyed at exit.
ObjectEffectRegistry& GetObjectEffectRegistry();
