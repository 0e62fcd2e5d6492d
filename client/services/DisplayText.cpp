#include "client/services/DisplayText.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "client/services/DataTableHolders.h"
#include "client/services/TempFormat.h"
#include "platform/system/DebugOutput.h"

namespace {

// The codes whose texts are rows of "TextData.brn".
constexpr std::int32_t kFirstTableCodes[] = {
    66,   68,   69,   71,   72,   73,   74,   75,   81,   1218, 1219, 1220, 1221, 1222, 1223, 1224,
    1225, 1227, 1228, 1229, 1230, 1231, 1232, 1233, 1234, 1235, 1793, 1796, 1800, 1801, 1802, 1803,
    1804, 1805, 1808, 1809, 1811, 1815, 1821, 4611, 4801, 4802, 4803, 4804, 4805, 4806, 4807, 4808,
    4809, 4865, 4866, 4867, 4868, 4869, 4870, 4871, 4872, 4873, 4874, 4929, 4930, 4931, 4993, 4994,
    4995, 5000, 5761, 5762, 5763, 5764, 5765, 5766, 5767, 5768, 5769, 5770, 5771, 5772, 5953, 5954,
    5955, 5956, 5957, 5958, 5959, 5960, 5961, 5963, 5965, 5966, 5968, 5976, 5984, 5992, 5993, 5994,
    5995, 5996, 5997, 6594, 6595, 6596, 6722, 6723, 6746, 6747,
};

// The codes whose texts are rows of "TextData2.brn".
constexpr std::int32_t kSecondTableCodes[] = {
    911,   912,   1238,  1794,  1818,  1819,  1820,  2130,  2888,  4482,  4483,  4484,  4485,
    4486,  4487,  4488,  4489,  4490,  4491,  4492,  4493,  4494,  4495,  4496,  4497,  4498,
    4499,  4500,  4501,  4502,  4503,  4504,  4505,  4506,  4507,  4508,  4509,  4510,  4511,
    4512,  4546,  4547,  4548,  4549,  4550,  4551,  4552,  4553,  4554,  4555,  4556,  4557,
    4558,  4559,  4561,  4562,  4563,  4564,  4565,  4566,  4567,  4568,  4569,  4571,  4572,
    4573,  4574,  4575,  4577,  4578,  5379,  5825,  5826,  5827,  5828,  5829,  5834,  5835,
    5836,  5837,  5838,  5900,  5901,  5902,  5903,  5998,  6727,  6728,  6729,  6730,  6731,
    6732,  6733,  6734,  6751,  6752,  6753,  6754,  6755,  6756,  6769,  6770,  6771,  6772,
    6773,  6774,  6776,  6777,  6778,  6779,  6780,  6781,  6977,  6978,  6979,  6980,  6981,
    6982,  6984,  6985,  6986,  6987,  6988,  6989,  6990,  6991,  6992,  6993,  6994,  6995,
    6996,  7017,  7018,  7171,  7172,  7175,  7176,  7209,  7210,  7211,  7242,  7300,  7301,
    7302,  7303,  7304,  7318,  7353,  7354,  7355,  7356,  7357,  7368,  7369,  7371,  7372,
    7384,  7616,  7618,  7619,  7620,  7888,  8545,  8546,  8547,  8554,  8555,  8562,  9749,
    9751,  9755,  9782,  9783,  9786,  9787,  9799,  9800,  9802,  9814,  10370, 10372, 10373,
    10375, 10378, 10379, 10380, 10381, 10382, 10383, 11009, 11010, 11073, 11074, 11075, 11137,
    11138, 11153, 11154, 11155, 11156, 11157, 11158, 11169, 11170, 11171, 11177, 11178, 11179,
    11180, 11181, 11182, 11201, 11202, 11203,
};

// Codes that answer with a fixed text instead of a table's.
constexpr std::int32_t kDatabaseErrorCodes[] = {67, 70};
constexpr std::int32_t kSilentCodes[] = {1822, 3273, 5313, 5314, 5315, 7009};

// Codes that share the text of an earlier code, and codes whose text ids are fixed elsewhere.
struct CodeText {
    std::int32_t code;
    std::uint32_t id;
};
constexpr std::uint32_t kFirstTableIdBase = 0x5E000000;
constexpr std::uint32_t kSecondTableIdBase = 0x5F000000;
constexpr CodeText kSecondTableIds[] = {
    {912, kSecondTableIdBase | 911},
    {6728, kSecondTableIdBase | 6727},
    {6729, kSecondTableIdBase | 6727},
    {11153, 0xCE452002},
    {11203, 0xE5614F3A},
};

template <std::size_t N>
constexpr bool IsAscending(const std::int32_t (&codes)[N]) {
    for (std::size_t i = 1; i < N; i++) {
        if (codes[i - 1] >= codes[i]) {
            return false;
        }
    }
    return true;
}
static_assert(IsAscending(kFirstTableCodes) && IsAscending(kSecondTableCodes));

template <std::size_t N>
bool Contains(const std::int32_t (&codes)[N], std::int32_t code) {
    return std::binary_search(std::begin(codes), std::end(codes), code);
}

TextSoundHook& TextVoice() {
    static TextSoundHook s_hook;
    return s_hook;
}

TextSoundHook& InterfaceSound() {
    static TextSoundHook s_hook;
    return s_hook;
}

// Plays name through hook; without one, writes notInstalled and plays nothing.
void Play(const TextSoundHook& hook, const char* name, const char* notInstalled) {
    if (!hook) {
        OutputDebugStringA(notInstalled);
        return;
    }
    hook(name);
}

const char* LookUp(const TextTableHolder* holder, std::uint32_t id) {
    const TextIndexEntry* entry = holder != nullptr ? holder->FindText(id) : nullptr;
    if (entry == nullptr) {
        return "";
    }
    if (entry->hasVoice) {
        Play(TextVoice(), entry->voice,
             "DisplayText: no text voice hook is installed; the voice is not played.\n");
    }
    if (entry->hasSound) {
        Play(InterfaceSound(), entry->sound,
             "DisplayText: no interface sound hook is installed; the sound is not played.\n");
    }
    return entry->text;
}

} // namespace

