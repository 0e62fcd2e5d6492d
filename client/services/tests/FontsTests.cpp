/*
 * Runs the client's font start-up, its table of font slots and its release against real files in a
 * temporary folder. A test writes font files, a "font.ini" or a "FontSet.brn", calls InitFonts or
 * LoadFontSet, and checks the outcome through GetFontState, GetFontDesc, GetFontSlot and the files
 * left on disk. Slot fonts come from a recording factory, whose globals tell what Init was asked
 * for and how many fonts are alive. The font state belongs to the process, so the fixture resets
 * it around a test, and a test that starts the fonts a second time calls ResetFontState in
 * between.
 */
#include "client/services/Fonts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/services/ByteBuffer.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/FontKey.h"
#include "client/services/KeyTextScrambler.h"
#include "platform/gdi/WinGdi.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// A real font is needed because the tests look for a family name that the system reads out of the
// file.
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A path that cannot be opened gives an empty string and no error, which is what SetUp tests for.
// Binary mode keeps the bytes from being changed as line ends.
std::string ReadWhole(const std::string& kPath) {
    std::ifstream kIn(kPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(kIn), std::istreambuf_iterator<char>());
}

// DejaVu Sans with its family renamed "Zorvik Sans", a family no system has.
std::string ZorvikSansBytes() {
    std::string kBytes = ReadWhole(kDejaVuSans);
    // The length 12 must be given: the text begins with a null byte, so without it the string
    // would be empty. These are the six letters as two-byte characters, high byte first, the
    // second form in which the font file stores its names.
    const std::string kWideFrom = std::string("\0D\0e\0j\0a\0V\0u", 12);
    const std::string kWideTo = std::string("\0Z\0o\0r\0v\0i\0k", 12);
    // Old and new names have the same length, 6 and 12 bytes, so the replacement moves nothing and
    // the offsets inside the font file still hold.
    for (const auto& [kFrom, kTo] :
         {std::pair{std::string("DejaVu"), std::string("Zorvik")}, std::pair{kWideFrom, kWideTo}}) {
        // The search goes on behind the text just written, so a replacement is not looked at
        // again.
        for (std::size_t at = kBytes.find(kFrom); at != std::string::npos;
             at = kBytes.find(kFrom, at + kTo.size())) {
            kBytes.replace(at, kFrom.size(), kTo);
        }
    }
    return kBytes;
}

// A slot font that records how it was made; the factory can be told to fail.
struct InitCall {
    // Kept as a string of its own, so the record stays valid after the caller's face buffer
    // changes.
    std::string Face;
    std::int32_t Height = 0;
    std::int32_t Width = 0;
    std::int32_t Weight = 0;
    std::uint32_t Italic = 0;
    std::uint32_t Charset = 0;
    std::uint32_t Outline = 0;
    std::uint32_t AtlasSize = 0;
    std::uint32_t PageCount = 0;
};

int g_iInitFailures = 0; // Init calls still to fail; -1 fails every one
// Calls in the order they were made, refused ones included. SetUp empties it, so indexes count
// from the start of the running test.
std::vector<InitCall> g_kInitCalls;
// Goes up in the constructor and down in the destructor. SetUp does not reset it, so a font leaked
// by one test also shows in the tests after it.
int g_iLiveFonts = 0;

class TestFont : public KtSlotFont {
public:
    TestFont() { g_iLiveFonts++; }
    ~TestFont() override { g_iLiveFonts--; }

    // The call is recorded before its outcome is decided, so a refused font can be checked too.
    // The three unnamed parameters are not recorded.
    bool Init(const char* pcFace, std::int32_t iHeight, std::int32_t iWidth, std::int32_t iWeight,
              std::uint32_t uiItalic, std::uint32_t uiCharset, std::uint32_t, std::uint32_t,
              std::uint32_t, std::uint32_t uiOutline, std::uint32_t uiAtlasSize,
              std::uint32_t uiPageCount) override {
        // The values follow the field order of InitCall. Swapping two fields of the same type
        // there would mix up the record without a compile error.
        g_kInitCalls.push_back({pcFace, iHeight, iWidth, iWeight, uiItalic, uiCharset, uiOutline,
                                uiAtlasSize, uiPageCount});
        if (g_iInitFailures != 0) {
            // A positive count runs down: with 1 the next Init fails and the one after it
            // succeeds. A count of -1 is not touched, so the failures go on until a test changes
            // it.
            if (g_iInitFailures > 0) {
                g_iInitFailures--;
            }
            return false;
        }
        return true;
    }
};

