/*
 * Owns the single quest manager through a function-local pointer and keeps the login's quest
 * bodies as raw bytes beside two maps, one of values and one of states. Get creates the object and
 * Release destroys it, so a pointer from Get must not be used after a Release.
 */
#include "client/windows/travel/QuestManager.h"

#include <memory>
#include <new>

namespace {

std::unique_ptr<QuestManager>& Instance() {
    static std::unique_ptr<QuestManager> s_spManager;
    return s_spManager;
}

} // namespace

QuestManager* QuestManager::Get() {
    if (!Instance()) {
        Instance().reset(new (std::nothrow) QuestManager);
    }
    return Instance().get();
}

bool QuestManager::Exists() {
    // Looks without creating, unlike Get.
    return Instance() != nullptr;
}

void QuestManager::Release() {
    Instance().reset();
}

void QuestManager::Update(float fTime) {
    m_uiUpdates++;
    m_fLastTime = fTime;
}

bool QuestManager::Keep(std::vector<std::uint8_t>& kOut, const std::uint8_t* pucBody,
                        std::size_t uiLength) {
    // A null body of length 0 passes and empties kOut, while a null body with a length leaves the
    // earlier bytes in place.
    if (pucBody == nullptr && uiLength != 0) {
        return false;
    }
    kOut.assign(pucBody, pucBody + uiLength);
    return true;
}

bool QuestManager::ReceiveQuestList(const std::uint8_t* pucBody, std::size_t uiLength) {
    return Keep(m_kQuestList, pucBody, uiLength);
}

bool QuestManager::ReceiveQuestData(const std::uint8_t* pucBody, std::size_t uiLength) {
    return Keep(m_kQuestData, pucBody, uiLength);
}

// The values set by SetValue and the clock survive this.
void QuestManager::ClearRecords() {
    m_kQuestList.clear();
    m_kQuestData.clear();
    m_kStates.clear();
}

void QuestManager::SetValue(std::uint16_t usQuestId, std::uint32_t uiValue) {
    m_kValues[static_cast<std::int32_t>(usQuestId)] = uiValue;
}

std::uint32_t QuestManager::GetValue(std::uint16_t usQuestId) const {
    const auto kFound = m_kValues.find(static_cast<std::int32_t>(usQuestId));
    return kFound != m_kValues.end() ? kFound->second : 0;
}

std::uint8_t QuestManager::GetQuestState(std::int32_t iQuestId) const {
    const auto kFound = m_kStates.find(iQuestId);
    return kFound != m_kStates.end() ? kFound->second : 0;
}
