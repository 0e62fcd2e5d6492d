#pragma once

// What the text-window tests share: the window fixture with the box font added from a
// temporary folder, and fonts made on it whose widths are exact (blank 4, letters 8, 'W' 12,
// the Hangul syllables 16 pixels; line height 16).

#include <gtest/gtest.h>

#include <cstdint>

#include "client/ui/KtFont.h"
#include "client/ui/tests/TestWindows.h"
#include "platform/gdi/WinGdi.h"
#include "testkit/BoxFontWriter.h"
#include "testkit/TempFolder.h"

namespace textwin {

// Code-page-949 bytes of two syllables of the box font: U+AC00 and U+B098.
constexpr const char* kGa = "\xB0\xA1";
constexpr const char* kNa = "\xB3\xAA";

class TextWinTest : public testwindows::WinTest {
protected:
    void SetUp() override {
        testwindows::WinTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        ASSERT_TRUE(WriteDefaultBoxFont(m_kFolder, "box.ttf"));
        m_kFontPath = m_kFolder.PathOf("box.ttf");
        ASSERT_GT(AddFontResourceA(m_kFontPath.c_str()), 0);
        m_spFont = MakeFont(0, 512, 5);
        ASSERT_TRUE(m_spFont);
    }

    void TearDown() override {
        testwindows::WinTest::TearDown();
        m_spFont = nullptr;
        RemoveFontResourceA(m_kFontPath.c_str());
    }

    // MakeFont
    //   A box font with the outline and atlas pages; null when Init fails.
    static KtFontPtr MakeFont(std::uint32_t uiOutline, std::uint32_t uiPageSize,
                              std::uint32_t uiPageCount) {
        KtFontPtr spFont = new KtFont;
        if (!spFont->Init(kDefaultBoxFamily, -kDefaultBoxPixelSize, 0, 400, 0, 129, 0, 0, 0,
                          uiOutline, uiPageSize, uiPageCount)) {
            return nullptr;
        }
        return spFont;
    }

    TempFolder m_kFolder;
    std::string m_kFontPath;
    KtFontPtr m_spFont;
};

} // namespace textwin
