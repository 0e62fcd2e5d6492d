#pragma once

#include <functional>
#include <utility>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"

// A counted object that tells the test when it dies, and can hold the next object of a chain.
class TrackedObject : public NiRefObject {
public:
    // TrackedObject
    //   Adds one to *piDeleted when destroyed; null counts nothing.
    explicit TrackedObject(int* piDeleted = nullptr) : m_piDeleted(piDeleted) {}

    // ~TrackedObject
    //   Runs the deletion action, then counts the deletion.
    ~TrackedObject() override {
        if (m_kOnDelete) {
            m_kOnDelete();
        }
        if (m_piDeleted) {
            ++*m_piDeleted;
        }
    }

    // OnDelete
    //   Runs kAction at the start of the destructor, while the other objects are still alive.
    void OnDelete(std::function<void()> kAction) { m_kOnDelete = std::move(kAction); }

    NiRefPtr<TrackedObject> m_spNext;

private:
    int* m_piDeleted;
    std::function<void()> m_kOnDelete;
};

using TrackedObjectPtr = NiRefPtr<TrackedObject>;
