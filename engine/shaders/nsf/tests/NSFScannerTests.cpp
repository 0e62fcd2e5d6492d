// The text shader scanner: longest match with the rules' order, numbers, versions, paths,
// quoted texts, keywords in any case with their odd spellings, echoed characters, the end of
// input at a byte 0xFF, the line counter and the token buffer.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/shaders/nsf/NSFGrammar.h"
#include "engine/shaders/nsf/NSFScanner.h"

namespace {

// One scanned token as "NAME" or "NAME value", with the line it ended on.
struct Scanned {
    std::string m_kToken;
    // Taken right after the token was scanned, before the scanner moves on over comments and line
    // feeds that follow.
    int m_iLine;
};

// Takes over the text of PATH, N_STRING and N_QUOTE tokens and frees it, so call it once per token
// and do not touch kValue.pcText afterwards. The token number decides which member of the value is
// read.
std::string Describe(int iToken, const NSFSTYPE& kValue) {
    std::string kText = NSFGrammarTokenName(iToken);
    // Only numbers are written here and the longest, " -2147483648", needs 13 bytes with its end.
    // Texts can run to thousands of characters and bypass this buffer.
    char acValue[32];
    switch (iToken) {
    case N_INT:
        std::snprintf(acValue, sizeof(acValue), " %d", kValue.iValue);
        break;
    case N_FLOAT:
        std::snprintf(acValue, sizeof(acValue), " %g", static_cast<double>(kValue.fValue));
        break;
    case N_HEX:
    case N_VERSION:
        // Eight digits with leading zeros keep versions readable: v1.1 shows as 0xFFFE0101, the
        // major number in the second lowest byte and the minor in the lowest.
        std::snprintf(acValue, sizeof(acValue), " 0x%08X", kValue.uiValue);
        break;
    case N_BOOL:
        std::snprintf(acValue, sizeof(acValue), " %d", kValue.bValue ? 1 : 0);
        break;
    case PATH:
    case N_STRING:
    case N_QUOTE:
        kText += " ";
        // The text is copied into kText before it is freed on the next line; the other order would
        // read released memory.
        kText += kValue.pcText;
        NSFScanner::FreeText(kValue.pcText);
        return kText;
    default:
        return kText;
    }
    return kText + acValue;
}

class NSFScannerTest : public testing::Test {
protected:
    // The scanner's state is static and outlives the test object. Releasing it here keeps a grown
    // buffer or a half-read text from reaching the next test.
    void TearDown() override { NSFScanner::Release(); }

    // Scans the whole text; the characters the scanner echoed go to m_kEchoed.
    std::vector<Scanned> ScanAll(const std::string& kInput) {
        std::vector<Scanned> kTokens;
        testing::internal::CaptureStdout();
        NSFScanner::BeginFile(kInput.data(), kInput.size());
        NSFSTYPE kValue{};
        // Token 0 is the end of input. A file that failed ends the same way, so a test that cares
        // must ask HasFailed afterwards.
        for (int iToken = NSFScanner::Scan(kValue); iToken != 0;
             iToken = NSFScanner::Scan(kValue)) {
            // The initializers run from left to right and nothing scans between them, so the line
            // number still belongs to the token just described.
            kTokens.push_back({Describe(iToken, kValue), NSFScanner::GetLineNumber()});
        }
        m_kEchoed = testing::internal::GetCapturedStdout();
        return kTokens;
    }

    std::vector<std::string> TokensOf(const std::string& kInput) {
        std::vector<std::string> kTokens;
        for (const Scanned& kScanned : ScanAll(kInput)) {
            kTokens.push_back(kScanned.m_kToken);
        }
        return kTokens;
    }

