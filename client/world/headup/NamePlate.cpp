/*
 * Decides which characters, dropped items and house objects show a floating name, and builds,
 * places and fades their plates. Init looks the object up, chooses text and colour, and hangs text
 * sprites drawn through the shared atlas under a node of the plate's own. NamePlate::Update then
 * asks the plate's kind for a world point, projects it onto the screen and moves that node, so
 * Init must have succeeded first. Plates keep handles, not object pointers, and look the object up
 * again when needed, so a vanished object gives a false result. A character plate is not edited in
 * place: IsValid turns false once its text, colour or visibility no longer fits, and the layer
 * replaces it.
 */
#include "client/world/headup/NamePlate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/LookRows.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/CheckedFormat.h"
#include "client/services/DisplayText.h"
#include "client/services/OptionSettings.h"
#include "client/ui/KtUiCamera.h"
#include "client/world/WorldGameHooks.h"

namespace {

// The MobInfo kind field, the kinds that show no name and the kind coloured like an NPC.
constexpr std::uint32_t kMobKindOffset = 99;
// These kinds stay nameless even when targeted or under the mouse.
constexpr std::uint32_t kNamelessKinds[] = {13, 19, 20, 24, 27};
constexpr std::uint32_t kNpcColouredKind = 25;
constexpr std::uint8_t kStateFour = 4;
constexpr std::uint8_t kStoreState = 5;
// A character's plate hangs this far above its name tag point, an item's above its node.
constexpr float kCharAnchorLift = 3.0f;
constexpr float kItemAnchorLift = 12.0f;
// The guild line stands this far above the name (beside its own height).
constexpr float kGuildLineGap = 2.0f;
// The relation kind of an allied guild.
constexpr std::uint8_t kAllyRelation = 2;
// The war state of the player's guild.
constexpr std::uint32_t kAtWar = 2;
// The size of the texts built here.
constexpr std::size_t kTextSize = 256;
// The guild and owner names are 16 bytes, not necessarily terminated.
constexpr std::size_t kShortNameSize = 16;

// The level differences of the monster colours, first row whose threshold the difference
// reaches; below the last row the missing colour.
struct LevelColour {
    int m_iThreshold;
    COLORREF m_uiColour;
};
// The thresholds must stay in descending order, because the first row reached wins. A COLORREF
// keeps red in its low byte, so 0x0000FF is red and 0x00FFFF yellow.
constexpr LevelColour kLevelColours[] = {
    {6, 0x0000FF}, {3, 0x0996FF}, {-2, 0x00FFFF}, {-5, 0x00FF00}, {-150, 0xCECECE},
};

// The grade colours of dropped items, by grade 0 to 5.
constexpr COLORREF kGradeColours[] = {0xFFFFFF, 0x00FF00, 0xFEC20D, 0x0080FF, 0xEF20FD, 0xFEC20D};

bool WithinRange(const NiCamera* pkCamera, const NiPoint3& kPoint) {
    // The limit is the distance at which PlateAlpha reaches 0, so a plate that drops out of range
    // has already faded away. No camera counts as out of range.
    return pkCamera != nullptr && (kPoint - pkCamera->GetWorldLocation()).Length() <= kPlateFadeEnd;
}

std::string ShortName(const char* pcName) {
    // The length is capped because a name that fills all 16 bytes has no terminator and a plain
    // copy would read on. Null gives an empty string.
    return pcName != nullptr ? std::string(pcName, strnlen(pcName, kShortNameSize)) : std::string();
}

std::uint32_t MobKind(const Char* pkChar) {
    // Preset because the result of RowU32 is not checked; 0 is neither a nameless kind nor the one
    // coloured like an NPC.
    std::uint32_t uiKind = 0;
    RowU32(pkChar->GetMobInfoRow(), kMobKindOffset, uiKind);
    return uiKind;
}

bool HasTitle(const Char* pkChar) {
    // Init and TextChanged both use this test and must agree on it; otherwise a fresh plate would
    // count as changed at once and be rebuilt over and over.
    return pkChar->m_bTitleShown != 0 && pkChar->GetState() != kStateFour;
}

bool HasGuild(const Char* pkChar) {
    return pkChar->IsPlayer() && pkChar->m_uiGuildId != 0;
}

bool IsAcademyMember(const Char* pkChar) {
    return pkChar->m_ucAcademyRank == 1;
}

std::uint32_t MainGuildId() {
    // 0 stands for no guild as well as for no main character yet, so callers must not take two
    // zeros for the same guild.
    return g_PKMAINCHAR != nullptr ? g_PKMAINCHAR->m_uiGuildId : 0;
}

// ItemNode
//   The node of the dropped item, or null.
NiNode* ItemNode(std::uint16_t usHandle) {
    const GroundItemEntry* pkEntry = g_kGroundItems.FindByHandle(usHandle);
    return pkEntry != nullptr ? static_cast<NiNode*>(pkEntry->m_spNode) : nullptr;
}

const MiniHouseObjectView* FindHouseObject(std::uint16_t usId) {
    const MiniHouseNodeTree* pkTree = GetWorldGameHooks().GetMiniHouseNodeTree();
    if (pkTree == nullptr) {
        return nullptr;
    }
    const auto kIt = pkTree->find(usId);
    return kIt != pkTree->end() ? kIt->second : nullptr;
}

COLORREF MonsterColour(const Char* pkChar) {
    WorldGameHooks& kHooks = GetWorldGameHooks();
    const std::uint32_t uiMainGuild = MainGuildId();
    if (const auto* pkMap = kHooks.GetGuildRelationMap()) {
        const auto kIt = pkMap->find(pkChar->GetHandle());
        // The map gives a guild id for the monster's handle. The test against 0 matters: without
        // it a monster entered with guild 0 would match a player who has no guild. This check
        // comes first, so a monster of the player's own guild is never shown as hostile.
        if (kIt != pkMap->end() && kIt->second != 0 && kIt->second == uiMainGuild) {
            return CharNamePlate::kPlayerColour;
        }
    }
    const GuildDataView* pkGuild = kHooks.GetMyGuildData();
    if (pkGuild != nullptr && pkGuild->uiWarState == kAtWar && pkChar->m_uiGuildId != uiMainGuild) {
        return CharNamePlate::kHostileColour;
    }
    if (MobKind(pkChar) == kNpcColouredKind) {
        return CharNamePlate::kNpcColour;
    }
    // Both values are made signed before the subtraction, since a monster below the player's level
    // must give a negative number.
    const int iDifference = static_cast<int>(pkChar->GetMobRowValue66()) -
                            static_cast<int>(PlayerData::Get().GetLevel());
    // With a row value of 10 against player level 14 the difference is -4: it misses 6, 3 and -2,
    // reaches -5 and gives 0x00FF00, green. A difference of 3 stops at the second row.
    for (const LevelColour& kRow : kLevelColours) {
        if (iDifference >= kRow.m_iThreshold) {
            return kRow.m_uiColour;
        }
    }
    return CharNamePlate::kMissingColour;
}

} // namespace

