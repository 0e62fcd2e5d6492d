// With $CHAT_INPUT_FUZZ_SEEDS set, the seeds of fuzz_chat_input are written into that folder:
// a flags byte (bit 0 the administrator flag, bits 1 to 3 the chat mode's prefix, 7 one read
// from the input), then chat lines ended by newlines. The lines reach every kind of entry:
// ordinary chat, the '/' rows, the '$' rows with and without the flag, the '%', '&' and '*'
// lines, the chat modes' prefixes and double-byte text.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes one binary seed file for each named entry in a table, for a fuzz target that reads chat
// input. Seed joins the flags byte with the chat lines, and Mode packs a chat mode and the
// administrator bit into that byte. The work happens only when the environment variable names a
// folder; an ordinary test run skips it.
constexpr std::uint8_t kAdminFlag = 1;
constexpr std::uint8_t kModeFromInput = 7;

// Newlines go between lines, not after the last one. An empty line therefore shows up as two
// newlines in a row, as in the "plain" seed.
std::string Seed(std::uint8_t ucFlags, const std::vector<std::string>& kLines) {
    std::string kSeed(1, static_cast<char>(ucFlags));
    for (std::size_t i = 0; i < kLines.size(); i++) {
        if (i > 0) {
            kSeed += '\n';
        }
        kSeed += kLines[i];
    }
    return kSeed;
}

// The mode sits above the administrator bit: Mode(5) is 10, and Mode(7, true) is 14 | 1 = 15.
std::uint8_t Mode(std::uint8_t ucMode, bool bAdmin = false) {
    return static_cast<std::uint8_t>((ucMode << 1) | (bAdmin ? kAdminFlag : 0));
}

TEST(ChatInputSeedTest, WritesTheFuzzSeedsWhenAsked) {
    const char* pcFolder = std::getenv("CHAT_INPUT_FUZZ_SEEDS");
    if (pcFolder == nullptr) {
        GTEST_SKIP() << "CHAT_INPUT_FUZZ_SEEDS is not set";
    }
    const std::string kLong(200, 'x');
    // Two-byte characters around a space. The "double-byte" seed adds lines that end in a lone
    // 0xB0, the first half of a pair.
    const std::string kHangul = "\xB0\xA1\xB3\xAA \xB4\xD9\xB6\xF3";
    // In the two seeds of mode 7 the first line opens with a byte equal to the length of the
    // prefix after it: 1 before "$" and 5 before "/zzz ".
    std::vector<std::pair<std::string, std::string>> kSeeds = {
        {"plain", Seed(0, {"hello there", "hello there", "   ", "", kLong})},
        {"double-byte", Seed(0, {kHangul, "\xB0\xA1\xB0", "a\xB0"})},
        {"slash-channels",
         Seed(0, {"/p hi", "/p    ", "/p", "/g guild", "/a academy", "/s shout", "/n", "/nx"})},
        {"slash-whisper", Seed(0, {"/w Bryn hello", "/w Bryn", "/w 12345678901234567", "/r again",
                                   "/\xA4\xA1 again", "/whisper Bryn", "/whisperBryn"})},
        {"slash-actions",
         Seed(0, {"/attack", "/ATTACKS", "/looting", "/trade Bryn", "/trade", "/stick", "/assist",
                  "/autorun", "/friendship Bryn", "/contract Bryn", "/unknown"})},
        {"admin-off", Seed(0, {"$getpos", "$goto 10 20"})},
        {"admin-world", Seed(kAdminFlag, {"$note hello all", "$goto 10.5 20", "$goto",
                                          "$amblight 0.5 0.5 1", "$fdel Bryn", "$getpos"})},
        {"admin-client",
         Seed(kAdminFlag, {"$zoomrate 1.5", "$zoommin 2", "$zoommax 90", "$ton", "$toff",
                           "$showchr", "$hidechr", "$fogon", "$fogoff", "$dlighton", "$dlightoff",
                           "$effecton", "$effectoff", "$atspeed", "$action"})},
        {"admin-clock", Seed(kAdminFlag, {"$TIMETEST 1", "$time 12 30", "$onedaytime 600",
                                          "$timetest 0", "$SendDT", "$senddt", "$run15"})},
        {"admin-misc", Seed(kAdminFlag, {"$GM", "$ShopWin", "$BeautyShop", "$go", "$unknown"})},
        {"specials", Seed(0, {"%d %s %n", "&adminlevel", "*star", "'quote", "(smile)"})},
        {"mode-whisper", Seed(Mode(1), {"Bryn hello", "Bryn", "  "})},
        {"mode-party", Seed(Mode(2), {"party line"})},
        {"mode-guild", Seed(Mode(3), {"guild line"})},
        {"mode-academy", Seed(Mode(4), {"academy line"})},
        {"mode-shout", Seed(Mode(5), {"shout line"})},
        {"mode-reply", Seed(Mode(6), {"reply line"})},
        {"mode-admin", Seed(Mode(kModeFromInput, true), {std::string("\x01$") + "getpos"})},
        {"mode-own", Seed(Mode(kModeFromInput), {std::string("\x05/zzz ") + "line"})},
    };
    for (const auto& [kName, kBytes] : kSeeds) {
        const std::string kPath = std::string(pcFolder) + "/" + kName + ".bin";
        // Binary mode keeps the newline bytes unchanged on Windows. The folder must already exist,
        // since fopen does not create it.
        std::FILE* pkFile = std::fopen(kPath.c_str(), "wb");
        ASSERT_NE(pkFile, nullptr) << kPath;
        // EXPECT rather than ASSERT, so a short write is reported and the file is still closed.
        EXPECT_EQ(std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile), kBytes.size());
        std::fclose(pkFile);
    }
}

} // namespace
