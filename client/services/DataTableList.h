#pragma once

// Every data table of the client, written once. The holders, their catalogue, the start-up list
// and the sample data are all generated from these lists, so a table is added or changed here
// and nowhere else.
//
// ZORVIK_STARTUP_TABLES (TABLE, TITLES) lists the tables of the start-up load in its order:
//   TABLE (row, Name, Kind, version, failure text)   a holder class NameHolder for "Name.brn"
//   TITLES (row, Name, version, record data size, failure text)
//                                                    the weapon-title and character-title
//                                                    tables, which are not holders
// ZORVIK_OTHER_TABLES (TABLE) lists the holders that are loaded elsewhere (row 0): the display
// texts before the start-up list, the word filters on first use, the skill tables and the font
// table of the font start-up.
//
// Kind is the holder's design: Plain (no post-load step), Colors (exactly 54 records), Texts
// (the display-text index), IdU16 and IdU8 (an index by the u16 or u8 at the start of each
// record). The failure text is what start-up shows when the table does not load; an empty text
// means that no message of the table's own is shown.

#define ZORVIK_STARTUP_TABLES(TABLE, TITLES)                                                       \
    TABLE(1, ClassName, Plain, 196, "ClassName.brn InitError!!")                                   \
    TABLE(2, RaceNameInfo, Plain, 148, "RaceNameInfo.brn InitError!!")                             \
    TABLE(3, MobInfo, IdU16, 1193, "MobInfo.brn InitError!!")                                      \
    TABLE(4, MobViewInfo, IdU16, 1161, "MobViewInfo.brn InitError!!")                              \
    TABLE(5, NPCViewInfo, Plain, 15448, "NPCViewInfo.brn InitError!!")                             \
    TABLE(6, Riding, IdU16, 5585, "Riding.brn InitError!!")                                        \
    TABLE(7, MapInfo, IdU16, 403, "MapInfo.brn InitError!!")                                       \
    TABLE(8, MapViewInfo, IdU16, 3167, "MapViewInfo.brn InitError!!")                              \
    TABLE(9, MobCoordinate, IdU16, 257, "MobCoordinate.brn InitError!!")                           \
    TABLE(10, ItemInfo, IdU16, 48899, "ItemInfo.brn InitError!!")                                  \
    TABLE(11, ItemViewInfo, IdU16, 79449, "ItemViewInfo.brn InitError!!")                          \
    TABLE(12, ItemViewEquipTypeInfo, Plain, 1082, "ItemViewEquipTypeInfo.brn InitError!!")         \
    TABLE(13, ActiveSkillGroup, Plain, 18, "ActiveSkillGroup.brn InitError!!")                     \
    TABLE(14, SetItem, Plain, 90, "SetItem.brn InitError!!")                                       \
    TABLE(15, SetItemView, Plain, 44, "SetItemView.brn InitError!!")                               \
    TABLE(16, SetItemEffect, Plain, 652, "SetItemEffect.brn InitError!!")                          \
    TABLE(17, UpgradeInfo, IdU16, 2603, "UpgradeInfo.brn InitError!!")                             \
    TABLE(18, ActionViewInfo, IdU8, 559, "ActionViewInfo.brn InitError!!")                         \
    TABLE(19, KingdomQuestDesc, Plain, 30, "KingdomQuestDesc.brn InitError!!")                     \
    TABLE(20, HairInfo, Plain, 14172, "HairInfo.brn InitError!!")                                  \
    TABLE(21, HairColorInfo, Plain, 197, "HairColorInfo.brn InitError!!")                          \
    TABLE(22, FaceInfo, Plain, 821, "FaceInfo.brn InitError!!")                                    \
    TABLE(23, WeaponAttrib, Plain, 308, "WeaponAttrib.brn InitError!!")                            \
    TABLE(24, AbState, IdU16, 3834, "AbState.brn InitError!!")                                     \
    TABLE(25, AbStateView, IdU16, 5642, "AbStateView.brn InitError!!")                             \
    TABLE(26, SubAbState, IdU16, 1068, "SubAbState.brn InitError!!")                               \
    TABLE(27, DamageSoundInfo, Plain, 3829, "DamageSoundInfo.brn InitError!!")                     \
    TITLES(28, WeaponTitleData, 1728, 64, "WeaponTitleData.brn InitError!!")                       \
    TITLES(29, CharacterTitleData, 2456, 172, "CharacterTitleData.brn InitError!!")                \
    TABLE(30, Produce, Plain, 6245, "Produce.brn InitError!!")                                     \
    TABLE(31, ProduceView, Plain, 1014, "ProduceView.brn InitError!!")                             \
    TABLE(32, Gather, Plain, 959, "Gather.brn InitError!!")                                        \
    TABLE(33, NpcDialogData, IdU16, 68, "NpcDialogData.brn InitError!!")                           \
    TABLE(34, GradeItemOption, Plain, 970, "GradeItemOption.brn InitError!!")                      \
    TABLE(35, UpEffect, Plain, 14887, "UpEffect.brn InitError!!")                                  \
    TABLE(36, ItemDismantle, Plain, 9530, "ItemDismantle.brn InitError!!")                         \
    TABLE(37, ColorInfo, Colors, 22, "ColorInfo.brn InitError!!")                                  \
    TABLE(38, MiniHouse, Plain, 440, "MiniHouse.brn InitError!!")                                  \
    TABLE(39, ItemShopView, Plain, 4146, "ItemShopView.brn InitError!!")                           \
    TABLE(40, ChargedEffect, Plain, 141, "ChargedEffect.brn InitError!!")                          \
    TABLE(41, MiniHouseFurniture, Plain, 1017, "MiniHouseFurniture.brn InitError!!")               \
    TABLE(42, MiniHouseObjAni, Plain, 625, "MiniHouseObjAni.brn InitError!!")                      \
    TABLE(43, MiniHouseEndure, Plain, 251, "MiniHouseEndure.brn InitError!!")                      \
    TABLE(44, WorldMapAvatarInfo, Plain, 37, "WorldMapAvatarInfo.brn InitError!!")                 \
    TABLE(45, MiniHouseFurnitureObjEffect, Plain, 4627,                                            \
          "MiniHouseFurnitureObjEffect.brn InitError!!")                                           \
    TABLE(46, TownPortal, Plain, 148, "TownPortal.brn InitError!!")                                \
    TABLE(47, EffectViewInfo, Plain, 117, "EffectViewInfo.brn InitError!!")                        \
    TABLE(48, GuildTournamentSkillDesc, Plain, 691, "GuildTournamentSkillDesc.brn InitError!!")    \
    TABLE(49, GuildTournamentSkill, Plain, 251, "GuildTournamentSkill.brn InitError!!")            \
    TABLE(50, GuildTournamentRequire, Plain, 24, "GuildTournamentRequire.brn InitError!!")         \
    TABLE(51, ActionEffectInfo, Plain, 333, "ActionEffectInfo.brn InitError!!")                    \
    TABLE(52, DiceDividind, Plain, 2686, "DiceDividind.brn InitError!!")                           \
    TABLE(53, MobRandomIdleAni, Plain, 10, "MobRandomIdleAni.brn InitError!!")                     \
    TABLE(54, GBHouse, Plain, 40, "GBHouse.brn InitError!!")                                       \
    TABLE(55, GBDICEDividind, Plain, 2686, "GBDICEDividind.brn InitError!!")                       \
    TABLE(56, CharacterTitleStateView, Plain, 538, "CharacterTitleStateView.brn InitError!!")      \
    TABLE(57, MHEmotion, Plain, 483, "MHEmotion.brn!!")                                            \
    TABLE(58, MobKillAnnounceText, IdU16, 140, "MobKillAnnounceText.brn InitError!!")              \
    TABLE(59, GTIView, Plain, 140, "GTIView.brn InitError!!")                                      \
    TABLE(60, DamageEffect, Plain, 134, "DamageEffect.brn InitError!!")                            \
    TABLE(61, MapWayPoint, Plain, 37, "MapWayPoint.brn InitError!!")                               \
    TABLE(62, MapLinkPoint, Plain, 43, "MapLinkPoint.brn InitError!!")                             \
    TABLE(63, BasicInfoTitle, Plain, 268, "BasicInfoTitle.brn InitError!!")                        \
    TABLE(64, BasicInfoLink, Plain, 1350, "BasicInfoLink.brn InitError!!")                         \
    TABLE(65, BasicInfoTip, Plain, 285, "BasicInfoTip.brn InitError!!")                            \
    TABLE(66, BasicInfoTipCycle, Plain, 1, "BasicInfoTipCycle.brn InitError!!")                    \
    TABLE(67, BelongTypeInfo, Plain, 70, "BelongTypeInfo.brn InitError!!")                         \
    TABLE(68, ChargedIconItem, IdU16, 741, "ChargedIconItem.brn InitError!!")                      \
    TABLE(69, ChargedMessageItem, IdU16, 44, "ChargedMessageItem.brn InitError!!")                 \
    TABLE(70, CollectCard, Plain, 126, "CollectCard.brn InitError!!")                              \
    TABLE(71, CollectCardView, Plain, 1177, "CollectCardView.brn InitError!!")                     \
    TABLE(72, CollectCardGroupDesc, Plain, 76, "CollectCardGroupDesc.brn InitError!!")             \
    TABLE(73, CollectCardReward, Plain, 273, "CollectCardReward.brn InitError!!")                  \
    TABLE(74, CollectCardTitle, Plain, 44, "CollectCardTitle.brn InitError!!")                     \
    TABLE(75, ScriptMsg, Plain, 440, "ScriptMsg.brn InitError!!")                                  \
    TABLE(76, AttendReward, IdU8, 152, "AttendReward.brn InitError!!")

#define ZORVIK_OTHER_TABLES(TABLE)                                                                 \
    TABLE(0, TextData, Texts, 385, "Text Data Initialize Fail!")                                   \
    TABLE(0, TextData2, Texts, 339, "Text Data2 Initialize Fail!")                                 \
    TABLE(0, SlanderFilter, Plain, 44, "FilterSlander InitError!!")                                \
    TABLE(0, EmotionFilter, Plain, 44, "")                                                         \
    TABLE(0, BadNameFilter, Plain, 18, "")                                                         \
    TABLE(0, ActiveSkill, IdU16, 139959, "")                                                       \
    TABLE(0, ActiveSkillView, IdU16, 27513, "")                                                    \
    TABLE(0, PassiveSkill, IdU16, 7168, "")                                                        \
    TABLE(0, PassiveSkillView, IdU16, 13247, "")                                                   \
    TABLE(0, FontSet, Plain, 156, "FontSet.brn InitError!!")

// Expands to nothing: passed for the kind of entry a generator skips.
#define ZORVIK_SKIP_TABLE(...)
