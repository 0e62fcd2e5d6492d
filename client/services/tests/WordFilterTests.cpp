#include "client/services/WordFilter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "client/services/DataTableHolders.h"
#include "client/services/WordFilters.h"
#include "client/services/ZoneSend.h"
#include "client/services/tests/DataFolder.h"
#include "testkit/DebugOutputCapture.h"

namespace {

// One request as the emote send received it.
struct SentEmote {
    std::uint16_t department;
    std::uint16_t command;
    std::vector<std::uint8_t> body;

    bool operator==(const SentEmote&) const = default;
};

// The emote request of an action id: department 8, command 32, the id as the body.
SentEmote Emote(std::uint8_t actionId) {
    return {8, 32, {actionId}};
}

struct FilterRow {
    const char* word;
    const char* second; // replacement or action name
};

TableWriter FilterTable(std::uint32_t version, std::initializer_list<FilterRow> rows) {
    TableWriter writer(version);
    for (const FilterRow& row : rows) {
        TableRecord record;
        const std::string second = row.second;
        record.Text(row.word, 32).Text(second, second.size() + 1);
        writer.AddRecord(record);
    }
    return writer;
}

struct NameRow {
    const char* word;
    std::uint32_t mode;
};

TableWriter BadNameTable(std::initializer_list<NameRow> rows) {
    TableWriter writer(18);
    for (const NameRow& row : rows) {
        TableRecord record;
        record.Text(row.word, 32).U32(row.mode);
        writer.AddRecord(record);
    }
    return writer;
}

// Runs with hooks of its own in place of the shell's and the characters': the emote send
// records each request, the player's state is m_playerState.
class WordFiltersTest : public testing::Test {
protected:
    void SetUp() override {
        m_previousSend = SetZoneSendHook([this](std::uint16_t department, std::uint16_t command,
                                                const void* body, std::uint32_t length) {
            const auto* bytes = static_cast<const std::uint8_t*>(body);
            m_sent.push_back({department, command, {bytes, bytes + length}});
        });
        m_previousState = SetPlayerStateHook([this] { return m_playerState; });
        ASSERT_TRUE(m_data.IsValid());
    }

    void TearDown() override {
        SetZoneSendHook(std::move(m_previousSend));
        SetPlayerStateHook(std::move(m_previousState));
    }

    void WriteSlander(std::initializer_list<FilterRow> rows) {
        ASSERT_TRUE(m_data.Write("SlanderFilter.brn", FilterTable(44, rows)));
    }

    void WriteEmotionsAndActions() {
        ASSERT_TRUE(m_data.Write(
            "EmotionFilter.brn",
            FilterTable(44, {{"wave", "Wave"}, {"bow", "Bow"}, {"nod", "NoSuchAction"}})));
        TableWriter actions(559);
        for (const auto& [id, name] : {std::pair<std::uint8_t, const char*>{7, "Wave"},
                                       std::pair<std::uint8_t, const char*>{9, "Bow"}}) {
            TableRecord record;
            record.U8(id).Text(name, 32);
            actions.AddRecord(record);
        }
        ASSERT_TRUE(m_data.Write("ActionViewInfo.brn", actions));
        ASSERT_TRUE(ActionViewInfoHolder::Load(m_data.PathOf("ActionViewInfo.brn").c_str()));
    }

    DataFolder m_data;
    std::vector<SentEmote> m_sent;
    std::optional<std::uint8_t> m_playerState; // none: no player character
    ZoneSendHook m_previousSend;
    PlayerStateHook m_previousState;
};

} // namespace

TEST(IsSpecialChar, KnowsThePunctuationButPercent) {
    const std::string specials = "`~!@#$^&*()_+|-=\\[]{};':\",.<>/?";
    ASSERT_EQ(specials.size(), 31u);
    for (int value = 0; value < 256; value++) {
        const char c = static_cast<char>(value);
        EXPECT_EQ(IsSpecialChar(c), specials.find(c) != std::string::npos && value != 0) << value;
    }
    EXPECT_FALSE(IsSpecialChar('%'));
    EXPECT_FALSE(IsSpecialChar(' '));
}

