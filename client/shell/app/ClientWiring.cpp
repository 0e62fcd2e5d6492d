#include "client/shell/app/ClientWiring.h"

#include <cstdint>
#include <optional>

#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharGameHooks.h"
#include "client/characters/CharHudHooks.h"
#include "client/characters/CharQuestHooks.h"
#include "client/characters/CharSocialHooks.h"
#include "client/characters/CharSoundHooks.h"
#include "client/characters/CharUiHooks.h"
#include "client/characters/CharWindowHooks.h"
#include "client/characters/InventoryWinHooks.h"
#include "client/characters/Item.h"
#include "client/characters/ItemNameIndex.h"
#include "client/characters/MainChar.h"
#include "client/characters/MainCharHooks.h"
#include "client/characters/PlayerActionFiles.h"
#include "client/characters/PlayerRecordHooks.h"
#include "client/characters/SystemMessageHook.h"
#include "client/game/GameCursorHook.h"
#include "client/game/GameFrameWork.h"
#include "client/game/GameMainCharAnswers.h"
#include "client/game/GameUiHooks.h"
#include "client/services/CharacterHooks.h"
#include "client/services/CharacterLayout.h"
#include "client/services/ChargedEffectHooks.h"
#include "client/services/DisplayText.h"
#include "client/services/DocumentsFolder.h"
#include "client/services/InterfaceSoundHooks.h"
#include "client/services/ItemHooks.h"
#include "client/services/KtLayoutFactory.h"
#include "client/services/KtSlotFont.h"
#include "client/services/KtWinAccess.h"
#include "client/services/OptionSettings.h"
#include "client/services/ScreenSize.h"
#include "client/services/StartupTableHooks.h"
#include "client/services/WordFilter.h"
#include "client/services/WorldHooks.h"
#include "client/services/ZoneSend.h"
#include "client/shell/ChargedEffectList.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/ShellFrameWorkHooks.h"
#include "client/shell/app/ChargedItems.h"
#include "client/shell/app/GameCursor.h"
#include "client/shell/app/KtGameApp.h"
#include "client/shell/login/LinkFrameWork.h"
#include "client/shell/login/ShellFrameWorks.h"
#include "client/ui/KtEscapeHook.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtFrameWorkHooks.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/status/ItemWinHooks.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/travel/SkillTables.h"
#include "client/windows/travel/SkillWinHooks.h"
#include "client/world/CharWorldAnswers.h"
#include "client/world/World.h"
#include "client/world/WorldGameHooks.h"
#include "client/world/effects/DamageNumbers.h"
#include "client/world/effects/Effect.h"
#include "client/world/effects/EffectHookAnswers.h"
#include "client/world/effects/EffectManager.h"
#include "client/world/effects/EffectUiHooks.h"
#include "client/world/fx/EffectHolderHooks.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "client/world/palette/TexturePalette.h"
#include "client/world/sound/CharSoundAnswers.h"
#include "client/world/sound/SoundLayerHooks.h"
#include "client/world/sound/SoundManager.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// The stores' packed items are the located items of the character library's item factory.
CountedItem* ItemFromPacket(const std::uint8_t* pucRecord, std::size_t uiRemaining,
                            std::uint16_t& usSlotKey, std::size_t& uiLength) {
    return Item::CreateFromPacket(pucRecord, uiRemaining, usSlotKey, &uiLength);
}

// The answers of the libraries that are not built yet: each answers as its hook's owner does
// while nothing is installed, so that the client behaves as before the library exists.

// The character outline is applied by the toon shading of the character models.
void ApplyOutlineNotYetBuilt(std::uint8_t) {}

// The player's name comes from the player's character.
const char* PlayerNameNotYetBuilt() {
    return nullptr;
}

// What the world asks of the game above it: the effect manager's frame step answers; the
// beginner-tip window and the player-house manager are the game framework's and the player
// house's, not built yet (no tip shown, no house object).
class WorldGameAnswers : public WorldGameHooks {
public:
    void UpdateEffects(float fTime) override { EffectManager::Update(fTime); }
};

WorldGameHooks& WorldGameAnswersInstance() {
    static WorldGameAnswers s_kAnswers;
    return s_kAnswers;
}

