/*
 * Checks PlatformFile, a file object opened with stdio-style mode strings on paths inside a client
 * folder. Text modes turn LF into CR LF on writing and back on reading and stop at CTRL+Z, while
 * binary modes pass bytes through; offsets count the raw bytes on disk in both. The fixture points
 * the client folder at a temporary one, and the tests prepare and inspect files there without
 * going through PlatformFile. Files are closed or flushed before their bytes are compared, since
 * writes may be buffered.
 */
#include "platform/system/PlatformFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/system/ClientPath.h"
#include "testkit/TempFolder.h"

namespace {

// A client folder for the files of one test.
class PlatformFileTest : public testing::Test {
protected:
    // The previous folder is remembered before it is replaced, so TearDown can put it back;
    // relative paths in the tests then resolve inside the temporary folder.
    void SetUp() override {
        ASSERT_TRUE(m_folder.IsValid());
        m_previousFolder = GetClientFolder();
        ASSERT_TRUE(SetClientFolder(m_folder.Path().c_str()));
    }
    void TearDown() override { SetClientFolder(m_previousFolder.c_str()); }

    // Gives the bytes as they lie on disk, so a CR written by a text mode is visible here.
    std::string Disk(const char* name) const {
        std::string bytes;
        EXPECT_TRUE(m_folder.ReadFile(name, bytes)) << name;
        return bytes;
    }

    // Reads until Read answers 0, whatever size the single reads had. The chunk must be above
    // zero, because a read of zero bytes answers 0 at once and would look like the end.
    static std::string ReadAll(PlatformFile& file, std::size_t chunk) {
        std::string text;
        std::vector<char> buffer(chunk);
        std::size_t got = 0;
        while ((got = file.Read(buffer.data(), chunk)) > 0) {
            text.append(buffer.data(), got);
        }
        return text;
    }

    TempFolder m_folder;
    std::string m_previousFolder;
};

} // namespace

TEST_F(PlatformFileTest, BytesOnDiskAfterWriting) {
    struct Case {
        const char* mode;
        const char* before; // null: no file yet
        const char* written;
        const char* after;
    };
    // In text mode each LF gains a CR, even one that already follows a CR: x CR LF becomes x CR CR
    // LF. The r+ rows overwrite from the start without cutting the file, and the added CR counts:
    // A LF B takes four bytes over abcdef and leaves ef. The w rows drop the old content and the a
    // rows keep it.
    const Case cases[] = {
        {"wb", nullptr, "a\nb\r\n", "a\nb\r\n"}, {"wbc", nullptr, "a\n", "a\n"},
        {"wt", nullptr, "a\nb\n", "a\r\nb\r\n"}, {"w", nullptr, "\n\n", "\r\n\r\n"},
        {"wct", nullptr, "x\r\n", "x\r\r\n"},    {"wb", "old content", "new", "new"},
        {"w+b", "old content", "new", "new"},    {"wb+", "old content", "new", "new"},
        {"w+t", "old content", "n\n", "n\r\n"},  {"ab", "old\n", "new\n", "old\nnew\n"},
        {"ab", nullptr, "new", "new"},           {"at", "old", "new\n", "oldnew\r\n"},
        {"a", "old", "\n", "old\r\n"},           {"a+b", "old", "new", "oldnew"},
        {"ab+c", "old", "new", "oldnew"},        {"rb+", "abcdef", "XY", "XYcdef"},
        {"r+b", "abcdef", "XY\n", "XY\ndef"},    {"r+t", "abcdef", "\n", "\r\ncdef"},
        {"r+", "abcdef", "A\nB", "A\r\nBef"},
    };
    for (const Case& c : cases) {
        if (c.before != nullptr) {
            ASSERT_TRUE(m_folder.WriteFile("out.txt", c.before));
        } else {
            // The cases share one file name, so the file left by the case before has to go.
            std::remove(m_folder.PathOf("out.txt").c_str());
        }
        {
            // The file lives in its own block so that it is closed, and its data written out,
            // before Disk reads it.
            std::unique_ptr<PlatformFile> file = PlatformFile::Open("out.txt", c.mode);
            ASSERT_NE(file, nullptr) << c.mode;
            // The result counts the caller's bytes, not those on disk: writing a LF b LF answers 4
            // although text mode stores 6.
            EXPECT_EQ(file->Write(c.written, std::strlen(c.written)), std::strlen(c.written))
                << c.mode;
        }
        EXPECT_EQ(Disk("out.txt"), c.after) << c.mode << " over " << (c.before ? c.before : "-");
    }
}

