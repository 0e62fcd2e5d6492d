// The oscillation events of a character's animations: text keys named after a category
// ("FMyCamOsc" ... "DmgOsc") queue a preset of "EffectViewInfo.brn", named by the two-digit key
// at the same time; once the sequence passes a key's time the world camera, or for "DmgOsc" the
// character itself, shakes with that preset. Which camera categories fire depends on who the
// character is to the player: the player's own, an enemy, a party member.
//
// The queue times are seconds of the sequence; the character's own shake starts at the frame
// clock's time, the clock of its oscillator.

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "client/characters/Char.h"
#include "client/characters/CharSocialHooks.h"
#include "client/characters/CharWindowHooks.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/MainChar.h"
#include "client/services/CamOscillator.h"
#include "client/shell/KtFrameClock.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "platform/system/DebugOutput.h"

namespace {

// The categories by their m_kOscQueues key.
constexpr std::uint32_t kOscFirstMyCam = 0;
constexpr std::uint32_t kOscFirstEnemyCam = 1;
constexpr std::uint32_t kOscFirstPartyCam = 2;
constexpr std::uint32_t kOscFirstAllCam = 3;
constexpr std::uint32_t kOscMyCam = 4;
constexpr std::uint32_t kOscEnemyCam = 5;
constexpr std::uint32_t kOscPartyCam = 6;
constexpr std::uint32_t kOscAllCam = 7;
constexpr std::uint32_t kOscDamage = 8;

// A preset key lies at its category key's time within this many seconds and has two characters.
constexpr float kPresetKeyWindow = 0.0001f;
constexpr std::size_t kPresetKeyLength = 2;

bool IsOwnChar(const Char& kChar) {
    return kChar.m_bIsMainChar != 0 || &kChar == g_PKMAINCHAR;
}

// FindPreset
//   The row the first two-character key near fTime names (row 0 without such a key); null when
//   the table has no row of that number.
const std::uint8_t* FindPreset(const NiTextKey* pkKeys, std::uint32_t uiCount, float fTime) {
    int iPreset = 0;
    for (std::uint32_t i = 0; i < uiCount; i++) {
        const char* pcText = pkKeys[i].GetText();
        if (pcText != nullptr && std::strlen(pcText) == kPresetKeyLength &&
            std::fabs(pkKeys[i].GetTime() - fTime) < kPresetKeyWindow) {
            iPreset = std::atoi(pcText);
            break;
        }
    }
    return iPreset >= 0 ? FindEffectViewInfo(static_cast<std::uint16_t>(iPreset)) : nullptr;
}

} // namespace

void Char::ClearOscQueues() {
    for (OscQueue& kQueue : m_kOscQueue) {
        kQueue.clear();
    }
}

void Char::ProcessTextKeys() {
    const NiControllerSequence* pkSequence = GetCurrentSequenceObject();
    if (pkSequence == nullptr) {
        return;
    }
    ClearOscQueues();
    const NiTextKeyExtraData* pkKeyData = pkSequence->GetTextKeys();
    std::uint32_t uiCount = 0;
    const NiTextKey* pkKeys = pkKeyData != nullptr ? pkKeyData->GetKeys(uiCount) : nullptr;
    if (pkKeys == nullptr) {
        return;
    }
    std::string kName;
    for (std::uint32_t uiCategory = 0; uiCategory < kOscCategories; uiCategory++) {
        GetCamOscName(static_cast<std::int32_t>(uiCategory), kName);
        OscQueue& rkQueue = m_kOscQueue[uiCategory];
        for (std::uint32_t i = 0; i < uiCount; i++) {
            const char* pcText = pkKeys[i].GetText();
            if (pcText == nullptr || kName != pcText) {
                continue;
            }
            const float fTime = pkKeys[i].GetTime();
            rkQueue.emplace(fTime, FindPreset(pkKeys, uiCount, fTime));
        }
    }
}

bool Char::OscCategoryApplies(std::uint32_t uiCategory) const {
    CharSocialHooks& kSocial = GetCharSocialHooks();
    switch (uiCategory) {
    case kOscFirstEnemyCam:
    case kOscEnemyCam:
        if (m_bIsPlayer == 0) {
            return true;
        }
        if (IsOwnChar(*this)) {
            return false;
        }
        return kSocial.GetPartyMemberCount() == 0 || kSocial.IsPartyMember(*this);
    case kOscFirstPartyCam:
    case kOscPartyCam:
        if (kSocial.GetPartyMemberCount() != 0 && kSocial.IsPartyMember(*this)) {
            return true;
        }
        return IsOwnChar(*this);
    default:
        return true;
    }
}

void Char::DoOscillation() {
    if (!GetCharWindowHooks().IsCamShakeOn() ||
        !IsCurrentSequenceState(NiControllerSequence::ANIMATING)) {
        return;
    }
    const float fSequenceTime = GetCurrentSequenceObject()->GetLastTime();
    CharWorldHooks& kWorld = GetCharWorldHooks();
    for (auto& [uiCategory, pkQueue] : m_kOscQueues) {
        if (pkQueue == nullptr) {
            continue;
        }
        while (!pkQueue->empty() && pkQueue->begin()->first <= fSequenceTime) {
            const std::uint8_t* pucPreset = pkQueue->begin()->second;
            pkQueue->erase(pkQueue->begin());
            switch (uiCategory) {
            case kOscFirstMyCam:
            case kOscFirstEnemyCam:
            case kOscFirstPartyCam:
            case kOscFirstAllCam:
                if (OscCategoryApplies(uiCategory)) {
                    kWorld.ShakeCamera(pucPreset);
                }
                break;
            case kOscMyCam: {
                bool bShakes = false;
                if (m_bIsPlayer != 0 || m_ucState == kHouseStateResting ||
                    m_ucState == kHouseStateStore) {
                    bShakes = IsOwnChar(*this);
                } else {
                    bShakes = !kWorld.IsCameraShaking() && OscCategoryApplies(uiCategory);
                }
                if (bShakes) {
                    kWorld.ShakeCamera(pucPreset);
                }
                break;
            }
            case kOscEnemyCam:
            case kOscPartyCam:
            case kOscAllCam:
                if (!kWorld.IsCameraShaking() && OscCategoryApplies(uiCategory)) {
                    kWorld.ShakeCamera(pucPreset);
                }
                break;
            case kOscDamage:
                SetShakeInfo(pucPreset, GetFrameClock().m_fCurrent);
                break;
            default:
                OutputDebugStringA("알수 없는 정보임. Char::DoOscillation\n");
                break;
            }
        }
    }
}