// The services' effects are the world effect manager's (the handles they hold carry the
// manager's ids); their ground is the world's, not built yet; their sounds the sound layer's.
class WorldSoundAnswers : public WorldHooks {
public:
    void AddEffectOnNode(const char* pcName, NiNode* pkNode, NiNode* /*pkParent*/) override {
        EffectManager::AddEffectOnNode(nullptr, pcName, pkNode, GetFrameClock().m_fCurrent, false);
    }
    WorldEffect* AddEffectAtPosition(const char* pcName, const NiPoint3& kPosition) override {
        return WorldEffectAnswers::ToHandle(EffectManager::CreateEffectAt(
            pcName, kPosition.x, kPosition.y, kPosition.z, 0.0f, 0.0f, 0.0f, 0, false));
    }
    void FlagEffect(WorldEffect* pkEffect) override {
        EffectManager::SetFollowUp(WorldEffectAnswers::FromHandle(pkEffect));
    }
    void LinkEffects(WorldEffect* pkFirst, WorldEffect* pkSecond) override {
        Effect* pkFrom = WorldEffectAnswers::FromHandle(pkFirst);
        Effect* pkTo = WorldEffectAnswers::FromHandle(pkSecond);
        if (pkFrom && pkTo && pkFrom != pkTo) {
            pkFrom->SetNextEffect(pkTo);
        }
    }
    void StartEffect(WorldEffect* pkEffect) override {
        EffectManager::StartEffect(WorldEffectAnswers::FromHandle(pkEffect));
    }
    void RemoveEffect(WorldEffect* pkEffect) override {
        EffectManager::RemoveEffect(WorldEffectAnswers::FromHandle(pkEffect));
    }
    void PlayItemDropSound(std::uint16_t usItemId, const NiPoint3& kPosition) override {
        SoundManager::GetInstance().PlayItemSoundAt(usItemId, kPosition);
    }
    void PlayPoolSound(std::uint32_t uiEntry) override {
        SoundManager::GetInstance().PlaySound(uiEntry);
    }
};

WorldHooks& WorldSoundAnswersInstance() {
    static WorldSoundAnswers s_kAnswers;
    return s_kAnswers;
}

// The numbers of the characters' hits are the damage numbers', their store signs the head-up
// text layer's (its name plates follow the characters by themselves: a changed name, title or
// guild remakes the plate, so the name-line refreshes ask nothing more of it).
class CharHudAnswers : public CharHudHooks {
public:
    void ShowDamageNumber(std::uint16_t usHandle, std::uint32_t uiFlags) override {
        DamageNumbers::Show(usHandle, uiFlags);
    }
    void ShowStoreSign(std::uint16_t usHandle) override {
        HeadUpTextManager::GetInstance().ShowStoreSign(usHandle);
    }
    void HideStoreSign(std::uint16_t usHandle) override {
        HeadUpTextManager& kLayer = HeadUpTextManager::GetInstance();
        kLayer.RemoveStoreSign(kLayer.FindStoreSign(usHandle));
    }
};

CharHudHooks& CharHudAnswersInstance() {
    static CharHudAnswers s_kAnswers;
    return s_kAnswers;
}

// The per-frame character-changed flag is the game framework's.
CharGameHooks& CharGameNotYetBuilt() {
    static CharGameHooks s_kDefaults;
    return s_kDefaults;
}

// The NPCs' quest states are the quest manager's, with the quest windows.
CharQuestHooks& CharQuestsNotYetBuilt() {
    static CharQuestHooks s_kDefaults;
    return s_kDefaults;
}

// The buff lists and the minimap's guild-quit panel are the status and travel windows'.
CharWindowHooks& CharWindowsNotYetBuilt() {
    static CharWindowHooks s_kDefaults;
    return s_kDefaults;
}

// The guild's quit flag and the academy name are the guild and social library's.
CharSocialHooks& CharSocialNotYetBuilt() {
    static CharSocialHooks s_kDefaults;
    return s_kDefaults;
}

// The learned skills are the player's skill list.
const LearnedActiveSkill* LearnedActiveSkillNotYetBuilt(std::uint16_t) {
    return nullptr;
}

// The text camera of the head-up texts.
void TextCameraNotYetBuilt() {}

// The characters' system-message lines go to the game framework's display.
void AddGameSystemMessage(const char* pcText) {
    GameUiHooks::Instance().AddSystemMessage(pcText);
}

