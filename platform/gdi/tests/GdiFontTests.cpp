/*
 * Tests the font calls from adding a file to measuring with it, and how handles of fonts and
 * contexts behave. A fixture writes a renamed copy of an installed font to a temporary folder, so
 * a test can tell the added font from installed ones. Helpers collect what an enumeration reports
 * and ask which file a font came from. The added font belongs to process-wide state, so tests that
 * add it also remove it. The expected metrics depend on that one font's design values.
 */
#include "platform/gdi/WinGdi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/detail/FontFaces.h"
#include "testkit/TempFolder.h"

namespace {

// The font the tests build on (Debian's fonts-dejavu-core, which scripts/bootstrap installs).
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A file that cannot be opened gives an empty string, which SetUp reports as a missing font.
std::string ReadWhole(const char* pcPath) {
    std::ifstream kIn(pcPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(kIn), std::istreambuf_iterator<char>());
}

// Every occurrence of kFrom (same length as kTo) in kBytes replaced, in ASCII and UTF-16BE.
std::string Renamed(std::string kBytes, const std::string& kFrom, const std::string& kTo) {
    // Equal lengths matter: a font file finds its tables and names by byte offsets, and a longer
    // or shorter name would shift what follows.
    auto Replace = [&kBytes](const std::string& kA, const std::string& kB) {
        for (std::size_t at = kBytes.find(kA); at != std::string::npos; at = kBytes.find(kA, at)) {
            kBytes.replace(at, kA.size(), kB);
            at += kB.size();
        }
    };
    // Puts a zero byte before each character, which is UTF-16BE for ASCII text. A font's name
    // table can hold the same name in both forms, so both are replaced.
    auto Wide = [](const std::string& kText) {
        std::string kOut;
        for (const char c : kText) {
            kOut += '\0';
            kOut += c;
        }
        return kOut;
    };
    Replace(kFrom, kTo);
    Replace(Wide(kFrom), Wide(kTo));
    return kBytes;
}

// DejaVu Sans under a family name no system has, "Zorvik Sans", written into a folder of its
// own; the folder is a client root, so the path mapping takes it in any letter case.
class GdiFontTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        const std::string kDejaVu = ReadWhole(kDejaVuSans);
        ASSERT_FALSE(kDejaVu.empty()) << kDejaVuSans << " is missing (fonts-dejavu-core)";
        ASSERT_TRUE(
            m_kFolder.WriteFile("Fonts/ZorvikSans.TTF", Renamed(kDejaVu, "DejaVu", "Zorvik")));
        ASSERT_TRUE(m_kFolder.WriteFile("Fonts/notafont.ttf", "plain text, no font"));
        // Spelled in lower case although the file is written as Fonts/ZorvikSans.TTF, so tests
        // that add by this path also test the letter-case mapping.
        m_kPath = m_kFolder.PathOf("fonts/zorviksans.ttf");
    }

    TempFolder m_kFolder;
    std::string m_kPath;
};

// What one enumeration reported. The four lists grow together, so one index refers to the same
// face in each of them.
struct Enumerated {
    std::vector<std::string> Families;
    std::vector<std::string> Styles;
    std::vector<TEXTMETRICA> Metrics;
    std::vector<DWORD> Types;
    int StopAfter = 0; // 0: never
};

// The enumeration callback. Its lParam carries the Enumerated to fill, and returning 0 ends the
// enumeration. The count is checked after adding, so StopAfter 1 records one face and stops.
int CALLBACK Collect(const LOGFONTA* pkLogFont, const TEXTMETRICA* pkMetrics, DWORD uiType,
                     LPARAM lParam) {
    auto* pkOut = reinterpret_cast<Enumerated*>(lParam);
    // The enumeration passes a LOGFONTA that is the first member of a larger ENUMLOGFONTA, where
    // the style name is found.
    const auto* pkEnum = reinterpret_cast<const ENUMLOGFONTA*>(pkLogFont);
    pkOut->Families.emplace_back(pkLogFont->lfFaceName);
    pkOut->Styles.emplace_back(reinterpret_cast<const char*>(pkEnum->elfStyle));
    pkOut->Metrics.push_back(*pkMetrics);
    pkOut->Types.push_back(uiType);
    return pkOut->StopAfter != 0 && static_cast<int>(pkOut->Families.size()) >= pkOut->StopAfter
               ? 0
               : 1;
}

