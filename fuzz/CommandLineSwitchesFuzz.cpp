// Arbitrary argument lists through both switch parsers of the game application: the input is
// cut at its NUL bytes into arguments (the program in slot 0 added in front), so an argument
// may hold any other byte, blanks and quotes included. The parsers must stay inside the list
// and leave every text of the session and player records terminated within its buffer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/characters/PlayerData.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/app/KtGameApp.h"

namespace {

void Check(bool bHolds) {
    if (!bHolds) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    std::vector<std::string> kArgs = {"zorvik"};
    std::string kCurrent;
    for (std::size_t i = 0; i < uiSize; i++) {
        if (pucData[i] == 0) {
            kArgs.push_back(kCurrent);
            kCurrent.clear();
        } else {
            kCurrent.push_back(static_cast<char>(pucData[i]));
        }
    }
    if (!kCurrent.empty()) {
        kArgs.push_back(kCurrent);
    }
    // Exact-size copies, so that reading past an argument's end is caught.
    std::vector<std::vector<char>> kStorage;
    std::vector<const char*> kPointers;
    for (const std::string& kArg : kArgs) {
        kStorage.emplace_back(kArg.begin(), kArg.end());
        kStorage.back().push_back('\0');
    }
    for (const std::vector<char>& kArg : kStorage) {
        kPointers.push_back(kArg.data());
    }
    const auto uiCount = static_cast<std::uint32_t>(kPointers.size());

    KtSessionInfo& kSession = KtSessionInfo::Get();
    kSession.Reset();
    KtGameApp::ParseCommandLine(uiCount, kPointers.data());
    Check(strnlen(kSession.GetLoginHost(), KtSessionInfo::kTextSize) < KtSessionInfo::kTextSize);
    Check(strnlen(kSession.GetItemMallText(), KtSessionInfo::kTextSize) < KtSessionInfo::kTextSize);
    Check(std::strlen(kSession.GetLoginServerAddress()) <= KtSessionInfo::kAddressSize);
    Check(kSession.GetLoginServerPort() <= 0xFFFF);

    PlayerData& kPlayer = PlayerData::Get();
    kPlayer.Reset();
    KtGameApp::ParseTestSwitches(uiCount, kPointers.data(), nullptr);
    Check(kPlayer.GetMapName().GetText().size() <= 12);
    Check(kPlayer.GetClass() <= 1); // no class table: every name is unknown (0); 1 by default
    return 0;
}
