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
    return Instance() != nullptr;
}

void QuestManager::Release() {
    Instance().reset();
}

void QuestManager::Update(float fTime) {
    m_uiUpdates++;
    m_fLastTime = fTime;
}
