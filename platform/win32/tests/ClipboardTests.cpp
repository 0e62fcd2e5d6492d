/*
 * Checks the clipboard calls: registered formats, the open and close pairing, locked data blocks,
 * and text shared with the desktop through SDL. Clipboard state is global to the process, so each
 * test resets it before use. SetClipboardDataForTesting plays the part of a program that copies,
 * and the tests read back through GetClipboardData and GlobalLock. CF_TEXT differs from registered
 * formats: it passes through SDL's clipboard, with conversion between code page 949 and UTF-8, and
 * so needs SDL video running.
 */
#include "platform/win32/Clipboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32/ClipboardTesting.h"
#include "platform/win32/detail/SdlVideo.h"

namespace {

// The bytes of a block as a text, read under a lock.
std::string LockedText(HANDLE hData) {
    const char* pcText = static_cast<const char*>(GlobalLock(hData));
    if (pcText == nullptr) {
        return "<no block>";
    }
    // Copied while the lock is held, since the pointer is good only until the unlock. The copy
    // ends at the first zero byte.
    std::string kText = pcText;
    GlobalUnlock(hData);
    return kText;
}

TEST(Clipboard, FormatsAreRegisteredOnceByName) {
    ResetClipboardForTesting();
    const UINT uiFirst = RegisterClipboardFormatA("Kestrovan_ClipFormat");
    EXPECT_GE(uiFirst, kFirstRegisteredClipboardFormat);
    EXPECT_LE(uiFirst, kLastRegisteredClipboardFormat);
    EXPECT_EQ(RegisterClipboardFormatA("Kestrovan_ClipFormat"), uiFirst);
    // Names are compared without regard to case, so this spelling finds the first id again.
    EXPECT_EQ(RegisterClipboardFormatA("KESTROVAN_clipformat"), uiFirst);
    const UINT uiSecond = RegisterClipboardFormatA("Another");
    EXPECT_NE(uiSecond, uiFirst);
    EXPECT_GE(uiSecond, kFirstRegisteredClipboardFormat);
    // Zero is the failure result; it is outside the range of registered ids.
    EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
    EXPECT_EQ(RegisterClipboardFormatA(nullptr), 0u);
}

TEST(Clipboard, EveryIdOfTheRangeIsHandedOutThenNone) {
    ResetClipboardForTesting();
    // Both ends of the range belong to it, hence the + 1.
    const UINT uiIds = kLastRegisteredClipboardFormat - kFirstRegisteredClipboardFormat + 1;
    UINT uiLast = 0;
    for (UINT i = 0; i < uiIds; i++) {
        uiLast = RegisterClipboardFormatA(("format" + std::to_string(i)).c_str());
        ASSERT_NE(uiLast, 0u) << i;
    }
    // Ids are given out in ascending order without gaps, so the last of them is reached exactly
    // when the count is.
    EXPECT_EQ(uiLast, kLastRegisteredClipboardFormat);
    EXPECT_EQ(RegisterClipboardFormatA("one too many"), 0u);
    // A full table still finds names it knows. Counting from "format0", "format7" is the eighth
    // name and has the first id plus 7.
    EXPECT_EQ(RegisterClipboardFormatA("format7"), kFirstRegisteredClipboardFormat + 7);
    // Gives the used-up range back, so later registrations in this process can succeed.
    ResetClipboardForTesting();
}

TEST(Clipboard, OpenAndCloseComeInPairs) {
    ResetClipboardForTesting();
    const UINT uiFormat = RegisterClipboardFormatA("Format");
    ASSERT_TRUE(SetClipboardDataForTesting(uiFormat, "data"));
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(GetClipboardData(uiFormat), nullptr) << "not open";
    EXPECT_TRUE(OpenClipboard(nullptr));
    // A second open is refused even for the same null owner; opens do not nest, so a single close
    // is enough below.
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_NE(GetClipboardData(uiFormat), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(CloseClipboard());
}

TEST(Clipboard, DataIsLockedReadAndEmptied) {
    ResetClipboardForTesting();
    const UINT uiFormat = RegisterClipboardFormatA("Format");
    const UINT uiOther = RegisterClipboardFormatA("Other");
    // Just two formats are registered after the reset, so an id 100 further on belongs to none.
    EXPECT_FALSE(SetClipboardDataForTesting(uiFormat + 100, "x")) << "not registered";
    // A zero always follows the bytes, so a block without one still reads as a text.
    ASSERT_TRUE(SetClipboardDataForTesting(uiFormat, std::string("abc", 3)));
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HANDLE hData = GetClipboardData(uiFormat);
    ASSERT_NE(hData, nullptr);
    EXPECT_EQ(GetClipboardData(uiOther), nullptr);
    EXPECT_EQ(GetClipboardData(0x1234), nullptr);

    const char* pcText = static_cast<const char*>(GlobalLock(hData));
    ASSERT_NE(pcText, nullptr);
    EXPECT_STREQ(pcText, "abc");
    // Locking again gives the same address and raises the lock count to 2.
    EXPECT_EQ(GlobalLock(hData), pcText);
    // GlobalUnlock returns whether the block is still locked, not whether it worked: the count
    // goes from 2 to 1 (true), then to 0 (false), and a further call stays false.
    EXPECT_TRUE(GlobalUnlock(hData)) << "still locked once";
    EXPECT_FALSE(GlobalUnlock(hData)) << "unlocked now";
    EXPECT_FALSE(GlobalUnlock(hData)) << "was not locked";
    int iNotABlock = 0;
    // The address of a local variable is a valid pointer but no clipboard block, so it must be
    // refused by lookup.
    EXPECT_EQ(GlobalLock(&iNotABlock), nullptr);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    EXPECT_FALSE(GlobalUnlock(&iNotABlock));

    // Data is refused: only emptying is done with SetClipboardData.
    EXPECT_EQ(SetClipboardData(uiFormat, &iNotABlock), nullptr);
    // The refused call leaves the old block in place, under the same handle.
    EXPECT_EQ(GetClipboardData(uiFormat), hData);
    // Emptying returns null as well, so its success shows only in the next GetClipboardData.
    EXPECT_EQ(SetClipboardData(uiFormat, nullptr), nullptr);
    EXPECT_EQ(GetClipboardData(uiFormat), nullptr);
    EXPECT_EQ(GlobalLock(hData), nullptr) << "the emptied block is gone";
    EXPECT_TRUE(CloseClipboard());

    // Emptying needs the clipboard open.
    ASSERT_TRUE(SetClipboardDataForTesting(uiFormat, "again"));
    // The clipboard is closed here. The result is null either way, so the proof is that "again"
    // can still be read below.
    EXPECT_EQ(SetClipboardData(uiFormat, nullptr), nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(LockedText(GetClipboardData(uiFormat)), "again");
    EXPECT_TRUE(CloseClipboard());

    // A reset forgets the names and their data.
    ResetClipboardForTesting();
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The old id is used on purpose: after the reset it names no format and has no data.
    EXPECT_EQ(GetClipboardData(uiFormat), nullptr);
    EXPECT_TRUE(CloseClipboard());
}

TEST(Clipboard, TextIsTheDesktopsInCodePage949) {
    ResetClipboardForTesting();
    // SDL's clipboard functions work only with the video subsystem started; the dummy driver is
    // enough.
    ASSERT_TRUE(win32detail::EnsureVideo());
    // "가나" in code page 949.
    const std::string kKorean = "\xB0\xA1\xB3\xAA ok";
    ASSERT_TRUE(SetClipboardDataForTesting(CF_TEXT, kKorean));
    char* pcUtf8 = SDL_GetClipboardText();
    ASSERT_NE(pcUtf8, nullptr);
    // Each two-byte character becomes three bytes of UTF-8: B0 A1 turns into EA B0 80, and B3 AA
    // into EB 82 98.
    EXPECT_STREQ(pcUtf8, "\xEA\xB0\x80\xEB\x82\x98 ok");
    // SDL allocates the returned text, and the caller must free it with SDL_free.
    SDL_free(pcUtf8);

    ASSERT_TRUE(OpenClipboard(nullptr));
    const HANDLE hText = GetClipboardData(CF_TEXT);
    EXPECT_EQ(LockedText(hText), kKorean);
    EXPECT_EQ(GetClipboardData(CF_TEXT), hText) << "the same block while open";
    EXPECT_TRUE(CloseClipboard());

    // The desktop's own text, as another program leaves it.
    ASSERT_EQ(SDL_SetClipboardText("\xEB\x82\x98!"), 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(LockedText(GetClipboardData(CF_TEXT)), "\xB3\xAA!");
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "emptied";
    EXPECT_TRUE(CloseClipboard());
    // Emptying CF_TEXT reaches the desktop's clipboard too, not just the layer's block.
    EXPECT_EQ(SDL_HasClipboardText(), SDL_FALSE);

    // Invalid code page 949 is not put on the desktop.
    EXPECT_FALSE(SetClipboardDataForTesting(CF_TEXT, "\xFF\xFF"));
    ResetClipboardForTesting();
}

TEST(Clipboard, TextIsBoundedWithItsCharactersWhole) {
    ResetClipboardForTesting();
    ASSERT_TRUE(win32detail::EnsureVideo());
    // Exactly at the limit, which is still accepted; one byte more is refused below.
    const std::string kFits(kClipboardTextLimit, 'a');
    ASSERT_TRUE(SetClipboardDataForTesting(CF_TEXT, kFits));
    // A longer text is not put there: what was there stays.
    EXPECT_FALSE(SetClipboardDataForTesting(CF_TEXT, kFits + "b"));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(LockedText(GetClipboardData(CF_TEXT)), kFits);
    EXPECT_TRUE(CloseClipboard());

    // Longer texts another program left read as their first whole characters that fit.
    std::string kHangul; // "가" again and again after one ASCII byte
    kHangul += "x";
    // As many characters as the limit has bytes, each taking two bytes in code page 949, so the
    // text is well over the limit whatever its value.
    for (std::size_t ui = 0; ui < kClipboardTextLimit; ui++) {
        kHangul += "\xEA\xB0\x80";
    }
    struct DesktopCase {
        const char* pcLabel;
        std::string kUtf8;
        std::string kRead;
    };
    const DesktopCase akCases[] = {
        {"ascii", std::string(3 * kClipboardTextLimit, 'c'), std::string(kClipboardTextLimit, 'c')},
        {"two-byte characters", kHangul,
         [] {
             std::string kRead = "x";
             // Adds whole characters only. With a limit of 8, "x" and three characters make 7
             // bytes; a fourth would need 9, so one byte stays unused rather than holding half a
             // character.
             while (kRead.size() + 2 <= kClipboardTextLimit) {
                 kRead += "\xB0\xA1";
             }
             return kRead;
         }()},
    };
    for (const DesktopCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcLabel);
        ASSERT_EQ(SDL_SetClipboardText(kCase.kUtf8.c_str()), 0);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EXPECT_EQ(LockedText(GetClipboardData(CF_TEXT)), kCase.kRead);
        EXPECT_TRUE(CloseClipboard());
    }
    ResetClipboardForTesting();
}

TEST(Clipboard, WithoutVideoTextHasNoData) {
    // Once another test has started SDL video, the state needed here cannot be had, so the test
    // runs only where video is not up yet.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        GTEST_SKIP() << "SDL video runs in this process already";
    }
    ResetClipboardForTesting();
    EXPECT_FALSE(SetClipboardDataForTesting(CF_TEXT, "text"));
    // Opening works without video; it is just the text that is absent.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
    EXPECT_TRUE(CloseClipboard());
}

} // namespace
