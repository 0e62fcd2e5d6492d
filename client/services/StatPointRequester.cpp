/*
 * Runs a one-at-a-time request cycle for stat points. A request passes its checks, is sent and
 * marks its state pending; the server's answer comes in through OnNetMessage, clears the state and
 * notifies the listeners. The player's counts change only on an accepted answer, not when the
 * request is sent. The player is fetched from the hooks at each use, and the requester itself sits
 * in a global shared pointer.
 */
#include "client/services/StatPointRequester.h"

#include <cstdio>
#include <utility>

#include "client/services/StatPointHooks.h"
#include "client/services/ZoneSend.h"
#include "platform/system/LittleEndian.h"

namespace {

std::shared_ptr<StatPointRequester>& Instance() {
    static std::shared_ptr<StatPointRequester> s_spkRequester;
    return s_spkRequester;
}

} // namespace

StatPointRequester::StatPointRequester()
    : m_pkListener(nullptr), m_pkFurtherListener(nullptr), m_uiPendingState(kNonePending) {}

bool StatPointRequester::RequestIncrease(std::uint8_t ucStat) {
    const StatPointPlayer* pkPlayer = GetStatPointPlayer();
    if (m_uiPendingState != kNonePending || ucStat >= kStatCount || pkPlayer == nullptr ||
        pkPlayer->GetFreeStatPoints() <= 0) {
        return false;
    }
    return Request(kRequestIncrease, ucStat, kIncreasePending);
}

bool StatPointRequester::RequestDecrease(std::uint8_t ucStat) {
    const StatPointPlayer* pkPlayer = GetStatPointPlayer();
    // The range and null tests must run before the player is asked about the stat. The item is
    // only counted here, not removed from the bag.
    if (m_uiPendingState != kNonePending || ucStat >= kStatCount || pkPlayer == nullptr ||
        pkPlayer->CountItemsNamed(kReloadItemName) == 0 || pkPlayer->GetStatPoints(ucStat) == 0) {
        return false;
    }
    return Request(kRequestDecrease, ucStat, kDecreasePending);
}

bool StatPointRequester::OnNetMessage(std::uint16_t usDepartment, std::uint16_t usCommand,
                                      std::uint32_t uiLength, const void* pvBody) {
    if (usDepartment != kDepartment) {
        return false;
    }
    switch (usCommand) {
    case kIncreaseAccepted:
        return OnAccepted(uiLength, pvBody, 1);
    case kDecreaseAccepted:
        return OnAccepted(uiLength, pvBody, -1);
    case kIncreaseRefused:
    case kDecreaseRefused:
        return OnRefused(uiLength, pvBody);
    default:
        return false;
    }
}

void StatPointRequester::Notify(std::uint32_t uiEvent, std::uint32_t uiValue, const char* pcText) {
    if (m_pkFurtherListener != nullptr) {
        m_pkFurtherListener->OnStatPointEvent(uiEvent, uiValue, pcText);
    }
    if (m_pkListener != nullptr) {
        m_pkListener->OnStatPointEvent(uiEvent, uiValue, pcText);
    }
}

bool StatPointRequester::Request(std::uint16_t usCommand, std::uint8_t ucStat,
                                 std::uint32_t uiState) {
    // The state turns pending only after a successful send; otherwise a failed send would block
    // further requests until a reset, as no answer would come.
    if (!SendZoneMessage(kDepartment, usCommand, &ucStat, 1)) {
        return false;
    }
    m_uiPendingState = uiState;
    return true;
}

bool StatPointRequester::OnAccepted(std::uint32_t uiLength, const void* pvBody, int iDelta) {
    std::uint8_t ucStat = 0;
    if (!LittleEndian::Load(pvBody, uiLength, 0, ucStat) || ucStat >= kStatCount) {
        return false;
    }
    // Cleared before the listeners run, so a listener can send the next request from inside its
    // callback.
    m_uiPendingState = kNonePending;
    Notify(kEventStatChanged, ucStat, nullptr);
    StatPointPlayer* pkPlayer = GetStatPointPlayer();
    // A decrease for a stat already at 0 skips the change but still counts as handled.
    if (pkPlayer != nullptr && (iDelta > 0 || pkPlayer->GetStatPoints(ucStat) > 0)) {
        pkPlayer->AddStatPoint(ucStat, iDelta);
    }
    return true;
}

bool StatPointRequester::OnRefused(std::uint32_t uiLength, const void* pvBody) {
    std::uint16_t usCode = 0;
    if (!LittleEndian::Load(pvBody, uiLength, 0, usCode)) {
        return false;
    }
    m_uiPendingState = kNonePending;
    // The longest text, "err: 65535", takes 11 bytes with its terminator. The buffer lives on the
    // stack, so a listener that keeps the text must copy it.
    char acText[16];
    std::snprintf(acText, sizeof(acText), "err: %d", static_cast<int>(usCode));
    Notify(kEventText, usCode, acText);
    return true;
}

void SetStatPointRequester(std::shared_ptr<StatPointRequester> spkRequester) {
    Instance() = std::move(spkRequester);
    // A requester handed over with a request still pending starts again with none.
    if (Instance()) {
        Instance()->ResetState();
    }
}

std::shared_ptr<StatPointRequester> GetStatPointRequester() {
    return Instance();
}

void ResetStatPointRequest() {
    if (Instance()) {
        Instance()->ResetState();
    }
}