float PlateAlpha(float fDistance) {
    if (fDistance < kPlateFadeStart) {
        return 1.0f;
    }
    if (fDistance <= kPlateFadeEnd) {
        // Falls in a straight line from 1 at the start of the fade to 0 at its end, so there is no
        // jump at either limit; halfway between them gives 0.5.
        return 1.0f - (fDistance - kPlateFadeStart) / (kPlateFadeEnd - kPlateFadeStart);
    }
    return 0.0f;
}

bool ShouldShowCharName(std::uint16_t usHandle, const NiCamera* pkSceneCamera) {
    Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    // These conditions hold for every character, even the target. One in the store state gets a
    // sign instead of a plate.
    if (pkChar == nullptr || !pkChar->IsShown() || pkChar->m_ucHideName == 1 ||
        !WithinRange(pkSceneCamera, pkChar->GetPosition()) || pkChar->GetState() == kStoreState) {
        return false;
    }
    const bool bTarget = g_PKMAINCHAR != nullptr && g_PKMAINCHAR->m_usTargetHandle == usHandle;
    // The target and the character under the mouse skip the name options, so their names show even
    // when the option for their kind is off.
    if (!bTarget && GetWorldGameHooks().GetCharUnderMouse() != usHandle) {
        const SystemOptionBlock& kOptions = GetSystemOptionBlock();
        std::uint8_t ucOption = 0;
        // The order settles overlaps: a character that is both an NPC and an active mob follows
        // the NPC option, as GetNameColour also tests for NPCs first.
        if (pkChar->IsNpc()) {
            ucOption = kOptions.m_ucNpcName;
        } else if (pkChar->IsMobActive()) {
            ucOption = kOptions.m_ucMonName;
        } else if (pkChar == g_PKMAINCHAR) {
            ucOption = kOptions.m_ucMyChrName;
        } else {
            ucOption = kOptions.m_ucOtChrName;
        }
        if (ucOption == 0) {
            return false;
        }
    }
    if (pkChar->UpdateSpectralGlow() == 0) {
        return false;
    }
    if (pkChar->IsMobActive()) {
        const std::uint32_t uiKind = MobKind(pkChar);
        if (std::find(std::begin(kNamelessKinds), std::end(kNamelessKinds), uiKind) !=
            std::end(kNamelessKinds)) {
            return false;
        }
    }
    return true;
}