TEST_F(PlatformFileTest, BytesReadBack) {
    // The contents are strings with a length rather than C strings, because one case holds a zero
    // byte.
    struct Case {
        const char* mode;
        std::string disk;
        std::string read;
    };
    // Only a CR directly before an LF disappears. So CR CR LF keeps its first CR, and a CR at the
    // end of the file or before CTRL+Z is kept as well. The CTRL+Z literals are split because the
    // hex escape would otherwise take the letters c and d as further digits.
    const Case cases[] = {
        {"rb", "a\r\nb\r", "a\r\nb\r"},
        {"rt", "a\r\nb\r\n", "a\nb\n"},
        {"r", "a\r\nb", "a\nb"},
        {"rt", "a\rb", "a\rb"},
        {"rt", "ab\r", "ab\r"},
        {"rt", "\r", "\r"},
        {"rt", "\r\r\n", "\r\n"},
        {"rt", "\r\n\r\n", "\n\n"},
        {"rt", "\n\r", "\n\r"},
        {"rt", "\r\r\r", "\r\r\r"},
        {"rt", std::string("\0\r\n\xFF", 4), std::string("\0\n\xFF", 3)},
        {"rt", "", ""},
        {"r+t", "x\r\ny", "x\ny"},
        {"a+t", "x\r\ny", "x\ny"},
        // CTRL+Z ends a text file's reading, wherever it falls; a binary read passes it.
        {"rt",
         "ab\x1A"
         "cd",
         "ab"},
        {"rb",
         "ab\x1A"
         "cd",
         "ab\x1A"
         "cd"},
        {"rt",
         "\x1A"
         "cd",
         ""},
        {"rt", "a\r\n\x1A", "a\n"},
        {"rt", "a\r\x1A\n", "a\r"},
        {"rt", "abc\r\x1A", "abc\r"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_folder.WriteFile("in.txt", c.disk));
        // Every chunk size must give the same bytes, whatever falls at a chunk's edge.
        for (std::size_t chunk : {1u, 2u, 3u, 4096u}) {
            std::unique_ptr<PlatformFile> file = PlatformFile::Open("in.txt", c.mode);
            ASSERT_NE(file, nullptr) << c.mode;
            // A stream opened for appending need not start at the first byte, so the position is
            // set for all modes alike.
            ASSERT_TRUE(file->Seek(0, SEEK_SET));
            EXPECT_EQ(ReadAll(*file, chunk), c.read) << c.mode << " chunk " << chunk;
            EXPECT_TRUE(file->IsEof());
        }
        std::unique_ptr<PlatformFile> file = PlatformFile::Open("in.txt", c.mode);
        ASSERT_TRUE(file->Seek(0, SEEK_SET));
        std::string byChar;
        // The loop tests for a negative value, since a zero byte is valid content and must not end
        // it.
        for (int ch = file->GetChar(); ch >= 0; ch = file->GetChar()) {
            byChar += static_cast<char>(ch);
        }
        EXPECT_EQ(byChar, c.read) << c.mode << " by GetChar";
    }
}

TEST_F(PlatformFileTest, TextReadOverTheStdioBuffer) {
    // CR LF pairs at every offset around a 4096-byte boundary.
    std::string disk;
    std::string expected;
    // This makes 12000 bytes on disk and 9000 after translation, so the stdio buffer has to be
    // refilled on the way.
    for (int i = 0; i < 3000; ++i) {
        disk += "ab\r\n";
        expected += "ab\n";
    }
    ASSERT_TRUE(m_folder.WriteFile("big.txt", disk));
    // With 7 the reads end at changing places within the three-byte lines, and 20000 is more than
    // the whole text.
    for (std::size_t chunk : {7u, 4095u, 4096u, 5000u, 20000u}) {
        std::unique_ptr<PlatformFile> file = PlatformFile::Open("big.txt", "rt");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(ReadAll(*file, chunk), expected) << "chunk " << chunk;
    }
}

