#include "testkit/KfmFileWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

KfmFileContents Contents() {
    KfmFileContents contents;
    contents.modelPath = "M.nif";
    KfmSequence sequence;
    sequence.eventCode = 0x01020304;
    sequence.transitions = {{5, KFM_CHAIN, 1.0f, {}, {{6, 0.5f}}}};
    contents.sequences = {sequence};
    return contents;
}

TEST(KfmFileWriter, BinaryNumbersFollowTheByteOrderAfterTheOrderByte) {
    const std::string little = WriteKfmBinary(Contents(), 0x02000000, KfmByteOrder::Little);
    const std::string big = WriteKfmBinary(Contents(), 0x02000000, KfmByteOrder::Big);
    const std::string header = ";Voduroru KFM File Version 2.0.0.0b\n";
    ASSERT_EQ(little.substr(0, header.size()), header);
    ASSERT_EQ(big.substr(0, header.size()), header);
    EXPECT_EQ(little[header.size()], '\x01');
    EXPECT_EQ(big[header.size()], '\x00');
    // The model path's length, then its bytes.
    EXPECT_EQ(little.substr(header.size() + 1, 9), std::string("\x05\0\0\0M.nif", 9));
    EXPECT_EQ(big.substr(header.size() + 1, 9), std::string("\0\0\0\x05M.nif", 9));
    EXPECT_EQ(little.size(), big.size());
}

TEST(KfmFileWriter, OlderBinaryVersionsHoldFewerFields) {
    const std::string newest = WriteKfmBinary(Contents(), 0x02000000);
    const std::string oldest = WriteKfmBinary(Contents(), 0x01020000);
    // 1.2.0.0: no order byte (-1), a paths flag (+1), no defaults (-16), the sequence name
    // "Sequence" (+12), a leading stage that the reader drops (+8).
    EXPECT_EQ(oldest.size(), newest.size() + 4);
    EXPECT_NE(oldest.find("Sequence"), std::string::npos);
    EXPECT_EQ(newest.find("Sequence"), std::string::npos);
}

TEST(KfmFileWriter, TextFormsWriteTheFieldsTheirVersionHolds) {
    KfmFileContents contents = Contents();
    contents.sequences[0].transitions[0].textKeyPairs = {{"end", std::nullopt}};
    const std::string newer = WriteKfmText(contents, {true, "2.1"});
    const std::string older = WriteKfmText(contents, {true, "1.1"});
    EXPECT_EQ(newer.rfind(";DaVodived Version 2.1\nDEFAULTPATHS#0\n", 0), 0u);
    EXPECT_NE(newer.find("\tTRANSITION#EVENTCODE 5#TYPE BLEND#DURATION 1#INTERMEDIATEANIMS 1#6#"
                         "TEXTKEYPAIRS 1#end#NULL\n"),
              std::string::npos);
    EXPECT_EQ(older.find("DEFAULTPATHS"), std::string::npos);
    EXPECT_NE(older.find("\tTRANSITION#EVENTCODE 5#TYPE BLEND#DURATION 1#end#NULL\n"),
              std::string::npos);
    EXPECT_EQ(WriteKfmText(contents, {false, "1.1.0.0", false}).find("END_KFM_FILE"),
              std::string::npos);
}

} // namespace