// Runs the enumeration to its end before returning, so the address of the local result is valid
// for each callback. A null family lists the families; a name lists that family's faces.
Enumerated Enumerate(const char* pcFamily = nullptr, int iStopAfter = 0) {
    Enumerated kOut;
    kOut.StopAfter = iStopAfter;
    HDC hScreen = GetDC(nullptr);
    EnumFontFamiliesA(hScreen, pcFamily, &Collect, reinterpret_cast<LPARAM>(&kOut));
    ReleaseDC(nullptr, hScreen);
    return kOut;
}

bool Lists(const Enumerated& kList, const std::string& kFamily) {
    for (const std::string& kName : kList.Families) {
        if (kName == kFamily) {
            return true;
        }
    }
    return false;
}

// A positive height is the whole cell, a negative one the character height without the space above
// it. Width 0 leaves the width to the font's own proportions.
HFONT Create(int iHeight, const char* pcFace, int iWeight = FW_NORMAL, int iWidth = 0) {
    return CreateFontA(iHeight, iWidth, 0, 0, iWeight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                       pcFace);
}

// An empty string means the handle has no face, so a test can tell that from a wrong file.
std::string FileOf(HFONT hFont) {
    gdi_detail::FaceInfo kFace;
    return gdi_detail::GetFontFace(hFont, kFace) ? kFace.File : std::string();
}

} // namespace