bool ShouldShowGroundItemName(std::uint16_t usHandle, const NiCamera* pkSceneCamera) {
    NiNode* pkNode = ItemNode(usHandle);
    if (pkNode == nullptr || !WithinRange(pkSceneCamera, pkNode->GetTranslate())) {
        return false;
    }
    // With the option off, only the item picked by the mouse keeps its name.
    return GetSystemOptionBlock().m_ucItName != 0 ||
           GetWorldGameHooks().GetPickedGroundItem() == usHandle;
}

bool ShouldShowMiniHouseObjectName(std::uint16_t usId, const NiCamera* pkSceneCamera) {
    const MiniHouseObjectView* pkObject = FindHouseObject(usId);
    // No option is consulted here: existence, a node and the range decide alone.
    return pkObject != nullptr && pkObject->pkNode != nullptr &&
           WithinRange(pkSceneCamera, pkObject->pkNode->GetWorldTranslate());
}

// NamePlate -------------------------------------------------------------------------------

NamePlate::~NamePlate() = default;

void NamePlate::Update(float fTime, NiCamera* pkSceneCamera, NiCamera* pkLayerCamera) {
    NiPoint3 kAnchor;
    NiPoint3 kFadePoint;
    // Without an anchor the plate is left exactly as it was; taking it away is up to IsValid and
    // its owner.
    if (!m_spNode || pkSceneCamera == nullptr || !FindAnchor(kAnchor, kFadePoint)) {
        return;
    }
    const NiPoint3 kEye = pkSceneCamera->GetWorldLocation();
    // The fade uses the object's own point, not the raised anchor, so that it matches the distance
    // tested by the ShouldShow functions.
    SetAlpha(PlateAlpha((kFadePoint - kEye).Length()));

    float fWidth = 0.0f;
    float fHeight = 0.0f;
    KtUiCamera::GetScreenSize(pkLayerCamera, fWidth, fHeight);
    NiPoint3 kScreen;
    // The scene camera projects the point, but onto the size of the layer's screen, since the node
    // lives in the layer's scene. A point that cannot be projected hides the plate.
    if (!KtUiCamera::WorldToScreen(pkSceneCamera, fWidth, fHeight, kAnchor, kScreen)) {
        m_spNode->SetAppCulled(true);
        return;
    }
    // Undoes the hiding of an earlier frame, or the plate would stay hidden after coming back into
    // view.
    m_spNode->SetAppCulled(false);
    const bool b3D = GetSystemOptionBlock().m_ucNamePanel3D != 0;
    if (b3D) {
        // A smaller y is higher on the screen, so the subtraction raises the plate; the player's
        // own goes up by a further kOwnLift.
        kScreen.y -= kLift3D;
        if (IsOwnPlate()) {
            kScreen.y -= kOwnLift;
        }
    }
    m_spNode->SetTranslate(kScreen);
    if (b3D) {
        // The ratio grows from 0 at the eye to 1 at kPlateFadeStart and is capped there, so the
        // scale shrinks from 1 to 1 - kScaleDrop and then stays put while the plate fades.
        const float fRatio = std::min((kAnchor - kEye).Length() / kPlateFadeStart, 1.0f);
        m_spNode->SetScale(std::fabs(1.0f - fRatio * kScaleDrop));
    }
    m_kScreenAnchor = kScreen;
    m_spNode->Update(fTime);
}