// The status windows' charged items are the inventory's: equipment and bag, then the player
// house's areas. The server's time and the tip option are the game framework's, not built yet
// (the computer's clock and the system options answer).
class StatusWinAnswers : public StatusWinHooks {
public:
    static StatusWinAnswers& Instance() {
        static StatusWinAnswers s_kAnswers;
        return s_kAnswers;
    }
    std::uint32_t CountChargedItems() override { return CountChargedItemsAll(); }
    std::uint32_t CountChargedItemsA() override { return CountChargedItemsEquipmentAndBag(); }
    Item* GetChargedItemA(std::uint32_t uiIndex) override {
        return GetChargedItemEquipmentOrBag(uiIndex);
    }
    Item* GetChargedItemB(std::uint32_t uiIndex) override { return GetChargedItemHouse(uiIndex); }
    // The inventory's framework messages go to the game framework's queue, for its next
    // update; without a game framework they are handled at once.
    void PostFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiA,
                              std::uint32_t uiB) override {
        KtFrameWork* pkGame =
            KtFrameWorkManager::GetInstance().FindFrameWork(GameFrameWork::GetStaticTypeRecord());
        if (pkGame == nullptr) {
            StatusWinHooks::PostFrameWorkMessage(uiMessage, uiA, uiB);
            return;
        }
        pkGame->PostMessage(uiMessage, uiA, uiB);
    }
    // The item waiting for its target shows in the game cursor's mode word.
    std::uint32_t GetCursorMode() override { return GetCursorState().m_uiMode; }
    void SetCursorMode(std::uint32_t uiMode) override { GetCursorState().m_uiMode = uiMode; }
};

// The nine frameworks' creators, in the framework set's order.
void InstallFrameWorkCreators() {
    SetFrameWorkCreator(KtFrameWorkSlot::ACCOUNT, CreateShellFrameWork<AccountFrameWork>);
    SetFrameWorkCreator(KtFrameWorkSlot::LOGIN_WORLD_NET,
                        CreateShellFrameWork<LoginWorldNetFrameWork>);
    SetFrameWorkCreator(KtFrameWorkSlot::ZONE_LOGIN_NET,
                        CreateShellFrameWork<ZoneLoginNetFrameWork>);
    SetFrameWorkCreator(KtFrameWorkSlot::CHAR_SELECT, CreateShellFrameWork<CharSelectFrameWork>);
    SetFrameWorkCreator(KtFrameWorkSlot::CHAR_CREATE, CreateShellFrameWork<CharCreateFrameWork>);
    SetFrameWorkCreator(KtFrameWorkSlot::LOADING, CreateShellFrameWork<LoadingFrameWork>);
    SetFrameWorkCreator(KtFrameWorkSlot::GAME, GameFrameWork::Create);
    SetFrameWorkCreator(KtFrameWorkSlot::LINK, CreateShellFrameWork<LinkFrameWork>);
    SetFrameWorkCreator(KtFrameWorkSlot::HAIR_SHOP, CreateShellFrameWork<CHairShopFrameWork>);
}

} // namespace

void InstallClientWiring() {
    // The engine: every scene-file stream shares the client's texture palette.
    NiObjectStream::SetTexturePaletteCreator(TexturePalette::Create);

    // The services.
    SetZoneSendHook(SendZoneRequest);
    SetPlayerStateHook(GetMainCharState);
    SetTextVoiceHook(
        [](const char* pcName) { SoundManager::GetInstance().PlayGenderVoice(pcName); });
    SetInterfaceSoundHook(
        [](const char* pcName) { SoundManager::GetInstance().PlayInterfaceSound(pcName); });
    SetWindowOpenSoundFlagHook(
        [] { return KtFrameWorkManager::GetInstance().GetWindowOpenSound(); });
    SetWindowCloseSoundFlagHook(
        [] { return KtFrameWorkManager::GetInstance().GetWindowCloseSound(); });
    SetScreenSizeHook(KtGetServicesScreenSize);
    SetItemNameIndexHook(BuildItemNameIndex);
    SetPlayerActionFilesHook(LoadPlayerActionFiles);
    SetSkillTablesHook(LoadSkillTables);
    SetSlotFontFactory(KtFont::CreateSlotFont);
    SetWinAccess(&KtUiWinAccess::Instance());
    SetLayoutFactory(&KtUiLayoutFactory::Instance());
    SetCharacterHooks(&PlayerRecordHooks::Instance());
    SetChargedEffectValueHook(ChargedEffectValueForServices);
    SetDocumentsFolderHook(GetDocumentsFolder);
    SetApplyOutlineHook(ApplyOutlineNotYetBuilt);
    SetItemFromPacketHook(ItemFromPacket);
    SetPlayerNameHook(PlayerNameNotYetBuilt);
    SetInterfaceSoundPoolHook(
        [](std::uint32_t uiEntry) { SoundManager::GetInstance().PlaySound(uiEntry); });
    SetWorldHooks(&WorldSoundAnswersInstance());
    SetTextCameraStep(TextCameraNotYetBuilt);

    // The window library.
    SetFrameWorkLogoutHook(LogoutForFrameWork);
    SetFrameWorkFailureHook(ShowFrameWorkFailureBox);
    SetClearPendingEscapeHook(ClearGameFrameWorkPendingEscape);
    GameFrameWork::SetZoneTransferHook(PushZoneTransfer);
    SetGameCursorHook(SetMouseCursor);
    SetGameCursorShowHook([](std::uint8_t ucShow) { SetGameCursorShown(ucShow != 0); });
    SetItemWinHooks(&ItemWinHooks::Instance());
    SetStatusWinHooks(&StatusWinAnswers::Instance());
    SetSkillWinHooks(&SkillWinHooks::Instance());
    SetGameHooks(&GameUiHooks::Instance());
    SetCharHooks(&CharUiHooks::Instance());
    SetEffectHooks(&EffectUiHooks::Instance());
    InstallFrameWorkCreators();

    // The characters' windows.
    SetSystemMessageHook(AddGameSystemMessage);
    SetInventoryWinHooks(&GetInventoryWinAnswers());
    SetCharEffectHooks(&CharEffectAnswers::Instance());
    SetEffectHolderHooks(&EffectHolderAnswers::Instance());
    SetCharWindowHooks(&CharWindowsNotYetBuilt());
    SetCharSocialHooks(&CharSocialNotYetBuilt());
    SetCharHudHooks(&CharHudAnswersInstance());
    SetCharGameHooks(&CharGameNotYetBuilt());
    SetCharSoundHooks(&CharSoundAnswers::Instance());
    SetCharQuestHooks(&CharQuestsNotYetBuilt());
    // The player's character's modes, requests, quest guide, death and automatic route are
    // the in-game framework's; its tips, cooldowns, map kinds, guild, academy, party and
    // MiniHouse data keep the defaults until their libraries come (GameMainCharAnswers.h).
    SetMainCharHooks(&GameMainCharAnswers::Instance());

    // The world's answers to the characters, and the game's to the world.
    SetCharWorldHooks(&CharWorldAnswers::Instance());
    SetWorldGameHooks(&WorldGameAnswersInstance());

    // The sound layer: the minimap area is the travel windows', not built yet; the world's
    // current area answers until they are.
    SetMiniMapAreaHook([] { return World::GetInstance().GetMiniMapArea(); });

    // The skill windows.
    SetLearnedActiveSkillSource(LearnedActiveSkillNotYetBuilt);
}

