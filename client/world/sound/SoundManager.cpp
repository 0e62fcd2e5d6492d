/*
 * Owns the seven sound channels and turns the game's requests into plays on them. Startup draws up
 * the source budget, creates the channels from it and then starts the audio library; if any of
 * this fails, the channels remain but the pools are disabled. Requests build a file name from a
 * table row, an action record or an argument and hand it to the interface, voice or speech
 * channel. Update moves the listener before the audio system and the pools take their step.
 * Shutdown takes everything down in an order that keeps the library running until the channels are
 * gone.
 */
#include "client/world/sound/SoundManager.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/characters/ActionFile.h"
#include "client/characters/Char.h"
#include "client/characters/MainChar.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"
#include "client/services/JoinPath.h"
#include "client/world/sound/AmbienceChannel.h"
#include "client/world/sound/BgmPlayer.h"
#include "client/world/sound/CachedSoundPool.h"
#include "client/world/sound/InterfaceSoundChannel.h"
#include "client/world/sound/RecyclingSoundPool.h"
#include "engine/app/NiAppWindow.h"
#include "engine/app/NiApplication.h"
#include "engine/app/audio/NiMilesAudioSystem.h"
#include "engine/app/audio/NiMilesListener.h"
#include "engine/app/audio/NiMilesProvider.h"
#include "engine/core/object/NiBoundedString.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiNode.h"
#include "platform/system/CRandom.h"
#include "platform/system/ClientPath.h"
#include "platform/system/FileSystem.h"

namespace {

// The footstep channel's one sound.
constexpr const char* kFootstepSound = "run_nor.wav";

// The speech channel's voice folders by the player's gender (0 female).
constexpr const char* kFemaleVoice = "FemaleVoice\\%s.wav";
// Also the folder used while there is no player character.
constexpr const char* kMaleVoice = "MaleVoice\\%s.wav";

// RowText
//   The text field of a data-table row into acOut; false for a null row, a row too short for
//   the field or an empty text.
template <std::size_t N>
bool RowText(const std::uint8_t* pucRow, std::size_t uiOffset, std::size_t uiField,
             char (&acOut)[N]) {
    if (!pucRow) {
        return false;
    }
    BoundedReader kReader = DataTable::GetRecordReaderOf(pucRow);
    // Callers size acOut one larger than the field, which leaves room for the terminator when the
    // text fills the field completely.
    if (!kReader.Seek(uiOffset) || !kReader.Text(acOut, N, uiField)) {
        return false;
    }
    return acOut[0] != '\0';
}

// Null when the table is not there or has no such item. RowText accepts a null row, so callers
// pass the result straight on.
const std::uint8_t* ItemViewRow(std::uint16_t usItemId) {
    const ItemViewInfoHolder* pkHolder = ItemViewInfoHolder::Instance();
    return pkHolder ? pkHolder->FindById(usItemId) : nullptr;
}

// WorldPositionOf
//   The node's world position, else the character's root node's, else its position.
NiPoint3 WorldPositionOf(Char& kChar, const NiNode* pkNode) {
    if (!pkNode) {
        pkNode = kChar.GetRootNode();
    }
    return pkNode ? pkNode->GetWorldTranslate() : kChar.GetPositionRef();
}

// ActionSoundPoint
//   The position the attach point kind chooses on the character or the other one.
NiPoint3 ActionSoundPoint(std::uint32_t uiKind, Char& kChar, Char* pkOther) {
    // Without another character, the kinds that aim at the other one fall back on the character
    // itself.
    Char& kOther = pkOther ? *pkOther : kChar;
    switch (uiKind) {
    case 0:
        return WorldPositionOf(kChar, kChar.m_kLook.GetSlotNode(SLOT_HAIR_LINK));
    case 1:
        return WorldPositionOf(kChar, kChar.m_kLook.GetSlotNode(SLOT_CHEST));
    case 2:
        return WorldPositionOf(kChar, kChar.m_kLook.GetSlotNode(SLOT_SHIELD));
    case 3:
        return WorldPositionOf(kChar, kChar.m_kLook.GetSlotNode(SLOT_WEAPON));
    case 4:
        return WorldPositionOf(kChar, kChar.m_kLook.GetSlotNode(SLOT_LEFT_SHOES_ACC));
    case 5:
        return WorldPositionOf(kChar, kChar.m_kLook.GetSlotNode(SLOT_RIGHT_SHOES_ACC));
    // These kinds sound at the other character's chest, kind 9 at its root node.
    case 6:
    case 7:
    case 10:
        return WorldPositionOf(kOther, kOther.m_kLook.GetSlotNode(SLOT_CHEST));
    case 9:
        return WorldPositionOf(kOther, nullptr);
    // Kind 8 and any kind above 10 end here, at the character's own root node.
    default:
        return WorldPositionOf(kChar, nullptr);
    }
}

// CanOpenForReading
//   Whether the client's file opens for reading.
bool CanOpenForReading(const char* pcPath) {
    std::string kMapped;
    // A path that cannot be mapped counts as a file that does not open.
    if (!MapClientPath(pcPath, kMapped)) {
        return false;
    }
    std::FILE* pkFile = std::fopen(kMapped.c_str(), "rb");
    if (!pkFile) {
        return false;
    }
    std::fclose(pkFile);
    return true;
}

} // namespace

