/*
 * Checks text lookup by id in two separate tables, the sounds a lookup triggers, and the step from
 * a server error code to a text. Tests write table files into a data folder, load them through
 * TextDataHolder and TextData2Holder, and read them back with GetTextData, GetTextData2 and
 * GetServerErrorText. The fixture swaps in hooks that record names, so a test can compare what was
 * played with the rows it wrote.
 */
#include "client/services/DisplayText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/services/DataTableHolders.h"
#include "client/services/tests/DataFolder.h"
#include "testkit/DebugOutputCapture.h"

namespace {

constexpr std::uint32_t kFirstVersion = 385;
constexpr std::uint32_t kSecondVersion = 339;

// Runs with hooks of its own in place of the sound layer's, which record the names played.
class DisplayTextTest : public testing::Test {
protected:
    void SetUp() override {
        // The lambdas capture the fixture, so they must not stay installed after it is gone;
        // TearDown puts the saved hooks back. Both are saved before the assertion below, because
        // TearDown still runs when SetUp fails.
        m_previousVoice = SetTextVoiceHook([this](const char* name) { m_voices.push_back(name); });
        m_previousSound =
            SetInterfaceSoundHook([this](const char* name) { m_sounds.push_back(name); });
        ASSERT_TRUE(m_data.IsValid());
    }

    void TearDown() override {
        SetTextVoiceHook(std::move(m_previousVoice));
        SetInterfaceSoundHook(std::move(m_previousSound));
    }

    // Writes the rows and loads them in one step; a failed write skips the load and gives false.
    // Calling it again in one test rewrites the file and replaces the loaded table.
    bool LoadFirst(std::initializer_list<TextRow> rows) {
        return m_data.Write("TextData.brn", TextTable(kFirstVersion, rows)) &&
               TextDataHolder::Load(m_data.PathOf("TextData.brn").c_str());
    }

    bool LoadSecond(std::initializer_list<TextRow> rows) {
        return m_data.Write("TextData2.brn", TextTable(kSecondVersion, rows)) &&
               TextData2Holder::Load(m_data.PathOf("TextData2.brn").c_str());
    }