void UninstallClientWiring() {
    SetLearnedActiveSkillSource(nullptr);

    SetEffectHolderHooks(nullptr);
    SetMiniMapAreaHook({});
    SetWorldGameHooks(nullptr);
    SetCharWorldHooks(nullptr);
    SetCharSoundHooks(nullptr);
    SetCharQuestHooks(nullptr);
    SetMainCharHooks(nullptr);
    SetCharGameHooks(nullptr);
    SetCharHudHooks(nullptr);
    SetCharSocialHooks(nullptr);
    SetCharWindowHooks(nullptr);
    SetCharEffectHooks(nullptr);
    SetInventoryWinHooks(nullptr);
    SetSystemMessageHook(nullptr);

    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(KtFrameWorkSlot::COUNT); i++) {
        SetFrameWorkCreator(static_cast<KtFrameWorkSlot>(i), {});
    }
    SetEffectHooks(nullptr);
    SetCharHooks(nullptr);
    SetGameHooks(nullptr);
    SetSkillWinHooks(nullptr);
    SetStatusWinHooks(nullptr);
    SetItemWinHooks(nullptr);
    SetClearPendingEscapeHook(nullptr);
    GameFrameWork::SetZoneTransferHook(nullptr);
    SetGameCursorShowHook(nullptr);
    SetGameCursorHook(nullptr);
    SetFrameWorkFailureHook({});
    SetFrameWorkLogoutHook({});

    SetTextCameraStep(nullptr);
    SetWorldHooks(nullptr);
    SetInterfaceSoundPoolHook({});
    SetPlayerNameHook({});
    SetItemFromPacketHook(nullptr);
    SetApplyOutlineHook(nullptr);
    SetDocumentsFolderHook(nullptr);
    SetChargedEffectValueHook(nullptr);
    SetCharacterHooks(nullptr);
    SetLayoutFactory(nullptr);
    SetWinAccess(nullptr);
    SetSlotFontFactory(nullptr);
    SetSkillTablesHook(nullptr);
    SetPlayerActionFilesHook(nullptr);
    SetItemNameIndexHook(nullptr);
    SetScreenSizeHook({});
    SetWindowCloseSoundFlagHook({});
    SetWindowOpenSoundFlagHook({});
    SetInterfaceSoundHook({});
    SetTextVoiceHook({});
    SetPlayerStateHook({});
    SetZoneSendHook({});

    NiObjectStream::SetTexturePaletteCreator(nullptr);
}