// The factory only constructs; Init is a separate call. A font whose Init fails therefore exists
// already and has to be destroyed by whoever asked for it, which g_iLiveFonts makes visible.
KtSlotFont* MakeTestFont() {
    return new TestFont;
}

int CALLBACK NoteFamily(const LOGFONTA* pkLogFont, const TEXTMETRICA*, DWORD, LPARAM lParam) {
    // The enumeration passes its last argument through unchanged; here it is the address of the
    // caller's flag.
    auto* pbFound = reinterpret_cast<bool*>(lParam);
    if (std::strcmp(pkLogFont->lfFaceName, "Zorvik Sans") == 0) {
        *pbFound = true;
    }
    // A non-zero result asks for the next family. Going on after a match does no harm, because the
    // flag is not set back.
    return 1;
}

bool SystemListsZorvikSans() {
    bool bFound = false;
    HDC hScreen = GetDC(nullptr);
    // Without a family name the call goes through the families the system knows. It returns after
    // the last callback, so a pointer to a local flag is enough.
    EnumFontFamiliesA(hScreen, nullptr, &NoteFamily, reinterpret_cast<LPARAM>(&bFound));
    ReleaseDC(nullptr, hScreen);
    return bFound;
}

// One FontSet row: name, face, height, bold, italic, outline and three styles.
TableRecord FontSetRow(const std::string& kName, const std::string& kFace, std::uint8_t ucHeight,
                       std::uint8_t ucBold, std::uint8_t ucItalic, std::uint8_t ucOutline,
                       std::uint8_t ucStyle1 = 0, std::uint8_t ucStyle2 = 0,
                       std::uint8_t ucStyle3 = 0) {
    TableRecord kRecord;
    // The two texts take 32 bytes each and seven single bytes follow, 71 bytes in all. The order
    // is that of the table's fields, so it must not change.
    kRecord.Text(kName, 32).Text(kFace, 32).U8(ucHeight).U8(ucBold).U8(ucItalic).U8(ucOutline);
    kRecord.U8(ucStyle1).U8(ucStyle2).U8(ucStyle3);
    return kRecord;
}

// A client folder of its own with "ResSystem" and "Skin", the test font factory installed and
// the font state at its start; every font resource the run added is removed afterwards.
class FontsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        ASSERT_TRUE(m_kFolder.MakeFolder("ResSystem"));
        ASSERT_TRUE(m_kFolder.MakeFolder("Skin"));
        // The client's folders are derived from the path of a program inside the temporary folder.
        // No file "zorvik" is created there; only its folder counts.
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        ResetFontState();
        // The factory found here is kept so that TearDown can put it back.
        m_pfnPrevious = SetSlotFontFactory(&MakeTestFont);
        // Needed because a test may end with failures still switched on, as the fallback test does
        // with -1.
        g_iInitFailures = 0;
        g_kInitCalls.clear();
        m_kFontBytes = ReadWhole(kDejaVuSans);
        // Without this check a missing font would show up later as failed comparisons that do not
        // name the cause.
        ASSERT_FALSE(m_kFontBytes.empty()) << kDejaVuSans << " is missing (fonts-dejavu-core)";
    }

    void TearDown() override {
        // Comes before the reset, while the state still knows which fonts were made and installed.
        // Some tests have already called it, so a second call must do no harm.
        ReleaseFonts();
        ResetFontState();
        EXPECT_EQ(g_iLiveFonts, 0);
        for (const char* pcFolder : {"ResSystem/", "Skin/"}) {
            for (const char* pcName : {"verdana.ttf", "npcdlg.dat", "npcdlgbox.dat", "Zorvik.ttf",
                                       "extra.TTF", "Nothing.ttf"}) {
                // Paths that were not installed cost one call that fails. A test that installs a
                // font under a new name has to add that name to the list above.
                const std::string kPath = m_kFolder.PathOf(std::string(pcFolder) + pcName);
                // The system counts how often a font resource was added and takes back one per
                // call, so the removal repeats until it fails.
                while (RemoveFontResourceA(kPath.c_str())) {
                }
            }
        }
        SetSlotFontFactory(m_pfnPrevious);
        // Drops a "FontSet.brn" that a test loaded; otherwise its rows could still be found in the
        // next test.
        ReleaseAllDataTableHolders();
        // Called without a path, so later tests do not go on using this fixture's folder.
        InitClientDirectories();
    }

    bool WriteData(const std::string& kName, const std::string& kBytes) {
        return m_kFolder.WriteFile("ResSystem/" + kName, kBytes);
    }

    // Version 156 is the one LoadFontSet accepts; the test that passes 155 expects the error box.
    // A false result means the file could not be written.
    bool WriteFontSet(const std::vector<TableRecord>& kRows, std::uint32_t uiVersion = 156) {
        TableWriter kWriter(uiVersion);
        kWriter.SetScrambled(true);
        for (const TableRecord& kRow : kRows) {
            kWriter.AddRecord(kRow);
        }
        const std::vector<std::uint8_t> kBytes = kWriter.Build();
        return WriteData("FontSet.brn", std::string(kBytes.begin(), kBytes.end()));
    }

    // Finds out by reading the file, so it tells whether there is a readable file and not just
    // whether the name is taken.
    bool Exists(const std::string& kRelative) const {
        std::string kBytes;
        return m_kFolder.ReadFile(kRelative, kBytes);
    }

    TempFolder m_kFolder;
    KtSlotFontFactory m_pfnPrevious = nullptr;
    // The unchanged font bytes. Tests write them as the source font and compare the copies made
    // from it with them.
    std::string m_kFontBytes;
};

} // namespace