TextSoundHook SetTextVoiceHook(TextSoundHook hook) {
    std::swap(TextVoice(), hook);
    return hook;
}

TextSoundHook SetInterfaceSoundHook(TextSoundHook hook) {
    std::swap(InterfaceSound(), hook);
    return hook;
}

const char* GetTextData(std::uint32_t id) {
    return LookUp(TextDataHolder::Instance(), id);
}

const char* GetTextData2(std::uint32_t id) {
    return LookUp(TextData2Holder::Instance(), id);
}

ServerErrorTextId FindServerErrorTextId(std::int32_t code) {
    if (Contains(kFirstTableCodes, code)) {
        return {1, kFirstTableIdBase | static_cast<std::uint32_t>(code)};
    }
    if (Contains(kSecondTableCodes, code)) {
        for (const CodeText& shared : kSecondTableIds) {
            if (shared.code == code) {
                return {2, shared.id};
            }
        }
        return {2, kSecondTableIdBase | static_cast<std::uint32_t>(code)};
    }
    return {0, 0};
}

const char* GetServerErrorText(std::int32_t code) {
    if (Contains(kDatabaseErrorCodes, code)) {
        return "DB error";
    }
    if (Contains(kSilentCodes, code)) {
        return "";
    }
    const ServerErrorTextId text = FindServerErrorTextId(code);
    if (text.table == 1) {
        return GetTextData(text.id);
    }
    if (text.table == 2) {
        return GetTextData2(text.id);
    }
    // The table text is an argument here, never the format.
    return TempFormat("%s: %d", GetTextData(kGenericFailureTextId), code);
}

std::span<const std::int32_t> GetServerErrorCodes(std::uint8_t table) {
    if (table == 1) {
        return kFirstTableCodes;
    }
    if (table == 2) {
        return kSecondTableCodes;
    }
    return {};
}
