#include "client/shell/LauncherHandOff.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/KtSessionInfo.h"
#include "client/shell/tests/SeedTestSupport.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/ClipboardTesting.h"
#include "testkit/DebugOutputCapture.h"

namespace {

constexpr const char* kToken = "T0kenOfTheLauncherRun";

std::string Decode(const std::string& kText, const char* pcKey = kToken, std::size_t uiSize = 8192,
                   bool* pbDecoded = nullptr) {
    std::vector<char> kOut(uiSize, 'x');
    const bool bDecoded = DecodeLauncherText(kText.c_str(), pcKey, kOut.data(), kOut.size());
    if (pbDecoded != nullptr) {
        *pbDecoded = bDecoded;
    }
    return bDecoded ? std::string(kOut.data()) : std::string("<failed>");
}

// The field of each plaintext, joined with '|'.
std::string Fields(const std::vector<std::string>& kPlains, const char* pcKey = kToken) {
    std::string kText;
    for (const std::string& kPlain : kPlains) {
        kText += (kText.empty() ? "" : "|") + EncryptLauncherField(kPlain, pcKey);
    }
    return kText;
}

// Puts the launcher's clipboard text in place.
void LeaveHandOff(const std::string& kText) {
    ResetClipboardForTesting();
    ASSERT_TRUE(
        SetClipboardDataForTesting(RegisterClipboardFormatA(kLauncherClipboardFormat), kText));
}

TEST(LauncherHandOff, ParseHexTakesDigitsUpToTheFirstOther) {
    const struct {
        const char* m_pcText;
        std::uint32_t m_uiValue;
    } akCases[] = {
        {"", 0},
        {"0", 0},
        {"7f", 0x7F},
        {"7F", 0x7F},
        {"aB", 0xAB},
        {"ag", 0xA},
        {"g1", 0},
        {"12 3", 0x12},
        {"ffffffff", 0xFFFFFFFF},
        {"123456789", 0x23456789},
        {"-1", 0},
    };
    for (const auto& kCase : akCases) {
        EXPECT_EQ(ParseHex(kCase.m_pcText), kCase.m_uiValue) << kCase.m_pcText;
    }
    EXPECT_EQ(ParseHex(nullptr), 0u);
}

TEST(LauncherHandOff, TrimTrailingBlanksRemovesOnlyTrailingSpaces) {
    const struct {
        const char* m_pcText;
        const char* m_pcTrimmed;
    } akCases[] = {
        {"", ""}, {"   ", ""}, {"a b  ", "a b"}, {" a", " a"}, {"a\t ", "a\t"}, {"ab", "ab"},
    };
    for (const auto& kCase : akCases) {
        std::string kText = kCase.m_pcText;
        EXPECT_EQ(TrimTrailingBlanks(kText.data()),
                  static_cast<int>(std::strlen(kCase.m_pcTrimmed)));
        EXPECT_STREQ(kText.c_str(), kCase.m_pcTrimmed);
    }
    EXPECT_EQ(TrimTrailingBlanks(nullptr), -1);
}

TEST(LauncherHandOff, AddressesAreDottedDecimalIpv4) {
    const struct {
        const char* m_pcText;
        bool m_bGood;
    } akCases[] = {
        {"127.0.0.1", true},       {"255.255.255.255", true}, {"0.0.0.0", true},
        {"010.001.000.009", true}, {"256.0.0.1", false},      {"1.2.3", false},
        {"1.2.3.4.5", false},      {"1.2.3.4 ", false},       {" 1.2.3.4", false},
        {"1..3.4", false},         {"localhost", false},      {"", false},
        {"1.2.3.0004", false},     {"1.2.3.-4", false},
    };
    for (const auto& kCase : akCases) {
        EXPECT_EQ(IsDottedDecimalAddress(kCase.m_pcText), kCase.m_bGood) << kCase.m_pcText;
    }
    EXPECT_FALSE(IsDottedDecimalAddress(nullptr));
}

TEST(LauncherHandOff, DecryptHexTextNeedsWholeBlocks) {
    const std::string kField = EncryptLauncherField("hello", kToken);
    ASSERT_EQ(kField.size(), 32u);
    char acOut[64];
    EXPECT_EQ(DecryptHexText(kField.c_str(), kToken, acOut, sizeof(acOut)), 0);
    EXPECT_STREQ(acOut, "hello");
    EXPECT_EQ(DecryptHexText(kField.substr(0, 31).c_str(), kToken, acOut, sizeof(acOut)), -1);
    EXPECT_STREQ(acOut, "");
    EXPECT_EQ(DecryptHexText((kField + "0").c_str(), kToken, acOut, sizeof(acOut)), -1);
    EXPECT_EQ(DecryptHexText(nullptr, kToken, acOut, sizeof(acOut)), -1);
    // Uppercase digits are the same block.
    EXPECT_EQ(DecryptHexText(EncryptLauncherField("hello", kToken, true).c_str(), kToken, acOut,
                             sizeof(acOut)),
              0);
    EXPECT_STREQ(acOut, "hello");
    // A plaintext that does not fit the output.
    EXPECT_EQ(DecryptHexText(kField.c_str(), kToken, acOut, 5), -3);
    EXPECT_STREQ(acOut, "");
    EXPECT_EQ(DecryptHexText(kField.c_str(), kToken, acOut, 6), 0);
    EXPECT_STREQ(acOut, "hello");
}

TEST(LauncherHandOff, TheKeyIsTheTokensFirstSixteenBytesZeroPadded) {
    const std::string kField = EncryptLauncherField("keyed", "short");
    const std::string kPadded("short\0\0\0\0\0\0\0\0\0\0\0", 16);
    EXPECT_EQ(EncryptLauncherField("keyed", kPadded), kField);
    EXPECT_EQ(Decode(kField, "short"), "keyed");
    // Only sixteen bytes count.
    EXPECT_EQ(Decode(EncryptLauncherField("long key", "0123456789abcdefXYZ"), "0123456789abcdef"),
              "long key");
    EXPECT_NE(Decode(kField, "other"), "keyed");
}

TEST(LauncherHandOff, DecodesFieldsBlocksAndBlanks) {
    const struct {
        const char* m_pcName;
        std::string m_kText;
        std::string m_kDecoded;
    } akCases[] = {
        {"one field of one block", Fields({"127.0.0.1"}), "127.0.0.1"},
        {"one field of three blocks", Fields({std::string(40, 'a')}), std::string(40, 'a')},
        {"two fields join", Fields({"127.0.0.1,9010,", "a,b,c"}), "127.0.0.1,9010,a,b,c"},
        // Each block's plaintext ends at its first zero: padded blocks join seamlessly.
        {"zero-padded blocks",
         EncryptLauncherField("ab", kToken) + EncryptLauncherField("cd", kToken), "abcd"},
        {"a zero inside a block ends it",
         EncryptLauncherField(std::string("ab\0zz", 5), kToken) + EncryptLauncherField("c", kToken),
         "abc"},
        {"trailing blanks go", Fields({"a,b  ", "c,d   "}), "a,bc,d"},
        {"blanks of a whole text", Fields({std::string(16, ' ') + "x" + std::string(20, ' ')}),
         std::string(16, ' ') + "x"},
        {"an empty field adds nothing", Fields({"a", ""}) + "|", "a"},
        {"a field of 31 digits fails all",
         Fields({"a,b"}) + "|" + EncryptLauncherField("c", kToken).substr(0, 31), "<failed>"},
        {"an empty text fails", "", "<failed>"},
    };
    for (const auto& kCase : akCases) {
        EXPECT_EQ(Decode(kCase.m_kText), kCase.m_kDecoded) << kCase.m_pcName;
    }
}

TEST(LauncherHandOff, OverLongFieldsAndTextsFail) {
    // 7,999 characters fit the work buffer with its terminator; a block's 32 digits make
    // 7,968 the longest whole field and 8,000 the first that does not fit.
    const std::string kLongest = EncryptLauncherField(std::string(249 * 16, 'a'), kToken);
    ASSERT_EQ(kLongest.size(), 7968u);
    EXPECT_EQ(Decode(kLongest), std::string(249 * 16, 'a'));
    const std::string kTooLong = EncryptLauncherField(std::string(250 * 16, 'a'), kToken);
    ASSERT_EQ(kTooLong.size(), 8000u);
    EXPECT_EQ(Decode(kTooLong), "<failed>");

    // 4,095 decoded characters, and one more.
    const std::string kPlain4095 = std::string(3000, 'b') + std::string(1095, 'c');
    EXPECT_EQ(Decode(Fields({std::string(3000, 'b'), std::string(1095, 'c')})), kPlain4095);
    EXPECT_EQ(Decode(Fields({std::string(3000, 'b'), std::string(1096, 'c')})), "<failed>");
    // The output's room counts as well.
    EXPECT_EQ(Decode(Fields({"abcdef"}), kToken, 7), "abcdef");
    EXPECT_EQ(Decode(Fields({"abcdef"}), kToken, 6), "<failed>");
}

TEST(LauncherHandOff, ReadLauncherClipboardDecodesAndEmptiesTheFormat) {
    const std::string kText = Fields({"10.0.0.1,9010,a,b,c"});
    char acOut[256];
    {
        LeaveHandOff(kText);
        EXPECT_TRUE(ReadLauncherClipboard(acOut, sizeof(acOut), kToken, false));
        EXPECT_STREQ(acOut, "10.0.0.1,9010,a,b,c");
        // Kept without the clear flag, then emptied with it.
        EXPECT_TRUE(ReadLauncherClipboard(acOut, sizeof(acOut), kToken, true));
        EXPECT_FALSE(ReadLauncherClipboard(acOut, sizeof(acOut), kToken, true));
        EXPECT_STREQ(acOut, "");
    }
    // A text that does not fit the caller's buffer, and one that does not decode: both fail
    // and leave the data where it is.
    LeaveHandOff(kText);
    EXPECT_FALSE(ReadLauncherClipboard(acOut, 19, kToken, true));
    EXPECT_TRUE(ReadLauncherClipboard(acOut, 20, kToken, false));
    LeaveHandOff(kText.substr(1));
    EXPECT_FALSE(ReadLauncherClipboard(acOut, sizeof(acOut), kToken, true));
    const UINT uiFormat = RegisterClipboardFormatA(kLauncherClipboardFormat);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_NE(GetClipboardData(uiFormat), nullptr);
    EXPECT_TRUE(CloseClipboard());

    // The clipboard is closed again on every path: someone else holding it open fails the
    // read and is not disturbed.
    LeaveHandOff(kText);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(ReadLauncherClipboard(acOut, sizeof(acOut), kToken, true));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(ReadLauncherClipboard(acOut, sizeof(acOut), kToken, true));
    EXPECT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(CloseClipboard());
    ResetClipboardForTesting();
}

struct HandOffCase {
    const char* m_pcName;
    std::vector<std::string> m_kPlains; // the clipboard fields' plaintexts
    bool m_bDecoded;
    const char* m_pcAddress;
    std::uint32_t m_uiPort;
    std::vector<std::string> m_kTexts; // fields 3 to 6
};

TEST(LauncherHandOff, DecodeLauncherHandOffFillsTheBlock) {
    const std::string k2047(2047, 'w');
    const std::string k2048(2048, 'w');
    const HandOffCase akCases[] = {
        {"five fields",
         {"192.168.10.20,9010,one,two,three"},
         true,
         "192.168.10.20",
         9010,
         {"one", "two", "three", ""}},
        {"six fields",
         {"10.0.0.1,", "9011,one,two,three,four"},
         true,
         "10.0.0.1",
         9011,
         {"one", "two", "three", "four"}},
        {"empty fields count", {"1.2.3.4,9010,,,"}, true, "1.2.3.4", 9010, {"", "", "", ""}},
        {"past the sixth field nothing is taken",
         {"1.2.3.4,80,a,b,c,d,e,f"},
         true,
         "1.2.3.4",
         80,
         {"a", "b", "c", "d"}},
        {"a sixteen-character address",
         {"100.100.100.100,1,a,b,c"},
         true,
         "100.100.100.100",
         1,
         {"a", "b", "c", ""}},
        {"a field of 2,047 characters",
         {"1.2.3.4,9010,", k2047, ",b,c"},
         true,
         "1.2.3.4",
         9010,
         {k2047, "b", "c", ""}},
        {"four fields", {"1.2.3.4,9010,a,b"}, false, nullptr, 0, {}},
        {"a field of 2,048 characters", {"1.2.3.4,9010,a,", k2048, ",c"}, false, nullptr, 0, {}},
        {"an address of 17 characters", {"100.100.100.1000,1,a,b,c"}, false, nullptr, 0, {}},
        {"an address that is a name", {"localhost,9010,a,b,c"}, false, nullptr, 0, {}},
        {"an address out of range", {"1.2.3.256,9010,a,b,c"}, false, nullptr, 0, {}},
        {"an empty text", {""}, false, nullptr, 0, {}},
        {"only blanks", {"    "}, false, nullptr, 0, {}},
    };
    KtSessionInfo& kSession = KtSessionInfo::Get();
    for (const HandOffCase& kCase : akCases) {
        LeaveHandOff(Fields(kCase.m_kPlains));
        const auto spOut = std::make_unique<KtLauncherHandOff>();
        std::strcpy(spOut->m_acAddress, "untouched");
        EXPECT_EQ(kSession.DecodeLauncherHandOff(kToken, *spOut), kCase.m_bDecoded)
            << kCase.m_pcName;
        if (!kCase.m_bDecoded) {
            EXPECT_STREQ(spOut->m_acAddress, "untouched") << kCase.m_pcName;
            continue;
        }
        EXPECT_STREQ(spOut->m_acAddress, kCase.m_pcAddress) << kCase.m_pcName;
        EXPECT_EQ(spOut->m_uiPort, kCase.m_uiPort) << kCase.m_pcName;
        for (std::size_t i = 0; i < 4; i++) {
            EXPECT_EQ(spOut->m_aacFields[i], kCase.m_kTexts[i]) << kCase.m_pcName << " " << i;
        }
        // The hand-off is read once.
        EXPECT_FALSE(kSession.DecodeLauncherHandOff(kToken, *spOut)) << kCase.m_pcName;
    }
    ResetClipboardForTesting();
}

TEST(LauncherHandOff, NeitherTheTokenNorTheTextIsLogged) {
    KtSessionInfo& kSession = KtSessionInfo::Get();
    DebugOutputCapture kCapture;
    const auto spOut = std::make_unique<KtLauncherHandOff>();
    LeaveHandOff(Fields({"1.2.3.4,9010,SecretOne,SecretTwo,SecretThree"}));
    EXPECT_TRUE(kSession.DecodeLauncherHandOff(kToken, *spOut));
    LeaveHandOff(Fields({"1.2.3.4,9010,SecretOne,SecretTwo"}));
    EXPECT_FALSE(kSession.DecodeLauncherHandOff(kToken, *spOut));
    LeaveHandOff(Fields({"1.2.3.4,9010,SecretOne,SecretTwo"}).substr(2));
    EXPECT_FALSE(kSession.DecodeLauncherHandOff(kToken, *spOut));
    ResetClipboardForTesting();
    EXPECT_FALSE(kSession.DecodeLauncherHandOff(kToken, *spOut));
    EXPECT_NE(kCapture.Text().find("fewer than five fields"), std::string::npos);
    EXPECT_NE(kCapture.Text().find("not a multiple of 32"), std::string::npos);
    EXPECT_NE(kCapture.Text().find("no hand-off"), std::string::npos);
    EXPECT_EQ(kCapture.Text().find(kToken), std::string::npos);
    EXPECT_EQ(kCapture.Text().find("Secret"), std::string::npos);
    EXPECT_EQ(kCapture.Text().find("1.2.3.4"), std::string::npos);
    ResetClipboardForTesting();
}

// The seeds of the hand-off fuzz target, written into $LAUNCHER_HANDOFF_FUZZ_SEEDS when it is
// set (fuzz/seeds/launcher_handoff holds what this wrote). A seed is the token's length (one
// byte), the token, then the clipboard text.
TEST(LauncherHandOffSeeds, WritesTheFuzzSeedsWhenAsked) {
    const char* pcFolder = std::getenv("LAUNCHER_HANDOFF_FUZZ_SEEDS");
    if (pcFolder == nullptr) {
        GTEST_SKIP() << "LAUNCHER_HANDOFF_FUZZ_SEEDS is not set";
    }
    const std::string kFolder = pcFolder;
    const auto Seed = [](const std::string& kSeedToken, const std::string& kText) {
        return std::string(1, static_cast<char>(kSeedToken.size())) + kSeedToken + kText;
    };
    const std::string kKey = "launcher-token-1";
    const struct {
        const char* m_pcName;
        std::string m_kBytes;
    } akSeeds[] = {
        {"empty", ""},
        {"five-fields", Seed(kKey, Fields({"127.0.0.1,9010,a,b,c"}, kKey.c_str()))},
        {"six-fields", Seed(kKey, Fields({"127.0.0.1,9010,", "a,b,c,d"}, kKey.c_str()))},
        {"four-fields", Seed(kKey, Fields({"127.0.0.1,9010,a,b"}, kKey.c_str()))},
        {"bad-address", Seed(kKey, Fields({"127.0.0.1000,9010,a,b,c"}, kKey.c_str()))},
        {"short-key", Seed("k", Fields({"10.0.0.1,1,x,y,z"}, "k"))},
        {"31-digits", Seed(kKey, Fields({"127.0.0.1,9010,a,b,c"}, kKey.c_str()).substr(1))},
        {"uppercase", Seed(kKey, EncryptLauncherField("1.2.3.4,5,a,b,c", kKey, true))},
        {"long-field",
         Seed(kKey, Fields({"1.2.3.4,5,", std::string(2100, 'l'), ",b,c"}, kKey.c_str()))},
    };
    for (const auto& kSeed : akSeeds) {
        std::FILE* pkFile = std::fopen((kFolder + "/" + kSeed.m_pcName).c_str(), "wb");
        ASSERT_NE(pkFile, nullptr) << kSeed.m_pcName;
        EXPECT_EQ(std::fwrite(kSeed.m_kBytes.data(), 1, kSeed.m_kBytes.size(), pkFile),
                  kSeed.m_kBytes.size());
        std::fclose(pkFile);
    }
}

} // namespace
