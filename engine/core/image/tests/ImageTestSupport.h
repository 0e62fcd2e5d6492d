#pragma once

// What the image tests share: a fixture that runs the core library and checks for leaks, a
// writer of scene files of any version, field by field, and pixel data with known contents.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/image/NiPalette.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/tests/CoreLibraryTest.h"
#include "testkit/ByteBuilder.h"

constexpr std::uint32_t NULL_LINK = 0xFFFFFFFF;

// Runs the core library for each test, with preloading as the test wants it, and checks that
// no object outlives the test.
class ImageTest : public CoreLibraryTest {
protected:
    void StartTestLibraries() override {
        m_bPreload = NiSourceTexture::GetUsePreloading();
        m_bDestroy = NiSourceTexture::GetDestroyAppDataFlag();
    }
    void StopTestLibraries() override {
        NiSourceTexture::SetUsePreloading(m_bPreload);
        NiSourceTexture::SetDestroyAppDataFlag(m_bDestroy);
    }

    bool m_bPreload = true;
    bool m_bDestroy = false;
};

// A scene file of any version written field by field: the header, the type table (from
// 5.0.0.1; before it each object starts with its class name), an empty group table (from
// 5.0.0.6), the objects, then the top-level list.
class ImageSceneFile {
public:
    ImageSceneFile(std::uint32_t uiVersion, const std::vector<std::string>& kClasses)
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
            std::vector<std::string> kTypes;
            std::vector<std::uint16_t> kIndices;
            for (const std::string& kName : kClasses) {
                std::size_t ui = 0;
                while (ui < kTypes.size() && kTypes[ui] != kName) {
                    ui++;
                }
                if (ui == kTypes.size()) {
                    kTypes.push_back(kName);
                }
                kIndices.push_back(static_cast<std::uint16_t>(ui));
            }
            m_kBytes.U16(static_cast<std::uint16_t>(kTypes.size()));
            for (const std::string& kName : kTypes) {
                m_kBytes.SizedText(kName);
            }
            for (std::uint16_t usIndex : kIndices) {
                m_kBytes.U16(usIndex);
            }
        }
        if (uiVersion >= NiStreamVersion(5, 0, 0, 6)) {
            m_kBytes.U32(0);
        }
    }

    std::uint32_t GetVersion() const { return m_uiVersion; }
    ByteBuilder& Bytes() { return m_kBytes; }

    // BeginObject
    //   NiObject's fields of object uiIndex: the class name of the oldest files and the
    //   block-group id where files carry one.
    ImageSceneFile& BeginObject(std::size_t uiIndex) {
        if (m_uiVersion < NiStreamVersion(5, 0, 0, 1)) {
            m_kBytes.SizedText(m_kClasses[uiIndex]);
        }
        if (m_uiVersion >= NiStreamVersion(5, 0, 0, 6) &&
            m_uiVersion < NiStreamVersion(10, 1, 0, 114)) {
            m_kBytes.U32(0);
        }
        return *this;
    }

    // BeginObjectNET
    //   NiObjectNET's fields: NiObject's, the name, the extra-data links, the controller link.
    ImageSceneFile& BeginObjectNET(std::size_t uiIndex, const char* pcName,
                                   const std::vector<std::uint32_t>& kExtraData = {}) {
        BeginObject(uiIndex);
        m_kBytes.SizedText(pcName);
        if (m_uiVersion >= NiStreamVersion(5, 0, 0, 11)) {
            m_kBytes.U32(static_cast<std::uint32_t>(kExtraData.size()));
            for (std::uint32_t uiLink : kExtraData) {
                m_kBytes.U32(uiLink);
            }
        } else {
            m_kBytes.U32(kExtraData.empty() ? NULL_LINK : kExtraData[0]);
        }
        m_kBytes.U32(NULL_LINK);
        return *this;
    }

    // Format
    //   A pixel format as the file's version stores it: the newer layout from 10.3.0.3; before
    //   it the format code, masks, bits per pixel and the dropped words.
    ImageSceneFile& Format(const NiPixelFormat& kFormat) {
        m_kBytes.U32(kFormat.GetFormat()).U8(kFormat.GetBitsPerPixel());
        m_kBytes.U32(kFormat.GetRendererHint()).U32(kFormat.GetExtraData());
        m_kBytes.U8(kFormat.GetFlags()).U32(kFormat.GetTiling());
        for (std::uint32_t ui = 0; ui < NiPixelFormat::NUM_COMPONENTS; ui++) {
            const NiPixelFormat::ComponentSlot kSlot = kFormat.GetComponent(ui);
            m_kBytes.U32(kSlot.m_eType).U32(kSlot.m_eRepresentation).U8(kSlot.m_ucBits);
            m_kBytes.U8(kSlot.m_ucFlag);
        }
        return *this;
    }
    ImageSceneFile& OldFormat(std::uint32_t uiFormat, const std::uint32_t auiMasks[4],
                              std::uint32_t uiBitsPerPixel) {
        m_kBytes.U32(uiFormat);
        for (int i = 0; i < 4; i++) {
            m_kBytes.U32(auiMasks[i]);
        }
        m_kBytes.U32(uiBitsPerPixel).U32(0xAAAAAAAA).U32(0xBBBBBBBB);
        if (m_uiVersion >= NiStreamVersion(10, 0, 1, 11)) {
            m_kBytes.U32(0xCCCCCCCC);
        }
        return *this;
    }

    // Load
    //   Ends the file with the top-level objects given and loads it.
    bool Load(NiObjectStream& kStream, const std::vector<std::uint32_t>& kTop = {0}) {
        m_kBytes.U32(static_cast<std::uint32_t>(kTop.size()));
        for (std::uint32_t uiLink : kTop) {
            m_kBytes.U32(uiLink);
        }
        return kStream.Load(reinterpret_cast<const char*>(m_kBytes.Data()),
                            static_cast<std::uint32_t>(m_kBytes.Size()));
    }

    // Finish
    //   The file so far as a byte vector, ended with the top-level objects given.
    std::vector<std::uint8_t> Finish(const std::vector<std::uint32_t>& kTop = {0}) {
        m_kBytes.U32(static_cast<std::uint32_t>(kTop.size()));
        for (std::uint32_t uiLink : kTop) {
            m_kBytes.U32(uiLink);
        }
        return std::vector<std::uint8_t>(m_kBytes.Data(), m_kBytes.Data() + m_kBytes.Size());
    }

