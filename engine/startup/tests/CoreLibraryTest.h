#pragma once

// What the core folders' tests share: a fixture that runs the core library for a test and
// checks that no object outlives it, and the save/load of one object through a memory buffer.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object/NiObject.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/startup/NiCoreLibrary.h"

// Starts the core library when nobody has and shuts it down again. A test's own classes and
// libraries come and go in StartTestLibraries and StopTestLibraries, inside the leak check.
class CoreLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_bOwnCore = !NiIsCoreLibraryStarted();
        if (m_bOwnCore) {
            NiCoreLibraryStartup();
        }
        StartTestLibraries();
        m_uiLive = NiRefObject::GetLiveObjectCount();
    }
    void TearDown() override {
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), m_uiLive) << "objects leaked";
        StopTestLibraries();
        if (m_bOwnCore) {
            NiCoreLibraryShutdown();
        }
    }

    virtual void StartTestLibraries() {}
    virtual void StopTestLibraries() {}

    bool m_bOwnCore = false;
    std::uint32_t m_uiLive = 0;
};

// SaveToBytes
//   The scene file the writer makes of pkObject as its only top-level object; empty on failure.
inline std::vector<std::uint8_t> SaveToBytes(NiObject* pkObject) {
    NiObjectStream kStream;
    kStream.InsertObject(pkObject);
    std::unique_ptr<char[]> spBuffer;
    std::uint32_t uiSize = 0;
    if (!kStream.Save(spBuffer, uiSize)) {
        return {};
    }
    return std::vector<std::uint8_t>(spBuffer.get(), spBuffer.get() + uiSize);
}

// LoadFromBytes
//   Loads kBytes into kStream; false when the load fails.
inline bool LoadFromBytes(NiObjectStream& kStream, const std::vector<std::uint8_t>& kBytes) {
    return kStream.Load(reinterpret_cast<const char*>(kBytes.data()),
                        static_cast<std::uint32_t>(kBytes.size()));
}

// RoundTrip
//   pkObject saved and loaded back (the first top-level object), or null.
inline NiRefPtr<NiObject> RoundTrip(NiObject* pkObject) {
    NiObjectStream kStream;
    if (!LoadFromBytes(kStream, SaveToBytes(pkObject))) {
        return nullptr;
    }
    return kStream.GetObjectAt(0);
}
