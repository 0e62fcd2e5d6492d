#pragma once

#include <cstdint>

// The intrusive reference count that every engine object carries. An object starts at 0 and is
// normally handed straight to an NiRefPtr; the holder that brings the count back to 0 deletes it.
// Every construction and destruction also moves one process-wide count of live objects, which
// the program entry compares before and after the engine's lifetime to report leaks.
class NiRefObject {
public:
    // NiRefObject
    //   Starts the count at 0 and adds one live object.
    NiRefObject();

    // NiRefObject (copy)
    //   A copy is a new object: its count starts at 0, never at the original's.
    NiRefObject(const NiRefObject& kOther);

    // operator=
    //   Keeps this object's own count; references belong to the object, not its contents.
    NiRefObject& operator=(const NiRefObject& kOther);

    // ~NiRefObject
    //   Removes one live object.
    virtual ~NiRefObject();

    // IncRefCount
    //   Atomically adds one reference.
    void IncRefCount();

    // DecRefCount
    //   Atomically drops one reference and returns the new count; at 0 the object has deleted
    //   itself and must not be touched again.
    std::uint32_t DecRefCount();

    // GetRefCount
    //   Returns the current number of references (0 for an object nobody holds).
    std::uint32_t GetRefCount() const;

    // GetLiveObjectCount
    //   Returns the number of reference-counted objects alive in the process.
    static std::uint32_t GetLiveObjectCount();

private:
    volatile std::uint32_t m_uiRefCount;

    static volatile std::uint32_t ms_uiObjects;
};