TEST(FontNamesTest, TakesTtfNamesInAnyLetterCaseOnlyAfterADot) {
    // The first eight rows are all the mixtures of upper and lower case for three letters. The
    // rest fix the edges: the ending alone is enough, it must stand at the very end behind a dot,
    // and empty or null names are refused.
    const struct {
        const char* pcName;
        bool bTtf;
    } akCases[] = {
        {"Face.ttf", true},  {"Face.ttF", true},  {"Face.tTf", true}, {"Face.tTF", true},
        {"Face.Ttf", true},  {"Face.TtF", true},  {"Face.TTf", true}, {"Face.TTF", true},
        {".ttf", true},      {"Facettf", false},  {"ttf", false},     {"Face.ttfx", false},
        {"Face.otf", false}, {"Face_ttf", false}, {"", false},        {nullptr, false},
    };
    for (const auto& kCase : akCases) {
        EXPECT_EQ(IsTtfFileName(kCase.pcName), kCase.bTtf)
            << (kCase.pcName ? kCase.pcName : "null");
    }
}

TEST(FontIniTest, ParsesTheFirstLineWithBlanksForHashesAndDoubleByteCharactersWhole) {
    // The face is the first word of the line and '#' stands for a blank, which would otherwise end
    // the word. "DejaVu#Sans 1" gives the face "DejaVu Sans" and switches scrambled fonts on.
    // Leading blanks are skipped, and a number other than zero, such as 7, counts as on.
    const struct {
        const char* pcLine;
        const char* pcFace;
        bool bScrambled;
    } akCases[] = {
        {"DejaVu#Sans 1\n", "DejaVu Sans", true},
        {"DejaVu#Sans 0\n", "DejaVu Sans", false},
        {"  Gulim   7", "Gulim", true},
        {"Face", "Face", false},         // no number: off
        {"Face words 1", "Face", false}, // the second word is no number
        {"", "", false},
        {"\n", "", false},
        {"#lead#", " lead ", false},
        // 0xB0 leads a double-byte character: its trail byte '#' stays, the next '#' does not.
        {"\xB0#x# 1", "\xB0#x ", true},
        // A lead byte at the very end has no trail byte.
        {"a#\xB0 1", "a \xB0", true},
    };
    for (const auto& kCase : akCases) {
        char acFace[kFontFaceSize];
        // Starts as true, so the rows that expect false show that the parser wrote the value
        // itself.
        bool bScrambled = true;
        ParseFontIniLine(kCase.pcLine, acFace, bScrambled);
        EXPECT_STREQ(acFace, kCase.pcFace) << kCase.pcLine;
        EXPECT_EQ(bScrambled, kCase.bScrambled) << kCase.pcLine;
    }
    char acFace[kFontFaceSize];
    bool bScrambled = true;
    // A null line gives an empty face and switches the fonts off; the true left over from the
    // declaration must not survive.
    ParseFontIniLine(nullptr, acFace, bScrambled);
    EXPECT_STREQ(acFace, "");
    EXPECT_FALSE(bScrambled);
    // A face of 300 letters is cut to 255 characters and still ends with a null, so it stays
    // inside the buffer.
    const std::string kLong(300, 'f');
    ParseFontIniLine(kLong.c_str(), acFace, bScrambled);
    EXPECT_EQ(std::strlen(acFace), 255u);
}

