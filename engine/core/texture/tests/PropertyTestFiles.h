#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/startup/tests/CoreLibraryTest.h"
#include "engine/startup/tests/DebugLines.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "testkit/ByteBuilder.h"

// Helpers shared by the property tests: a fixture that runs the core library (loader
// registry and default properties) and checks for leaks, and the scene-file writer with the
// fields every property starts with. The debug-line helpers come with it.

// The core library runs for every property test; no object may be left behind by one.
using PropertyTest = CoreLibraryTest;

// A scene file of a given version with one object per class name.
class PropertyFile : public SceneFileWriter<PropertyFile> {
public:
    using SceneFileWriter::SceneFileWriter;

    // BeginProperty
    //   Starts object uiIndex with the fields every property has: NiObjectNET's with the name,
    //   no extra data and no controller, and the old flags word in files before 10.0.1.2.
    ByteBuilder& BeginProperty(std::size_t uiIndex, const char* pcName, std::uint16_t usOldFlags) {
        BeginObjectNET(uiIndex, pcName);
        if (m_uiVersion < NiStreamVersion(10, 0, 1, 2)) {
            m_kBytes.U16(usOldFlags);
        }
        return m_kBytes;
    }
};
