#pragma once

// The gear of a dressed character in the sample data: a Fighter's armour of set 1 (body, legs
// and shoes, both genders) with a cape as sub item, a sword with two upgrade points, a shield,
// a helm, a pair of claws (the two-piece weapon kind 17) and an archer's bow (weapon type 10, what
// an archer shoots with); their "ItemInfo.brn" and
// "ItemViewInfo.brn" rows (the item rows carry the ids of kSampleGearItems among the sample's
// fixed items and are extended here), the "ItemViewEquipTypeInfo.brn" and "UpEffect.brn" rows,
// the hair parts of the "HairInfo.brn" rows, and the files they all name:
//   "ResItem\SteelSword.nif", "KiteShield.nif", "TwinClaws.nif", "HuntingBow.nif" (with their
//   ".dds"),
//   "ResItem\Male\IronHelm.nif" and "ResItem\Female\IronHelm.nif",
//   "ResChar\Fighter-m\set001.nif" and "-f" (WriteArmourSet), the set texture
//   "ResChar\Fighter-x\PlateArmour.dds", the cape "ResChar\Fighter-x\Cape.nif",
//   the upgrade texture effect "ResItem\UpgradeTexEff01.nif",
//   the hair detail textures "ResChar\HDetail\HairDetail<n>.tga" of the designed colours,
//   and the separate ponytail part "ResChar\<line>-x\Ponytail.nif" of every class line.
//
// The hair rows (485 bytes): after the 82 bytes of SampleLookTables.h, 82 the Joker line's
// availability (the Mage column again), then six part entries at 86, 151, 216, 289, 354 and
// 419 (an enabled byte, a 32-byte model name, a 32-byte texture name) with the two untinted
// part numbers (u32) at 281 and 285. Every hair shows the body's built-in parts "#Hair01" to
// "#Hair06" (not-enabled entries "Hair01".."Hair06"); the ponytail hair's sixth part is the
// enabled separate part "Ponytail".

#include <cstdint>
#include <string>

#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

// The item ids of the gear.
inline constexpr std::uint16_t kSampleArmourBodyId = 6001;
inline constexpr std::uint16_t kSampleArmourLegsId = 6002;
inline constexpr std::uint16_t kSampleArmourShoesId = 6003;
inline constexpr std::uint16_t kSampleSwordId = 6004;
inline constexpr std::uint16_t kSampleShieldId = 6005;
inline constexpr std::uint16_t kSampleHelmId = 6006;
inline constexpr std::uint16_t kSampleClawsId = 6007;
inline constexpr std::uint16_t kSampleBowId = 6008;

// The armour set the armour items name, the up-effect and equip-type ids of the rows.
inline constexpr std::uint32_t kSampleArmourSet = 1;
inline constexpr std::uint16_t kSampleUpEffectId = 1;
inline constexpr std::uint32_t kSampleHelmEquipType = 1;
// The helm's hair mask: the face and the first three hair parts stay shown.
inline constexpr std::uint8_t kSampleHelmHairMask = 0x8E;
// The attached effect and the texture effect of every level from 2.
inline constexpr std::uint8_t kSampleUpEffectAttached = 3;
inline constexpr std::uint8_t kSampleUpEffectTexture = 1;

// The hair row with the separate part, and which part it is.
inline constexpr std::uint32_t kSamplePonytailHair = 2;
inline constexpr std::uint32_t kSamplePonytailPart = 5;

// One gear item: its item-row fields past the sample's 110 bytes and its view row.
struct SampleGearItem {
    std::uint16_t id;
    const char* indexName;
    const char* displayName;
    std::uint32_t itemClass;
    std::uint32_t position;
    std::uint32_t weaponType;
    std::uint32_t weaponKind;
    std::uint32_t modelKind; // 1 a separate model, 2 an armour set part
    const char* model;
    const char* texture;
    std::uint16_t upEffect;
    std::uint32_t equipType;
    const char* subItem; // a sub item on sub-position 7 (the back), or null
};