TEST_F(FontsTest, TakesAnUpperCaseSkinFontWhoseFamilyIsListedAndSkipsFontIni) {
    // "Zorvik.TTF" holds the family "Zorvik Sans", which begins with the face "Zorvik".
    ASSERT_TRUE(m_kFolder.WriteFile("Skin/Zorvik.TTF", ZorvikSansBytes()));
    ASSERT_TRUE(WriteData("verdana.ttf", m_kFontBytes));
    MessageBoxCapture kBoxes;
    ASSERT_TRUE(InitFonts()); // no "font.ini": it is not read
    const FontState& kState = GetFontState();
    EXPECT_STREQ(kState.acClientFace, "Zorvik");
    // The stored name is put together with a lower-case ending, so it differs from "Zorvik.TTF" on
    // disk.
    EXPECT_STREQ(kState.acSkinFontFile, "Zorvik.ttf");
    EXPECT_TRUE(kState.bSkinFontInstalled);
    EXPECT_FALSE(kState.bUseScrambledFonts);
    EXPECT_TRUE(SystemListsZorvikSans());
    // The scrambled copy is made, but not installed.
    EXPECT_TRUE(Exists("ResSystem/npctext.dat"));
    EXPECT_FALSE(Exists("ResSystem/npcdlg.dat"));
    EXPECT_STREQ(GetFontDesc(2)->pcFace, "Zorvik");
    EXPECT_STREQ(GetFontDesc(1)->pcFace, "Zorvik"); // no "verdanab" without scrambled fonts
    // The slot keeps its own height of 12; the "verdanab" description would say 14.
    EXPECT_EQ(GetFontDesc(1)->iHeight, 12);
    // Released, the skin font is removed again.
    ReleaseFonts();
    EXPECT_FALSE(SystemListsZorvikSans());
}

TEST_F(FontsTest, LetsFontIniDecideWithoutATtfSkinEntry) {
    // "Zorvikttf" has no dot; a folder named like a font is no font either.
    ASSERT_TRUE(m_kFolder.WriteFile("Skin/Zorvikttf", ZorvikSansBytes()));
    ASSERT_TRUE(m_kFolder.MakeFolder("Skin/Folder.ttf"));
    // Only the first line counts. If the second were read as well, its 0 would switch the
    // scrambled fonts off again.
    ASSERT_TRUE(WriteData("font.ini", "DejaVu#Sans 1\r\nsecond line 0\r\n"));
    MessageBoxCapture kBoxes;
    ASSERT_TRUE(InitFonts());
    const FontState& kState = GetFontState();
    EXPECT_STREQ(kState.acClientFace, "DejaVu Sans");
    // Without a skin font the stored name is the bare ending and not an empty text, so
    // bSkinFontInstalled is the value to ask.
    EXPECT_STREQ(kState.acSkinFontFile, ".ttf");
    EXPECT_FALSE(kState.bSkinFontInstalled);
    EXPECT_TRUE(kState.bUseScrambledFonts);
    EXPECT_STREQ(GetFontDesc(3)->pcFace, "DejaVu Sans");

    // A second start in the same folder; only the number in "font.ini" differs, so it alone turns
    // the scrambled fonts off.
    ResetFontState();
    ASSERT_TRUE(WriteData("font.ini", "DejaVu#Sans 0\n"));
    ASSERT_TRUE(InitFonts());
    EXPECT_STREQ(GetFontState().acClientFace, "DejaVu Sans");
    EXPECT_FALSE(GetFontState().bUseScrambledFonts);
}

TEST_F(FontsTest, ASkinFontWhoseFaceIsNotListedLeavesItToFontIni) {
    // The name passes as a font but the content is none, so no family matching "Nothing" gets
    // listed.
    ASSERT_TRUE(m_kFolder.WriteFile("Skin/Nothing.ttf", "no font inside"));
    ASSERT_TRUE(WriteData("font.ini", "Gulim 1\n"));
    MessageBoxCapture kBoxes;
    ASSERT_TRUE(InitFonts());
    EXPECT_FALSE(GetFontState().bSkinFontInstalled);
    EXPECT_STREQ(GetFontState().acClientFace, "Gulim");
    // The file name stays recorded although nothing was installed; it is no sign of success.
    EXPECT_STREQ(GetFontState().acSkinFontFile, "Nothing.ttf");
}

