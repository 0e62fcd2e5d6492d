// Arbitrary bytes as a stat point answer: the first byte is the command, the rest the body. An
// answer is taken only for 95, 97, 101 and 103 with a whole body naming stat 0-4 (or carrying
// its u16 code); then nothing is pending any more. Every other input changes nothing. No count
// leaves its range: a stat never falls below 0, and the points moved balance the free count.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "client/services/StatPointHooks.h"
#include "client/services/StatPointRequester.h"
#include "client/services/ZoneSend.h"

namespace {

class FuzzPlayer : public StatPointPlayer {
public:
    std::int32_t GetFreeStatPoints() const override { return m_iFree; }
    std::uint8_t GetStatPoints(std::uint8_t ucStat) const override { return m_aucStats[ucStat]; }
    void AddStatPoint(std::uint8_t ucStat, int iDelta) override {
        if (ucStat >= 5 || (iDelta < 0 && m_aucStats[ucStat] == 0)) {
            std::abort();
        }
        m_aucStats[ucStat] = static_cast<std::uint8_t>(m_aucStats[ucStat] + iDelta);
        m_iFree -= iDelta;
    }
    std::uint32_t CountItemsNamed(const char*) const override { return 1; }

    std::uint8_t m_aucStats[5] = {};
    std::int32_t m_iFree = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static FuzzPlayer s_kPlayer;
    static const bool s_bReady = [] {
        SetStatPointPlayer(&s_kPlayer);
        SetZoneSendHook([](std::uint16_t, std::uint16_t, const void*, std::uint32_t) {});
        return true;
    }();
    (void)s_bReady;
    s_kPlayer = FuzzPlayer();
    s_kPlayer.m_aucStats[2] = 1;
    s_kPlayer.m_iFree = 3;

    StatPointRequester kRequester;
    kRequester.RequestIncrease(2);
    if (uiSize == 0) {
        return 0;
    }
    const std::uint8_t ucCommand = pucData[0];
    const std::uint8_t* pucBody = pucData + 1;
    const std::size_t uiBody = uiSize - 1;
    bool bTaken = false;
    if (ucCommand == 95 || ucCommand == 101) {
        bTaken = uiBody >= 1 && pucBody[0] < 5;
    } else if (ucCommand == 97 || ucCommand == 103) {
        bTaken = uiBody >= 2;
    }
    const bool bResult = kRequester.OnNetMessage(4, ucCommand, static_cast<std::uint32_t>(uiBody),
                                                 uiBody == 0 ? nullptr : pucBody);
    if (bResult != bTaken ||
        kRequester.GetPendingState() != (bTaken ? 0u : StatPointRequester::kIncreasePending)) {
        std::abort();
    }
    int iAllocated = 0;
    for (const std::uint8_t ucStat : s_kPlayer.m_aucStats) {
        iAllocated += ucStat;
    }
    if (iAllocated + s_kPlayer.m_iFree != 4) {
        std::abort();
    }
    return 0;
}
