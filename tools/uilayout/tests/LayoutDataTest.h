#pragma once

// The fixture of the interface data's tests: a temporary client folder that the test's writer
// fills, the client's folders pointed at it and the full image converter installed for the
// test; and the rectangle and pixel checks the tests share.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/IconTextures.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/tests/CoreLibraryTest.h"
#include "testkit/TempFolder.h"
#include "tools/uilayout/UiLayoutRect.h"
#include "tools/uilayout/UiSlotTextures.h"

class LayoutDataTest : public CoreLibraryTest {
protected:
    // WriteData
    //   Writes the test's interface data into the client folder root; false with error.
    virtual bool WriteData(const std::string& root, std::string& error) = 0;

    void StartTestLibraries() override {
        ASSERT_TRUE(m_folder.IsValid());
        std::string error;
        ASSERT_TRUE(WriteData(m_folder.Path(), error)) << error;
        InitClientDirectories(ExecutablePath((m_folder.Path() + "/zorvik").c_str()));
        m_previous = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
    }

    // The icon and slot textures go before the leak check.
    void TearDown() override {
        ClearIconCache();
        ReleaseAllSlotTextures();
        CoreLibraryTest::TearDown();
    }

    void StopTestLibraries() override {
        NiImageConverter::SetImageConverter(m_previous);
        m_previous = nullptr;
        InitClientDirectories();
    }

    TempFolder m_folder;
    NiImageConverterPtr m_previous;
};

// PixelOf
//   The colour of pixel (x, y) of 32-bit or 24-bit pixel data.
inline UiTextureColour PixelOf(const NiPixelData& pixels, std::int32_t x, std::int32_t y) {
    const std::uint32_t bytes = pixels.GetPixelFormat().GetBitsPerPixel() / 8;
    const std::uint8_t* p =
        pixels.GetPixels() +
        (static_cast<std::uint32_t>(y) * pixels.GetWidth() + static_cast<std::uint32_t>(x)) * bytes;
    return {p[0], p[1], p[2]};
}

// SameColour
//   Whether two colours agree in red, green and blue.
inline bool SameColour(const UiTextureColour& a, const UiTextureColour& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Overlap / Within
//   Whether two rectangles share a pixel; whether inner lies inside outer.
inline bool Overlap(const UiLayoutRect& a, const UiLayoutRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

inline bool Within(const UiLayoutRect& inner, const UiLayoutRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}