// The line parser accepts an empty line and returns an empty face; it is InitFonts that refuses.
// The reset between the two starts keeps the first failure from causing the second.
TEST_F(FontsTest, FailsWithoutAFontIniOrWithAnEmptyOne) {
    MessageBoxCapture kBoxes;
    EXPECT_FALSE(InitFonts());
    ResetFontState();
    ASSERT_TRUE(WriteData("font.ini", ""));
    EXPECT_FALSE(InitFonts());
}

TEST_F(FontsTest, ScramblesTheSourceFontOnceAndInstallsItsPlainCopies) {
    ASSERT_TRUE(WriteData("verdana.ttf", m_kFontBytes));
    // The number 1 matters here: with scrambled fonts off the scrambled copy would be made, but
    // "npcdlg.dat" would not be installed.
    ASSERT_TRUE(WriteData("font.ini", "DejaVu#Sans 1\n"));
    ASSERT_TRUE(WriteData("extra.TTF", ZorvikSansBytes()));
    MessageBoxCapture kBoxes;
    ASSERT_TRUE(InitFonts());
    // The source is gone once its scrambled copy read back equal; the second pair names the
    // same source, which is then gone, so only the first pair's files exist.
    EXPECT_FALSE(Exists("ResSystem/verdana.ttf"));
    // The stored copy is read back with the same key text and must give the source byte for byte,
    // since the source itself has been deleted by then.
    ByteBuffer kPlain;
    const KeyTextScrambler kScrambler(kFontKeyText);
    ASSERT_TRUE(
        kPlain.LoadScrambled(m_kFolder.PathOf("ResSystem/npctext.dat").c_str(), kScrambler));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kPlain.GetData()), kPlain.GetSize()),
              m_kFontBytes);
    EXPECT_FALSE(Exists("ResSystem/npctextbox.dat"));
    std::string kInstalled;
    // Despite its ending, "npcdlg.dat" is the plain font, because the system has to be able to
    // read it.
    ASSERT_TRUE(m_kFolder.ReadFile("ResSystem/npcdlg.dat", kInstalled));
    EXPECT_EQ(kInstalled, m_kFontBytes);
    // The data folder's ".TTF" was added as a resource.
    EXPECT_TRUE(SystemListsZorvikSans());

    // At exit the installed copies are removed and deleted; the scrambled one stays for the
    // next start, which installs it again.
    ReleaseFonts();
    EXPECT_FALSE(Exists("ResSystem/npcdlg.dat"));
    EXPECT_TRUE(Exists("ResSystem/npctext.dat"));
    // The second start finds no "verdana.ttf" any more, so the installed copy can come only from
    // "npctext.dat".
    ResetFontState();
    ASSERT_TRUE(InitFonts());
    EXPECT_TRUE(m_kFolder.ReadFile("ResSystem/npcdlg.dat", kInstalled));
    EXPECT_EQ(kInstalled, m_kFontBytes);
}

TEST_F(FontsTest, KeepsTheSourceFontWhenItsScrambledCopyCannotBeWritten) {
    ASSERT_TRUE(WriteData("verdana.ttf", m_kFontBytes));
    ASSERT_TRUE(WriteData("font.ini", "DejaVu#Sans 1\n"));
    // Folders in the place of both scrambled files: neither can be written.
    ASSERT_TRUE(m_kFolder.MakeFolder("ResSystem/npctext.dat"));
    // Both places have to be blocked. With the first one alone blocked the source would still be
    // there, and the second pair would scramble it.
    ASSERT_TRUE(m_kFolder.MakeFolder("ResSystem/npctextbox.dat"));
    MessageBoxCapture kBoxes;
    // Start-up succeeds without the scrambled fonts. The source must stay, as no copy exists that
    // could replace it.
    ASSERT_TRUE(InitFonts());
    std::string kSource;
    ASSERT_TRUE(m_kFolder.ReadFile("ResSystem/verdana.ttf", kSource));
    EXPECT_EQ(kSource, m_kFontBytes);
    EXPECT_FALSE(Exists("ResSystem/npcdlg.dat"));
}