    DataFolder m_data;
    // GoogleTest builds a new fixture for each test, so both lists start empty and then grow over
    // the whole test; expected lists therefore include earlier lookups.
    std::vector<std::string> m_voices;
    std::vector<std::string> m_sounds;
    TextSoundHook m_previousVoice;
    TextSoundHook m_previousSound;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(DisplayTextTest, TextsAreFoundByIdInTheirOwnTable) {
    ASSERT_TRUE(LoadFirst({{0x80000000u, "None", "None", "high"},
                           {7, "None", "None", "seven"},
                           {0xFFFFFFFFu, "None", "None", "top"},
                           {1, "None", "None", "\xC7\xD1\xB1\xDB"}}));
    // Id 7 is in both tables with different texts and id 1 only in the first, which shows that the
    // second lookup does not fall back to the first table.
    ASSERT_TRUE(LoadSecond({{7, "None", "None", "second seven"}}));
    EXPECT_STREQ(GetTextData(7), "seven");
    EXPECT_STREQ(GetTextData(1), "\xC7\xD1\xB1\xDB");
    // Ids sort as unsigned values, so the high ones are found too.
    EXPECT_STREQ(GetTextData(0x80000000u), "high");
    EXPECT_STREQ(GetTextData(0xFFFFFFFFu), "top");
    EXPECT_STREQ(GetTextData2(7), "second seven");
    EXPECT_STREQ(GetTextData2(1), "");
}

TEST_F(DisplayTextTest, UnknownIdsGiveTheEmptyTextAndPlayNothing) {
    ASSERT_TRUE(LoadFirst({{5, "Hello", "Click", "five"}}));
    // With 5 as the only row, 4 and 6 are its direct neighbours, where a search that settles for
    // the nearest row would show.
    for (const std::uint32_t id : {0u, 4u, 6u, 0xFFFFFFFFu}) {
        EXPECT_STREQ(GetTextData(id), "") << id;
        EXPECT_STREQ(GetTextData2(id), "") << id;
    }
    EXPECT_TRUE(m_voices.empty());
    EXPECT_TRUE(m_sounds.empty());
}

TEST_F(DisplayTextTest, WithoutTablesEveryLookupIsEmpty) {
    EXPECT_STREQ(GetTextData(1), "");
    EXPECT_STREQ(GetTextData2(1), "");
    // An empty table loads, builds no index and answers nothing.
    ASSERT_TRUE(LoadFirst({}));
    EXPECT_EQ(TextDataHolder::Instance()->GetIndexSize(), 0u);
    EXPECT_STREQ(GetTextData(0), "");
}

TEST_F(DisplayTextTest, EveryLookupPlaysTheRowsVoiceAndSound) {
    ASSERT_TRUE(LoadFirst({{1, "Hello", "None", "greeting"},
                           {2, "None", "Click", "click"},
                           {3, "None", "None", "quiet"},
                           {4, "none", "NONE", "lower case"}}));
    EXPECT_STREQ(GetTextData(1), "greeting");
    EXPECT_STREQ(GetTextData(1), "greeting");
    EXPECT_EQ(m_voices, (Names{"Hello", "Hello"}));
    EXPECT_TRUE(m_sounds.empty());

    EXPECT_STREQ(GetTextData(2), "click");
    EXPECT_EQ(m_sounds, (Names{"Click"}));

    EXPECT_STREQ(GetTextData(3), "quiet");
    EXPECT_EQ(m_voices.size(), 2u);
    EXPECT_EQ(m_sounds.size(), 1u);

    // Only the exact "None" means none.
    EXPECT_STREQ(GetTextData(4), "lower case");
    EXPECT_EQ(m_voices, (Names{"Hello", "Hello", "none"}));
    EXPECT_EQ(m_sounds, (Names{"Click", "NONE"}));
}

TEST_F(DisplayTextTest, WithoutHooksTheTextComesBackAndTheSoundsAreSaidToBeMissing) {
    ASSERT_TRUE(LoadSecond({{1, "Hello", "Click", "both"}, {2, "None", "None", "quiet"}}));
    // Setting an empty hook returns the one it replaces, kept here so that each can be put back
    // alone further down.
    const TextSoundHook voice = SetTextVoiceHook({});
    const TextSoundHook sound = SetInterfaceSoundHook({});
    ASSERT_TRUE(voice && sound); // the fixture's, handed back
    DebugOutputCapture output;
    EXPECT_STREQ(GetTextData2(1), "both");
    EXPECT_EQ(output.Text(),
              "DisplayText: no text voice hook is installed; the voice is not played.\n"
              "DisplayText: no interface sound hook is installed; the sound is not played.\n");
    output.Clear();
    EXPECT_STREQ(GetTextData2(2), "quiet");
    EXPECT_EQ(output.Text(), "") << "a row without sounds needs no hook";

    // Each hook on its own: only the missing one is named.
    SetTextVoiceHook(voice);
    output.Clear();
    EXPECT_STREQ(GetTextData2(1), "both");
    EXPECT_EQ(m_voices, (Names{"Hello"}));
    EXPECT_EQ(output.Text(),
              "DisplayText: no interface sound hook is installed; the sound is not played.\n");
    SetTextVoiceHook({});
    SetInterfaceSoundHook(sound);
    output.Clear();
    EXPECT_STREQ(GetTextData2(1), "both");
    EXPECT_EQ(m_sounds, (Names{"Click"}));
    EXPECT_EQ(output.Text(),
              "DisplayText: no text voice hook is installed; the voice is not played.\n");
    EXPECT_EQ(m_voices.size(), 1u);
}

TEST_F(DisplayTextTest, TheFirstOfTwoRowsWithOneIdAnswers) {
    // An index sorted by id has to keep equal ids in file order for this to hold.
    ASSERT_TRUE(LoadFirst({{9, "None", "None", "first"}, {9, "None", "None", "second"}}));
    EXPECT_STREQ(GetTextData(9), "first");
}

TEST_F(DisplayTextTest, DamagedRowsFailTheLoad) {
    // Each row would make a lookup hand out a text that runs past its record.
    const std::string voice(32, 'v');
    // All 32 bytes of the voice field are letters, leaving no terminating zero inside it.
    TableRecord unendedVoice;
    unendedVoice.U32(1).Text(voice, 32).Text("None", 32).Text("t", 2);
    // Three bytes for "abc" leave out the zero that would end the text.
    TableRecord unendedText;
    unendedText.U32(1).Text("None", 32).Text("None", 32).Text("abc", 3);
    // The record stops after 68 bytes (4 + 32 + 32), so there is no text at all.
    TableRecord noText;
    noText.U32(1).Text("None", 32).Text("None", 32);
    TableRecord tiny;
    tiny.U16(1);
    for (const TableRecord* bad : {&unendedVoice, &unendedText, &noText, &tiny}) {
        TableWriter writer(kFirstVersion);
        TableRecord good;
        good.U32(2).Text("None", 32).Text("None", 32).Text("fine", 5);
        // The intact row comes first, yet its id 2 must also answer empty: one bad row rejects the
        // whole table rather than just itself.
        writer.AddRecord(good);
        writer.AddRecord(*bad);
        ASSERT_TRUE(m_data.Write("TextData.brn", writer));
        EXPECT_FALSE(TextDataHolder::Load(m_data.PathOf("TextData.brn").c_str()));
        EXPECT_STREQ(GetTextData(2), "");
    }
}

TEST_F(DisplayTextTest, ReleaseFreesTheIndex) {
    ASSERT_TRUE(LoadFirst({{1, "None", "None", "one"}}));
    TextDataHolder::ReleaseInstance();
    EXPECT_EQ(TextDataHolder::Instance(), nullptr);
    EXPECT_STREQ(GetTextData(1), "");
}

// The codes here end in one of three ways: a fixed text (67 and 70), an empty text, or the generic
// row's text followed by a colon and the code, so 9 gives "Request failed: 9".
TEST_F(DisplayTextTest, ServerCodesWithFixedAnswers) {
    ASSERT_TRUE(LoadFirst({{kGenericFailureTextId, "None", "None", "Request failed"}}));
    EXPECT_STREQ(GetServerErrorText(67), "DB error");
    EXPECT_STREQ(GetServerErrorText(70), "DB error");
    for (const std::int32_t code : {1822, 3273, 5313, 5314, 5315, 7009}) {
        EXPECT_STREQ(GetServerErrorText(code), "") << code;
    }
    EXPECT_STREQ(GetServerErrorText(9), "Request failed: 9");
    EXPECT_STREQ(GetServerErrorText(-1), "Request failed: -1");
    EXPECT_STREQ(GetServerErrorText(1792), "Request failed: 1792");
    // A generic text with conversions is an argument, so they are copied, not expanded.
    ASSERT_TRUE(LoadFirst({{kGenericFailureTextId, "None", "None", "%s%n%d"}}));
    EXPECT_STREQ(GetServerErrorText(9), "%s%n%d: 9");
}

TEST_F(DisplayTextTest, ServerCodesMapToTheirTablesTexts) {
    ASSERT_TRUE(LoadFirst({{kGenericFailureTextId, "None", "None", "generic"}}));
    ASSERT_TRUE(LoadSecond(
        {{0xCE452002u, "None", "None", "house full"}, {0xE5614F3Au, "None", "None", "last code"}}));
    // The code picks a table and an id, 11153 leading to 0xCE452002 in the second table, and the
    // text is then looked up there.
    EXPECT_STREQ(GetServerErrorText(11153), "house full");
    EXPECT_STREQ(GetServerErrorText(11203), "last code");
    // A code of a table whose row is missing answers empty, not with the generic text.
    EXPECT_STREQ(GetServerErrorText(66), "");
    EXPECT_STREQ(GetServerErrorText(911), "");

    // Shared texts: 911 and 912; 6727, 6728 and 6729.
    EXPECT_EQ(FindServerErrorTextId(911).id, FindServerErrorTextId(912).id);
    EXPECT_EQ(FindServerErrorTextId(6727).id, FindServerErrorTextId(6728).id);
    EXPECT_EQ(FindServerErrorTextId(6727).id, FindServerErrorTextId(6729).id);
    // Table 0 marks a code without a row of its own. It covers both the fixed answer of 67 and the
    // generic answers of 9 and 1792, so the table alone does not tell them apart.
    EXPECT_EQ(FindServerErrorTextId(9).table, 0u);
    EXPECT_EQ(FindServerErrorTextId(67).table, 0u);
    EXPECT_EQ(FindServerErrorTextId(1792).table, 0u);
}

TEST_F(DisplayTextTest, EveryMappedCodeAnswersItsRow) {
    // One row per text id of each table, named after the id, then every code looked up.
    for (const std::uint8_t table : {std::uint8_t{1}, std::uint8_t{2}}) {
        TableWriter writer(table == 1 ? kFirstVersion : kSecondVersion);
        // Codes that share a text id, such as 911 and 912, write the same row twice; both copies
        // have the same body, so whichever answers is right.
        for (const std::int32_t code : GetServerErrorCodes(table)) {
            const ServerErrorTextId text = FindServerErrorTextId(code);
            ASSERT_EQ(text.table, table) << code;
            TableRecord record;
            // For 11203, whose id is 0xE5614F3A, this gives "text 3848359738"; the extra byte in
            // the size below is the terminating zero that loading insists on.
            const std::string body = "text " + std::to_string(text.id);
            record.U32(text.id).Text("None", 32).Text("None", 32).Text(body, body.size() + 1);
            writer.AddRecord(record);
        }
        const char* file = table == 1 ? "TextData.brn" : "TextData2.brn";
        ASSERT_TRUE(m_data.Write(file, writer));
        ASSERT_TRUE(table == 1 ? TextDataHolder::Load(m_data.PathOf(file).c_str())
                               : TextData2Holder::Load(m_data.PathOf(file).c_str()));
    }
    // These count codes, not distinct ids, so adding or dropping a mapped code means changing
    // them, even when its text is shared.
    EXPECT_EQ(GetServerErrorCodes(1).size(), 106u);
    EXPECT_EQ(GetServerErrorCodes(2).size(), 214u);
    EXPECT_TRUE(GetServerErrorCodes(3).empty());
    for (const std::uint8_t table : {std::uint8_t{1}, std::uint8_t{2}}) {
        for (const std::int32_t code : GetServerErrorCodes(table)) {
            const std::string expected = "text " + std::to_string(FindServerErrorTextId(code).id);
            EXPECT_EQ(GetServerErrorText(code), expected) << code;
        }
    }
}