    // Holds the echo of the latest ScanAll only; each scan replaces it, so compare it before
    // scanning again.
    std::string m_kEchoed;
};

TEST_F(NSFScannerTest, TheLongestMatchWinsAndTheEarlierRuleBreaksTies) {
    struct Case {
        const char* m_pcInput;
        std::vector<std::string> m_kTokens;
        const char* m_pcEchoed;
    };
    // "12a" is a string because three characters beat the two of N_INT, while "Pass" fits keyword
    // and string equally and the earlier rule, the keyword, wins. "1.0.0" gives the float 1.0,
    // then a lone point that no rule takes and is echoed, then the integer 0. Out of range values
    // differ by kind: integers stop at the int limits, hex numbers keep their low 32 bits
    // (0x123456789 becomes 0x23456789) and floats become infinite.
    const Case akCases[] = {
        {"12", {"N_INT 12"}, ""},
        {"12a", {"N_STRING 12a"}, ""},
        {"1e5", {"N_STRING 1e5"}, ""},
        {"1.5", {"N_FLOAT 1.5"}, ""},
        {"2.", {"N_FLOAT 2"}, ""},
        {"1.5f", {"PATH 1.5f"}, ""},
        {"1.0.0", {"N_FLOAT 1", "N_INT 0"}, "."},
        {"0x1F", {"N_HEX 0x0000001F"}, ""},
        {"0x", {"N_STRING 0x"}, ""},
        {"0xg", {"N_STRING 0xg"}, ""},
        {"v1.1", {"N_VERSION 0xFFFE0101"}, ""},
        {"v2.0", {"N_VERSION 0xFFFE0200"}, ""},
        {"vs_1_1", {"N_STRING vs_1_1"}, ""},
        {"_", {"UNDERSCORE"}, ""},
        {"__", {"N_STRING __"}, ""},
        {"Pass2", {"N_STRING Pass2"}, ""},
        {"Pass", {"PASS"}, ""},
        {".5", {"N_INT 5"}, "."},
        {"file.vsh", {"PATH file.vsh"}, ""},
        {"Shaders/skin.vsh", {"PATH Shaders/skin.vsh"}, ""},
        {"a/b", {"PATH a/b"}, ""},
        {"/ab", {"PATH /ab"}, ""},
        {"/a", {"FORWARDSLASH", "N_STRING a"}, ""},
        {"a//bc", {"PATH a//bc"}, ""},
        {"a//b\nc", {"N_STRING a", "N_STRING c"}, ""},
        {"name.", {"PATH name."}, ""},
        {"a.b.c", {"PATH a.b", "N_STRING c"}, "."},
        {"Pass.x", {"PATH Pass.x"}, ""},
        {"a/", {"N_STRING a", "FORWARDSLASH"}, ""},
        {"a\\b:c", {"N_STRING a", "N_STRING b", "N_STRING c"}, "\\:"},
        {"+5 -12 - 1", {"N_INT 5", "N_INT -12", "MINUS", "N_INT 1"}, ""},
        {"-1.5e+3 1.e2 1.5e", {"N_FLOAT -1500", "N_FLOAT 100", "PATH 1.5e"}, ""},
        {"0X1f 0x123456789", {"N_HEX 0x0000001F", "N_HEX 0x23456789"}, ""},
        {"99999999999 -99999999999", {"N_INT 2147483647", "N_INT -2147483648"}, ""},
        {"1e39 1.0e39 -1.0e999", {"N_STRING 1e39", "N_FLOAT inf", "N_FLOAT -inf"}, ""},
        {"V12.34", {"N_VERSION 0xFFFE0C22"}, ""},
        {"TRUE false True", {"N_BOOL 1", "N_BOOL 0", "N_BOOL 1"}, ""},
        {"{}()[]<>|=,*+-",
         {"L_ACCOLADE", "R_ACCOLADE", "L_PARENTHESE", "R_PARENTHESE", "L_BRACKET", "R_BRACKET",
          "L_ANGLEBRACKET", "R_ANGLEBRACKET", "OR", "ASSIGN", "COMMA", "ASTERIK", "PLUS", "MINUS"},
         ""},
        {"\"a \\ b\" \"\"", {"N_QUOTE a \\ b", "N_QUOTE "}, ""},
        {"\"open", {"N_STRING open"}, "\""},
        {"x /* a * / b **/ y", {"N_STRING x", "N_STRING y"}, ""},
        {"x /**/y", {"N_STRING x", "N_STRING y"}, ""},
        {"~\x80 a", {"N_STRING a"}, "~\x80"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcInput);
        // This call also fills m_kEchoed, so it must come before the echo is compared.
        EXPECT_EQ(TokensOf(kCase.m_pcInput), kCase.m_kTokens);
        EXPECT_EQ(m_kEchoed, kCase.m_pcEchoed);
    }
}

TEST_F(NSFScannerTest, KeywordsMatchInAnyCaseWithTheirOwnSpellings) {
    struct Case {
        const char* m_pcInput;
        const char* m_pcToken;
    };
    // The token's name is no guide to the spelling: "CMDefined" is an ordinary string and
    // "cm_defined" the keyword. A near miss raises no scanner error but comes out as N_STRING with
    // its case kept. Some tokens have two spellings, such as PDP_Diffuse and PDP_Color.
    const Case akCases[] = {
        {"GlobalAttributes", "N_STRING GlobalAttributes"},
        {"GLOBAL_ATTRIBUTES", "GLOBALATTRIBUTES"},
        {"Global_Attributes", "GLOBALATTRIBUTES"},
        {"TEXF_GaussianQuad", "N_STRING TEXF_GaussianQuad"},
        {"TEXF_QuassianQuad", "TEXF_GAUSSIANQUAD"},
        {"TT_World_Parallel", "N_STRING TT_World_Parallel"},
        {"tt_worldParallel", "TT_WORLD_PARALLEL"},
        {"TOP_BLENDFACTORALPHA", "N_STRING TOP_BLENDFACTORALPHA"},
        {"TOP_BlendFactorAlAlpha", "TOP_BLENDFACTORALPHA"},
        {"top_blendfactoraapha", "TOP_BLENDFACTORALPHA"},
        {"CMDefined", "N_STRING CMDefined"},
        {"cm_defined", "CMDEFINED"},
        {"VS_ConstantMap", "VSCONSTANTMAP"},
        {"PDP_Diffuse", "PDP_COLOR"},
        {"PDP_Color", "PDP_COLOR"},
        {"PDT_Short2N", "PDT_NORMSHORT2"},
        {"PDT_D3DColor", "PDT_UBYTECOLOR"},
        {"TSS_TexTransFlags", "TSS_TEXTURETRANSFORMFLAGS"},
        {"TSS_TextureTransformMatrix", "TSS_TEXTRANSMATRIX"},
        {"TCI_CameraSpaceReflectionVector", "TCI_CAMERASPACEREFLECT"},
        {"TSS_Constant", "TSS_CONSTANT_DEPRECATED"},
        {"TSS_CONSTANT_DEPRECATED", "N_STRING TSS_CONSTANT_DEPRECATED"},
        {"TSamp_AlphaKill", "TSAMP_ALPHAKILL_DEPRECATED"},
        {"TEXF_Max", "TEXF_MAX_DEPRECATED"},
        {"TCKOP_Kill", "TCKOP_KILL_DEPRECATED"},
        {"Attrib", "ATTRIB"},
        {"Projected", "PROJECTED"},
        {"cm_object", "CMOBJECT"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcInput);
        // Comparing the whole list also catches a spelling that breaks into several tokens.
        EXPECT_EQ(TokensOf(kCase.m_pcInput), std::vector<std::string>{kCase.m_pcToken});
    }
}

TEST_F(NSFScannerTest, TheKeywordSetHas277SpellingsOf259TokensNumberedInOrder) {
    std::size_t uiCount = 0;
    const NSFScanner::Keyword* pkKeywords = NSFScanner::GetKeywords(uiCount);
    ASSERT_EQ(uiCount, 277u);
    std::set<int> kTokens;
    // Starting at the first keyword's number lets the first entry pass the step check below, which
    // allows a step of 0 for another spelling or 1 for the next token.
    int iPrevious = NSFSHADER;
    for (std::size_t i = 0; i < uiCount; i++) {
        const NSFScanner::Keyword& kKeyword = pkKeywords[i];
        SCOPED_TRACE(kKeyword.m_pcSpelling);
        kTokens.insert(kKeyword.m_iToken);
        // Listed in token order; a token's second spelling follows its first.
        EXPECT_TRUE(kKeyword.m_iToken == iPrevious || kKeyword.m_iToken == iPrevious + 1);
        iPrevious = kKeyword.m_iToken;
        // Each spelling scans to its token in lower case.
        std::string kLower = kKeyword.m_pcSpelling;
        // Only A to Z are changed, by hand, so the result does not depend on the locale.
        for (char& c : kLower) {
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        EXPECT_EQ(TokensOf(kLower),
                  std::vector<std::string>{NSFGrammarTokenName(kKeyword.m_iToken)});
    }
    // The set drops repeats: 277 spellings less 259 tokens leaves 18 additional spellings.
    EXPECT_EQ(kTokens.size(), 259u);
    EXPECT_EQ(*kTokens.begin(), NSFSHADER);
    EXPECT_EQ(*kTokens.rbegin(), CMOBJECT);
    // The first and last numbers span 259 values and there are 259 different tokens, so the
    // numbering has no gaps. A keyword added in the middle shifts the numbers after it and changes
    // the counts here.
    EXPECT_EQ(CMOBJECT - NSFSHADER + 1, 259);
    // The valued tokens come right before the keywords, the punctuation before them.
    EXPECT_EQ(N_VERSION + 1, NSFSHADER);
    // With the checks around it this fixes the order PATH, punctuation from L_ACCOLADE to MINUS,
    // valued tokens from N_HEX to N_VERSION, then keywords.
    EXPECT_EQ(PATH + 1, L_ACCOLADE);
    EXPECT_EQ(MINUS + 1, N_HEX);
}

TEST_F(NSFScannerTest, TheLineCounterCountsLineFeedsAndCommentsButNotQuotedLineFeeds) {
    const std::vector<Scanned> kTokens =
        ScanAll("a\r\nb // c\n\"one\ntwo\" d /* e\n\n */ f // end");
    ASSERT_EQ(kTokens.size(), 5u);
    const std::vector<std::string> kExpected = {"N_STRING a", "N_STRING b", "N_QUOTE one\ntwo",
                                                "N_STRING d", "N_STRING f"};
    // The line feed after a gives 2, the one ending "// c" gives 3, the one inside the quotes adds
    // nothing, and the two in the block comment give 5. After a quoted text of several lines the
    // counter is therefore behind the real line.
    const int aiLines[] = {1, 2, 3, 3, 5};
    for (std::size_t i = 0; i < kTokens.size(); i++) {
        EXPECT_EQ(kTokens[i].m_kToken, kExpected[i]);
        EXPECT_EQ(kTokens[i].m_iLine, aiLines[i]) << kExpected[i];
    }
    // The line comment at the end of input still counts its line.
    EXPECT_EQ(NSFScanner::GetLineNumber(), 6);
}

TEST_F(NSFScannerTest, InputEndsAtTheFirstByte0xFF) {
    const std::string kInput = "a \xFF b \"c\xFF\" d";
    // Nothing after the byte is looked at, so the quote that follows, with a second 0xFF inside,
    // yields no token.
    EXPECT_EQ(TokensOf(kInput), std::vector<std::string>{"N_STRING a"});
    // Other high bytes are ordinary characters: echoed outside quotes, kept inside them.
    EXPECT_EQ(TokensOf("\"\xE9\xFE\" \xFE"), std::vector<std::string>{"N_QUOTE \xE9\xFE"});
    EXPECT_EQ(m_kEchoed, "\xFE");
}

TEST_F(NSFScannerTest, AnUnterminatedBlockCommentFailsTheFileWithItsText) {
    // Tokens before the open comment are still delivered; the failure shows only in the printed
    // text and in HasFailed.
    EXPECT_EQ(TokensOf("a /* b\n c"), std::vector<std::string>{"N_STRING a"});
    EXPECT_EQ(m_kEchoed, "err: EOF in comment!\n");
    EXPECT_TRUE(NSFScanner::HasFailed());
    // The end of input stays the end, and the next file starts afresh.
    NSFSTYPE kValue{};
    EXPECT_EQ(NSFScanner::Scan(kValue), 0);
    EXPECT_EQ(TokensOf("/*/ x"), std::vector<std::string>{});
    EXPECT_TRUE(NSFScanner::HasFailed());
    EXPECT_EQ(TokensOf("x /**/"), std::vector<std::string>{"N_STRING x"});
    // The failure mark belongs to one file: beginning the next clears it, so it must be asked for
    // before then.
    EXPECT_FALSE(NSFScanner::HasFailed());
}

TEST_F(NSFScannerTest, ANewFileIsScannedFromItsFirstByteWithTheLineCounterAtOne) {
    const std::string kFirst = "a\nb\nc";
    NSFScanner::BeginFile(kFirst.data(), kFirst.size());
    NSFSTYPE kValue{};
    ASSERT_EQ(NSFScanner::Scan(kValue), N_STRING);
    // Each scanned text belongs to the caller, and the next Scan into the same kValue would
    // overwrite the only pointer to it.
    NSFScanner::FreeText(kValue.pcText);
    ASSERT_EQ(NSFScanner::Scan(kValue), N_STRING);
    NSFScanner::FreeText(kValue.pcText);
    EXPECT_EQ(NSFScanner::GetLineNumber(), 2);
    EXPECT_STREQ(NSFScanner::GetTokenText(), "b");

    const std::vector<Scanned> kTokens = ScanAll("x");
    ASSERT_EQ(kTokens.size(), 1u);
    EXPECT_EQ(kTokens[0].m_kToken, "N_STRING x");
    EXPECT_EQ(kTokens[0].m_iLine, 1);
    // Scanning on to the end of input leaves an empty token text, not the last token's.
    EXPECT_STREQ(NSFScanner::GetTokenText(), "");
}

TEST_F(NSFScannerTest, TheTokenBufferStartsAt16384BytesAndDoublesForALongToken) {
    ASSERT_TRUE(NSFScanner::Start());
    EXPECT_EQ(NSFScanner::GetBufferSize(), 16384u);
    const std::string kLong(40000, 'q');
    EXPECT_EQ(TokensOf("\"" + kLong + "\" x"),
              (std::vector<std::string>{"N_QUOTE " + kLong, "N_STRING x"}));
    // The token with its two quotes is 40002 bytes: 16384 doubles to 32768, still too small, and
    // then to 65536. The buffer does not shrink again when the text has been scanned.
    EXPECT_EQ(NSFScanner::GetBufferSize(), 65536u);
    // A fresh start gives a fresh buffer of the starting size.
    ASSERT_TRUE(NSFScanner::Start());
    EXPECT_EQ(NSFScanner::GetBufferSize(), 16384u);
    NSFScanner::Release();
    EXPECT_EQ(NSFScanner::GetBufferSize(), 0u);
    // Without a start the first token makes the buffer.
    EXPECT_EQ(TokensOf("y"), std::vector<std::string>{"N_STRING y"});
    EXPECT_EQ(NSFScanner::GetBufferSize(), 16384u);
}

TEST_F(NSFScannerTest, AQuotedTextHasRoomForTextsAppendedToIt) {
    const std::string kInput = "\"short\"";
    NSFScanner::BeginFile(kInput.data(), kInput.size());
    NSFSTYPE kValue{};
    ASSERT_EQ(NSFScanner::Scan(kValue), N_QUOTE);
    EXPECT_STREQ(kValue.pcText, "short");
    // 6145 bytes: a joined description of 6144 characters and its end.
    kValue.pcText[NSFScanner::QUOTE_BUFFER_SIZE - 1] = '\0';
    EXPECT_EQ(NSFScanner::QUOTE_BUFFER_SIZE, 6145u);
    NSFScanner::FreeText(kValue.pcText);
}

} // namespace