TEST_F(FontsTest, RefusesADamagedScrambledFont) {
    ByteBuffer kPlain;
    ASSERT_TRUE(kPlain.Resize(static_cast<std::uint32_t>(m_kFontBytes.size())));
    std::memcpy(kPlain.GetData(), m_kFontBytes.data(), m_kFontBytes.size());
    const KeyTextScrambler kScrambler(kFontKeyText);
    const std::string kPath = m_kFolder.PathOf("ResSystem/npctext.dat");
    // Writes a valid scrambled file first, so that the bit changed below is the only thing wrong
    // with it.
    ASSERT_TRUE(kPlain.SaveScrambled(kPath.c_str(), kScrambler));
    std::string kScrambled;
    ASSERT_TRUE(m_kFolder.ReadFile("ResSystem/npctext.dat", kScrambled));
    // One bit of the last byte is turned over. The length stays the same, so the damage shows only
    // in the content.
    kScrambled.back() = static_cast<char>(kScrambled.back() ^ 0x10);
    ASSERT_TRUE(WriteData("npctext.dat", kScrambled));
    ASSERT_TRUE(WriteData("font.ini", "DejaVu#Sans 1\n"));
    MessageBoxCapture kBoxes;
    // A damaged font does not stop the start; it is merely not installed.
    ASSERT_TRUE(InitFonts());
    EXPECT_FALSE(Exists("ResSystem/npcdlg.dat"));
}

TEST_F(FontsTest, SlotOneTakesVerdanabWhileScrambledFontsAreOn) {
    ASSERT_TRUE(WriteData("font.ini", "DejaVu#Sans 1\n"));
    MessageBoxCapture kBoxes;
    ASSERT_TRUE(InitFonts());
    // Values that neither description uses. The 14 and 400 expected below must therefore come from
    // GetFontDesc, which fills in slot 1 when asked.
    GetFontState().akDescs[1].iHeight = 30;
    GetFontState().akDescs[1].iWeight = 900;
    const FontDesc* pkDesc = GetFontDesc(1);
    ASSERT_NE(pkDesc, nullptr);
    EXPECT_STREQ(pkDesc->pcFace, "verdanab");
    EXPECT_EQ(pkDesc->iHeight, 14);
    EXPECT_EQ(pkDesc->iWeight, 400);
    EXPECT_STREQ(GetFontDesc(0)->pcFace, "verdana");
    // Slots run from 0 to 12; numbers just outside either end give null instead of reading past
    // the table.
    EXPECT_EQ(GetFontDesc(-1), nullptr);
    EXPECT_EQ(GetFontDesc(13), nullptr);
    EXPECT_EQ(GetFontSlot(13), nullptr);
}

TEST_F(FontsTest, MakesASlotsFontOnceWithItsDescription) {
    ASSERT_TRUE(WriteData("font.ini", "DejaVu#Sans 1\n"));
    MessageBoxCapture kBoxes;
    ASSERT_TRUE(InitFonts());
    KtSlotFont* pkFont = GetFontSlot(3);
    ASSERT_NE(pkFont, nullptr);
    // The second request returns the same font and makes no further Init call, as the count of one
    // below shows.
    EXPECT_EQ(GetFontSlot(3), pkFont);
    ASSERT_EQ(g_kInitCalls.size(), 1u);
    // The reference is used up before the next GetFontSlot call, which appends to the vector and
    // may move its elements.
    const InitCall& kCall = g_kInitCalls.front();
    EXPECT_EQ(kCall.Face, "DejaVu Sans");
    EXPECT_EQ(kCall.Height, 15);
    EXPECT_EQ(kCall.Weight, 700);
    EXPECT_EQ(kCall.Charset, 1u);
    EXPECT_EQ(kCall.AtlasSize, 512u);
    EXPECT_EQ(kCall.PageCount, 5u);
    EXPECT_EQ(pkFont->GetNominalSize(), 15);
    // Two requests leave the count at 1, so GetFontSlot lends the pointer without adding a
    // reference. It is good until ReleaseFonts, after which no font is left alive.
    EXPECT_EQ(pkFont->GetRefCount(), 1u); // the slot's reference
    // Slot 6: 24 high, bold, outline 1.
    ASSERT_NE(GetFontSlot(6), nullptr);
    EXPECT_EQ(g_kInitCalls.back().Outline, 1u);
    EXPECT_EQ(g_kInitCalls.back().Height, 24);
    ReleaseFonts();
    EXPECT_EQ(g_iLiveFonts, 0);
}