// Follows one added font through its whole life. The order matters: the font must be added before
// it is created by name, deselected before it can be deleted, and removed before the last part can
// show that the name falls to another font.
TEST_F(GdiFontTest, AddsEnumeratesCreatesMeasuresAndRemovesAFontFile) {
    // Makes sure that no installed font or earlier test already supplies the name.
    EXPECT_FALSE(Lists(Enumerate(), "Zorvik Sans"));
    ASSERT_EQ(AddFontResourceA(m_kPath.c_str()), 1);

    // The added family comes first, once, as a TrueType face; installed ones follow.
    const Enumerated kAll = Enumerate();
    ASSERT_FALSE(kAll.Families.empty());
    EXPECT_EQ(kAll.Families.front(), "Zorvik Sans");
    EXPECT_EQ(kAll.Types.front(), TRUETYPE_FONTTYPE);
    EXPECT_TRUE(Lists(kAll, "DejaVu Sans"));
    int iCount = 0;
    for (const std::string& kName : kAll.Families) {
        iCount += kName == "Zorvik Sans" ? 1 : 0;
    }
    EXPECT_EQ(iCount, 1);
    EXPECT_EQ(kAll.Metrics.front().tmHeight, 16);

    // A font of that face comes from the added file, whatever the name's letter case.
    HDC hScreen = GetDC(nullptr);
    HDC hMemory = CreateCompatibleDC(hScreen);
    ReleaseDC(nullptr, hScreen);
    ASSERT_NE(hMemory, nullptr);
    HFONT hFont = Create(16, "zorvik SANS");
    ASSERT_NE(hFont, nullptr);
    // The path comes back in the letter case on disk, not as it was passed in.
    EXPECT_EQ(FileOf(hFont), m_kFolder.PathOf("Fonts/ZorvikSans.TTF"));
    // Keeps the default font's handle, which is needed later to take the created font out of the
    // context.
    HGDIOBJ hDefault = SelectObject(hMemory, hFont);
    ASSERT_NE(hDefault, nullptr);

    // DejaVu Sans: Windows ascent 1901 and descent 483 of 2048 units, average width 1038.
    TEXTMETRICA kMetrics{};
    // The cell of 16 pixels covers 1901 + 483 = 2384 units. The ascent is 1901 * 16 / 2384 = 12.8,
    // so 13; the descent is 3.2, so 3; the average width is 1038 * 16 / 2384 = 6.97, so 7.
    ASSERT_TRUE(GetTextMetricsA(hMemory, &kMetrics));
    EXPECT_EQ(kMetrics.tmHeight, 16);
    EXPECT_EQ(kMetrics.tmAscent, 13);
    EXPECT_EQ(kMetrics.tmDescent, 3);
    EXPECT_EQ(kMetrics.tmAveCharWidth, 7);
    EXPECT_GT(kMetrics.tmMaxCharWidth, kMetrics.tmAveCharWidth);
    EXPECT_EQ(kMetrics.tmWeight, FW_NORMAL);
    EXPECT_EQ(kMetrics.tmItalic, 0);
    EXPECT_NE(kMetrics.tmPitchAndFamily & TMPF_TRUETYPE, 0);

    // A character height of 20 pixels: the cell grows by the ascent and descent around the em.
    HFONT hLarge = Create(-20, "Zorvik Sans", FW_BOLD, 12);
    ASSERT_NE(hLarge, nullptr);
    EXPECT_EQ(SelectObject(hMemory, hLarge), hFont);
    ASSERT_TRUE(GetTextMetricsA(hMemory, &kMetrics));
    // Here 20 pixels cover the em of 2048 units: 1901 * 20 / 2048 = 18.6 gives 19 and 483 * 20 /
    // 2048 = 4.7 gives 5, together 24. The average width is the 12 that was asked for.
    EXPECT_EQ(kMetrics.tmAscent, 19);
    EXPECT_EQ(kMetrics.tmDescent, 5);
    EXPECT_EQ(kMetrics.tmHeight, 24);
    EXPECT_EQ(kMetrics.tmAveCharWidth, 12);
    EXPECT_EQ(kMetrics.tmWeight, FW_BOLD);

    // A selected font is not freed; once deselected it is, and its handle is dead.
    EXPECT_TRUE(DeleteObject(hFont));
    EXPECT_FALSE(DeleteObject(hLarge));
    // Selecting the default returns hLarge, which shows that the refused deletion left it selected
    // and alive.
    EXPECT_EQ(SelectObject(hMemory, hDefault), hLarge);
    EXPECT_TRUE(DeleteObject(hLarge));
    EXPECT_FALSE(DeleteObject(hLarge));
    EXPECT_EQ(SelectObject(hMemory, hLarge), nullptr);
    EXPECT_TRUE(DeleteDC(hMemory));
    EXPECT_FALSE(DeleteDC(hMemory));

    // Removed, the family is gone and the name goes to fontconfig's match.
    EXPECT_TRUE(RemoveFontResourceA(m_kPath.c_str()));
    EXPECT_FALSE(RemoveFontResourceA(m_kPath.c_str()));
    EXPECT_FALSE(Lists(Enumerate(), "Zorvik Sans"));
    HFONT hMatched = Create(16, "Zorvik Sans");
    ASSERT_NE(hMatched, nullptr);
    // Creation still succeeds after the removal, so the file is what tells the two fonts apart.
    EXPECT_NE(FileOf(hMatched), m_kFolder.PathOf("Fonts/ZorvikSans.TTF"));
    EXPECT_TRUE(DeleteObject(hMatched));
}

