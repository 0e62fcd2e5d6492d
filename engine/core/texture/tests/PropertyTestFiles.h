#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/tests/CoreLibraryTest.h"
#include "testkit/ByteBuilder.h"

// Helpers shared by the property tests: a fixture that runs the core library (loader
// registry and default properties) and checks for leaks, writers of scene files of any
// version, and the texts of debug-string arrays.

constexpr std::uint32_t NULL_LINK = 0xFFFFFFFF;

// The core library runs for every property test; no object may be left behind by one.
using PropertyTest = CoreLibraryTest;

// A scene file of a given version with one object per class name, written field by field:
// the header, the type table (from 5.0.0.1; before it each object starts with its class name)
// and an empty group table (from 5.0.0.6), then the objects and object 0 as the top-level
// object.
class PropertyFile {
public:
    PropertyFile(std::uint32_t uiVersion, const std::vector<std::string>& kClasses)
        : m_uiVersion(uiVersion), m_kClasses(kClasses) {
        m_kBytes.Text("Voduroru File Format, Version x\n").U32(uiVersion);
        if (uiVersion >= NiStreamVersion(20, 0, 0, 3)) {
            m_kBytes.U8(1);
        }
        if (uiVersion >= NiStreamVersion(10, 0, 1, 8)) {
            m_kBytes.U32(0);
        }
        m_kBytes.U32(static_cast<std::uint32_t>(kClasses.size()));
        if (uiVersion >= NiStreamVersion(5, 0, 0, 1)) {
            m_kBytes.U16(static_cast<std::uint16_t>(kClasses.size()));
            for (const std::string& kName : kClasses) {
                m_kBytes.SizedText(kName);
            }
            for (std::size_t ui = 0; ui < kClasses.size(); ui++) {
                m_kBytes.U16(static_cast<std::uint16_t>(ui));
            }
        }
        if (uiVersion >= NiStreamVersion(5, 0, 0, 6)) {
            m_kBytes.U32(0);
        }
    }

    // BeginProperty
    //   Starts object uiIndex with the fields every property has: its class name in the
    //   oldest files, the block-group id where files carry one, NiObjectNET's name, no extra
    //   data and no controller, and the old flags word in files before 10.0.1.2.
    ByteBuilder& BeginProperty(std::size_t uiIndex, const char* pcName, std::uint16_t usOldFlags) {
        if (m_uiVersion < NiStreamVersion(5, 0, 0, 1)) {
            m_kBytes.SizedText(m_kClasses[uiIndex]);
        }
        if (m_uiVersion >= NiStreamVersion(5, 0, 0, 6) &&
            m_uiVersion < NiStreamVersion(10, 1, 0, 114)) {
            m_kBytes.U32(0);
        }
        m_kBytes.SizedText(pcName);
        if (m_uiVersion >= NiStreamVersion(5, 0, 0, 11)) {
            m_kBytes.U32(0);
        } else {
            m_kBytes.U32(NULL_LINK);
        }
        m_kBytes.U32(NULL_LINK);
        if (m_uiVersion < NiStreamVersion(10, 0, 1, 2)) {
            m_kBytes.U16(usOldFlags);
        }
        return m_kBytes;
    }

    // Finish
    //   Ends the file with the first uiTopObjects objects as the top-level objects; returns
    //   the bytes.
    const ByteBuilder& Finish(std::uint32_t uiTopObjects = 1) {
        m_kBytes.U32(uiTopObjects);
        for (std::uint32_t ui = 0; ui < uiTopObjects; ui++) {
            m_kBytes.U32(ui);
        }
        return m_kBytes;
    }

    // Load
    //   Finishes the file and loads it.
    bool Load(NiObjectStream& kStream) {
        Finish();
        return kStream.Load(reinterpret_cast<const char*>(m_kBytes.Data()),
                            static_cast<std::uint32_t>(m_kBytes.Size()));
    }

private:
    std::uint32_t m_uiVersion;
    std::vector<std::string> m_kClasses;
    ByteBuilder m_kBytes;
};

// DebugLines
//   The debug strings of pkObject as texts.
inline std::vector<std::string> DebugLines(NiObject* pkObject) {
    NiDebugStringArray kStrings;
    pkObject->GetDebugStrings(kStrings);
    std::vector<std::string> kTexts;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        kTexts.push_back(kStrings.GetAt(ui) ? kStrings.GetAt(ui) : "(null)");
    }
    return kTexts;
}

// DebugLinesAfter
//   The debug lines that follow the header line of pcClass; empty when there is none.
inline std::vector<std::string> DebugLinesAfter(NiObject* pkObject, const char* pcClass) {
    const std::vector<std::string> kLines = DebugLines(pkObject);
    const std::string kHeader = std::string("--- ") + pcClass + " ---";
    for (std::size_t ui = 0; ui < kLines.size(); ui++) {
        if (kLines[ui] == kHeader) {
            return std::vector<std::string>(kLines.begin() + static_cast<std::ptrdiff_t>(ui) + 1,
                                            kLines.end());
        }
    }
    return {};
}
