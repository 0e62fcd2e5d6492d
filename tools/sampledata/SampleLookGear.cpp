/*
 * Supplies the dressed character's gear twice over: as fields and rows for the tables, and as the
 * model and texture files those rows name. The Append functions continue a record that the caller
 * has already filled up to a fixed offset, so their field order and zero runs are the file layout.
 * The Build functions return whole tables, and WriteSampleLookGear builds simple box models in
 * memory and writes them out. The two halves meet only through names and numbers, such as
 * "SteelSword" or kSampleArmourSet, so a name changed in a row must also change where its file is
 * written.
 */
#include "tools/sampledata/SampleLookGear.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/scene/NiNode.h"
#include "tools/charmodels/CharModelWriter.h"
#include "tools/sampledata/SampleGroundItems.h"
#include "tools/sampledata/SampleLookTables.h"

namespace {

constexpr std::uint32_t kNameSize = 32;
constexpr std::uint32_t kSubItemEntries = 7;
// A sub-position of 4 bytes, then a model and a texture name of kNameSize each: 4 + 32 + 32 = 68.
constexpr std::uint32_t kSubItemEntrySize = 68;
// The sub-position of the cape: the back slot.
constexpr std::uint32_t kBackSubPosition = 7;
// Filler rows add their position to this; position 0 belongs to the designed row, so the first
// filler id is 1001.
constexpr std::uint32_t kFillerId = 1000;

// The colours of the designed hair colours' detail textures, in row order.
struct Rgb {
    std::uint8_t r, g, b;
};
constexpr Rgb kHairDetailColours[] = {
    {40, 32, 28},    {115, 72, 40}, {235, 205, 120}, {175, 55, 35},  {205, 205, 215},
    {150, 140, 130}, {60, 90, 210}, {60, 165, 80},   {145, 65, 185}, {225, 175, 45},
};
// The position in this list becomes the number in the texture's file name, and the hair colour
// table names its textures by row, so both lists need the same length and order.
static_assert(std::size(kHairDetailColours) == std::size(kSampleHairColors));

TableWriter Begin(std::uint32_t version) {
    TableWriter writer(version);
    writer.SetScrambled(true);
    return writer;
}

// A model root of the name holding its boxes, the first the one the item texture goes on.
struct GearBox {
    const char* name;
    NiPoint3 low;
    NiPoint3 high;
    NiColor colour;
};

// Boxes are attached first and in list order, which keeps the textured box the root's first child;
// the upgrade points follow as empty nodes. With upgradePoints = 0 none are added.
NiNodePtr GearModel(const char* name, const std::vector<GearBox>& boxes,
                    std::uint32_t upgradePoints = 0) {
    NiNodePtr root = new NiNode;
    root->SetName(name);
    for (const GearBox& box : boxes) {
        root->AttachChild(BuildBox(box.name, box.low, box.high, box.colour));
    }
    for (std::uint32_t w = 1; w <= upgradePoints; w++) {
        NiNodePtr point = new NiNode;
        char pointName[8];
        // Numbered from 1 and spaced 6 units along z: a sword with two points gets "WUP01" at z =
        // 6 and "WUP02" at z = 12, both within its blade, which runs from -2 to 18.
        std::snprintf(pointName, sizeof(pointName), "WUP%02u", w);
        point->SetName(pointName);
        point->SetTranslate(NiPoint3(0.0f, 0.0f, 6.0f * static_cast<float>(w)));
        root->AttachChild(point);
    }
    // Done last, when the boxes and points are all attached, so that the update starts from the
    // finished tree.
    root->Update(0.0f, true);
    return root;
}

bool WriteTexture(const std::string& folder, const std::string& relative, Rgb colour, bool tga,
                  std::string& error) {
    return WriteClientFile(folder, relative, TextureBytes(4, 4, colour.r, colour.g, colour.b, tga),
                           error);
}

// The relative path carries no extension: "ResItem\SteelSword" yields a ".nif" and a ".dds" side
// by side. The texture is written only if the model was, so error still describes the step that
// failed.
bool WriteModel(const std::string& folder, const std::string& relative, NiNode* model,
                Rgb textureColour, std::string& error) {
    return WriteSceneFile(folder, relative + ".nif", {model}, error) &&
           WriteTexture(folder, relative + ".dds", textureColour, false, error);
}

// A null name is written as an empty one, so the field is still appended and the fields after it
// keep their offsets.
void PutName(TableRecord& record, const char* name) {
    record.Text(name != nullptr ? name : "", kNameSize);
}

} // namespace

