#pragma once

#include <vector>

class CBaseObject;

// The process-wide list of the objects whose properties can be set by name, in registration
// order. It does not own them.
class PropertyRegistry {
public:
    // Get
    //   The registry, made on first use.
    static PropertyRegistry& Get();

    // Register
    //   Appends pkObject; false for null, for an object already registered or when a registered
    //   object has the same name (exact, case-sensitive).
    bool Register(CBaseObject* pkObject);

    // Unregister
    //   Removes pkObject; false when it was not registered.
    bool Unregister(CBaseObject* pkObject);

    // FindObject
    //   The first registered object whose name equals pcName exactly, or null.
    CBaseObject* FindObject(const char* pcName) const;

    // LoadFromIni
    //   Reads a ".conf" file into every registered object, in registration order: each
    //   property of the object's class, in byte order of the names, takes the key of that name
    //   in the section named after the object when the key is there. Only the text "TRUE" is
    //   true; numbers convert as atoi and atof do in the C locale (an unsigned property takes
    //   the int's bits). False, nothing set, when the file does not exist; false, the load
    //   stopped there, at a null registration.
    bool LoadFromIni(const char* pcPath);

    // GetObjects
    //   The registered objects, oldest first.
    const std::vector<CBaseObject*>& GetObjects() const { return m_kObjects; }

private:
    PropertyRegistry() = default;

    std::vector<CBaseObject*> m_kObjects;
};
