#pragma once

// A fixture for the head-up text tests: a renderer on the headless Direct3D 9 device (so that
// the layer's textures have device textures at once), the converter that uploads textures made
// in memory, and two box fonts added as font resources and given to the font description slots
// the layer draws with. Texels of a texture's level 0 are read and written through locked
// rectangles.

#include <cstdint>
#include <string>
#include <vector>

#include "client/services/tests/HeadlessRenderer.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiSourceTexture.h"
#include "testkit/TempFolder.h"

namespace headuptest {

// The small box font: 12 pixels, printable ASCII an advance of 6 with a 4 x 8 box, the blank 3,
// the Hangul syllables of the default box font an advance of 12 with a 10 x 10 box.
constexpr const char* kSmallFamily = "Zorvik Small Box";
constexpr int kSmallPixelSize = 12;
constexpr int kSmallAdvance = 6;
constexpr int kSmallHangulAdvance = 12;

// Code page 949 bytes of the Hangul syllables both box fonts hold: U+D55C, U+AE00, U+B098,
// U+B2E4, U+AC00.
constexpr const char* kHan = "\xC7\xD1";
constexpr const char* kGeul = "\xB1\xDB";
constexpr const char* kNa = "\xB3\xAA";
constexpr const char* kDa = "\xB4\xD9";
constexpr const char* kGa = "\xB0\xA1";

// A font description slot given one of the box fonts.
struct SlotFont {
    int Slot;
    const char* Family;
    int PixelSize;
};

class HeadUpTest : public HeadlessRendererTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // UseSlotFont
    //   Gives the slot the family at its pixel size (weight 400, default quality).
    static void UseSlotFont(const SlotFont& kFont);

    // SetNamePanel3D
    //   The NamePanel3D option (restored when the test ends).
    static void SetNamePanel3D(bool b3D);

    // ReadTexels
    //   The texels of the rectangle of the texture's level 0 as 0xAARRGGBB, rows top first;
    //   empty when the texture has no 32-bit device surface or the lock is refused.
    static std::vector<std::uint32_t> ReadTexels(const NiTexture* pkTexture, const RECT& kRect);

    // ReadScreen
    //   The renderer's back buffer (32-bit) as 0xXXRRGGBB, rows top first, read through a
    //   copy in system memory; empty when it cannot be read.
    std::vector<std::uint32_t> ReadScreen() const;

    // FillTexels
    //   Writes the value into every texel of the texture's level 0; false when it cannot.
    static bool FillTexels(const NiTexture* pkTexture, std::uint32_t uiValue);

private:
    TempFolder m_kFolder;
    std::vector<std::string> m_kFontFiles;
    NiRefPtr<NiImageConverter> m_spPreviousConverter;
    std::uint8_t m_ucNamePanel3D = 0;
};

} // namespace headuptest
