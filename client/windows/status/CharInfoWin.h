#pragma once

// The character status window, built from "Game\ChrStatus.nif": every value of the player's
// own character (name, class and level, worn title, guild, experience, honour, kill points, the
// five stats with their spent points, the six combat values, HP, SP and the free points),
// redrawn every shown frame. Its buttons spend a free stat point or take one back (while the
// bag holds a stat-reload item), open the titles window, toggle the stat detail panel, open the
// card collection and the help window. Once the server has sent passive-skill bonus tables
// (department 4 command 223), the combat values are drawn from them instead.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/services/StatPointRequester.h"
#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinText.h"
#include "engine/core/object/NiRefPtr.h"

class CharTitleWin;
class KtFrameWork;
class StatDetailWin;
class StatTitleWin;

class CharInfoWin : public KtWinFrame, public StatPointListener {
    NiDeclareTypeRecord(CharInfoWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The commands: 8 the stat title window, 9-13 the raising and 14-18 the lowering buttons
    // (Str, Dex, Con, Int, Men), 19 the titles window, 20 the stat detail panel, 21 the help
    // window, 22 the card collection.
    static constexpr std::uint32_t kStatTitleCommand = 8;
    static constexpr std::uint32_t kFirstRaiseCommand = 9;
    static constexpr std::uint32_t kFirstLowerCommand = 14;
    static constexpr std::uint32_t kTitleWinCommand = 19;
    static constexpr std::uint32_t kStatDetailCommand = 20;
    static constexpr std::uint32_t kHelpCommand = 21;
    static constexpr std::uint32_t kCollectCommand = 22;

    static constexpr const char* kLayoutFile = "Game\\ChrStatus.nif";
    static constexpr const char* kWindowName = "CharInfoWin";
    static constexpr std::uint32_t kSheetTextureSlot = 4;
    static constexpr int kFontSlot = 7;
    // The stat detail panel's skin (shared texture 1) and margins.
    static constexpr std::uint32_t kStatDetailTextureSlot = 1;
    static constexpr std::uint32_t kStatDetailMargin = 7;

    // The display texts of the window's own captions and tooltips (first table unless named).
    static constexpr std::uint32_t kTitleText = 3606503135;
    static constexpr std::uint32_t kTitleButtonText = 473839482;
    static constexpr std::uint32_t kRaiseToolTip2 = 3313531275;
    static constexpr std::uint32_t kCollectToolTip2 = 4280839035;
    static constexpr std::uint32_t kCollectText2 = 2158787520;
    static constexpr std::uint32_t kStatDetailText = 3925360931;

    // The stats in the window's order (Str, Dex, Con, Int, Men): the index the server's stat
    // requests and the spent-point bytes use, and the player's stat record index.
    static constexpr std::uint32_t kStatCount = 5;
    static constexpr std::uint8_t kRequestIndex[kStatCount] = {0, 2, 1, 3, 4};
    static constexpr std::uint32_t kStatRecordIndex[kStatCount] = {0, 2, 1, 3, 5};

    // The player's stat record indices of the combat values.
    static constexpr std::uint32_t kWeaponMinStat = 6;
    static constexpr std::uint32_t kWeaponMaxStat = 7;
    static constexpr std::uint32_t kArmourStat = 8;
    static constexpr std::uint32_t kToHitStat = 9;
    static constexpr std::uint32_t kToBlockStat = 10;
    static constexpr std::uint32_t kMagicMinStat = 11;
    static constexpr std::uint32_t kMagicMaxStat = 12;
    static constexpr std::uint32_t kMagicResStat = 13;

    // The value kinds of the passive-skill bonus entries.
    static constexpr std::uint8_t kBonusWeaponMin = 28;
    static constexpr std::uint8_t kBonusWeaponMax = 29;
    static constexpr std::uint8_t kBonusMagicMin = 30;
    static constexpr std::uint8_t kBonusMagicMax = 31;
    static constexpr std::uint8_t kBonusArmour = 32;
    static constexpr std::uint8_t kBonusMagicRes = 33;
    static constexpr std::uint8_t kBonusToBlock = 35;

    // The passive-skill message (department 4 command 223): u16 skill id, u16 HP step x 10,
    // u16 entry count, then the entries {u8 step, u8 kind, u32 value}.
    static constexpr std::uint16_t kPassiveDepartment = 4;
    static constexpr std::uint16_t kPassiveCommand = 223;
    static constexpr std::size_t kPassiveHeaderSize = 6;
    static constexpr std::size_t kBonusEntrySize = 6;
    // The passive skill row's internal name, and the names (without their two-character
    // suffix) of the three skills that change the combat values.
    static constexpr std::size_t kPassiveNameOffset = 2;
    static constexpr const char* kMoveEvasion = "MoveEvasion";
    static constexpr const char* kStrongFury = "StrongFury";
    static constexpr const char* kStrongEndure = "StrongEndure";

    // The value texts, one per value node of the layout.
    enum ValueText : std::uint32_t {
        VALUE_TITLE,     // "SubNameTxt"
        VALUE_JOB,       // "JobTxt"
        VALUE_GUILD,     // "GuildTxt"
        VALUE_HP,        // "HPNum"
        VALUE_SP,        // "SPNum"
        VALUE_POINTS,    // "PointNum"
        VALUE_NAME,      // "sIDTxt"
        VALUE_EXP,       // "nExpVal"
        VALUE_STR,       // "StrNum"
        VALUE_DEX,       // "DexNum"
        VALUE_CON,       // "ConNum"
        VALUE_INT,       // "IntNum"
        VALUE_MEN,       // "MenNum"
        VALUE_WEAPON,    // "WPNum"
        VALUE_ARMOUR,    // "ACNum"
        VALUE_TO_HIT,    // "THNum"
        VALUE_TO_BLOCK,  // "TBNum"
        VALUE_MAGIC,     // "MANum"
        VALUE_MAGIC_RES, // "MRNum"
        VALUE_HONOUR,    // "honorVal"
        VALUE_KILLS,     // "KillPointVal"
        VALUE_RELOAD,    // "PointNum01"
        VALUE_COUNT
    };

    // One passive-skill bonus entry: the value of a kind at a step of lost HP.
    struct BonusEntry {
        std::uint8_t m_ucStep = 0;
        std::uint8_t m_ucKind = 0;
        std::uint32_t m_uiValue = 0;
    };

    // CharInfoWin
    //   Makes the stat point requester (the one the game reaches), with this window as its
    //   further listener; no controls, no title, no bonus data.
    CharInfoWin();

    // ~CharInfoWin
    //   The requester's wait cleared and the requester let go (the game's pointer to it
    //   dropped when it is this window's).
    ~CharInfoWin() override;

    // Update
    //   While shown: the frame's own, then Refresh.
    void Update(float fTime) override;

    // OnHide
    //   Hides the titles window when there is one, then the frame's own (the close sound).
    void OnHide() override;

    // OnCommand
    //   The commands above; others do nothing.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // OnStatPointEvent
    //   A refusal (24) goes with its "err: %d" text to the window's owner; the next frame shows
    //   the changed values.
    void OnStatPointEvent(std::uint32_t uiEvent, std::uint32_t uiValue,
                          const char* pcText) override;

    // ---- Virtual operations added ----

    // Create
    //   Builds the window with the owner as event target: shared texture 4, the layout, the
    //   frame from "Frame", "WinTitle" and every label and value node but the two kill-point
    //   nodes are required; the help button only with its node. Reads the worn title from the
    //   player's title list, places the window at the screen's left edge, centred vertically,
    //   and makes the stat detail panel. False at the first required part that fails (the
    //   children made so far are destroyed).
    virtual bool Create(KtFrameWork* pkOwner);

    // ---- Non-virtual operations ----

    // Refresh
    //   Every value from the player's data, in the window's eleven steps.
    void Refresh();

    // SetCurrentTitle
    //   The current title (id and the low 6 bits of the level byte); shown in the titles
    //   window's left column when that window exists.
    void SetCurrentTitle(std::uint8_t ucTitleId, std::uint8_t ucLevel);

    // SetJobText
    //   The class line becomes the class's display name ("" without a row).
    void SetJobText(std::uint8_t ucClassId);

    // ShowStatTitleWin / ShowTitleWin / ToggleStatDetail
    //   Commands 8, 19 and 20.
    void ShowStatTitleWin();
    void ShowTitleWin();
    void ToggleStatDetail();

    // ShowStatValue
    //   The colour rule (current against base: equal white, above green, below red) and "%d
    //   (+%d)" (current, spent), or "%d" without spent points. Nothing for a null text.
    static void ShowStatValue(KtWinText* pkText, std::int32_t iBase, std::int32_t iCurrent,
                              std::int32_t iSpent);

    // ShowStatRange
    //   The colour rule on the minimums and "%d" for an equal range, else "%d ~ %d". Nothing
    //   for a null text.
    static void ShowStatRange(KtWinText* pkText, std::int32_t iBaseMin, std::int32_t iCurrentMin,
                              std::int32_t iCurrentMax);

    // ---- Passive skills ----

    // SetPassiveReceived / AddPassiveSkill / SetBonusStep / SetBonusEntry
    //   The passive-skill message's parts: the flag that replaces the ordinary combat values
    //   for good, the skill id (kept once), the HP step (the value / 10), and an entry that
    //   overwrites the one of the same step and kind or is appended.
    void SetPassiveReceived(bool bReceived) { m_bPassiveReceived = bReceived; }
    void AddPassiveSkill(std::uint16_t usSkillId);
    void SetBonusStep(std::uint32_t uiStepTimesTen) { m_uiBonusStep = uiStepTimesTen / 10; }
    void SetBonusEntry(const BonusEntry& kEntry);

    // FindBonusEntry
    //   The first entry whose step is the low byte of uiStep and whose kind is ucKind; null
    //   when none.
    const BonusEntry* FindBonusEntry(std::uint32_t uiStep, std::uint8_t ucKind) const;

    // ShowPassiveSkillStats
    //   The six combat texts for one "PassiveSkill.brn" row: its name without the last two
    //   characters decides ("StrongFury" the weapon class and magic attack, "StrongEndure" the
    //   armour class and magic resistance by the lost-HP step, "MoveEvasion" the to-block while
    //   moving); the others show the ordinary values. Another name writes nothing. A value the
    //   table lacks, an HP step of 0 and a maximum HP of 0 show the ordinary value.
    void ShowPassiveSkillStats(const std::uint8_t* pucRecord, std::size_t uiSize);

    // LostHpStep
    //   (maximum HP - HP) / maximum HP x 100 / the HP step in floating point, truncated; false
    //   for an HP step or a maximum HP of 0.
    bool LostHpStep(std::int32_t& riKey) const;

    // ---- Access ----

    KtWinText* GetValueText(ValueText eText) const;
    KtWin* GetLowerButton(std::uint32_t uiStat) const;
    StatDetailWin* GetStatDetailWin() const { return m_pkStatDetail; }
    CharTitleWin* GetTitleWin() const { return m_pkTitleWin; }
    StatTitleWin* GetStatTitleWin() const { return m_pkStatTitleWin; }
    StatPointRequester& GetRequester() const { return *m_spRequester; }
    std::uint8_t GetCurrentTitleId() const { return m_ucTitleId; }
    std::uint8_t GetCurrentTitleLevel() const { return m_ucTitleLevel; }
    bool IsPassiveReceived() const { return m_bPassiveReceived; }
    std::uint32_t GetBonusStep() const { return m_uiBonusStep; }
    const std::vector<BonusEntry>& GetBonusEntries() const { return m_kBonusEntries; }
    const std::vector<std::uint16_t>& GetPassiveSkills() const { return m_kPassiveSkills; }

private:
    // CreateParts
    //   The steps of Create; false at the first required part that fails.
    bool CreateParts(KtFrameWork* pkOwner);

    // ShowExperience / ShowOrdinaryCombat / ShowPassiveCombat
    //   Refresh's experience line, and the six combat values ordinary or from the passive
    //   skills.
    void ShowExperience();
    void ShowOrdinaryCombat();
    void ShowPassiveCombat();

    // ShowCombatValue
    //   One combat text from the player's own values (ucKind a bonus kind naming it, 0 for
    //   to-hit).
    void ShowCombatValue(ValueText eText);

    NiRefPtr<KtWinText> m_aspValues[VALUE_COUNT];
    StatTitleWin* m_pkStatTitleWin;
    CharTitleWin* m_pkTitleWin;
    std::shared_ptr<StatPointRequester> m_spRequester;
    NiRefPtr<KtWin> m_aspLowerButtons[kStatCount];
    StatDetailWin* m_pkStatDetail;
    KtFrameWork* m_pkOwner;
    std::uint8_t m_ucTitleId;
    std::uint8_t m_ucTitleLevel;
    std::vector<BonusEntry> m_kBonusEntries;
    std::uint32_t m_uiBonusStep;
    std::vector<std::uint16_t> m_kPassiveSkills;
    bool m_bPassiveReceived;
};

// CreateCharInfoWin
//   A registered window made by Create with the owner; null, nothing registered, on failure.
CharInfoWin* CreateCharInfoWin(KtFrameWork* pkOwner);

// ApplyPassiveSkillMessage
//   The body of department 4 command 223 into the window: the received flag, the skill id,
//   the HP step, then every whole entry the body holds. A body shorter than its header
//   applies nothing; one shorter than its count applies the entries that fit. False, with one
//   trace line, for a body cut short.
bool ApplyPassiveSkillMessage(CharInfoWin& rkWin, const void* pvBody, std::uint32_t uiLength);