// Additions are counted per file, not per spelling of its path: two spellings add the same file
// twice, and it takes two removals by one spelling to make the family disappear.
TEST_F(GdiFontTest, CountsAdditionsAndRefusesWhatIsNoFont) {
    EXPECT_EQ(AddFontResourceA(m_kPath.c_str()), 1);
    EXPECT_EQ(AddFontResourceA(m_kFolder.PathOf("FONTS/ZORVIKSANS.TTF").c_str()), 1);
    EXPECT_TRUE(RemoveFontResourceA(m_kPath.c_str()));
    EXPECT_TRUE(Lists(Enumerate(), "Zorvik Sans")); // one addition is left
    EXPECT_TRUE(RemoveFontResourceA(m_kPath.c_str()));
    EXPECT_FALSE(Lists(Enumerate(), "Zorvik Sans"));

    EXPECT_EQ(AddFontResourceA(nullptr), 0);
    EXPECT_EQ(AddFontResourceA(""), 0);
    // The file exists but holds plain text, so this tests the font check; the next one tests a
    // missing file.
    EXPECT_EQ(AddFontResourceA(m_kFolder.PathOf("Fonts/notafont.ttf").c_str()), 0);
    EXPECT_EQ(AddFontResourceA(m_kFolder.PathOf("Fonts/missing.ttf").c_str()), 0);
    EXPECT_EQ(AddFontResourceA("..\\..\\etc\\passwd"), 0);
    // A file that was never added cannot be removed, even though it exists.
    EXPECT_FALSE(RemoveFontResourceA(m_kFolder.PathOf("Fonts/notafont.ttf").c_str()));
    EXPECT_FALSE(RemoveFontResourceA(nullptr));
}

// A family name is matched without regard to letter case and gives one callback for each of its
// faces. An unknown name gives none, with no substitute as font creation would give.
TEST_F(GdiFontTest, EnumeratesTheFacesOfOneFamilyAndStopsWhenAsked) {
    ASSERT_EQ(AddFontResourceA(m_kPath.c_str()), 1);
    const Enumerated kOne = Enumerate("ZORVIK sans");
    ASSERT_EQ(kOne.Families.size(), 1u);
    // The style name of the regular DejaVu Sans; the renaming changes the family name and leaves
    // this alone.
    EXPECT_EQ(kOne.Styles.front(), "Book");

    // The installed DejaVu Sans has several faces: regular, bold, oblique ...
    const Enumerated kDejaVu = Enumerate("DejaVu Sans");
    EXPECT_GE(kDejaVu.Families.size(), 2u);
    // The callback returns 0 after its first face, and no further one may arrive.
    EXPECT_EQ(Enumerate(nullptr, 1).Families.size(), 1u);
    EXPECT_TRUE(Enumerate("No Such Family Anywhere").Families.empty());
    EXPECT_TRUE(RemoveFontResourceA(m_kPath.c_str()));
}

TEST(GdiFontMatchTest, TakesFontconfigsMatchForInstalledAndUnknownNames) {
    HFONT hBold = Create(14, "DejaVu Sans", FW_BOLD);
    ASSERT_NE(hBold, nullptr);
    // The weight must lead to the real bold file, not to the regular one with bold made up.
    EXPECT_NE(FileOf(hBold).find("DejaVuSans-Bold"), std::string::npos) << FileOf(hBold);
    EXPECT_TRUE(DeleteObject(hBold));
    // A face no system has still gets a font, as GDI's font mapper gives one.
    for (const char* pcFace : {"verdanab", "", static_cast<const char*>(nullptr),
                               "a face name far longer than thirty-one bytes of room"}) {
        HFONT hFont = Create(12, pcFace);
        EXPECT_NE(hFont, nullptr);
        EXPECT_FALSE(FileOf(hFont).empty());
        EXPECT_TRUE(DeleteObject(hFont));
    }
}