inline constexpr SampleGearItem kSampleGearItems[] = {
    {kSampleArmourBodyId, "PlateArmour", "Plate Armour", 6, 7, 0, 0, 2, "", "PlateArmour", 0, 0,
     "Cape"},
    {kSampleArmourLegsId, "PlateLegs", "Plate Legs", 6, 19, 0, 0, 2, "", "PlateArmour", 0, 0,
     nullptr},
    {kSampleArmourShoesId, "PlateBoots", "Plate Boots", 6, 21, 0, 0, 2, "", "PlateArmour", 0, 0,
     nullptr},
    {kSampleSwordId, "SteelSword", "Steel Sword", 5, 12, 1, 0, 1, "SteelSword", "SteelSword",
     kSampleUpEffectId, 0, nullptr},
    {kSampleShieldId, "KiteShield", "Kite Shield", 7, 10, 2, 0, 1, "KiteShield", "KiteShield", 0, 0,
     nullptr},
    {kSampleHelmId, "IronHelm", "Iron Helm", 8, 1, 0, 0, 1, "IronHelm", "IronHelm", 0,
     kSampleHelmEquipType, nullptr},
    {kSampleClawsId, "TwinClaws", "Twin Claws", 5, 12, 16, 17, 1, "TwinClaws", "TwinClaws",
     kSampleUpEffectId, 0, nullptr},
    {kSampleBowId, "HuntingBow", "Hunting Bow", 5, 12, 10, 0, 1, "HuntingBow", "HuntingBow", 0, 0,
     nullptr},
};

// FindSampleGearItem
//   The gear item of the id; null for any other id.
const SampleGearItem* FindSampleGearItem(std::uint16_t id);

// AppendSampleGearItemInfo
//   For a gear id, the "ItemInfo.brn" fields after the sample's first 110 bytes: the equip
//   position at 110, the weapon split byte at 114, the weapon type at 223, the weapon kind at
//   227, the dual-effect byte at 231 and the pet flag at 381 (382 bytes in all). Nothing for
//   other ids.
void AppendSampleGearItemInfo(TableRecord& record, std::uint16_t id);

// AppendSampleGearItemView
//   For a gear id, the "ItemViewInfo.brn" fields after the icons (AppendSampleItemIcons): the
//   model kind at 166, model and texture names at 170 and 202, the set numbers at 234 and 238, the
//   ground scale (kSampleGroundItemScale) at 242, the up-effect id at 534, seven male sub items at
//   632 and seven female ones at 1108 (68 bytes: u32 sub-position, model and texture names) and the
//   equip-type id at 1584 (1588 bytes). Nothing for other ids.
void AppendSampleGearItemView(TableRecord& record, std::uint16_t id);

// BuildSampleEquipTypes
//   "ItemViewEquipTypeInfo.brn" (8 bytes: u32 id, cover bytes for body, legs and shoes, the
//   hair mask): the helm's row, then rows of ids from 1000 covering nothing, up to rows rows.
TableWriter BuildSampleEquipTypes(std::uint32_t version, std::uint32_t rows);

// BuildSampleUpEffects
//   "UpEffect.brn" (26 bytes: u16 id, the attached effect of level L at 1 + L, the texture
//   effect at 13 + L, 0xFF none): the gear's row, then rows of ids from 1000 with no effect, up
//   to rows rows.
TableWriter BuildSampleUpEffects(std::uint32_t version, std::uint32_t rows);

// AddSampleHairPartColumns / AppendSampleHairParts
//   The hair rows' columns and fields from byte 86 on, for the hair row's position.
void AddSampleHairPartColumns(TableWriter& writer);
void AppendSampleHairParts(TableRecord& record, std::uint32_t row);

// WriteSampleLookGear
//   The gear's files and the hair's files listed above, under folder; false with error naming
//   the file that failed.
bool WriteSampleLookGear(const std::string& folder, std::string& error);