TEST_F(PlatformFileTest, GetCharGivesBytesAsUnsigned) {
    // The length is given because the text holds a zero byte, which would otherwise end it.
    ASSERT_TRUE(m_folder.WriteFile("bytes.bin", std::string("\xFF\x80\x00", 3)));
    std::unique_ptr<PlatformFile> file = PlatformFile::Open("bytes.bin", "rb");
    ASSERT_NE(file, nullptr);
    // As a signed char this byte would be -1 and could not be told from the end of the file.
    EXPECT_EQ(file->GetChar(), 0xFF);
    EXPECT_EQ(file->GetChar(), 0x80);
    EXPECT_EQ(file->GetChar(), 0);
    // Having read the last byte does not raise the end flag; the attempt to read beyond it does.
    EXPECT_FALSE(file->IsEof());
    EXPECT_EQ(file->GetChar(), -1);
    EXPECT_TRUE(file->IsEof());
}

TEST_F(PlatformFileTest, GetLine) {
    struct Case {
        const char* mode;
        const char* disk;
        std::size_t size;
        std::vector<std::string> lines;
    };
    // The size includes the terminator, so size 3 takes at most two bytes a call: abcde LF comes
    // back as ab, cd and e LF. A line that fills the buffer exactly leaves its LF for the next
    // call, which then returns the LF alone. A line keeps its LF, and a last line without one is
    // still returned.
    const Case cases[] = {
        {"rb", "ab\ncd", 10, {"ab\n", "cd"}},
        {"rb", "ab\r\ncd\r\n", 10, {"ab\r\n", "cd\r\n"}},
        {"rt", "ab\r\ncd\r\n", 10, {"ab\n", "cd\n"}},
        {"rt", "a\rb\r\n", 10, {"a\rb\n"}},
        {"rb", "abcde\n", 3, {"ab", "cd", "e\n"}},
        {"rb", "ab\n", 3, {"ab", "\n"}},
        {"rb", "a\n\nb", 2, {"a", "\n", "\n", "b"}},
        {"rb", "\n", 10, {"\n"}},
        {"rb", "", 10, {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_folder.WriteFile("lines.txt", c.disk));
        std::unique_ptr<PlatformFile> file = PlatformFile::Open("lines.txt", c.mode);
        ASSERT_NE(file, nullptr);
        std::vector<char> buffer(c.size + 1, '#'); // one guard byte past the size given
        std::vector<std::string> lines;
        while (file->GetLine(buffer.data(), c.size)) {
            lines.push_back(buffer.data());
            // Stops the test if GetLine keeps answering true without getting on.
            ASSERT_LE(lines.size(), 10u);
        }
        EXPECT_EQ(lines, c.lines) << c.mode << " '" << c.disk << "' size " << c.size;
        EXPECT_EQ(buffer[c.size], '#');
        // The call that fails at the end must leave an empty text; for the empty file this byte
        // still held the guard sign before.
        EXPECT_EQ(buffer[0], 0);
    }
}

TEST_F(PlatformFileTest, GetLineWithTinyBuffers) {
    ASSERT_TRUE(m_folder.WriteFile("lines.txt", "ab"));
    std::unique_ptr<PlatformFile> file = PlatformFile::Open("lines.txt", "rb");
    ASSERT_NE(file, nullptr);
    char buffer[2] = {'#', '#'};
    // With size 0 there is no room even for a terminator, so the buffer must stay untouched.
    EXPECT_FALSE(file->GetLine(buffer, 0));
    EXPECT_EQ(buffer[0], '#');
    EXPECT_FALSE(file->GetLine(nullptr, 5));
    // Room for the terminator only: an empty text, and nothing is consumed.
    EXPECT_TRUE(file->GetLine(buffer, 1));
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], '#');
    EXPECT_EQ(file->GetChar(), 'a');
}