void NamePlate::AttachSprite(TextSprite* pkSprite, const TextSpriteDesc& kDesc) {
    // The text is set before the node is asked for. A sprite without a node is not hung, but its
    // description can still be compared later. The plate's own node must already exist.
    pkSprite->SetText(kDesc);
    if (pkSprite->GetNode() != nullptr) {
        m_spNode->AttachChild(pkSprite->GetNode());
    }
}

// CharNamePlate ---------------------------------------------------------------------------

std::string CharNamePlate::GetDisplayName(const Char* pkChar) {
    const char* pcName = pkChar->GetName();
    if (pkChar->GetState() != kStateFour) {
        return pcName;
    }
    char acText[kTextSize];
    // In this state the name is set into a format from the display texts; in any other the plain
    // name is used.
    FormatDisplayText(acText, sizeof(acText), GetTextData(kStateFourNameText), pcName);
    return acText;
}

std::string CharNamePlate::GetTitleText(const Char* pkChar) {
    if (pkChar->m_bTitleShown == 0) {
        return std::string();
    }
    // The title may fill its array without a terminator, hence the bounded length. The trailing
    // space separates it from the name and counts in the measured width.
    return std::string(pkChar->m_szTitle, strnlen(pkChar->m_szTitle, Char::kTitleSize)) + " ";
}

std::string CharNamePlate::GetGuildText(const Char* pkChar) {
    const char* pcGuild = GetWorldGameHooks().FindGuildName(pkChar->m_uiGuildId);
    // An empty text tells Init to make no guild line.
    if (pcGuild == nullptr) {
        return std::string();
    }
    const std::string kGuild = ShortName(pcGuild);
    char acText[kTextSize];
    if (IsAcademyMember(pkChar)) {
        const char* pcAcademy = GetTextData(kAcademyText);
        // An academy member gets two brackets, the academy word and then the guild; a missing word
        // leaves the first bracket empty.
        std::snprintf(acText, sizeof(acText), "[%s][%s]", pcAcademy != nullptr ? pcAcademy : "",
                      kGuild.c_str());
    } else {
        std::snprintf(acText, sizeof(acText), "[%s]", kGuild.c_str());
    }
    return acText;
}

COLORREF CharNamePlate::GetNameColour(const Char* pkChar) {
    if (pkChar == nullptr) {
        return kMissingColour;
    }
    // The tests run from the most specific to the most general, and the first match wins. The
    // player's own character is settled before any relation is asked for.
    if (pkChar == g_PKMAINCHAR) {
        return kOwnColour;
    }
    if (pkChar->IsNpc()) {
        return kNpcColour;
    }
    if (pkChar->IsGatherObject()) {
        return kGatherColour;
    }
    if (!pkChar->IsMobActive()) {
        // Hostility is tested before the party, so a hostile party member shows as hostile.
        if (g_PKMAINCHAR != nullptr &&
            g_PKMAINCHAR->GetRelationTo(pkChar) == MainChar::kRelationHostile) {
            return kHostileColour;
        }
        return GetWorldGameHooks().FindPartyMember(pkChar->GetName()) ? kPartyColour
                                                                      : kPlayerColour;
    }
    return MonsterColour(pkChar);
}

