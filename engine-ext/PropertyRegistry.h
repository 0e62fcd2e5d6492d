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
    //   Reads a settings file of INI sections ("[name]", then "key=value" lines; ';' starts a
    //   comment line): every registered object takes the values of the section named after it
    //   for the properties of its class and the classes above it. Section and key names match
    //   without regard to case, as Windows' profile files do; a value that does not read as
    //   its property's type (bool: 0, 1, true, false; numbers in full) is skipped. False when
    //   the file cannot be opened.
    bool LoadFromIni(const char* pcPath);

    // GetObjects
    //   The registered objects, oldest first.
    const std::vector<CBaseObject*>& GetObjects() const { return m_kObjects; }

private:
    PropertyRegistry() = default;

    std::vector<CBaseObject*> m_kObjects;
};