TEST_F(PlatformFileTest, SeekAndTellUseRawOffsetsInTextMode) {
    ASSERT_TRUE(m_folder.WriteFile("seek.txt", "a\r\nbc\r\n"));
    std::unique_ptr<PlatformFile> file = PlatformFile::Open("seek.txt", "rt");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Tell(), 0);
    char two[2];
    ASSERT_EQ(file->Read(two, 2), 2u);
    EXPECT_EQ(std::string(two, 2), "a\n");
    // Two characters came back, but the LF stood for CR LF, so three bytes are consumed.
    EXPECT_EQ(file->Tell(), 3);

    // Offset 1 is the CR of the first pair, and reading from there gives one LF.
    ASSERT_TRUE(file->Seek(1, SEEK_SET));
    EXPECT_EQ(file->GetChar(), '\n');
    // The file has 8 - 1 = 7 bytes, so three before the end is offset 4, the letter c.
    ASSERT_TRUE(file->Seek(-3, SEEK_END));
    EXPECT_EQ(file->GetChar(), 'c');
    ASSERT_TRUE(file->Seek(-1, SEEK_CUR));
    EXPECT_EQ(file->Tell(), 4);
    EXPECT_EQ(file->GetChar(), 'c');

    // A CR LF pair cut by the size of the read is still one LF, and both bytes are consumed.
    ASSERT_TRUE(file->Seek(5, SEEK_SET));
    char one = 0;
    ASSERT_EQ(file->Read(&one, 1), 1u);
    EXPECT_EQ(one, '\n');
    EXPECT_EQ(file->Tell(), 7);

    // A seek before the start and one with an unknown origin both fail and leave the position
    // where it was.
    EXPECT_FALSE(file->Seek(-1, SEEK_SET));
    EXPECT_FALSE(file->Seek(0, 12345));
    EXPECT_EQ(file->Tell(), 7);

    // A lone CR at the end of a read leaves the byte looked at after it unconsumed.
    ASSERT_TRUE(m_folder.WriteFile("lone.txt", "x\ry"));
    file = PlatformFile::Open("lone.txt", "rt");
    ASSERT_NE(file, nullptr);
    // To settle whether the CR belongs to a pair, the read has to look at the y, which must then
    // be available again to the next call.
    ASSERT_EQ(file->Read(two, 2), 2u);
    EXPECT_EQ(std::string(two, 2), "x\r");
    EXPECT_EQ(file->Tell(), 2);
    EXPECT_EQ(file->GetChar(), 'y');
}

TEST_F(PlatformFileTest, TextReadStandsOnCtrlZUntilASeek) {
    // The first CTRL+Z lies at offset 4 and the second at 7. The literal is split after each
    // because the hex escape would otherwise take in the letters c and e.
    ASSERT_TRUE(m_folder.WriteFile("ctrlz.txt", "ab\r\n\x1A"
                                                "cd\x1A"
                                                "e"));
    std::unique_ptr<PlatformFile> file = PlatformFile::Open("ctrlz.txt", "rt");
    ASSERT_NE(file, nullptr);
    char buffer[16];
    EXPECT_EQ(file->Read(buffer, sizeof(buffer)), 3u);
    EXPECT_EQ(std::string(buffer, 3), "ab\n");
    // The end flag is set although bytes follow, and the position stays on the CTRL+Z itself, so
    // repeated reads of any kind get no further.
    EXPECT_TRUE(file->IsEof());
    EXPECT_EQ(file->Tell(), 4);
    EXPECT_EQ(file->Read(buffer, sizeof(buffer)), 0u);
    EXPECT_EQ(file->GetChar(), -1);
    EXPECT_FALSE(file->GetLine(buffer, sizeof(buffer)));
    EXPECT_EQ(file->Tell(), 4);
    // Past it the reading goes on to the next one.
    ASSERT_TRUE(file->Seek(5, SEEK_SET));
    EXPECT_FALSE(file->IsEof());
    EXPECT_EQ(file->GetChar(), 'c');
    EXPECT_EQ(file->GetChar(), 'd');
    EXPECT_EQ(file->GetChar(), -1);
    EXPECT_EQ(file->Tell(), 7);
    ASSERT_TRUE(file->Seek(8, SEEK_SET));
    EXPECT_EQ(file->Read(buffer, sizeof(buffer)), 1u);
    EXPECT_EQ(buffer[0], 'e');
}

TEST_F(PlatformFileTest, SeekClearsTheEndFlag) {
    ASSERT_TRUE(m_folder.WriteFile("eof.bin", "xy"));
    std::unique_ptr<PlatformFile> file = PlatformFile::Open("eof.bin", "rb");
    ASSERT_NE(file, nullptr);
    char buffer[8];
    // Asking for eight bytes of a two-byte file runs into the end, which sets the flag that the
    // seek must clear.
    EXPECT_EQ(file->Read(buffer, sizeof(buffer)), 2u);
    EXPECT_TRUE(file->IsEof());
    ASSERT_TRUE(file->Seek(0, SEEK_SET));
    EXPECT_FALSE(file->IsEof());
    EXPECT_EQ(file->Read(buffer, 1), 1u);
}