TEST_F(WordFiltersTest, SlanderNeedsABlankBesideIt) {
    WriteSlander({{"abc", "***"}});
    const struct {
        const char* line;
        const char* filtered;
    } cases[] = {
        {"ABC", "***"},
        {"x abc y", "x *** y"},
        {"xabc y", "x*** y"},
        {"xabcy", "xabcy"},
        {"xabc", "xabc"},
        {"abc y", "*** y"},
        {"y abc", "y ***"},
        {"aBc", "***"},
        {"Hello ABC World", "Hello *** World"},
        {"abc abc", "*** ***"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(FilterChatText(c.line), c.filtered) << c.line;
    }
    EXPECT_EQ(SlanderFilterHolder::Instance(), nullptr); // read once, then released
}

TEST_F(WordFiltersTest, PercentSIsTakenOutWhateverTheTableHolds) {
    WriteSlander({});
    EXPECT_STREQ(FilterChatText("%s"), "s");
    EXPECT_STREQ(FilterChatText("hello %s"), "hello s");
    EXPECT_STREQ(FilterChatText("%s %s"), "s s");
    EXPECT_STREQ(FilterChatText("%S now"), "s now");
}

TEST_F(WordFiltersTest, SkippedPunctuationIsReplacedWithTheWord) {
    WriteSlander({{"abc", "***"}});
    EXPECT_STREQ(FilterChatText("a.b.c"), "***");
    EXPECT_STREQ(FilterChatText("A-B-C d"), "*** d");
    EXPECT_STREQ(FilterChatText("x a.b.c"), "x ***");
}

TEST_F(WordFiltersTest, ReplacementsOfAnotherLengthMoveTheRest) {
    WriteSlander({{"ab", "[censored]"}, {"longword", "*"}});
    EXPECT_STREQ(FilterChatText("ab cd ab"), "[censored] cd [censored]");
    EXPECT_STREQ(FilterChatText("longword x longword"), "* x *");
    EXPECT_STREQ(FilterChatText("a.b x longword y ab"), "[censored] x * y [censored]");
}

TEST_F(WordFiltersTest, DoubleByteTextIsMatchedWholeCharacters) {
    // 0xB0 0x61 and 0xB0 0x41 are single characters whose trail bytes look like 'a' and 'A'.
    WriteSlander({{"ab", "**"}, {"\xC7\xD1", "#"}, {" \xC7", "!"}});
    EXPECT_STREQ(FilterChatText("x \xB0\x61"
                                "b y"),
                 "x \xB0\x61"
                 "b y");
    EXPECT_STREQ(FilterChatText("\xB0\x41"), "\xB0\x41");
    EXPECT_STREQ(FilterChatText("x \xC7\xD1 y"), "x # y");
    EXPECT_STREQ(FilterChatText("\xC7\xD1 \xC7\xD1"), "# #");
    // A word ending in a lead byte never takes half of a character (a word that starts on a
    // blank needs no blank beside it, so only the whole-character rule stops this one).
    EXPECT_STREQ(FilterChatText("x \xC7\xD1y"), "x \xC7\xD1y");
    // A lone lead byte at the end of a text is a character of its own.
    EXPECT_STREQ(FilterChatText("ab \xB0"), "** \xB0");
    EXPECT_STREQ(FilterChatText("ab \xC7"), "**!");
}

TEST_F(WordFiltersTest, LongTextsAreCutAtACharacterBoundary) {
    WriteSlander({{"abc", "***"}});
    const std::string plain = std::string(600, 'x') + " abc";
    const std::string filtered = FilterChatText(plain.c_str());
    EXPECT_EQ(filtered, std::string(511, 'x'));

    // A double-byte character that would end on byte 512 is left out whole.
    const std::string wide = std::string(510, 'y') + "\xC7\xD1" + "tail";
    EXPECT_EQ(std::string(FilterChatText(wide.c_str())), std::string(510, 'y'));
    const std::string fits = std::string(509, 'y') + "\xC7\xD1" + "tail";
    EXPECT_EQ(std::string(FilterChatText(fits.c_str())), std::string(509, 'y') + "\xC7\xD1");
}

TEST_F(WordFiltersTest, ReplacementsThatWouldNotFitAreSkipped) {
    WriteSlander({{"ab", std::string(40, '*').c_str()}});
    const std::string line = std::string(480, 'z') + " ab";
    EXPECT_EQ(std::string(FilterChatText(line.c_str())), line);
    const std::string shorter = std::string(460, 'z') + " ab";
    EXPECT_EQ(std::string(FilterChatText(shorter.c_str())),
              std::string(460, 'z') + " " + std::string(40, '*'));
}

TEST_F(WordFiltersTest, AMissingSlanderTablePassesTextsUnchanged) {
    const char* line = "%s abc";
    EXPECT_EQ(FilterChatText(line), line); // the failing call answers the text itself
    WriteSlander({{"abc", "***"}});
    const char* later = FilterChatText(line); // not read again
    EXPECT_NE(later, line);
    EXPECT_STREQ(later, "%s abc");
}

TEST_F(WordFiltersTest, SlanderCheckLoadsAndReleasesTheTable) {
    EXPECT_FALSE(CheckSlanderFilterTable());
    ASSERT_TRUE(m_data.Write("SlanderFilter.brn", FilterTable(45, {{"a", "b"}})));
    EXPECT_FALSE(CheckSlanderFilterTable());
    WriteSlander({{"a", "b"}});
    EXPECT_TRUE(CheckSlanderFilterTable());
    EXPECT_EQ(SlanderFilterHolder::Instance(), nullptr);
}

TEST_F(WordFiltersTest, EachEmotionWordSendsItsEmote) {
    WriteEmotionsAndActions();
    const char* line = "Wave and wave! then BOW";
    const char* result = ApplyEmotionFilter(line);
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result, line);
    // Each word's matches in turn, in the table's order: "wave" twice, then "bow".
    EXPECT_EQ(m_sent, (std::vector<SentEmote>{Emote(7), Emote(7), Emote(9)}));

    m_sent.clear();
    ApplyEmotionFilter("wave");
    EXPECT_EQ(m_sent, (std::vector<SentEmote>{Emote(7)}));
    // An action name without a row sends nothing.
    m_sent.clear();
    ApplyEmotionFilter("nod nod");
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(WordFiltersTest, NoEmotesWhileShownAsAHouseModel) {
    WriteEmotionsAndActions();
    for (const std::uint8_t state : {std::uint8_t{4}, std::uint8_t{5}}) {
        m_playerState = state;
        ApplyEmotionFilter("wave");
        EXPECT_TRUE(m_sent.empty()) << int{state};
    }
    for (const std::uint8_t state : {std::uint8_t{0}, std::uint8_t{3}, std::uint8_t{6}}) {
        m_playerState = state;
        m_sent.clear();
        ApplyEmotionFilter("wave");
        EXPECT_EQ(m_sent, (std::vector<SentEmote>{Emote(7)})) << int{state};
    }
}

TEST_F(WordFiltersTest, WithoutHooksEmotesAreDroppedAndSaidSo) {
    WriteEmotionsAndActions();
    // Installing hands back the hook it replaces: here the fixture's.
    const ZoneSendHook send = SetZoneSendHook({});
    const PlayerStateHook state = SetPlayerStateHook({});
    ASSERT_TRUE(send && state);
    DebugOutputCapture output;
    EXPECT_STREQ(ApplyEmotionFilter("wave bow"), "wave bow");
    EXPECT_TRUE(m_sent.empty());
    // One line per call: the player's state, then the emote send, for each of the two words.
    const std::string line = "WordFilter: no player state hook is installed; no player is "
                             "known.\nZoneSend: no send hook is installed; message 8/32 is not "
                             "sent.\n";
    EXPECT_EQ(output.Text(), line + line);

    // Without a player's state only, the emote goes out as for no player character.
    SetZoneSendHook(send);
    output.Clear();
    ApplyEmotionFilter("wave");
    EXPECT_EQ(m_sent, (std::vector<SentEmote>{Emote(7)}));
    EXPECT_EQ(output.Text(),
              "WordFilter: no player state hook is installed; no player is known.\n");

    // With both back, nothing more is said.
    SetPlayerStateHook(state);
    output.Clear();
    m_sent.clear();
    ApplyEmotionFilter("bow");
    EXPECT_EQ(m_sent, (std::vector<SentEmote>{Emote(9)}));
    EXPECT_EQ(output.Text(), "");
}

TEST_F(WordFiltersTest, AMissingEmotionTableAnswersNullOnce) {
    EXPECT_EQ(ApplyEmotionFilter("wave"), nullptr);
    ASSERT_NE(ApplyEmotionFilter("wave"), nullptr);
    EXPECT_STREQ(ApplyEmotionFilter("wave"), "wave");
}

TEST_F(WordFiltersTest, BadNamesByWholeNameAndAnywhere) {
    ASSERT_TRUE(m_data.Write(
        "BadNameFilter.brn",
        BadNameTable({{"admin", 0}, {"GM", 1}, {"\xC7\xD1", 1}, {"q", 1}, {"", 1}, {"odd", 7}})));
    const struct {
        const char* name;
        bool bad;
    } cases[] = {
        {"Admin", true},
        {"ADMIN", true},
        {"admin2", false},
        {"SuperGM", true},
        {"gmx", true},
        {"Fred", false},
        {"x\xC7\xD1", true},
        {"\xB0\x71", false},
        {"\xB0\x71"
         "q",
         true},
        {"odd", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsBadName(c.name), c.bad) << (c.name != nullptr ? c.name : "(null)");
    }
    // A name longer than the 127-byte work area is cut, never overrun.
    const std::string longName = std::string(300, 'z') + "gm";
    EXPECT_FALSE(IsBadName(longName.c_str()));
    EXPECT_TRUE(IsBadName((std::string(100, 'z') + "gm").c_str()));
    EXPECT_NE(BadNameFilterHolder::Instance(), nullptr); // kept for the rest of the run
}

TEST_F(WordFiltersTest, WithoutTheNameTableEveryNameIsRefused) {
    EXPECT_TRUE(IsBadName("Fred"));
    ASSERT_TRUE(m_data.Write("BadNameFilter.brn", BadNameTable({{"admin", 0}})));
    EXPECT_TRUE(IsBadName("Fred")); // not read again
}

TEST(IsBlankOrSpaceEdged, BlankEdgesAndEmptyTexts) {
    const struct {
        const char* text;
        bool edged;
    } cases[] = {
        {nullptr, true}, {"", true},      {" ", true},    {" name", true},
        {"name ", true}, {"name", false}, {"a b", false}, {"\xC7\xD1", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsBlankOrSpaceEdged(c.text), c.edged) << (c.text != nullptr ? c.text : "(null)");
    }
}

TEST_F(WordFiltersTest, ActionRowsAreFoundByTheirWholeName) {
    EXPECT_EQ(FindActionViewInfo("Wave"), nullptr); // no table yet
    TableWriter actions(559);
    TableRecord wave;
    wave.U8(7).Text("Wave", 32);
    actions.AddRecord(wave);
    TableRecord unended;
    unended.U8(8).Text("Bow", 3); // no terminator inside the row
    actions.AddRecord(unended);
    ASSERT_TRUE(m_data.Write("ActionViewInfo.brn", actions));
    ASSERT_TRUE(ActionViewInfoHolder::Load(m_data.PathOf("ActionViewInfo.brn").c_str()));
    const DataTable& table = ActionViewInfoHolder::Instance()->GetTable();
    EXPECT_EQ(FindActionViewInfo("Wave"), table.GetRecord(0));
    EXPECT_EQ(FindActionViewInfo("wave"), nullptr);
    EXPECT_EQ(FindActionViewInfo("Wav"), nullptr);
    EXPECT_EQ(FindActionViewInfo("Bow"), nullptr);
    EXPECT_EQ(FindActionViewInfo(nullptr), nullptr);
}

TEST(WordFilter, WordsActInTheirOrderOnTheNormalisedCopy) {
    WordFilter filter;
    filter.AddWord(std::make_unique<ReplaceWord>("Cat", "dog"));
    filter.AddWord(std::make_unique<ReplaceWord>("dog", "bird"));
    filter.AddWord(std::make_unique<FilterWord>("cat"));
    filter.AddWord(nullptr);
    EXPECT_EQ(filter.GetWordCount(), 3u);
    // The second word sees the copy, where the first match is blanked, not the new text.
    EXPECT_STREQ(filter.Filter("a CAT", false), "a dog");
    EXPECT_STREQ(filter.Filter("a dog", false), "a bird");
    filter.Clear();
    EXPECT_STREQ(filter.Filter("a CAT", false), "a CAT");
}
