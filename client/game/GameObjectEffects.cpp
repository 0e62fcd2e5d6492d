// The object effects of department 7 (7/17, 7/18) and the registry that keeps one effect per
// object of the field.

#include "client/game/GameObjectEffects.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "client/game/GameFrameWork.h"
#include "client/game/base/Directions.h"
#include "client/services/BoundedReader.h"
#include "client/services/CamOscillator.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
#include "client/world/effects/Effect.h"
#include "client/world/effects/EffectManager.h"
#include "platform/system/DebugOutput.h"

namespace {

// The effect model name's field, and the loop bit of the flags.
constexpr std::size_t kEffectNameSize = 32;
constexpr std::uint8_t kLoopBit = 0x01;
constexpr float kMillisecond = 0.001f;

// The fields of one object-effect record.
struct ObjectEffectRecord {
    std::uint16_t usHandle = 0;
    char acName[kEffectNameSize + 1] = {};
    std::uint32_t uiX = 0;
    std::uint32_t uiY = 0;
    std::uint8_t ucDirection = 0;
    std::uint16_t usViewId = 0;
    std::uint16_t usDurationMs = 0;
    std::uint8_t ucFlags = 0;
};

// ReadObjectEffect
//   The next 48-byte record of the reader; false when fewer bytes are left.
bool ReadObjectEffect(BoundedReader& rkReader, ObjectEffectRecord& rkRecord) {
    return rkReader.U16(rkRecord.usHandle) &&
           rkReader.Text(rkRecord.acName, sizeof(rkRecord.acName), kEffectNameSize) &&
           rkReader.U32(rkRecord.uiX) && rkReader.U32(rkRecord.uiY) &&
           rkReader.U8(rkRecord.ucDirection) && rkReader.U16(rkRecord.usViewId) &&
           rkReader.U16(rkRecord.usDurationMs) && rkReader.U8(rkRecord.ucFlags);
}

// CreateObjectEffect
//   The effect of the record at the point: from its "EffectViewInfo.brn" row facing the
//   direction, or by its name in the default orientation. Registered, not started; null when
//   the view row or the model is missing.
Effect* CreateObjectEffect(const ObjectEffectRecord& kRecord, const NiPoint3& kPoint,
                           const NiPoint3& kDirection) {
    if (kRecord.usViewId < GameFrameWork::kEffectByName) {
        if (FindEffectViewInfo(kRecord.usViewId) == nullptr) {
            return nullptr;
        }
        return EffectManager::CreateEffectAt(kRecord.acName, kPoint.x, kPoint.y, kPoint.z,
                                             kDirection.x, kDirection.y, kDirection.z, 0, true);
    }
    return EffectManager::CreateEffectAt(kRecord.acName, kPoint.x, kPoint.y, kPoint.z, 0.0f, 0.0f,
                                         0.0f, 0, false);
}

// ApplyObjectEffect
//   One record: the effect made, timed, started and registered for its object.
void ApplyObjectEffect(const ObjectEffectRecord& kRecord) {
    const auto fX = static_cast<float>(kRecord.uiX);
    const auto fY = static_cast<float>(kRecord.uiY);
    NiPoint3 kPoint(fX, fY, 0.0f);
    World::GetInstance().GetGroundHeight(fX, fY, kPoint);
    const NiPoint3 kDirection = GetDirectionFromByte(kRecord.ucDirection);
    Effect* pkEffect = CreateObjectEffect(kRecord, kPoint, kDirection);
    if (pkEffect == nullptr) {
        return;
    }
    if (!pkEffect->GetControllerSet().GetControllers().empty()) {
        pkEffect->SetDuration(std::fabs(static_cast<float>(kRecord.usDurationMs) * kMillisecond));
    }
    pkEffect->SetLoop((kRecord.ucFlags & kLoopBit) != 0);
    EffectManager::StartEffect(pkEffect);
    GetObjectEffectRegistry().Add(kRecord.usHandle, pkEffect);
}

} // namespace

void ObjectEffectRegistry::Add(std::uint32_t uiHandle, Effect* pkEffect) {
    Remove(uiHandle);
    if (pkEffect != nullptr && EffectManager::IsRegistered(pkEffect)) {
        m_kEffects[uiHandle] = EffectManager::GetEffectId(pkEffect);
    }
}

void ObjectEffectRegistry::Remove(std::uint32_t uiHandle) {
    const auto kAt = m_kEffects.find(uiHandle);
    if (kAt == m_kEffects.end()) {
        return;
    }
    if (Effect* pkOld = EffectManager::FindEffectById(kAt->second)) {
        EffectManager::RemoveEffect(pkOld);
    }
    m_kEffects.erase(kAt);
}

void ObjectEffectRegistry::Clear() {
    for (const auto& kEntry : m_kEffects) {
        if (Effect* pkEffect = EffectManager::FindEffectById(kEntry.second)) {
            EffectManager::RemoveEffect(pkEffect);
        }
    }
    m_kEffects.clear();
}

Effect* ObjectEffectRegistry::Find(std::uint32_t uiHandle) const {
    const auto kAt = m_kEffects.find(uiHandle);
    return kAt != m_kEffects.end() ? EffectManager::FindEffectById(kAt->second) : nullptr;
}

ObjectEffectRegistry& GetObjectEffectRegistry() {
    static std::unique_ptr<ObjectEffectRegistry> s_spRegistry;
    if (!s_spRegistry) {
        s_spRegistry = std::make_unique<ObjectEffectRegistry>();
    }
    return *s_spRegistry;
}

std::uint32_t GameFrameWork::OnBriefObjectEffect(std::uint32_t uiLength,
                                                 const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    ObjectEffectRecord kRecord;
    if (ReadObjectEffect(kReader, kRecord)) {
        ApplyObjectEffect(kRecord);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBriefObjectEffectList(std::uint32_t uiLength,
                                                     const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint8_t ucCount = 0;
    if (!kReader.U8(ucCount)) {
        return uiLength;
    }
    for (std::uint32_t ui = 0; ui < ucCount; ui++) {
        ObjectEffectRecord kRecord;
        if (!ReadObjectEffect(kReader, kRecord)) {
            char acLine[96];
            std::snprintf(acLine, sizeof(acLine),
                          "object effect list 7/18: %u of %u records beyond the body\n",
                          ucCount - ui, static_cast<unsigned>(ucCount));
            OutputDebugStringA(acLine);
            break;
        }
        ApplyObjectEffect(kRecord);
    }
    return uiLength;
}