// Handles that were never issued, null handles and handles of the wrong kind must all be answered
// with a failure value. The second half covers a new context's default font and the different
// lifetimes of memory and screen contexts.
TEST(GdiHandleTest, UnknownHandlesAnswerFailure) {
    // These values lie below the first handle ever issued, 0x7A000010, so they cannot match a live
    // object.
    auto* hBogusDc = reinterpret_cast<HDC>(0x1234);
    auto* hBogusFont = reinterpret_cast<HFONT>(0x5678);
    TEXTMETRICA kMetrics{};
    EXPECT_FALSE(GetTextMetricsA(hBogusDc, &kMetrics));
    EXPECT_FALSE(GetTextMetricsA(nullptr, &kMetrics));
    EXPECT_EQ(CreateCompatibleDC(hBogusDc), nullptr);
    EXPECT_FALSE(DeleteDC(hBogusDc));
    EXPECT_FALSE(DeleteDC(nullptr));
    EXPECT_FALSE(DeleteObject(hBogusFont));
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_EQ(ReleaseDC(nullptr, hBogusDc), 0);
    EXPECT_EQ(EnumFontFamiliesA(hBogusDc, nullptr, &Collect, 0), 0);

    HDC hMemory = CreateCompatibleDC(nullptr);
    ASSERT_NE(hMemory, nullptr);
    EXPECT_EQ(SelectObject(hMemory, hBogusFont), nullptr);
    EXPECT_EQ(SelectObject(hBogusDc, hBogusFont), nullptr);
    EXPECT_EQ(SelectObject(hMemory, hMemory), nullptr); // a context is no font
    EXPECT_FALSE(DeleteObject(hMemory));
    EXPECT_EQ(EnumFontFamiliesA(hMemory, nullptr, nullptr, 0), 0);
    EXPECT_FALSE(GetTextMetricsA(hMemory, nullptr));
    // A new context measures with its default font.
    ASSERT_TRUE(GetTextMetricsA(hMemory, &kMetrics));
    EXPECT_EQ(kMetrics.tmHeight, 16);
    // Releasing is for the screen's context; a memory context is refused here and stays valid for
    // DeleteDC.
    EXPECT_EQ(ReleaseDC(nullptr, hMemory), 0);
    EXPECT_TRUE(DeleteDC(hMemory));

    // The screen context is released, never deleted; releasing it brings the default back.
    HDC hScreen = GetDC(nullptr);
    HFONT hFont = Create(30, "DejaVu Sans");
    HGDIOBJ hDefault = SelectObject(hScreen, hFont);
    EXPECT_NE(hDefault, nullptr);
    EXPECT_FALSE(DeleteDC(hScreen));
    // One GetDC allows one release, so the second call returns 0.
    EXPECT_EQ(ReleaseDC(nullptr, hScreen), 1);
    EXPECT_EQ(ReleaseDC(nullptr, hScreen), 0);
    // Works because the release took the font out of the screen context; while selected it would
    // be refused.
    EXPECT_TRUE(DeleteObject(hFont));
    // Deleting a stock object reports success but does nothing, so later contexts can still use
    // it.
    EXPECT_TRUE(DeleteObject(hDefault)); // the default font stays
    hScreen = GetDC(nullptr);
    ASSERT_TRUE(GetTextMetricsA(hScreen, &kMetrics));
    // The height is 16 again, not the 30 selected before the release.
    EXPECT_EQ(kMetrics.tmHeight, 16);
    EXPECT_EQ(ReleaseDC(nullptr, hScreen), 1);
}

// Once added, a font must not need its file again: creating and measuring both happen after the
// file is gone. The reported path is then just a name for where the font came from.
TEST_F(GdiFontTest, KeepsAnAddedFontUsableWhenItsFileIsDeleted) {
    ASSERT_EQ(AddFontResourceA(m_kPath.c_str()), 1);
    // Uses the exact letter case, because std::remove goes straight to the file system and not
    // through the path mapping.
    ASSERT_EQ(std::remove(m_kFolder.PathOf("Fonts/ZorvikSans.TTF").c_str()), 0);
    HFONT hFont = Create(16, "Zorvik Sans");
    ASSERT_NE(hFont, nullptr);
    EXPECT_EQ(FileOf(hFont), m_kFolder.PathOf("Fonts/ZorvikSans.TTF"));
    HDC hMemory = CreateCompatibleDC(nullptr);
    SelectObject(hMemory, hFont);
    TEXTMETRICA kMetrics{};
    EXPECT_TRUE(GetTextMetricsA(hMemory, &kMetrics));
    EXPECT_EQ(kMetrics.tmAscent, 13);
    // The context goes first, since a font still selected in a live context cannot be deleted.
    EXPECT_TRUE(DeleteDC(hMemory));
    EXPECT_TRUE(DeleteObject(hFont));
    // Removal by path must also work with the file gone, and it leaves the font table clean for
    // other tests.
    EXPECT_TRUE(RemoveFontResourceA(m_kPath.c_str()));
}