COLORREF CharNamePlate::GetGuildColour(const Char* pkChar) {
    if (pkChar == nullptr || IsAcademyMember(pkChar)) {
        return kGuildColour;
    }
    const GuildDataView* pkGuild = GetWorldGameHooks().GetMyGuildData();
    if (pkGuild == nullptr) {
        return kGuildColour;
    }
    bool bAny = false;
    for (const GuildDataView::Relation& kRelation : pkGuild->kRelations) {
        if (kRelation.uiGuildId == pkChar->m_uiGuildId) {
            if (kRelation.ucKind == kAllyRelation) {
                return kAllyGuildColour;
            }
            // The search goes on after a relation of another kind, because a later row may still
            // name the same guild as an ally, and that wins.
            bAny = true;
        }
    }
    return bAny ? kOtherGuildColour : kGuildColour;
}

bool CharNamePlate::Init(std::uint16_t usHandle, NameTextAtlas* pkAtlas) {
    m_usHandle = usHandle;
    const Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    // Fails before any node or sprite is made; only the handle has been stored by then.
    if (pkChar == nullptr || pkAtlas == nullptr) {
        return false;
    }
    m_spNode = new NiNode;
    m_spName = new TextSprite(pkAtlas);
    m_spTitle = nullptr;
    m_spGuild = nullptr;

    TextSpriteDesc kName;
    // Text and colour stay in the sprite's description, where TextChanged and ColourChanged later
    // compare them with fresh values.
    kName.m_kText = GetDisplayName(pkChar);
    kName.m_uiColour = GetNameColour(pkChar);

    if (HasTitle(pkChar)) {
        TextSpriteDesc kTitle;
        kTitle.m_kText = GetTitleText(pkChar);
        kTitle.m_uiColour = kTitleColour;
        std::int32_t iNameWidth = 0;
        std::int32_t iTitleWidth = 0;
        std::int32_t iHeight = 0;
        pkAtlas->MeasureText(kName.m_kText.c_str(), iNameWidth, iHeight);
        pkAtlas->MeasureText(kTitle.m_kText.c_str(), iTitleWidth, iHeight);
        // Side by side, centred over the anchor, the title on the left.
        kName.m_fOffsetX = static_cast<float>(iTitleWidth / 2);
        // With a name 60 wide and a title 40 wide, the name moves to +20 and the title to -30. The
        // title then covers -50 to -10 and the name -10 to 50, so the pair is centred on 0.
        kTitle.m_fOffsetX = static_cast<float>(-(iNameWidth / 2));
        m_spTitle = new TextSprite(pkAtlas);
        AttachSprite(m_spTitle, kTitle);
    }
    // The name is attached after the title branch because that branch sets its offset.
    AttachSprite(m_spName, kName);

    if (HasGuild(pkChar)) {
        TextSpriteDesc kGuild;
        kGuild.m_kText = GetGuildText(pkChar);
        if (!kGuild.m_kText.empty()) {
            kGuild.m_uiColour = GetGuildColour(pkChar);
            std::int32_t iWidth = 0;
            std::int32_t iHeight = 0;
            pkAtlas->MeasureText(kGuild.m_kText.c_str(), iWidth, iHeight);
            kGuild.m_fOffsetY = -(static_cast<float>(iHeight) + kGuildLineGap);
            m_spGuild = new TextSprite(pkAtlas);
            AttachSprite(m_spGuild, kGuild);
        }
    }
    return true;
}