SoundManager::SoundManager() = default;

SoundManager::~SoundManager() = default;

SoundManager& SoundManager::GetInstance() {
    static SoundManager s_kManager;
    return s_kManager;
}

bool SoundManager::FindResVoice() {
    WIN32_FIND_DATAA kFound{};
    HANDLE hFind = FindFirstFileA(JoinPath(GetSoundDir(), "resvoice"), &kFound);
    if (hFind == INVALID_HANDLE_VALUE) {
        return false;
    }
    // The search handle is needed only to learn that the name exists; kFound keeps the attributes
    // after it is closed. A plain file of that name does not count.
    FindClose(hFind);
    return (kFound.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool SoundManager::CreateChannels() {
    bool bAll = true;
    m_pkMusic = new BgmPlayer;
    // Init stands to the left of && so that it runs even after an earlier channel has failed; the
    // other way round, the remaining channels would be skipped. The channels draw on one shared
    // budget, so their order here decides who is served first when it runs short.
    bAll = m_pkMusic->Init(m_kBudget, kMusicCapacity) && bAll;
    m_pkInterface = new InterfaceSoundChannel;
    bAll = m_pkInterface->Init(m_kBudget, kInterfaceCapacity) && bAll;
    m_pkVoice = new VoiceSoundPool;
    m_pkVoice->SetLoadedLimit(kVoiceLoadedLimit);
    bAll = m_pkVoice->Init(m_kBudget, kVoiceCapacity) && bAll;
    m_pkAmbience = new AmbienceChannel;
    bAll = m_pkAmbience->Init(m_kBudget, kAmbienceCapacity) && bAll;
    m_pkEnvironment = new RecyclingSoundPool;
    m_pkEnvironment->SetLoadedLimit(kEnvironmentLoadedLimit);
    bAll = m_pkEnvironment->Init(m_kBudget, kEnvironmentCapacity) && bAll;
    m_pkFootstep = new CachedSoundPool;
    bAll = m_pkFootstep->Init(m_kBudget, kFootstepCapacity) && bAll;
    // One name makes a table of one entry, so footsteps are played as id 0.
    m_pkFootstep->AllocateNames(1);
    m_pkFootstep->SetName(0, kFootstepSound);
    m_pkSpeech = new RecyclingSoundPool;
    m_pkSpeech->SetLoadedLimit(kSpeechLoadedLimit);
    bAll = m_pkSpeech->Init(m_kBudget, kSpeechCapacity) && bAll;
    return bAll;
}

bool SoundManager::StartLibrary() {
    NiMilesAudioSystem* pkSystem = m_pkAudioSystem;
    if (!pkSystem->Startup(JoinPath(GetRootDir(), kLibraryFolder))) {
        return false;
    }
    // Looks for the preferred provider by exact name, case included.
    NiMilesAudioSystem::ProviderPosition kPos = nullptr;
    NiMilesProvider* pkChosen = nullptr;
    for (NiMilesProvider* pkProvider = pkSystem->GetFirstProvider(kPos); pkProvider;
         pkProvider = pkSystem->GetNextProvider(kPos)) {
        const char* pcName = pkProvider->GetName();
        if (pcName && std::strcmp(pcName, kPreferredProvider) == 0) {
            pkChosen = pkProvider;
            break;
        }
    }
    if (!pkChosen) {
        // The search has run to the end, so the position is reset to fetch the first provider as a
        // substitute.
        kPos = nullptr;
        pkChosen = pkSystem->GetFirstProvider(kPos);
    }
    if (!pkChosen) {
        return false;
    }
    pkSystem->SetProvider(pkChosen);
    pkSystem->SetWorldUnitsPerMeter(1.0f);
    // The cast gives null for a missing listener or one of another kind, and start-up then fails.
    m_pkListener = NiDynamicCast<NiMilesListener>(pkSystem->GetListener());
    if (!m_pkListener) {
        return false;
    }
    m_pkListener->Open(pkChosen);
    // Replaces the root that Startup made just before this call.
    m_spSoundRoot = new NiNode;
    m_spSoundRoot->Update(0.0f);
    // The listener starts out facing along +y with +z as up; Update later turns it with the node
    // it is given.
    m_pkListener->SetDirection(NiPoint3(0.0f, 1.0f, 0.0f));
    m_pkListener->SetUp(NiPoint3(0.0f, 0.0f, 1.0f));
    pkSystem->SetBestSpeakerType();
    return true;
}

bool SoundManager::Startup() {
    // The music channel's pointer serves as the sign that channels exist. A second Startup first
    // takes the old set down, so nothing is created on top of it.
    if (m_pkMusic) {
        Shutdown();
    }
    m_ucResVoice = FindResVoice() ? 1 : 0;
    // Without an audio system the channels are made all the same: their initialisation fails
    // and sound stays off.
    m_pkAudioSystem = NiDynamicCast<NiMilesAudioSystem>(NiAudioSystem::GetAudioSystem());
    const NiApplication* pkApp = NiApplication::ms_pkApplication;
    if (m_pkAudioSystem && pkApp && pkApp->GetAppWindow()) {
        m_pkAudioSystem->SetWindowHandle(pkApp->GetAppWindow()->GetWindowReference());
    }
    // The budget has to be in place before CreateChannels, whose Init calls take their sources
    // from it.
    m_kBudget = SoundSourceBudget(m_pkAudioSystem, kSourceBudget);
    const bool bChannels = CreateChannels();
    m_spSoundRoot = new NiNode;
    // The order matters: StartLibrary uses the audio system without a test of its own, so the null
    // check must stand before it.
    if (!bChannels || !m_pkAudioSystem || !m_bLibraryEnabled || !StartLibrary()) {
        // The channels stay alive after a failure. Volume calls still reach them, while the
        // disabled pools refuse to play.
        m_ucEnabled = 0;
        SoundPool::EnableAllPools(false);
        return false;
    }
    m_ucEnabled = 1;
    SoundPool::EnableAllPools(true);
    return true;
}

void SoundManager::DestroyChannels() {
    delete m_pkMusic;
    delete m_pkInterface;
    delete m_pkVoice;
    delete m_pkAmbience;
    delete m_pkEnvironment;
    delete m_pkFootstep;
    delete m_pkSpeech;
    // The public methods test these pointers before use, so clearing them turns later calls into
    // no-ops until the next Startup.
    m_pkMusic = nullptr;
    m_pkInterface = nullptr;
    m_pkVoice = nullptr;
    m_pkAmbience = nullptr;
    m_pkEnvironment = nullptr;
    m_pkFootstep = nullptr;
    m_pkSpeech = nullptr;
    SoundPool::DestroyAllPools();
}

void SoundManager::Shutdown() {
    // Sounds are stopped first, while the channels and the library still exist. The library itself
    // goes last, after the channels have released their sources.
    SoundPool::StopAllPools();
    m_spSoundRoot = nullptr;
    m_pkListener = nullptr;
    NiMilesAudioSystem* pkSystem = m_pkAudioSystem;
    // The member is cleared at once and the local copy kept for the final step. A second Shutdown
    // therefore finds null and does not shut the library down again.
    m_pkAudioSystem = nullptr;
    DestroyChannels();
    // Reset only after the channels are deleted, since they were given a reference to this budget.
    m_kBudget = SoundSourceBudget();
    m_ucEnabled = 0;
    if (pkSystem) {
        pkSystem->Shutdown();
    }
}

void SoundManager::Update(float fTime, NiAVObject* pkListenerNode) {
    if (m_pkListener) {
        // Without a node, the listener stays where the last call put it.
        if (pkListenerNode) {
            m_pkListener->SetTranslate(pkListenerNode->GetWorldTranslate());
            m_pkListener->SetRotate(pkListenerNode->GetWorldRotate());
        }
        // The qualified call runs the scene object's update, which refreshes the world transform
        // from the values just set, and bypasses any override in the listener.
        m_pkListener->NiAVObject::Update(fTime);
    }
    if (m_spSoundRoot) {
        m_spSoundRoot->Update(fTime);
    }
    if (m_pkAudioSystem) {
        m_pkAudioSystem->Update(fTime, true);
    }
    // The pools come last, so their search for ended sources sees the state after the audio
    // system's step.
    SoundPool::UpdatePools(fTime);
}

void SoundManager::SetEnabled(bool bEnabled) {
    // The flag is stored beside the pools' own switch because PlayMapMusic tests it before it
    // reaches the music channel.
    m_ucEnabled = bEnabled ? 1 : 0;
    SoundPool::EnableAllPools(bEnabled);
}

void SoundManager::SetMuted(bool bMuted) {
    if (!m_pkMusic) {
        return;
    }
    if (bMuted) {
        // Muting works through the master volume and leaves the channel volumes alone. Muting at
        // 0.8 stores 0.8 and sets 0; unmuting puts 0.8 back.
        m_fSavedMasterVolume = SoundPool::GetMasterVolume();
        SoundPool::SetMasterVolume(0.0f);
    } else {
        SoundPool::SetMasterVolume(m_fSavedMasterVolume);
    }
}

void SoundManager::SetMasterVolume(float fVolume) {
    SoundPool::SetMasterVolume(fVolume);
}

float SoundManager::GetMasterVolume() const {
    return SoundPool::GetMasterVolume();
}

void SoundManager::SetBgmVolume(float fVolume) {
    m_fBgmVolume = fVolume;
    if (m_pkMusic) {
        m_pkMusic->SetVolume(fVolume);
    }
}

void SoundManager::SetEffectVolume(float fVolume) {
    m_fEffectVolume = fVolume;
    // The effect volume governs four channels. The interface channel passes it on to its named
    // part as well.
    SoundPool* apkPools[] = {m_pkVoice, m_pkInterface, m_pkSpeech, m_pkFootstep};
    for (SoundPool* pkPool : apkPools) {
        if (pkPool) {
            pkPool->SetVolume(fVolume);
        }
    }
}

// The environment volume covers the ambience and the environment channel; the effect volume does
// not touch these two.
void SoundManager::SetEnvironmentVolume(float fVolume) {
    m_fEnvironmentVolume = fVolume;
    if (m_pkAmbience) {
        m_pkAmbience->SetVolume(fVolume);
    }
    if (m_pkEnvironment) {
        m_pkEnvironment->SetVolume(fVolume);
    }
}

void SoundManager::ReapplyAmbienceVolume() {
    if (m_pkAmbience) {
        m_pkAmbience->ReapplyVolume();
    }
}

void SoundManager::PlaySound(std::uint32_t uiId) {
    if (m_pkInterface) {
        // The key has no name, so the id picks the sound. Id 10 and ids from 63 up start nothing.
        m_pkInterface->Play(SoundKey{uiId, nullptr}, false);
    }
}

void SoundManager::PlayInterfaceSound(const char* pcName) {
    if (!pcName || !m_pkInterface) {
        return;
    }
    char acFile[kFileNameSize];
    // The name is an argument, never the format: it comes from a data table or a window.
    BoundedSprintf(acFile, sizeof(acFile), "interface\\%s.wav", pcName);
    // For the name "abc" the file is "interface\abc.wav". It goes to the named part, not to the id
    // table.
    m_pkInterface->PlayNamed(acFile);
}

// The file is used as given, so the caller supplies the folder and the extension.
void SoundManager::PlayEffect(const char* pcFile) {
    if (pcFile && m_pkInterface) {
        m_pkInterface->PlayNamed(pcFile);
    }
}

// An item without a row or with an empty sound field stays silent. The sound is an interface sound
// and has no position.
void SoundManager::PlayItemSound(std::uint16_t usItemId) {
    char acName[kItemSoundSize + 1];
    if (RowText(ItemViewRow(usItemId), kItemSoundOffset, kItemSoundSize, acName)) {
        PlayInterfaceSound(acName);
    }
}

void SoundManager::PlayItemSecondSound(std::uint16_t usItemId) {
    char acName[kItemSoundSize + 1];
    if (RowText(ItemViewRow(usItemId), kItemSecondSoundOffset, kItemSoundSize, acName)) {
        PlayInterfaceSound(acName);
    }
}

void SoundManager::PlayItemSoundAt(std::uint16_t usItemId, const NiPoint3& kPoint) {
    char acName[kItemSoundSize + 1];
    if (RowText(ItemViewRow(usItemId), kItemPointSoundOffset, kItemSoundSize, acName)) {
        // Unlike the two methods above, this one plays on the voice channel at a point, and the
        // name gets no "interface" folder.
        PlayWav(acName, kPoint);
    }
}

void SoundManager::PlayWav(const char* pcName, const NiPoint3& kPoint) {
    if (!pcName || !m_pkVoice) {
        return;
    }
    char acFile[kFileNameSize];
    BoundedSprintf(acFile, sizeof(acFile), "%s.wav", pcName);
    // The key points into the local buffer, so it is valid only during this call. When the channel
    // is full, the sound starts only if it is nearer to the listener than the farthest one
    // playing.
    m_pkVoice->PlayAt(SoundKey{0, acFile}, kPoint, false);
}

void SoundManager::PlayEffectSound(const std::uint8_t* pucEffectRow, const NiPoint3& kPoint) {
    char acName[kEffectSoundSize + 1];
    if (!RowText(pucEffectRow, kEffectSoundOffset, kEffectSoundSize, acName)) {
        return;
    }
    // A name that begins with one of these characters means the row has no sound, so "-" and "0"
    // both stay silent.
    if (acName[0] == '-' || acName[0] == '0' || acName[0] == ' ') {
        return;
    }
    PlayWav(acName, kPoint);
}

void SoundManager::PlayEffectSoundOnChar(const std::uint8_t* pucEffectRow, Char* pkChar) {
    if (pkChar) {
        // Passing no node makes the position the root node's, or the character's own when it has
        // none.
        PlayEffectSound(pucEffectRow, WorldPositionOf(*pkChar, nullptr));
    }
}

void SoundManager::PlayActionSound(const ActionRecord* pkRecord, std::uint32_t uiIndex,
                                   Char* pkChar, Char* pkOther) {
    if (!pkRecord || !pkChar || uiIndex >= ActionRecord::kSoundCount) {
        return;
    }
    // A record marked random ignores the caller's index and picks one of its first two sounds with
    // equal chance. The attach kind below is read with the same index, so sound and position stay
    // paired.
    if (pkRecord->uiSoundRandom != 0) {
        uiIndex = (rand() & 1) != 0 ? 0 : 1;
    }
    const char* pcName = pkRecord->aacSoundName[uiIndex];
    if (pcName[0] == '\0') {
        return;
    }
    PlayWav(pcName, ActionSoundPoint(pkRecord->auiSoundAttach[uiIndex], *pkChar, pkOther));
}

void SoundManager::PlayGenderVoice(const char* pcName) {
    if (!pcName || !m_pkSpeech) {
        return;
    }
    const bool bFemale = g_PKMAINCHAR != nullptr && g_PKMAINCHAR->GetGender() == 0;
    char acFile[kFileNameSize];
    // The format is one of two fixed strings and the name only an argument. "abc" gives
    // "FemaleVoice\abc.wav" for gender 0 and "MaleVoice\abc.wav" otherwise.
    BoundedSprintf(acFile, sizeof(acFile), bFemale ? kFemaleVoice : kMaleVoice, pcName);
    m_pkSpeech->Play(SoundKey{0, acFile}, false);
}

void SoundManager::PlayMobVoice(std::uint16_t usMobId) {
    // The folder is looked for only in Startup, so one added while the client runs has no effect
    // until the next Startup.
    if (!m_ucResVoice || !m_pkSpeech) {
        return;
    }
    char acMob[kMobNameSize + 1];
    if (!RowText(GetMobInfo(usMobId), kMobNameOffset, kMobNameSize, acMob)) {
        return;
    }
    char acFolder[kFileNameSize];
    BoundedSprintf(acFolder, sizeof(acFolder), "resvoice\\%s\\%s", acMob, acMob);
    std::uint32_t uiCount = 0;
    char acPath[kFileNameSize * 2];
    // Counts the numbered files by opening them in turn, again at each call, and stops at the
    // first gap. With 01, 02 and 04 present the count is 2 and 04 is never chosen. The two-digit
    // numbers end at 99.
    for (std::uint32_t k = 1; k < 100; k++) {
        // Opening a file needs the full path, while the name played further down is relative to
        // the sound folder. No separator is added here, so the folder's path must end in one.
        BoundedSprintf(acPath, sizeof(acPath), "%s%s%02u.wav", GetSoundDir(), acFolder, k);
        if (!CanOpenForReading(acPath)) {
            break;
        }
        uiCount = k;
    }
    if (uiCount == 0) {
        return;
    }
    // The remainder runs from 0 to uiCount - 1, and adding 1 matches the file numbers. With 3
    // files, a rand() of 7 gives 7 % 3 + 1 = 2, the file ending in "02.wav". The check above keeps
    // the divisor from being 0.
    const std::uint32_t uiChosen = static_cast<std::uint32_t>(rand()) % uiCount + 1;
    char acFile[kFileNameSize];
    BoundedSprintf(acFile, sizeof(acFile), "%s%02u.wav", acFolder, uiChosen);
    m_pkSpeech->Play(SoundKey{0, acFile}, false);
}

void SoundManager::StopAll() {
    SoundPool::StopAllPools();
}

void SoundManager::PlayMapMusic(std::uint16_t usMapId) {
    // While sound is disabled the request is dropped, not stored, so the map's music has to be
    // asked for again after enabling.
    if (m_pkMusic && m_ucEnabled) {
        m_pkMusic->PlayMapMusic(usMapId);
    }
}

void SoundManager::PlayBgm(const char* pcName) {
    if (pcName && m_pkMusic) {
        // Loops the track at a gain factor of 1, so its loudness comes from the music and master
        // volumes alone.
        m_pkMusic->Play(pcName, 1, 1.0f);
    }
}

void SoundManager::StopBgm() {
    if (m_pkMusic) {
        m_pkMusic->Stop();
    }
}

void SoundManager::SetCrossFadeTime(float fSeconds) {
    // The fade time lives in the music channel, so a call before Startup has no effect and a
    // channel made later begins with its default.
    if (m_pkMusic) {
        m_pkMusic->SetFadeTime(fSeconds);
    }
}

void SoundManager::LoadMapAmbience(const char* pcMapName) {
    if (pcMapName && m_pkAmbience) {
        m_pkAmbience->LoadMapAmbience(pcMapName);
    }
}

void SoundManager::StopAmbience() {
    if (m_pkAmbience) {
        m_pkAmbience->StopAll();
    }
}