TEST_F(FontsTest, OneFailedFontSwitchesEverySlotToTheFallbackFace) {
    // Scrambled fonts are off, so "verdanab" in slot 1 can come only from the fallback and not
    // from the rule for that slot.
    ASSERT_TRUE(WriteData("font.ini", "DejaVu#Sans 0\n"));
    MessageBoxCapture kBoxes;
    ASSERT_TRUE(InitFonts());
    KtSlotFont* pkFirst = GetFontSlot(4);
    ASSERT_NE(pkFirst, nullptr);
    // Slot 4 made call 0. Slot 2 then makes call 1 with "DejaVu Sans", which fails, and call 2
    // with "verdanab", which succeeds.
    g_iInitFailures = 1;
    KtSlotFont* pkFont = GetFontSlot(2);
    ASSERT_NE(pkFont, nullptr); // made again with the fallback face
    // Checked as an assertion because the lines below index the vector.
    ASSERT_GE(g_kInitCalls.size(), 3u);
    EXPECT_EQ(g_kInitCalls[1].Face, "DejaVu Sans");
    EXPECT_EQ(g_kInitCalls[2].Face, "verdanab");
    EXPECT_TRUE(GetFontState().bFallback);
    for (int i = 0; i < kFontSlotCount; i++) {
        EXPECT_STREQ(GetFontDesc(i)->pcFace, "verdanab") << i;
    }
    EXPECT_EQ(GetFontSlot(4), pkFirst); // made before: kept
    // A font that cannot be made even so leaves the slot empty.
    g_iInitFailures = -1;
    EXPECT_EQ(GetFontSlot(5), nullptr);
    // A failed slot keeps nothing half made, so asking again gives null again.
    EXPECT_EQ(GetFontSlot(5), nullptr);
    // The fonts of slots 4 and 2. Those whose Init failed have been destroyed.
    EXPECT_EQ(g_iLiveFonts, 2);
}

// A missing factory is treated like a font that cannot be made: the slot stays empty and the
// fallback is switched on. TearDown puts the earlier factory back.
TEST_F(FontsTest, MakesNoFontWithoutAFactory) {
    SetSlotFontFactory(nullptr);
    EXPECT_EQ(GetFontSlot(0), nullptr);
    EXPECT_TRUE(GetFontState().bFallback);
}

TEST_F(FontsTest, TakesTheNamePanelSlotFromItsFontSetRow) {
    // A row too short to hold the fields never matches, even with the right name.
    TableRecord kShort;
    // Two bytes are left out, so the row has 69 bytes where the fields need 71.
    kShort.Text("FS_NamePanel", 32).Text("Short", 32).U8(40).U8(0).U8(1).U8(5).U8(1);
    // Two whole rows carry the wanted name and the first one wins; the second would give height 30
    // and the face "Second".
    ASSERT_TRUE(WriteFontSet({FontSetRow("FS_Other", "Gulim", 11, 0, 0, 0), kShort,
                              FontSetRow("FS_NamePanel", "Panel Face", 18, 1, 0, 2, 7, 8, 9),
                              FontSetRow("FS_NamePanel", "Second", 30, 0, 1, 3)}));
    MessageBoxCapture kBoxes;
    LoadFontSet();
    EXPECT_TRUE(kBoxes.Calls().empty());
    const FontDesc& kDesc = GetFontState().akDescs[10];
    EXPECT_EQ(kDesc.iHeight, 18);
    // The row's bold byte of 1 becomes the weight 700.
    EXPECT_EQ(kDesc.iWeight, 700);
    EXPECT_EQ(kDesc.uiItalic, 0u);
    EXPECT_EQ(kDesc.uiOutline, 2u);
    EXPECT_STREQ(kDesc.pcFace, "Panel Face");
    EXPECT_EQ(kDesc.uiStyle1, 7u);
    EXPECT_EQ(kDesc.uiStyle2, 8u);
    EXPECT_EQ(kDesc.uiStyle3, 9u);
    EXPECT_EQ(kDesc.uiCharset, 1u);
    EXPECT_EQ(kDesc.iWidth, 0);
    // The fixed slots and the defaults around them.
    const struct {
        int iSlot;
        std::int32_t iHeight;
        std::int32_t iWeight;
        std::uint32_t uiOutline;
    } akFixed[] = {{0, 14, 400, 0}, {1, 12, 700, 0}, {2, 14, 400, 0},  {3, 15, 700, 0},
                   {4, 15, 400, 0}, {5, 24, 400, 0}, {6, 24, 700, 1},  {7, 14, 400, 0},
                   {8, 16, 700, 1}, {9, 13, 700, 1}, {11, 12, 400, 0}, {12, 12, 400, 0}};
    // Slot 10 is missing from the list because the table row has just filled it; the others must
    // be untouched by that.
    for (const auto& kFixed : akFixed) {
        const FontDesc& kSlot = GetFontState().akDescs[kFixed.iSlot];
        EXPECT_EQ(kSlot.iHeight, kFixed.iHeight) << kFixed.iSlot;
        EXPECT_EQ(kSlot.iWeight, kFixed.iWeight) << kFixed.iSlot;
        EXPECT_EQ(kSlot.uiOutline, kFixed.uiOutline) << kFixed.iSlot;
        EXPECT_EQ(kSlot.uiCharset, 1u) << kFixed.iSlot;
    }
    // A row name matches every wanted name it begins.
    EXPECT_EQ(FindFontSetRow("FS_OtherWindow"), FindFontSetRow("FS_Other"));
    // Needed beside the line above, which would also hold if both searches found nothing.
    EXPECT_NE(FindFontSetRow("FS_Other"), nullptr);
    // The rule does not work the other way round: a wanted name shorter than the row's name finds
    // nothing.
    EXPECT_EQ(FindFontSetRow("FS_Oth"), nullptr);
    EXPECT_EQ(FindFontSetRow(nullptr), nullptr);
}

