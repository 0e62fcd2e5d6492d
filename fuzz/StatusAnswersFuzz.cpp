// Arbitrary answers to the character status window: the first byte picks the message, the rest
// is its body.
//   0: department 4 command 223 through the passive-skill reader, then a refresh of the shown
//      window (its combat values drawn from the passive skills) and the body's tail read as a
//      passive skill row;
//   1: department 4 commands 95, 97, 101 and 103 (the next byte picks one) through the stat
//      point requester after a raise request;
//   2: department 24 command 2 as the framework applies it (the title put on, shown in the
//      titles window), then the titles window refilled from a title list made of the tail.
// Nothing may crash or overrun; the bonus table never holds two entries of one step and kind,
// the skill list no id twice, the titles list at most its row cap, and a taken stat answer
// leaves nothing pending.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/services/DataTableHolders.h"
#include "client/services/JoinPath.h"
#include "client/services/LevelTables.h"
#include "client/services/StatPointRequester.h"
#include "client/services/ZoneSend.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/CharInfoWin.h"
#include "client/windows/status/CharTitleWin.h"
#include "fuzz/FuzzWindows.h"

namespace {

struct StatusFuzzState {
    FuzzWindowData* m_pkData = nullptr;
    MainChar* m_pkPlayer = nullptr;
    CharInfoWin* m_pkWin = nullptr;
};

StatusFuzzState& Open() {
    static StatusFuzzState s_kState = [] {
        StatusFuzzState kState;
        kState.m_pkData = &OpenFuzzWindowData({0, 7});
        const DataTableHolderInfo& kPassive = GetDataTableHolderInfo(TableId::PassiveSkill);
        const DataTableHolderInfo& kStates =
            GetDataTableHolderInfo(TableId::CharacterTitleStateView);
        if (!kPassive.load(JoinPath(GetDataDir(), kPassive.facts->fileName)) ||
            !kStates.load(JoinPath(GetDataDir(), kStates.facts->fileName)) ||
            !LoadCharacterTitleData(JoinPath(GetDataDir(), "CharacterTitleData.brn"))) {
            std::abort();
        }
        SetZoneSendHook([](std::uint16_t, std::uint16_t, const void*, std::uint32_t) {});
        kState.m_pkPlayer = new MainChar;
        g_PKMAINCHAR = kState.m_pkPlayer;
        kState.m_pkWin = CreateCharInfoWin(nullptr);
        if (kState.m_pkWin == nullptr) {
            std::abort();
        }
        // The windows go before the stat point requester's pointer, made after the data's own
        // clean-up was registered.
        std::atexit([] { KtWindowManager::GetInstance().Shutdown(); });
        KtWindowManager::GetInstance().ShowWindow(kState.m_pkWin);
        kState.m_pkWin->ShowTitleWin();
        if (kState.m_pkWin->GetTitleWin() == nullptr) {
            std::abort();
        }
        return kState;
    }();
    return s_kState;
}

void CheckPassiveData(const CharInfoWin& kWin) {
    std::set<std::pair<std::uint8_t, std::uint8_t>> kKeys;
    for (const CharInfoWin::BonusEntry& kEntry : kWin.GetBonusEntries()) {
        if (!kKeys.insert({kEntry.m_ucStep, kEntry.m_ucKind}).second) {
            std::abort();
        }
    }
    const std::vector<std::uint16_t>& kSkills = kWin.GetPassiveSkills();
    if (std::set<std::uint16_t>(kSkills.begin(), kSkills.end()).size() != kSkills.size()) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    StatusFuzzState& kState = Open();
    if (uiSize == 0) {
        return 0;
    }
    CharInfoWin& kWin = *kState.m_pkWin;
    const std::uint8_t* pucBody = pucData + 1;
    const std::size_t uiBody = uiSize - 1;
    switch (pucData[0] % 3) {
    case 0: {
        ApplyPassiveSkillMessage(kWin, uiBody == 0 ? nullptr : pucBody,
                                 static_cast<std::uint32_t>(uiBody));
        kWin.Refresh();
        const std::size_t uiTail = uiBody > 6 ? 6 : uiBody;
        kWin.ShowPassiveSkillStats(pucBody + uiTail, uiBody - uiTail);
        CheckPassiveData(kWin);
        break;
    }
    case 1: {
        FuzzReader kReader(pucBody, uiBody);
        static constexpr std::uint16_t s_ausCommands[] = {95, 97, 101, 103};
        const std::uint16_t usCommand = s_ausCommands[kReader.Byte() % 4];
        const std::uint8_t* pucAnswer = uiBody > 0 ? pucBody + 1 : pucBody;
        const std::size_t uiAnswer = uiBody > 0 ? uiBody - 1 : 0;
        StatPointRequester& kRequester = kWin.GetRequester();
        PlayerData::Get().SetFreeStatPoints(1);
        kRequester.RequestIncrease(0);
        const bool bTaken =
            kRequester.OnNetMessage(4, usCommand, static_cast<std::uint32_t>(uiAnswer),
                                    uiAnswer == 0 ? nullptr : pucAnswer);
        if (bTaken && kRequester.GetPendingState() != StatPointRequester::kNonePending) {
            std::abort();
        }
        kRequester.ResetState();
        PlayerData::Get().Reset();
        break;
    }
    default: {
        FuzzReader kReader(pucBody, uiBody);
        const std::uint8_t ucTitle = kReader.Byte();
        const std::uint8_t ucLevel = kReader.Byte();
        kReader.U16();
        kReader.U16();
        kWin.SetCurrentTitle(ucTitle, ucLevel);
        if (kWin.GetCurrentTitleLevel() > CharTitleWin::kLevelMask) {
            std::abort();
        }
        MainChar& kPlayer = *kState.m_pkPlayer;
        const std::uint32_t uiCount =
            static_cast<std::uint32_t>(kReader.U16()) % (MainChar::kTitleEntries + 1);
        kPlayer.m_uiTitleCount = uiCount;
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            kPlayer.m_aucTitles[ui][0] = kReader.Byte();
            kPlayer.m_aucTitles[ui][1] = kReader.Byte();
        }
        CharTitleWin* pkTitles = kWin.GetTitleWin();
        pkTitles->Refresh();
        if (pkTitles->GetRowCount() > CharTitleWin::kMaxRows) {
            std::abort();
        }
        pkTitles->ShowTitleDetail(kReader.U16());
        break;
    }
    }
    return 0;
}
