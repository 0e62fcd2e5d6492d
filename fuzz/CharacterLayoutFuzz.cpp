// Arbitrary bytes as "FPLIST.yvo" in a client folder of its own: the load answers true exactly
// for a whole number of records, at most 100; the save then keeps the list valid (at most 100
// records, the player's record once where it was, or last) and a broken list becomes the
// player's record alone. Loading again gives back what was saved. The player's name comes from
// the input's first record when its first byte is odd, so that matches happen.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "client/services/CharacterLayout.h"
#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "platform/system/PlatformFile.h"
#include "testkit/TempFolder.h"

namespace {

constexpr std::size_t kRecord = CharacterLayout::kRecordSize;

std::string s_player;

// The file's bytes, or "missing".
std::string ReadList(const std::string& kPath) {
    const std::unique_ptr<PlatformFile> pkFile = PlatformFile::Open(kPath.c_str(), "rb");
    if (!pkFile) {
        return "missing";
    }
    std::string kBytes(2 * CharacterLayout::kMaxRecords * kRecord, '\0');
    kBytes.resize(pkFile->Read(kBytes.data(), kBytes.size()));
    return kBytes;
}

std::string CurrentBytes() {
    std::string kBytes(kRecord, '\0');
    GetCurrentCharacterLayout().Write(reinterpret_cast<std::uint8_t*>(kBytes.data()));
    return kBytes;
}

// The index of the first record whose name is the player's (64 bytes at most), or the count.
std::size_t FindPlayer(const std::string& kList) {
    char acKey[CharacterLayout::kNameSize] = {};
    std::memcpy(acKey, s_player.data(), std::min(s_player.size(), sizeof(acKey)));
    const std::size_t uiCount = kList.size() / kRecord;
    for (std::size_t i = 0; i < uiCount; i++) {
        if (std::strncmp(kList.data() + i * kRecord, acKey, sizeof(acKey)) == 0) {
            return i;
        }
    }
    return uiCount;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static TempFolder s_folder;
    static const bool s_bReady = [] {
        InitClientDirectories(ExecutablePath((s_folder.Path() + "/zorvik").c_str()));
        SetPlayerNameHook([] { return s_player.c_str(); });
        return s_folder.IsValid() && s_folder.MakeFolder("ResSystem");
    }();
    static const std::string s_path = std::string(GetDataDir()) + CharacterLayout::kFileName;
    if (!s_bReady) {
        std::abort();
    }
    const std::string_view kInput(reinterpret_cast<const char*>(pucData), uiSize);
    s_player = "Fuzzer";
    if (uiSize > 0 && (pucData[0] & 1) != 0) {
        s_player.assign(kInput.substr(0, std::min<std::size_t>(uiSize, 70)));
        s_player.resize(std::strlen(s_player.c_str()));
    }
    if (!s_folder.WriteFile("ResSystem/FPLIST.yvo", kInput)) {
        std::abort();
    }
    GetCurrentCharacterLayout() = CharacterLayout();

    const bool bValid = uiSize % kRecord == 0 && uiSize <= CharacterLayout::kMaxRecords * kRecord;
    const std::string kBefore(kInput);
    const std::size_t uiIndex = FindPlayer(kBefore);
    if (LoadCharacterLayout() != bValid) {
        std::abort();
    }
    if (bValid && uiIndex * kRecord < uiSize &&
        CurrentBytes() != kBefore.substr(uiIndex * kRecord, kRecord)) {
        std::abort(); // the player's stored record became current
    }
    // The windows change the record before it is saved.
    GetCurrentCharacterLayout().m_fMapAlpha = 0.3f;
    const std::string kCurrent = CurrentBytes();
    if (SaveCharacterLayout() != bValid) {
        std::abort();
    }

    const std::string kAfter = ReadList(s_path);
    std::string kExpected;
    if (!bValid) {
        kExpected = kCurrent;
    } else if (uiIndex * kRecord < uiSize) {
        kExpected = kBefore;
        kExpected.replace(uiIndex * kRecord, kRecord, kCurrent);
    } else if (uiSize == CharacterLayout::kMaxRecords * kRecord) {
        kExpected = kBefore.substr(kRecord) + kCurrent;
    } else {
        kExpected = kBefore + kCurrent;
    }
    if (kAfter != kExpected) {
        std::abort();
    }

    GetCurrentCharacterLayout() = CharacterLayout();
    if (!LoadCharacterLayout() || CurrentBytes() != kCurrent) {
        std::abort(); // what was saved loads again
    }
    return 0;
}
