#pragma once

#include <cstdint>

#include "engine/core/object/NiSimpleArray.h"

class NiObject;
class NiObjectStream;

// The table through which the object stream creates objects by class name, and the callbacks
// that see every top-level object after a load. Each engine library fills it in its start-up
// and empties it in its shutdown; it exists from the core library's start-up to its shutdown.
class NiLoaderRegistry {
public:
    using CreateFunction = NiObject* (*)();
    using PostProcessCallback = void (*)(NiObjectStream& kStream, NiObject* pkObject);

    // Create / Destroy
    //   Made by the core library's start-up (59 buckets, callback list grow-by 3) and deleted by
    //   its shutdown; a second Create while it exists changes nothing.
    static void Create();
    static void Destroy();

    // Exists
    //   Whether the registry has been created and not yet destroyed.
    static bool Exists();

    // RegisterLoader
    //   Maps a class name (a text that outlives the registry) to its creation function; a second
    //   registration replaces the function. False when the registry does not exist.
    static bool RegisterLoader(const char* pcClassName, CreateFunction pfnCreate);

    // UnregisterLoader
    //   Forgets a class name; false when it was not registered.
    static bool UnregisterLoader(const char* pcClassName);

    // GetLoader
    //   The creation function of a class name, or null.
    static CreateFunction GetLoader(const char* pcClassName);

    // CreateObjectByName
    //   A new empty object of the named class, or null when the name is not registered.
    static NiObject* CreateObjectByName(const char* pcClassName);

    // GetClassNames
    //   Appends every registered class name to kNames, in the table's own order; nothing when
    //   the registry does not exist.
    static void GetClassNames(NiSimpleArray<const char*>& kNames);

    // AddPostProcessCallback
    //   Stores the callback in the first empty slot (a callback added twice runs twice).
    static void AddPostProcessCallback(PostProcessCallback pfnCallback);

    // RemovePostProcessCallback
    //   Clears the first slot holding the callback.
    static void RemovePostProcessCallback(PostProcessCallback pfnCallback);

    // GetPostProcessCallbackSize / GetPostProcessCallbackAt
    //   The slots of the callback list, in list order; empty slots are null.
    static std::uint32_t GetPostProcessCallbackSize();
    static PostProcessCallback GetPostProcessCallbackAt(std::uint32_t uiIndex);
};
