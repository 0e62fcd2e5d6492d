#pragma once

// What the image-file reader tests share: a fixture that runs the core library, checks for
// leaks, writes files into a temporary folder and reads them with one reader (checking that
// the reader's lock is free after every call, and that it gives a reason exactly when it
// refuses a file), and the bytes of an image's levels.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/image/NiPalette.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/object/NiFile.h"
#include "engine/renderer/image/tests/ImageBytes.h"
#include "engine/startup/tests/CoreLibraryTest.h"
#include "testkit/TempFolder.h"

// What ReadHeader reports.
struct HeaderInfo {
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    NiPixelFormat m_kFormat;
    bool m_bMipmap = false;
    std::uint32_t m_uiFaces = 0;
};

// A reader whose lock a test can look at.
template <class Reader>
class LockVisibleReader : public Reader {
public:
    std::uint32_t GetLockCount() const { return this->m_kReadCriticalSection.GetLockCount(); }
};

template <class Reader>
class ImageReaderTest : public CoreLibraryTest {
protected:
    void SetUp() override {
        CoreLibraryTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
    }

    // Read
    //   The reader's image of the file bytes, read into pkReuse when given.
    NiPixelData* Read(const std::string& kBytes, NiPixelData* pkReuse = nullptr) {
        const std::string kPath = Write(kBytes);
        NiFile kFile(kPath.c_str(), NiFile::READ_ONLY);
        NiPixelData* pkData = m_kReader.ReadFile(kFile, pkReuse);
        EXPECT_EQ(m_kReader.GetLockCount(), 0u) << "ReadFile kept its lock";
        EXPECT_EQ(pkData == nullptr, m_kReader.GetLastError()[0] != '\0')
            << "ReadFile's reason: \"" << m_kReader.GetLastError() << '"';
        return pkData;
    }

    // ReadHeader
    //   The reader's answer for the file bytes, with what it reported.
    bool ReadHeader(const std::string& kBytes, HeaderInfo& kInfo) {
        const std::string kPath = Write(kBytes);
        NiFile kFile(kPath.c_str(), NiFile::READ_ONLY);
        const bool bRead = m_kReader.ReadHeader(kFile, kInfo.m_uiWidth, kInfo.m_uiHeight,
                                                kInfo.m_kFormat, kInfo.m_bMipmap, kInfo.m_uiFaces);
        EXPECT_EQ(m_kReader.GetLockCount(), 0u) << "ReadHeader kept its lock";
        EXPECT_EQ(!bRead, m_kReader.GetLastError()[0] != '\0')
            << "ReadHeader's reason: \"" << m_kReader.GetLastError() << '"';
        return bRead;
    }

    // Write
    //   The path of a new file holding kBytes.
    std::string Write(const std::string& kBytes) {
        const std::string kName = "image" + std::to_string(m_uiFiles++);
        EXPECT_TRUE(m_kFolder.WriteFile(kName, kBytes));
        return m_kFolder.PathOf(kName);
    }

    TempFolder m_kFolder;
    LockVisibleReader<Reader> m_kReader;
    std::uint32_t m_uiFiles = 0;
};

// Sample
//   A deterministic byte for position uiIndex of a fixture.
inline std::uint8_t Sample(std::uint32_t uiIndex, std::uint32_t uiSeed = 0) {
    return static_cast<std::uint8_t>(((uiIndex + uiSeed * 977u) * 2654435761u) >> 13);
}

// FormatName
//   A readable name of the predefined formats the readers give.
inline const char* FormatName(const NiPixelFormat& kFormat) {
    struct Named {
        const NiPixelFormat* m_pkFormat;
        const char* m_pcName;
    };
    static const Named s_akNames[] = {
        {&NiPixelFormat::PAL4, "PAL4"},       {&NiPixelFormat::PALA4, "PALA4"},
        {&NiPixelFormat::PAL8, "PAL8"},       {&NiPixelFormat::PALA8, "PALA8"},
        {&NiPixelFormat::RGB24, "RGB24"},     {&NiPixelFormat::RGBA32, "RGBA32"},
        {&NiPixelFormat::DXT1, "DXT1"},       {&NiPixelFormat::DXT3, "DXT3"},
        {&NiPixelFormat::DXT5, "DXT5"},       {&NiPixelFormat::R16F, "R16F"},
        {&NiPixelFormat::RG16F, "RG16F"},     {&NiPixelFormat::RGBA64, "RGBA64"},
        {&NiPixelFormat::R32F, "R32F"},       {&NiPixelFormat::RG32F, "RG32F"},
        {&NiPixelFormat::RGBA128, "RGBA128"},
    };
    for (const Named& kNamed : s_akNames) {
        if (*kNamed.m_pkFormat == kFormat) {
            return kNamed.m_pcName;
        }
    }
    return "other";
}
