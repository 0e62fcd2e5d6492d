/*
 * Plays interface sounds in two ways that share nothing but volume and enabling. Sounds by id go
 * through the inherited cache, whose names Init fills from the fixed table. Sounds by file name go
 * to the embedded recycling pool, because the cache refuses a key that carries a name. Init has to
 * succeed for both parts before the table is installed.
 */
#include "client/world/sound/InterfaceSoundChannel.h"

#include <iterator>

namespace {

// The interface sounds by id; id 10 has none.
constexpr const char* kInterfaceSounds[InterfaceSoundChannel::kSoundCount] = {
    "interface\\KDSUCCESS.wav",
    "interface\\KDFAIL.wav",
    "interface\\ISSUE.wav",
    "interface\\WEAPONTITLE.wav",
    "interface\\SFX_CLICK.wav",
    "interface\\SFX_QITEMGET.wav",
    "interface\\SFX_RITEMGET.wav",
    "interface\\SFX_STARTQUEST.wav",
    "interface\\SFX_ENDQUEST.wav",
    "interface\\SFX_LVUP.wav",
    nullptr,
    "interface\\SFX_SLOTEND.wav",
    "interface\\SFX_UPBEST.wav",
    "interface\\SFX_UPGOOD.wav",
    "interface\\SFX_UPWORST.wav",
    "interface\\SFX_LEARNSKILL.wav",
    "interface\\SFX_MoneyGet.wav",
    "interface\\CharCreate.wav",
    "interface\\CharCreateArc.wav",
    "interface\\CharCreateClass.wav",
    "interface\\CharCreateClr.wav",
    "interface\\CharCreateFig.wav",
    "interface\\CharCreateMag.wav",
    "interface\\CharCreateSex.wav",
    "interface\\SFX_ConFriend.wav",
    "interface\\SFX_KQLast.wav",
    "interface\\SFX_SoulStone.wav",
    "interface\\SFX_WDClosed.wav",
    "interface\\SFX_UChatJ.wav",
    "interface\\SFX_UChatM.wav",
    "interface\\SFX_OXField.wav",
    "interface\\SFX_Critical01.wav",
    "interface\\DiceConnect.wav",
    "interface\\DiceStartBetting.wav",
    "interface\\DiceBettingLogo.wav",
    "interface\\DiceOutMoney.wav",
    "interface\\DiceChipsPiledUp_Pair.wav",
    "interface\\DiceChipsPiledUp_Single.wav",
    "interface\\DiceBettingCheckUp.wav",
    "interface\\Cast_Clock.wav",
    "interface\\Cast_Alarm.wav",
    "interface\\Dice_CoinClick.wav",
    "interface\\DiceRoll_Pair.wav",
    "interface\\DiceRoll_Single01.wav",
    "interface\\DiceFinalResult.wav",
    "interface\\Dice_fanfare.wav",
    "interface\\MysteryVaultAlarm.wav",
    "interface\\PutOnClear.wav",
    "interface\\Collect_CardOpen.wav",
    "interface\\Collect_CardReward.wav",
    "interface\\GB_SM_Bet.wav",
    "interface\\GB_SM_Cancle.wav",
    "interface\\GB_SM_FullBet.wav",
    "interface\\GB_SM_Lose.wav",
    "interface\\GB_SM_Open.wav",
    "interface\\GB_SM_ReelEnd.wav",
    "interface\\GB_SM_ReelLoop.wav",
    "interface\\GB_SM_ReelStart.wav",
    "interface\\GB_SM_Reset.wav",
    "interface\\GB_SM_Spin.wav",
    "interface\\GB_SM_Stop.wav",
    "interface\\GB_SM_Win.wav",
    "interface\\CharCreateJok.wav",
};
static_assert(std::size(kInterfaceSounds) == InterfaceSoundChannel::kSoundCount);

} // namespace

// The named part is a member, so it is destroyed before the base destructor lets go of the cached
// sources.
InterfaceSoundChannel::~InterfaceSoundChannel() = default;

const char* InterfaceSoundChannel::GetTableName(std::uint32_t uiId) {
    // Ids run from 0 to 62, so 63 already gives null.
    return uiId < kSoundCount ? kInterfaceSounds[uiId] : nullptr;
}

bool InterfaceSoundChannel::Init(SoundSourceBudget& kLayer, std::uint32_t uiCount) {
    if (!CachedSoundPool::Init(kLayer, uiCount)) {
        return false;
    }
    // Trim compares against this limit at every update; left at 0, it would unload a file as soon
    // as its sources had stopped.
    m_kNamed.SetLoadedLimit(kNamedLoadedLimit);
    // The zero test has to come first: uiCount is unsigned, and 0 - 1 would ask for 4294967295
    // sources. With a uiCount of 8 the ids get 8 and the named part 7.
    if (uiCount == 0 || !m_kNamed.Init(kLayer, uiCount - 1)) {
        return false;
    }
    // Makes the name table and the matching cache array together, so an id used as an index in one
    // is valid in the other.
    AllocateNames(kSoundCount);
    for (std::uint32_t i = 0; i < kSoundCount; i++) {
        SetName(i, kInterfaceSounds[i]);
    }
    return true;
}

void InterfaceSoundChannel::SetVolume(float fVolume) {
    CachedSoundPool::SetVolume(fVolume);
    // The named part is a pool of its own with its own volume; without this call, sounds played by
    // file name would keep the old loudness.
    m_kNamed.SetVolume(fVolume);
}

void InterfaceSoundChannel::SetEnabled(bool bEnabled) {
    CachedSoundPool::SetEnabled(bEnabled);
    m_kNamed.SetEnabled(bEnabled);
}

NiAudioSource* InterfaceSoundChannel::PlayNamed(const char* pcFile) {
    if (!pcFile) {
        return nullptr;
    }
    // The name in the key selects the sound, and it plays without a position.
    return m_kNamed.Play(SoundKey{0, pcFile}, false);
}