bool CharNamePlate::TextChanged() {
    const Char* pkChar = CharManager::GetInstance().FindByHandle(m_usHandle);
    if (pkChar == nullptr) {
        // A missing character is not reported as a text change; IsValid still turns false through
        // ShouldShowCharName.
        return false;
    }
    if (!m_spName || m_spName->GetDesc().m_kText != GetDisplayName(pkChar)) {
        return true;
    }
    if (HasTitle(pkChar)) {
        if (!m_spTitle || m_spTitle->GetDesc().m_kText != GetTitleText(pkChar)) {
            return true;
        }
    } else if (m_spTitle) {
        // A title sprite left over after the title went away also counts as a change.
        return true;
    }
    if (HasGuild(pkChar)) {
        return !m_spGuild || m_spGuild->GetDesc().m_kText != GetGuildText(pkChar);
    }
    // Without a guild, the plate is out of date only if it still has a guild line.
    return static_cast<bool>(m_spGuild);
}

bool CharNamePlate::ColourChanged() {
    const Char* pkChar = CharManager::GetInstance().FindByHandle(m_usHandle);
    if (pkChar == nullptr) {
        return false;
    }
    // Sprites the plate does not have are skipped; their appearing or going is for TextChanged to
    // notice. A new level, party or war state shows up here as a different colour.
    return (m_spName && m_spName->GetDesc().m_uiColour != GetNameColour(pkChar)) ||
           (m_spTitle && m_spTitle->GetDesc().m_uiColour != kTitleColour) ||
           (m_spGuild && m_spGuild->GetDesc().m_uiColour != GetGuildColour(pkChar));
}

bool CharNamePlate::IsValid(const NiCamera* pkSceneCamera) {
    // Any one reason is enough to drop the plate. The comparisons run first, so the visibility
    // test is reached only by plates that are still up to date.
    return !TextChanged() && !ColourChanged() && ShouldShowCharName(m_usHandle, pkSceneCamera);
}

void CharNamePlate::SetAlpha(float fAlpha) {
    for (TextSprite* pkSprite :
         {static_cast<TextSprite*>(m_spName), static_cast<TextSprite*>(m_spTitle),
          static_cast<TextSprite*>(m_spGuild)}) {
        // The title and guild sprites are optional, so null entries are expected.
        if (pkSprite != nullptr) {
            pkSprite->SetAlpha(fAlpha);
        }
    }
}

bool CharNamePlate::FindAnchor(NiPoint3& rkAnchor, NiPoint3& rkFadePoint) const {
    const Char* pkChar = CharManager::GetInstance().FindByHandle(m_usHandle);
    if (pkChar == nullptr) {
        return false;
    }
    // The anchor follows the name tag point, while the fade uses the character's position, the
    // same point the range test measures.
    pkChar->GetNameTagPosition(rkAnchor);
    rkAnchor.z += kCharAnchorLift;
    rkFadePoint = pkChar->GetPosition();
    return true;
}

bool CharNamePlate::IsOwnPlate() const {
    return g_PKMAINCHAR != nullptr && g_PKMAINCHAR->GetHandle() == m_usHandle;
}

// GroundItemNamePlate ---------------------------------------------------------------------

COLORREF GroundItemNamePlate::GetGradeColour(std::uint16_t usItemId) {
    std::uint32_t uiGrade = 0;
    // A missing row has a colour of its own, while a grade past the table falls back to grade 0.
    // Grade 3 gives 0x0080FF, and grade 9 gives white.
    if (!RowU32(GetItemInfo(usItemId), kGradeOffset, uiGrade)) {
        return kNoRowColour;
    }
    return uiGrade < std::size(kGradeColours) ? kGradeColours[uiGrade] : kGradeColours[0];
}