// Plain stdio wants a positioning call between reading and writing on one stream, so PlatformFile
// has to see to that itself. In the first part ab is read, XY replaces cd, ef is read from offset
// 4, and the final mark extends the file to abXYef!.
TEST_F(PlatformFileTest, SwitchesBetweenReadingAndWritingWithoutASeek) {
    ASSERT_TRUE(m_folder.WriteFile("rw.bin", "abcdef"));
    {
        std::unique_ptr<PlatformFile> file = PlatformFile::Open("rw.bin", "rb+");
        ASSERT_NE(file, nullptr);
        char buffer[8] = {};
        ASSERT_EQ(file->Read(buffer, 2), 2u);
        ASSERT_EQ(file->Write("XY", 2), 2u);
        EXPECT_EQ(file->Tell(), 4);
        ASSERT_EQ(file->Read(buffer, sizeof(buffer)), 2u);
        EXPECT_EQ(std::string(buffer, 2), "ef");
        ASSERT_EQ(file->Write("!", 1), 1u);
    }
    EXPECT_EQ(Disk("rw.bin"), "abXYef!");

    // A CR looked at past the end of a text read is given back before writing.
    ASSERT_TRUE(m_folder.WriteFile("rw.txt", "a\rb"));
    {
        std::unique_ptr<PlatformFile> file = PlatformFile::Open("rw.txt", "r+t");
        ASSERT_NE(file, nullptr);
        char buffer[2] = {};
        ASSERT_EQ(file->Read(buffer, 2), 2u);
        EXPECT_EQ(std::string(buffer, 2), "a\r");
        // The write starts at offset 2, where the b stood; the LF becomes CR LF, which replaces
        // the b and adds one byte.
        ASSERT_EQ(file->Write("\n", 1), 1u);
    }
    EXPECT_EQ(Disk("rw.txt"), "a\r\r\n");
}

TEST_F(PlatformFileTest, AppendPlusReadsAndAppends) {
    ASSERT_TRUE(m_folder.WriteFile("log.txt", "one\r\n"));
    std::unique_ptr<PlatformFile> file = PlatformFile::Open("log.txt", "a+t");
    ASSERT_NE(file, nullptr);
    // Reading is to start at the first byte, which the open alone does not promise for an append
    // mode.
    ASSERT_TRUE(file->Seek(0, SEEK_SET));
    EXPECT_EQ(ReadAll(*file, 64), "one\n");
    ASSERT_TRUE(file->Seek(0, SEEK_SET));
    ASSERT_EQ(file->Write("two\n", 4), 4u); // appends wherever the reading stood
    ASSERT_TRUE(file->Flush());
    // The write has left the position at the end of the file, so the reading must be set back to
    // see both lines.
    ASSERT_TRUE(file->Seek(0, SEEK_SET));
    EXPECT_EQ(ReadAll(*file, 64), "one\ntwo\n");
    // Closes the file before its bytes on disk are compared.
    file.reset();
    EXPECT_EQ(Disk("log.txt"), "one\r\ntwo\r\n");
}

TEST_F(PlatformFileTest, CommitFlag) {
    struct Case {
        const char* mode;
        bool commit;
    };
    // The c may stand before or after the b or t and after the plus sign. The last case opens an
    // existing file without creating it, so it relies on the file the earlier cases have left.
    const Case cases[] = {{"wb", false}, {"wbc", true}, {"wcb", true},  {"w+c", true},
                          {"wt", false}, {"wtc", true}, {"ab+c", true}, {"rb+c", true}};
    for (const Case& c : cases) {
        std::unique_ptr<PlatformFile> file = PlatformFile::Open("commit.txt", c.mode);
        ASSERT_NE(file, nullptr) << c.mode;
        EXPECT_EQ(file->IsCommit(), c.commit) << c.mode;
        ASSERT_EQ(file->Write("x\n", 2), 2u);
        EXPECT_TRUE(file->Flush()) << c.mode;
    }
}