private:
    std::uint32_t m_uiVersion;
    std::vector<std::string> m_kClasses;
    ByteBuilder m_kBytes;
};

// FillPattern
//   Fills every byte of every face of pkData with a pattern of its position and seed.
inline void FillPattern(NiPixelData* pkData, std::uint8_t ucSeed) {
    for (std::uint32_t uiFace = 0; uiFace < pkData->GetFaces(); uiFace++) {
        std::uint8_t* pucPixels = pkData->GetPixels(0, uiFace);
        for (std::uint32_t ui = 0; ui < pkData->GetSizeInBytes(); ui++) {
            pucPixels[ui] = static_cast<std::uint8_t>(ui * 7 + uiFace * 31 + ucSeed);
        }
    }
}

// MakePalette
//   A palette of uiCount entries with distinct bytes.
inline NiPalette* MakePalette(std::uint32_t uiCount, bool bAlpha = true) {
    std::vector<NiPalette::PaletteEntry> kEntries(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        kEntries[ui] = {static_cast<std::uint8_t>(ui), static_cast<std::uint8_t>(ui * 3),
                        static_cast<std::uint8_t>(ui * 5), static_cast<std::uint8_t>(255 - ui)};
    }
    return new NiPalette(bAlpha, uiCount, kEntries.data());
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

// DebugLines
//   The debug lines of pkObject.
inline std::vector<std::string> DebugLines(NiObject* pkObject) {
    NiDebugStringArray kStrings;
    pkObject->GetDebugStrings(kStrings);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        kLines.push_back(kStrings.GetAt(ui) ? kStrings.GetAt(ui) : "(null)");
    }
    return kLines;
}