TEST_F(FontsTest, ShowsTheFontSetBoxAndKeepsTheDefaultsWhenTheTableFails) {
    // The first pass has no file at all, the second a readable file with version 155. Both must
    // end in the same box.
    for (const bool bWrongVersion : {false, true}) {
        if (bWrongVersion) {
            ASSERT_TRUE(WriteFontSet({FontSetRow("FS_NamePanel", "Face", 18, 1, 0, 2)}, 155));
        }
        // Made anew for each pass, so the count of one box belongs to that pass alone.
        MessageBoxCapture kBoxes;
        LoadFontSet();
        ASSERT_EQ(kBoxes.Calls().size(), 1u);
        EXPECT_EQ(kBoxes.Calls()[0].Text, "FontSet.brn InitError!!");
        EXPECT_EQ(kBoxes.Calls()[0].Caption, "Application Initialize Error!");
        EXPECT_EQ(kBoxes.Calls()[0].Type, MB_ICONSTOP);
        // Slot 10 keeps 12 and 400, although the refused table held a row with 18 and bold for it.
        EXPECT_EQ(GetFontState().akDescs[10].iHeight, 12);
        EXPECT_EQ(GetFontState().akDescs[10].iWeight, 400);
        EXPECT_EQ(GetFontState().akDescs[3].iHeight, 15);
    }
    // The rows of a refused table must not be reachable by name.
    EXPECT_EQ(FindFontSetRow("FS_NamePanel"), nullptr);
}

// The seeds of the "font.ini" fuzz target, written into $FONT_INI_FUZZ_SEEDS when it is set
// (fuzz/seeds/font_ini holds what this wrote).
TEST(FontIniTest, WritesTheFuzzSeedsWhenAsked) {
    const char* pcFolder = std::getenv("FONT_INI_FUZZ_SEEDS");
    if (pcFolder == nullptr) {
        GTEST_SKIP() << "FONT_INI_FUZZ_SEEDS is not set";
    }
    const struct {
        const char* pcName;
        std::string kBytes;
    } akSeeds[] = {
        {"two-words.ini", "DejaVu#Sans 1\r\n"},
        {"off.ini", "Gulim 0\n"},
        {"double-byte.ini", "\xB1\xBC\xB8\xB2#\xC3\xBC 1\n"},
        {"no-number.ini", "Face\n"},
        {"long.ini", std::string(300, 'f') + " 1\n"},
        {"empty.ini", ""},
    };
    for (const auto& kSeed : akSeeds) {
        // Opened as binary so that "\r\n" and lone "\n" reach the disk as written. The folder has
        // to exist already, since opening a file does not create it.
        std::FILE* pkFile = std::fopen((std::string(pcFolder) + "/" + kSeed.pcName).c_str(), "wb");
        ASSERT_NE(pkFile, nullptr) << kSeed.pcName;
        EXPECT_EQ(std::fwrite(kSeed.kBytes.data(), 1, kSeed.kBytes.size(), pkFile),
                  kSeed.kBytes.size());
        std::fclose(pkFile);
    }
}