TEST_F(PlatformFileTest, InvalidModesAreRefused) {
    // The file exists, so a null result below comes from the mode and not from a missing file.
    ASSERT_TRUE(m_folder.WriteFile("any.txt", "x"));
    // A mode has to start with one of r, w and a in lower case, and b, t, c and the plus sign may
    // follow. Repeating one of them is refused, and so are b together with t, a second opening
    // letter, a space and any other text.
    const char* modes[] = {nullptr, "",    "x",   "b",   "+r",  "cr", "rr", "rw",  "r++",
                           "rbt",   "rtb", "rbb", "rcc", "rb ", "rz", "R",  "rbn", "r,ccs=UTF-8"};
    for (const char* mode : modes) {
        EXPECT_EQ(PlatformFile::Open("any.txt", mode), nullptr) << (mode ? mode : "(null)");
    }
}

TEST_F(PlatformFileTest, RefusedAndUnopenablePaths) {
    // The file exists inside the client folder, yet its name with a leading backslash is refused
    // below. The folder made along with it serves as the path that cannot be opened as a file.
    ASSERT_TRUE(m_folder.WriteFile("Data/File.txt", "x"));
    const char* paths[] = {nullptr,
                           "",
                           "..\\outside.txt",
                           "C:\\File.txt",
                           "\\Data\\File.txt",
                           "/etc/hostname",
                           "Missing.txt",
                           "NoDir\\New.txt",
                           "Data"};
    for (const char* path : paths) {
        EXPECT_EQ(PlatformFile::Open(path, "rb"), nullptr) << (path ? path : "(null)");
    }
    // Writing creates a missing file but not a missing folder, and a path that leaves the client
    // folder is refused here as for reading.
    EXPECT_EQ(PlatformFile::Open("NoDir\\New.txt", "wb"), nullptr);
    EXPECT_EQ(PlatformFile::Open("Data", "wb"), nullptr);
    EXPECT_EQ(PlatformFile::Open("..\\outside.txt", "wb"), nullptr);
}

TEST_F(PlatformFileTest, PathsGoThroughTheMapping) {
    ASSERT_TRUE(m_folder.WriteFile("Data/File.txt", "found"));
    // Backslashes separate folders and letter case is ignored, so this reaches Data/File.txt even
    // where the disk's own names are case-sensitive.
    std::unique_ptr<PlatformFile> file = PlatformFile::Open("DATA\\file.TXT", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(*file, 16), "found");

    // A new file goes into the folder that exists under another case.
    file = PlatformFile::Open("data\\New.txt", "wb");
    ASSERT_NE(file, nullptr);
    file.reset();
    // The empty file is found under the folder's existing spelling, so no second folder named data
    // was used.
    EXPECT_EQ(Disk("Data/New.txt"), "");

    // An absolute path is accepted when it lies inside the client folder, and its case is matched
    // in the same way.
    file = PlatformFile::Open(m_folder.PathOf("data/file.txt").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(*file, 16), "found");
}

TEST_F(PlatformFileTest, WrongDirectionAndEmptyCalls) {
    ASSERT_TRUE(m_folder.WriteFile("dir.txt", "abc"));
    std::unique_ptr<PlatformFile> reading = PlatformFile::Open("dir.txt", "rb");
    ASSERT_NE(reading, nullptr);
    // A call in the wrong direction answers 0 and does no harm to the file object: the read below
    // still gets the first byte.
    EXPECT_EQ(reading->Write("x", 1), 0u);
    EXPECT_EQ(reading->Read(nullptr, 5), 0u);
    char c = 0;
    EXPECT_EQ(reading->Read(&c, 0), 0u);
    EXPECT_EQ(reading->Read(&c, 1), 1u);
    EXPECT_EQ(c, 'a');

    std::unique_ptr<PlatformFile> writing = PlatformFile::Open("w.txt", "wt");
    ASSERT_NE(writing, nullptr);
    // A file opened for writing only reads as if it were at its end, with 0 from Read and -1 from
    // GetChar, and can still be written to afterwards.
    EXPECT_EQ(writing->Read(&c, 1), 0u);
    EXPECT_EQ(writing->GetChar(), -1);
    // A null buffer writes nothing even with a length given, so the single z below is all that
    // reaches the disk.
    EXPECT_EQ(writing->Write(nullptr, 3), 0u);
    EXPECT_EQ(writing->Write("z", 1), 1u);
    writing.reset();
    EXPECT_EQ(Disk("w.txt"), "z");
    EXPECT_EQ(Disk("dir.txt"), "abc");
}