// The result points into the constant table, so callers neither free it nor need to copy it. Null
// doubles as the test for "not gear", on which both Append functions and the item table's id check
// rely.
const SampleGearItem* FindSampleGearItem(std::uint16_t id) {
    for (const SampleGearItem& item : kSampleGearItems) {
        if (item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

void AppendSampleGearItemInfo(TableRecord& record, std::uint16_t id) {
    const SampleGearItem* item = FindSampleGearItem(id);
    if (item == nullptr) {
        return;
    }
    // Bytes 110 to 381: position, split byte, the weapon type and kind, the dual-effect byte,
    // the pet flag last.
    record.U32(item->position).U8(0).Zeros(108).U32(item->weaponType).U32(item->weaponKind);
    record.U8(0).Zeros(149).U8(0);
}

void AppendSampleGearItemView(TableRecord& record, std::uint16_t id) {
    const SampleGearItem* item = FindSampleGearItem(id);
    if (item == nullptr) {
        return;
    }
    // Only armour parts name a set: "PlateLegs" with model kind 2 gets set 1, while the sword with
    // kind 1 gets 0 and is found by its model name.
    const std::uint32_t set = item->modelKind == 2 ? kSampleArmourSet : 0;
    // From byte 166 (the icons before it are the caller's): the model kind, the names, the set
    // numbers, the up-effect id at 534, the sub items from 632, the equip type at 1584.
    record.U32(item->modelKind);
    PutName(record, item->model);
    PutName(record, item->texture);
    // The 288 zeros run from byte 246 to 533 and the 96 from 536 to 631, so the sub items start at
    // 632.
    record.U32(set).U32(set).Float(kSampleGroundItemScale).Zeros(288).U16(item->upEffect).Zeros(96);
    // The first pass writes the male block and the second the female one, with the same content;
    // each is 7 x 68 = 476 bytes, which puts the second at 1108 and the equip type at 1584.
    for (int gender = 0; gender < 2; gender++) {
        std::uint32_t entries = 0;
        if (item->subItem != nullptr) {
            record.U32(kBackSubPosition);
            PutName(record, item->subItem);
            PutName(record, item->subItem);
            entries++;
        }
        // Unused entries are filled with zeros so that the block keeps its size: the cape leaves
        // six entries, 408 bytes, and an item without a sub item leaves all seven.
        record.Zeros((kSubItemEntries - entries) * kSubItemEntrySize);
    }
    record.U32(item->equipType);
}

TableWriter BuildSampleEquipTypes(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer = Begin(version);
    writer.AddColumn("Id", TableColumnType::U32, 4);
    writer.AddColumn("CoverBody", TableColumnType::U8, 1);
    writer.AddColumn("CoverLegs", TableColumnType::U8, 1);
    writer.AddColumn("CoverShoes", TableColumnType::U8, 1);
    writer.AddColumn("HairMask", TableColumnType::U8, 1);
    TableRecord helm;
    helm.U32(kSampleHelmEquipType).U8(0).U8(0).U8(0).U8(kSampleHelmHairMask);
    writer.AddRecord(helm);
    // Starts at 1 because the helm's row counts as the first; rows of 0 or 1 therefore still gives
    // the helm alone.
    for (std::uint32_t i = 1; i < rows; i++) {
        TableRecord record;
        record.U32(kFillerId + i).U8(0).U8(0).U8(0).U8(1);
        writer.AddRecord(record);
    }
    return writer;
}

TableWriter BuildSampleUpEffects(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer = Begin(version);
    writer.AddColumn("Id", TableColumnType::U16, 2);
    writer.AddColumn("Attached", TableColumnType::Text, 12);
    writer.AddColumn("Texture", TableColumnType::Text, 12);
    // The second condition forces the gear's row out even when rows is 0.
    for (std::uint32_t i = 0; i < rows || i == 0; i++) {
        TableRecord record;
        record.U16(static_cast<std::uint16_t>(i == 0 ? kSampleUpEffectId : kFillerId + i));
        // Byte 1 + L for L = 1 to 12 is the attached effect, 13 + L the texture effect; levels
        // below 2 never start one.
        std::uint8_t bytes[24];
        std::memset(bytes, 0xFF, sizeof(bytes));
        if (i == 0) {
            for (std::uint32_t level = 2; level <= 12; level++) {
                // The array begins after the 2-byte id, so level L sits at index L - 1 here and at
                // 12 + L - 1 for the texture: level 2 is indexes 1 and 13, record bytes 3 and 15,
                // and level 12 ends at index 23, the array's last.
                bytes[level - 1] = kSampleUpEffectAttached;
                bytes[12 + level - 1] = kSampleUpEffectTexture;
            }
        }
        record.Bytes(bytes, sizeof(bytes));
        writer.AddRecord(record);
    }
    return writer;
}

// Declares one column more than AppendSampleHairParts fills: the Joker value at byte 82 is written
// by the caller, and the appended fields start at byte 86.
void AddSampleHairPartColumns(TableWriter& writer) {
    writer.AddColumn("Joker", TableColumnType::U32, 4);
    for (std::uint32_t part = 1; part <= 6; part++) {
        const std::string stem = "Hair" + std::to_string(part);
        writer.AddColumn(stem + "Enabled", TableColumnType::U8, 1);
        writer.AddColumn(stem + "Model", TableColumnType::Text, kNameSize);
        writer.AddColumn(stem + "Texture", TableColumnType::Text, kNameSize);
        // Parts count from 1 here and from 0 in AppendSampleHairParts, so this matches its test
        // for part 2; both must put the two numbers after the same part, or every later field
        // shifts by 8 bytes.
        if (part == 3) {
            writer.AddColumn("UntintedA", TableColumnType::U32, 4);
            writer.AddColumn("UntintedB", TableColumnType::U32, 4);
        }
    }
    writer.AddColumn("Reserved", TableColumnType::U8, 1);
}

void AppendSampleHairParts(TableRecord& record, std::uint32_t row) {
    for (std::uint32_t part = 0; part < 6; part++) {
        char name[8];
        std::snprintf(name, sizeof(name), "Hair%02u", part + 1);
        // Compares the row's position, not its one-byte key, so exactly one row, position 2, gets
        // the separate part, in its sixth entry.
        if (row == kSamplePonytailHair && part == kSamplePonytailPart) {
            record.U8(1).Text("Ponytail", kNameSize).Text("Ponytail", kNameSize);
        } else {
            // The body's own "#Hair0n" node, with its own texture.
            record.U8(0).Text(name, kNameSize).Text("-", kNameSize);
        }
        if (part == 2) {
            record.U32(0).U32(0);
        }
    }
    record.U8(0);
}

// Stops at the first file that fails and returns false with that file's error; files written
// before it stay on disk.
bool WriteSampleLookGear(const std::string& folder, std::string& error) {
    const NiColor steel(0.75f, 0.78f, 0.85f);
    const NiColor gold(0.9f, 0.7f, 0.2f);
    NiNodePtr sword =
        GearModel("SteelSword",
                  {{"Blade", NiPoint3(-0.6f, -0.3f, -2.0f), NiPoint3(0.6f, 0.3f, 18.0f), steel},
                   {"Guard", NiPoint3(-2.5f, -0.6f, -2.5f), NiPoint3(2.5f, 0.6f, -1.5f), gold}},
                  2);
    NiNodePtr shield = GearModel(
        "KiteShield", {{"Plate", NiPoint3(-4.0f, -2.0f, -6.0f), NiPoint3(4.0f, -0.8f, 6.0f),
                        NiColor(0.8f, 0.15f, 0.1f)},
                       {"Boss", NiPoint3(-1.2f, -2.6f, -1.2f), NiPoint3(1.2f, -2.0f, 1.2f), gold}});
    NiNodePtr helm =
        GearModel("IronHelm", {{"Dome", NiPoint3(-4.6f, -5.6f, -6.0f), NiPoint3(4.6f, 4.2f, -1.0f),
                                NiColor(0.45f, 0.47f, 0.52f)}});
    // The bow stands along the hand's z like the sword's blade: the grip in the hand, the limbs
    // bent back above and below it, the string behind.
    const NiColor wood(0.45f, 0.27f, 0.12f);
    NiNodePtr bow =
        GearModel("HuntingBow",
                  {{"Grip", NiPoint3(-0.9f, -0.4f, -4.0f), NiPoint3(0.9f, 1.0f, 4.0f), wood},
                   {"UpperLimb", NiPoint3(-0.6f, -1.6f, 4.0f), NiPoint3(0.6f, 0.0f, 14.0f), wood},
                   {"LowerLimb", NiPoint3(-0.6f, -1.6f, -14.0f), NiPoint3(0.6f, 0.0f, -4.0f), wood},
                   {"String", NiPoint3(-0.15f, -2.6f, -13.5f), NiPoint3(0.15f, -2.3f, 13.5f),
                    NiColor(0.9f, 0.88f, 0.8f)}});
    // The chain writes from left to right. One helm model goes to both gender folders, with a
    // slightly different texture colour in each, and the file names repeat the model names in
    // kSampleGearItems.
    if (!WriteModel(folder, "ResItem\\SteelSword", sword, {200, 205, 220}, error) ||
        !WriteModel(folder, "ResItem\\KiteShield", shield, {210, 60, 40}, error) ||
        !WriteModel(folder, "ResItem\\Male\\IronHelm", helm, {120, 125, 140}, error) ||
        !WriteModel(folder, "ResItem\\Female\\IronHelm", helm, {140, 125, 130}, error) ||
        !WriteModel(folder, "ResItem\\HuntingBow", bow, {120, 75, 40}, error) ||
        !WriteItemModel(folder, "", "TwinClaws", "TwinClaws", true, 2, error) ||
        !WriteUpgradeTexEffect(folder, kSampleUpEffectTexture, error)) {
        return false;
    }
    // The Fighter's armour set, its texture and the cape, for both genders.
    NiNodePtr cape = GearModel("Cape", {{"CapeCloth", NiPoint3(-7.0f, 0.2f, -16.0f),
                                         NiPoint3(7.0f, 1.2f, 5.0f), NiColor(0.5f, 0.1f, 0.15f)}});
    for (const char* letter : {"m", "f"}) {
        const std::string dir = std::string("ResChar\\Fighter-") + letter + "\\";
        // The set number is the one the armour rows carry, and the texture written next is the
        // "PlateArmour" those rows name.
        if (!WriteArmourSet(folder, "Fighter", letter[0] == 'm' ? 1 : 0, kSampleArmourSet, true,
                            std::string(), error) ||
            !WriteTexture(folder, dir + "PlateArmour.dds", {70, 100, 170}, false, error) ||
            !WriteModel(folder, dir + "Cape", cape, {150, 30, 45}, error)) {
            return false;
        }
    }
    // The ponytail part of every class line and gender.
    for (const char* line : kCharLineFolders) {
        for (const char* letter : {"-m\\", "-f\\"}) {
            const std::string relative = std::string(line) + letter + "Ponytail";
            if (!WritePartFile(folder, relative, relative, error)) {
                return false;
            }
        }
    }
    // The detail textures of the designed hair colours ("HairDetail<n>", SampleLookTables).
    for (std::size_t i = 0; i < std::size(kHairDetailColours); i++) {
        // The number is the hair colour's row: row 3, the colour {175, 55, 35}, becomes
        // "HairDetail3.tga".
        if (!WriteTexture(folder, "ResChar\\HDetail\\HairDetail" + std::to_string(i) + ".tga",
                          kHairDetailColours[i], true, error)) {
            return false;
        }
    }
    return true;
}