bool GroundItemNamePlate::Init(std::uint16_t usHandle, NameTextAtlas* pkAtlas) {
    m_usHandle = usHandle;
    const GroundItemEntry* pkEntry = g_kGroundItems.FindByHandle(usHandle);
    if (pkEntry == nullptr || pkAtlas == nullptr) {
        return false;
    }
    m_spNode = new NiNode;
    m_spName = new TextSprite(pkAtlas);
    TextSpriteDesc kDesc;
    const char* pcName = GroundItemManager::GetItemName(pkEntry);
    // A std::string must not be built from a null pointer, so an item without a name gets an empty
    // text.
    kDesc.m_kText = pcName != nullptr ? pcName : "";
    kDesc.m_uiColour = GetGradeColour(pkEntry->m_usItemId);
    AttachSprite(m_spName, kDesc);
    return true;
}

bool GroundItemNamePlate::IsValid(const NiCamera* pkSceneCamera) {
    // Only visibility is checked again: an item's text and colour stay as Init set them for the
    // life of the plate.
    return ShouldShowGroundItemName(m_usHandle, pkSceneCamera);
}

void GroundItemNamePlate::SetAlpha(float fAlpha) {
    if (m_spName) {
        m_spName->SetAlpha(fAlpha);
    }
}

bool GroundItemNamePlate::FindAnchor(NiPoint3& rkAnchor, NiPoint3& rkFadePoint) const {
    NiNode* pkNode = ItemNode(m_usHandle);
    if (pkNode == nullptr) {
        return false;
    }
    // The unraised point is kept for the fade and only the anchor is lifted, so the fade matches
    // the range test.
    rkFadePoint = pkNode->GetTranslate();
    rkAnchor = rkFadePoint;
    rkAnchor.z += kItemAnchorLift;
    return true;
}

// MiniHouseObjectNamePlate ----------------------------------------------------------------

std::string MiniHouseObjectNamePlate::GetLabelText(const MiniHouseObjectView& kObject) {
    char acText[kTextSize];
    // The owner's name may lack a terminator, so it passes through ShortName; that temporary
    // string lives until the call ends. Owner Ann and object Chair give "[Ann] Chair", and longer
    // text is cut at 255 characters.
    std::snprintf(acText, sizeof(acText), "[%s] %s", ShortName(kObject.acOwnerName).c_str(),
                  kObject.kName.c_str());
    return acText;
}

bool MiniHouseObjectNamePlate::Init(std::uint16_t usHandle, NameTextAtlas* pkAtlas) {
    m_usHandle = usHandle;
    const MiniHouseObjectView* pkObject = FindHouseObject(usHandle);
    if (pkObject == nullptr || pkAtlas == nullptr) {
        return false;
    }
    m_spNode = new NiNode;
    m_spLabel = new TextSprite(pkAtlas);
    TextSpriteDesc kDesc;
    // The label is built once; IsValid does not compare it with the object's current names.
    kDesc.m_kText = GetLabelText(*pkObject);
    kDesc.m_uiColour = kLabelColour;
    AttachSprite(m_spLabel, kDesc);
    return true;
}

bool MiniHouseObjectNamePlate::IsValid(const NiCamera* pkSceneCamera) {
    return ShouldShowMiniHouseObjectName(m_usHandle, pkSceneCamera);
}

void MiniHouseObjectNamePlate::SetAlpha(float fAlpha) {
    if (m_spLabel) {
        m_spLabel->SetAlpha(fAlpha);
    }
}

bool MiniHouseObjectNamePlate::FindAnchor(NiPoint3& rkAnchor, NiPoint3& rkFadePoint) const {
    const MiniHouseObjectView* pkObject = FindHouseObject(m_usHandle);
    if (pkObject == nullptr || pkObject->pkNode == nullptr) {
        return false;
    }
    rkFadePoint = pkObject->pkNode->GetWorldTranslate();
    // A child called "Name" marks the exact place for the label, so its position is used without a
    // lift. Objects without one get the label kLabelLift above their own node.
    if (NiAVObject* pkLabel = pkObject->pkNode->FindObjectByName("Name")) {
        rkAnchor = pkLabel->GetWorldTranslate();
    } else {
        rkAnchor = rkFadePoint;
        rkAnchor.z += kLabelLift;
    }
    return true;
}
