#pragma once

// What the image tests share: a fixture that runs the core library and checks for leaks, the
// scene-file writer with the pixel-format fields, pixel data with known contents, and a log
// attached to the engine log channel. The debug-line helpers and RoundTrip come with it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/image/NiPalette.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiLogManager.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/startup/tests/CoreLibraryTest.h"
#include "engine/startup/tests/DebugLines.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "testkit/ByteBuilder.h"
#include "testkit/TempFolder.h"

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

// The scene-file writer with the pixel-format fields of the image classes.
class ImageSceneFile : public SceneFileWriter<ImageSceneFile> {
public:
    using SceneFileWriter::SceneFileWriter;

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

// Attaches a log file of its own to the engine log channel while it lives, and gives back what
// was written to it.
class EngineLogCapture {
public:
    EngineLogCapture()
        : m_iSlot(NiLogManager::OpenLog(m_kFolder.PathOf("engine.log").c_str(),
                                        NiLogManager::OPEN_OVERWRITE, true, false)),
          m_iPrevious(NiLogManager::GetChannelLog(NiLogManager::ENGINE_LOG)) {
        NiLogManager::SetChannelLog(NiLogManager::ENGINE_LOG, m_iSlot);
    }
    ~EngineLogCapture() {
        NiLogManager::SetChannelLog(NiLogManager::ENGINE_LOG, m_iPrevious);
        NiLogManager::CloseLog(m_iSlot);
    }
    EngineLogCapture(const EngineLogCapture&) = delete;
    EngineLogCapture& operator=(const EngineLogCapture&) = delete;

    // IsValid
    //   Whether the log file was opened.
    bool IsValid() const { return m_iSlot >= 0; }

    // TakeNew
    //   What was written since the last call (the opening banner before the first).
    std::string TakeNew() {
        std::string kText;
        m_kFolder.ReadFile("engine.log", kText);
        const std::string kNew = kText.substr(std::min(m_uiTaken, kText.size()));
        m_uiTaken = kText.size();
        return kNew;
    }

private:
    TempFolder m_kFolder;
    int m_iSlot;
    int m_iPrevious;
    std::size_t m_uiTaken = 0;
};
