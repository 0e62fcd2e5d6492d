/*
 * Keeps the character's items in fixed arrays of counted pointers, one array per storage type and
 * two for storage 12, and answers lookups, counts and equip rules from them. A received list is
 * measured as a whole first, then may clear one storage, and then has its items created one by one
 * and placed by the 16-bit location each carries. A filled slot holds its own reference to its
 * item, so slots change through the shared store and release helpers and not by plain assignment.
 * The equip rules compare bytes of the items' table rows, and a field that cannot be read counts
 * as a mismatch there.
 */
#include "client/characters/Inventory.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "client/characters/ItemIndexName.h"
#include "client/services/BoundedReader.h"
#include "client/services/ChargedEffectHooks.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"
#include "platform/system/LittleEndian.h"

Inventory g_kInventory;

namespace {

// The item class of the left-hand items the requirement kind 7 asks for.
constexpr std::uint32_t kLeftHandClass = 7;

// The index names the counts and finds look for.
constexpr const char* kStatResetName = "FreeStatusReloadOne";
constexpr const char* kSkillResetName = "SkillReloadbundleOne";
constexpr const char* kLicenseClearName = "LicenseClear";
// Tested as a prefix, so an index name that merely begins with it matches; the three names above
// must match whole.
constexpr std::string_view kMVaultPrefix = "MVault";

// Where a house item keeps the key FindHouseItemByKey looks for: the u16 at record offset 3.
constexpr std::size_t kHouseKeyRecordOffset = 3;

// The name fields of the storage-12 lookup: the "ItemViewInfo.brn" row's name at 2, the
// "MiniHouse.brn" row's item name at 2 and its text at 34, 32 bytes each.
constexpr std::size_t kViewNameOffset = 2;
constexpr std::size_t kMiniHouseNameOffset = 2;
constexpr std::size_t kMiniHouseTextOffset = 34;
constexpr std::size_t kNameFieldSize = 32;

// The storage-12 sound name, kept between lookups.
char s_acSoundName[Inventory::kSoundNameSize] = "SFX_LearnSkill";
static_assert(sizeof("SFX_LearnSkill") <= Inventory::kSoundNameSize);

// The array's size is deduced from the argument, so the bound cannot drift from the storage. A
// negative index converted to unsigned becomes huge and gives null. The downcast holds because
// StoreInside, which fills the slots, accepts nothing but Item pointers.
template <std::uint32_t Size>
Item* SlotItem(CountedItem* const (&apkSlots)[Size], std::uint32_t uiIndex) {
    return uiIndex < Size ? static_cast<Item*>(apkSlots[uiIndex]) : nullptr;
}

// StoreInside
//   Stores the item when the index lies inside the storage; whether it did.
template <std::uint32_t Size>
bool StoreInside(CountedItem* (&apkSlots)[Size], Item* pkItem, std::uint32_t uiIndex) {
    if (uiIndex >= Size) {
        return false;
    }
    // A null item is stored like any other and empties the slot, and the result is still true. A
    // caller that wants to know whether an item went in has to test the pointer as well.
    AssignCountedItem(apkSlots[uiIndex], pkItem);
    return true;
}

template <std::uint32_t Size>
void ReleaseAll(CountedItem* (&apkSlots)[Size]) {
    for (CountedItem*& rpkSlot : apkSlots) {
        ReleaseCountedItem(rpkSlot);
    }
}

// ItemOfClass
//   The item when it has the class; null otherwise.
Item* ItemOfClass(Item* pkItem, std::uint32_t uiClass) {
    return pkItem != nullptr && pkItem->GetItemClass() == uiClass ? pkItem : nullptr;
}

// RowU32 / RowByte
//   The field of the row at the offset; false for a null row or one too short for it.
bool RowU32(const std::uint8_t* pucRow, std::size_t uiOffset, std::uint32_t& ruiValue) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    return kRow.Seek(uiOffset) && kRow.U32(ruiValue);
}

bool RowByte(const std::uint8_t* pucRow, std::size_t uiOffset, std::uint8_t& rucValue) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    return kRow.Seek(uiOffset) && kRow.U8(rucValue);
}

// SameU32 / SameByte
//   Whether both rows hold the field and it is the same in both.
bool SameU32(const std::uint8_t* pucA, const std::uint8_t* pucB, std::size_t uiOffset) {
    std::uint32_t uiA = 0;
    std::uint32_t uiB = 0;
    // Two null or too short rows are not "the same": both reads must succeed before the values are
    // compared, so missing data cannot pass an equip rule.
    return RowU32(pucA, uiOffset, uiA) && RowU32(pucB, uiOffset, uiB) && uiA == uiB;
}

bool SameByte(const std::uint8_t* pucA, const std::uint8_t* pucB, std::size_t uiOffset) {
    std::uint8_t ucA = 0;
    std::uint8_t ucB = 0;
    return RowByte(pucA, uiOffset, ucA) && RowByte(pucB, uiOffset, ucB) && ucA == ucB;
}

// RowName
//   The text of the row at the offset, up to its terminator, the end of its field or the end
//   of the row; empty for a null row or one that ends at the offset.
std::string_view RowName(const std::uint8_t* pucRow, std::size_t uiOffset, std::size_t uiField) {
    const std::uint32_t uiSize = pucRow != nullptr ? DataTable::GetRecordDataSizeOf(pucRow) : 0;
    // Besides covering the null row, whose size counts as 0, this keeps the subtraction below from
    // wrapping round when the row ends before the offset.
    if (uiSize <= uiOffset) {
        return {};
    }
    const char* pcText = reinterpret_cast<const char*>(pucRow + uiOffset);
    // The text stays inside both its field and its row: in a 50-byte row, a 32-byte field at
    // offset 34 has room for 16 bytes. Without a terminator in that room, the whole room is the
    // text.
    const std::size_t uiRoom = std::min<std::size_t>(uiField, uiSize - uiOffset);
    const void* pvEnd = std::memchr(pcText, 0, uiRoom);
    return std::string_view(pcText, pvEnd != nullptr ? static_cast<std::size_t>(
                                                           static_cast<const char*>(pvEnd) - pcText)
                                                     : uiRoom);
}

// FindMiniHouseRow
//   The first "MiniHouse.brn" row whose item name is the name; null for an empty name or
//   without the table.
const std::uint8_t* FindMiniHouseRow(std::string_view kName) {
    const MiniHouseHolder* pkHolder = MiniHouseHolder::Instance();
    // An empty name is refused because it would otherwise match the first row whose own name is
    // empty.
    if (pkHolder == nullptr || kName.empty()) {
        return nullptr;
    }
    const DataTable& kTable = pkHolder->GetTable();
    for (std::uint32_t i = 0; i < kTable.GetRecordCount(); i++) {
        const std::uint8_t* pucRow = kTable.GetRecord(i);
        if (pucRow != nullptr && RowName(pucRow, kMiniHouseNameOffset, kNameFieldSize) == kName) {
            return pucRow;
        }
    }
    return nullptr;
}

// BagKey
//   The location key of bag slot i.
std::uint16_t BagKey(std::uint32_t uiIndex) {
    // The type sits above the low ten bits and the index in them, the split StoreLocated undoes.
    // The index must stay below 1024 or it would spill into the type; the callers pass loop
    // counters below kBagSlots.
    return static_cast<std::uint16_t>(Inventory::kTypeBag << 10 | uiIndex);
}

// HouseKeyOf
//   The u16 at record offset 3 of the item.
std::uint16_t HouseKeyOf(const Item& kItem) {
    // The key's offset counts from the start of the record, while m_aucData begins kDataOffset
    // bytes into it, hence the subtraction.
    return LittleEndian::LoadU16(kItem.GetRecord().m_aucData + kHouseKeyRecordOffset -
                                 ItemRecord::kDataOffset);
}

// WeaponTypeMeets
//   Whether the weapon's byte at 114 (ucByte) and its type (uiType) meet requirement kind
//   uiKind, for the kinds that read the weapon's row.
bool WeaponTypeMeets(std::uint32_t uiKind, std::uint8_t ucByte, std::uint32_t uiType) {
    // Kinds 2, 6 and 7 are missing here because IsWeaponTypeEquipped answers them before it calls
    // this; if passed in, they would come out false.
    switch (uiKind) {
    case 0:
        return ucByte == 0;
    case 1:
        return ucByte == 1;
    // Kind 3 accepts what kinds 0, 1, 4, 5 and 8 to 13 accept between them: byte 0 or 1, or one of
    // their eight types. A weapon with byte 4 and type 13 passes here and under kind 4, but not
    // under kind 0. A type added to one of those kinds has to be added here too if kind 3 is to
    // keep covering it.
    case 3:
        return ucByte == 0 || ucByte == 1 || uiType == 2 || uiType == 3 || uiType == 5 ||
               uiType == 10 || uiType == 11 || uiType == 13 || uiType == 17 || uiType == 18;
    case 4:
        return uiType == 13;
    case 5:
        return uiType == 5;
    case 8:
        return uiType == 2;
    case 9:
        return uiType == 10;
    case 10:
        return uiType == 3;
    case 11:
        return uiType == 11;
    case 12:
        return uiType == 18;
    case 13:
        return uiType == 17;
    default:
        return false;
    }
}

} // namespace

// The empty braces set every slot to null. This matters because ReleaseAll hands each slot to the
// release helper, which would take an uninitialised pointer for an item.
Inventory::Inventory()
    : m_apkBag{}, m_apkEquip{}, m_apkStore12High{}, m_apkStore12Low{}, m_apkHouse3{},
      m_apkHouse13{}, m_apkHouse14{}, m_apkHouse16{}, m_apkCharged{},
      m_iChargedCount(0), m_apkStore15{}, m_iStore15Count(0), m_ucMapChangeFlag(0) {}

Inventory::~Inventory() {
    // ClearAll leaves house storage 16 filled, so the destructor has to release that one itself.
    ClearAll();
    ClearHouse16();
}

// ---- Lookup ----

Item* Inventory::GetBagItem(std::uint32_t uiIndex) const {
    return SlotItem(m_apkBag, uiIndex);
}

Item* Inventory::GetEquippedItem(std::uint32_t uiIndex) const {
    return SlotItem(m_apkEquip, uiIndex);
}

Item* Inventory::GetStore12LowItem(std::uint32_t uiIndex) const {
    return SlotItem(m_apkStore12Low, uiIndex);
}

Item* Inventory::GetStore12HighItem(std::uint32_t uiIndex) const {
    return SlotItem(m_apkStore12High, uiIndex);
}

Item* Inventory::GetPremiumActionItem(std::uint32_t uiIndex) const {
    return SlotItem(m_apkStore15, uiIndex);
}

// Returns a borrowed pointer: no reference is added, so a caller that keeps the item beyond the
// next change of its slot must take its own. An unknown type and an index outside the storage both
// give null.
Item* Inventory::GetItem(std::uint8_t ucType, std::uint32_t uiIndex) const {
    switch (ucType) {
    case kTypeCharged:
        return SlotItem(m_apkCharged, uiIndex);
    case kTypeHouse3:
        return SlotItem(m_apkHouse3, uiIndex);
    case kTypeEquip:
        return SlotItem(m_apkEquip, uiIndex);
    case kTypeBag:
        return SlotItem(m_apkBag, uiIndex);
    case kTypeStore12:
        // Storage 12 is addressed as one run of indexes but held in two arrays. Index
        // kStore12LowSlots is slot 0 of the high array, and SetStore12Item must split at the same
        // point.
        return uiIndex < kStore12LowSlots ? SlotItem(m_apkStore12Low, uiIndex)
                                          : SlotItem(m_apkStore12High, uiIndex - kStore12LowSlots);
    case kTypeHouse13:
        return SlotItem(m_apkHouse13, uiIndex);
    case kTypeHouse14:
        return SlotItem(m_apkHouse14, uiIndex);
    case kTypeStore15:
        return SlotItem(m_apkStore15, uiIndex);
    case kTypeHouse16:
        return SlotItem(m_apkHouse16, uiIndex);
    default:
        return nullptr;
    }
}

// Restricted to the four house storages: the bag's or the equipment's type gives null here even
// when that slot holds an item.
Item* Inventory::GetItemByKind(std::uint8_t ucKind, std::uint32_t uiIndex) const {
    switch (ucKind) {
    case kTypeHouse3:
    case kTypeHouse13:
    case kTypeHouse14:
    case kTypeHouse16:
        return GetItem(ucKind, uiIndex);
    default:
        return nullptr;
    }
}

NiTexture* Inventory::GetSlotIcon(std::uint32_t uiIndex) const {
    return uiIndex < kBagSlots ? static_cast<NiTexture*>(m_aspSlotIcons[uiIndex]) : nullptr;
}

void Inventory::SetSlotIcon(NiTexture* pkIcon, std::uint32_t uiIndex) {
    if (uiIndex >= kBagSlots) {
        return;
    }
    m_aspSlotIcons[uiIndex] = pkIcon;
    // Counts accepted calls, not real differences: setting the same icon again still raises it,
    // while an index outside the bag returns earlier and leaves it alone.
    m_uiIconChangeCount++;
}

void Inventory::ClearSlotIcons() {
    for (NiRefPtr<NiTexture>& rspIcon : m_aspSlotIcons) {
        rspIcon = nullptr;
    }
}

Item* Inventory::FindItemById(std::uint16_t usItemId) const {
    // The "no item" id is refused up front, so a slot item carrying that id is not returned as a
    // match.
    if (usItemId == ItemRecord::kNoItem) {
        return nullptr;
    }
    // Equipment is searched before the bag, so when the same id is both worn and carried the worn
    // item is returned.
    for (std::uint32_t i = 0; i < kEquipSlots; i++) {
        Item* pkItem = GetEquippedItem(i);
        if (pkItem != nullptr && pkItem->GetItemId() == usItemId) {
            return pkItem;
        }
    }
    for (std::uint32_t i = 0; i < kBagSlots; i++) {
        Item* pkItem = GetBagItem(i);
        if (pkItem != nullptr && pkItem->GetItemId() == usItemId) {
            return pkItem;
        }
    }
    return nullptr;
}

std::uint32_t Inventory::CountItemsById(std::uint16_t usItemId) const {
    std::uint32_t uiCount = 0;
    for (std::uint32_t i = 0; i < kBagSlots; i++) {
        const Item* pkItem = GetBagItem(i);
        if (pkItem != nullptr && pkItem->GetItemId() == usItemId) {
            // An item that cannot stack counts as 1 whatever its count field holds. Three
            // unstackable items give 3, and two stacks of 40 and 7 give 47.
            uiCount += pkItem->GetMaxStack() != 1 ? pkItem->GetCount() : 1;
        }
    }
    return uiCount;
}

// Counts occupied slots, not units: a stack of 50 adds 1.
std::uint32_t Inventory::CountBagItems() const {
    return static_cast<std::uint32_t>(
        std::count_if(std::begin(m_apkBag), std::end(m_apkBag),
                      [](const CountedItem* pkItem) { return pkItem != nullptr; }));
}

// Unlike CountItemsById this includes the equipment and skips items with a maximum stack of 1, so
// an unstackable id gives 0 however many are held.
std::uint32_t Inventory::CountStackedById(std::uint16_t usItemId) const {
    std::uint32_t uiCount = 0;
    const auto kAdd = [&](const Item* pkItem) {
        if (pkItem != nullptr && pkItem->GetItemId() == usItemId && pkItem->GetMaxStack() > 1) {
            uiCount += pkItem->GetCount();
        }
    };
    for (std::uint32_t i = 0; i < kEquipSlots; i++) {
        kAdd(GetEquippedItem(i));
    }
    for (std::uint32_t i = 0; i < kBagSlots; i++) {
        kAdd(GetBagItem(i));
    }
    return uiCount;
}

std::uint32_t Inventory::SumBagCounts(const char* pcName) const {
    std::uint32_t uiCount = 0;
    for (std::uint32_t i = 0; i < kBagSlots; i++) {
        const Item* pkItem = GetBagItem(i);
        // Compares the text of the index name, not the item id, so different ids that share the
        // name are added together.
        if (pkItem != nullptr && GetItemIndexName(pkItem) == pcName) {
            uiCount += pkItem->GetCount();
        }
    }
    return uiCount;
}

std::uint32_t Inventory::CountStatResetItems() const {
    return SumBagCounts(kStatResetName);
}

std::uint32_t Inventory::CountSkillResetItems() const {
    return SumBagCounts(kSkillResetName);
}

std::uint32_t Inventory::GetUnlockedBagSlots() const {
    // The effect value is the number of extensions; a negative one counts as none.
    const std::int64_t llExtensions =
        std::max<std::int64_t>(GetChargedEffectValue(kBagExtensionKind), 0);
    // This makes 48 slots without an extension and 24 more for each one: 1 gives 72 and 2 gives
    // 96, until kBagSlots caps it. The 64-bit type leaves the product headroom before the cap is
    // applied.
    const std::int64_t llSlots = (3 * llExtensions + 6) * 8;
    return static_cast<std::uint32_t>(std::min<std::int64_t>(llSlots, kBagSlots));
}

// Gives the slot where an item can be put, or -1 for a null item or when neither pass finds one.
// How many units the item has is not looked at, so a returned stack may have room for just part of
// them.
int Inventory::FindStackSlot(const Item* pkItem) const {
    if (pkItem == nullptr) {
        return -1;
    }
    const std::uint32_t uiUnlocked = GetUnlockedBagSlots();
    // A started stack is preferred to an empty slot, which is why there are two passes. With slot
    // 0 empty and slot 3 holding 5 of 10 of the same item, the answer is 3. Merging the loops
    // would return 0 and split the stack.
    for (std::uint32_t i = 0; i < uiUnlocked; i++) {
        const Item* pkHeld = GetBagItem(i);
        if (pkHeld != nullptr && pkHeld->GetItemId() == pkItem->GetItemId() &&
            pkHeld->GetMaxStack() > pkHeld->GetCount()) {
            return static_cast<int>(i);
        }
    }
    for (std::uint32_t i = 0; i < uiUnlocked; i++) {
        // Direct indexing is within bounds because GetUnlockedBagSlots caps its result at
        // kBagSlots.
        if (m_apkBag[i] == nullptr) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// True at the first empty slot or unfilled stack of the id, so it vouches for at least one more
// unit and not for a particular amount.
bool Inventory::HasRoomFor(std::uint16_t usItemId) const {
    for (std::uint32_t i = 0; i < kBagSlots; i++) {
        const Item* pkItem = GetBagItem(i);
        if (pkItem == nullptr ||
            (pkItem->GetItemId() == usItemId && pkItem->GetCount() < pkItem->GetMaxStack())) {
            return true;
        }
    }
    return false;
}

bool Inventory::IsBagFull() const {
    // Full means that no unlocked slot is empty; stacks with space left do not count as room here.
    return CountFreeBagSlots() == 0;
}

std::uint32_t Inventory::CountFreeBagSlots() const {
    const std::uint32_t uiUnlocked = GetUnlockedBagSlots();
    std::uint32_t uiFree = 0;
    for (std::uint32_t i = 0; i < uiUnlocked; i++) {
        if (m_apkBag[i] == nullptr) {
            uiFree++;
        }
    }
    return uiFree;
}

// Gives the location key of the lowest matching slot. When nothing matches, the caller's key is
// left as it was, so the result must be tested before the key is used.
bool Inventory::FindLicenseClearItem(std::uint16_t& rusKey) const {
    for (std::uint32_t i = 0; i < kBagSlots; i++) {
        const Item* pkItem = GetBagItem(i);
        if (pkItem != nullptr && GetItemIndexName(pkItem) == kLicenseClearName) {
            rusKey = BagKey(i);
            return true;
        }
    }
    return false;
}

bool Inventory::FindMVaultItem(std::uint16_t& rusKey) const {
    for (std::uint32_t i = 0; i < kBagSlots; i++) {
        const Item* pkItem = GetBagItem(i);
        if (pkItem != nullptr && GetItemIndexName(pkItem).starts_with(kMVaultPrefix)) {
            rusKey = BagKey(i);
            return true;
        }
    }
    return false;
}

Item* Inventory::FindHouseItemByKey(std::uint16_t usKey) const {
    // The arrays decay to plain pointers in this list and lose their sizes, so the inner loop
    // relies on each of them having kHouseSlots slots. The order of the list decides which item
    // wins if two share a key.
    for (CountedItem* const* ppkStorage : {m_apkHouse3, m_apkHouse13, m_apkHouse14, m_apkHouse16}) {
        for (std::uint32_t i = 0; i < kHouseSlots; i++) {
            Item* pkItem = static_cast<Item*>(ppkStorage[i]);
            if (pkItem != nullptr && HouseKeyOf(*pkItem) == usKey) {
                return pkItem;
            }
        }
    }
    return nullptr;
}

Weapon* Inventory::GetEquippedWeapon() const {
    // The slot alone is not trusted to tell what it holds: the class is checked first, and that
    // check is what justifies the cast to Weapon at the end. An item of another class in the
    // weapon slot is passed over and the left hand is tried.
    Item* pkWeapon = ItemOfClass(GetEquippedItem(kWeaponSlot), Item::kWeaponClass);
    if (pkWeapon == nullptr) {
        pkWeapon = ItemOfClass(GetEquippedItem(kLeftHandSlot), Item::kWeaponClass);
    }
    return static_cast<Weapon*>(pkWeapon);
}

// Follows the same pattern as GetEquippedWeapon with the two costume slots: first match by class,
// then the cast.
Class26Item* Inventory::GetEquippedClass26() const {
    Item* pkCostume = ItemOfClass(GetEquippedItem(kWeaponCostumeSlot), Item::kCostumeClass);
    if (pkCostume == nullptr) {
        pkCostume = ItemOfClass(GetEquippedItem(kLeftHandCostumeSlot), Item::kCostumeClass);
    }
    return static_cast<Class26Item*>(pkCostume);
}

// Looks at slot 0 of the low half and links two tables by text: the name in the item's view row is
// searched for among the item names of the other table. A break anywhere in that chain gives null.
const std::uint8_t* Inventory::FindStore12FirstMiniHouseRow() const {
    const Item* pkItem = GetStore12LowItem(0);
    if (pkItem == nullptr || pkItem->GetItemId() == ItemRecord::kNoItem ||
        pkItem->GetView() == nullptr) {
        return nullptr;
    }
    return FindMiniHouseRow(RowName(pkItem->GetView(), kViewNameOffset, kNameFieldSize));
}

std::uint8_t Inventory::GetStore12FirstViewByte() const {
    std::uint8_t ucByte = 0;
    // The result is ignored on purpose of the default above: without an item, a matching row or a
    // first byte, the answer is 0, which a caller cannot tell from a stored 0.
    RowByte(FindStore12FirstMiniHouseRow(), 0, ucByte);
    return ucByte;
}

const char* Inventory::GetStore12FirstSoundName() const {
    // The result points to one static buffer. Without a matching row it still holds the text of
    // the last successful lookup, or the initial name before the first, and a later successful
    // lookup changes the text under a caller that kept the pointer.
    const std::uint8_t* pucRow = FindStore12FirstMiniHouseRow();
    if (pucRow != nullptr) {
        // The row's text may run to the row's end unterminated: the copy takes what the buffer
        // holds, 39 bytes at most, and terminates it.
        const std::string_view kText =
            RowName(pucRow, kMiniHouseTextOffset, sizeof(s_acSoundName) - 1);
        const std::size_t uiLength = std::min(kText.size(), sizeof(s_acSoundName) - 1);
        std::memcpy(s_acSoundName, kText.data(), uiLength);
        s_acSoundName[uiLength] = '\0';
    }
    return s_acSoundName;
}

// ---- Equipment rules ----

bool Inventory::IsRuledEquipClass(const std::uint8_t* pucRow) {
    std::uint32_t uiClass = 0;
    // These are the three classes for which CanEquip has a rule of its own, so the two lists must
    // change together.
    return RowU32(pucRow, Item::kClassOffset, uiClass) &&
           (uiClass == Item::kWeaponClass || uiClass == Item::kCostumeClass ||
            uiClass == kLeftHandClass);
}

bool Inventory::CanEquip(const std::uint8_t* pucRow) const {
    std::uint32_t uiClass = 0;
    if (!RowU32(pucRow, Item::kClassOffset, uiClass)) {
        // A row whose class cannot be read falls under no rule and is allowed, like the classes
        // that have none.
        return true;
    }
    switch (uiClass) {
    case Item::kWeaponClass:
        return CanEquipWeapon(pucRow);
    case kLeftHandClass:
        return CanEquipClass7(pucRow);
    case Item::kCostumeClass:
        return CanEquipClass26(pucRow);
    default:
        return true;
    }
}

bool Inventory::CanEquipWeapon(const std::uint8_t* pucRow) const {
    const Class26Item* pkCostume = GetEquippedClass26();
    if (pkCostume == nullptr) {
        return true;
    }
    // With a costume on, a new weapon must agree with it in both weapon type and rule byte. A
    // costume of type 5 and byte 1 admits a weapon of type 5 and byte 1, but refuses type 13 or
    // byte 0.
    return SameU32(pkCostume->GetInfo(), pucRow, kWeaponTypeOffset) &&
           SameByte(pkCostume->GetInfo(), pucRow, kRuleByteOffset);
}

// The reverse of CanEquipWeapon and CanEquipClass7: the costume to be put on is tested against
// whatever both hands hold already. Empty hands allow any costume.
bool Inventory::CanEquipClass26(const std::uint8_t* pucRow) const {
    for (const std::uint32_t uiSlot : {kLeftHandSlot, kWeaponSlot}) {
        const Item* pkItem = GetEquippedItem(uiSlot);
        if (pkItem == nullptr) {
            continue;
        }
        // The weapon type is compared for weapons alone; a left-hand item of another class has to
        // match just in the rule byte tested below.
        if (pkItem->GetItemClass() == Item::kWeaponClass &&
            !SameU32(pkItem->GetInfo(), pucRow, kWeaponTypeOffset)) {
            return false;
        }
        if (!SameByte(pkItem->GetInfo(), pucRow, kRuleByteOffset)) {
            return false;
        }
    }
    return true;
}

bool Inventory::CanEquipClass7(const std::uint8_t* pucRow) const {
    const Class26Item* pkCostume = GetEquippedClass26();
    return pkCostume == nullptr || SameByte(pkCostume->GetInfo(), pucRow, kRuleByteOffset);
}

bool Inventory::IsWeaponTypeEquipped(std::uint32_t uiKind) const {
    const Weapon* pkWeapon = GetEquippedWeapon();
    const std::uint8_t* pucRow = pkWeapon != nullptr ? pkWeapon->GetInfo() : nullptr;
    std::uint32_t uiType = 0;
    const bool bType = RowU32(pucRow, kWeaponTypeOffset, uiType);
    // Tested before the kinds, because this weapon type fails every one of them, including 2 and
    // 6, which are otherwise met.
    if (bType && uiType == kNoRequirementWeaponType) {
        return false;
    }
    switch (uiKind) {
    // Met even with no weapon equipped, since a missing row leaves bType false and passes the test
    // above.
    case 2:
    case 6:
        return true;
    case 7:
        return ItemOfClass(GetEquippedItem(kLeftHandSlot), kLeftHandClass) != nullptr;
    default:
        break;
    }
    std::uint8_t ucByte = 0;
    // Without this guard, bare hands would meet kind 0, because ucByte starts at 0 and that is the
    // value kind 0 asks for.
    if (!bType || !RowByte(pucRow, kRuleByteOffset, ucByte)) {
        return false;
    }
    return WeaponTypeMeets(uiKind, ucByte, uiType);
}

void Inventory::UseClass26Charge() {
    Class26Item* pkCostume = GetEquippedClass26();
    if (pkCostume == nullptr) {
        return;
    }
    const std::uint32_t uiValue = pkCostume->GetValue32();
    // Stops at 0; the value is unsigned, so taking 1 from 0 would wrap round to 4294967295.
    pkCostume->SetValue32(uiValue > 0 ? uiValue - 1 : 0);
}

// ---- Storing ----

void Inventory::SetItem(std::uint8_t ucType, Item* pkItem, std::uint32_t uiIndex) {
    // House types end in the default branch and are ignored here; SetHouseItem stores those. The
    // storage takes its own reference, so the caller still has to drop the one it holds.
    switch (ucType) {
    case kTypeCharged:
        SetChargedItem(pkItem, uiIndex);
        break;
    case kTypeEquip:
        SetEquipItem(pkItem, uiIndex);
        break;
    case kTypeBag:
        SetBagItem(pkItem, uiIndex);
        break;
    case kTypeStore12:
        SetStore12Item(pkItem, uiIndex);
        break;
    case kTypeStore15:
        SetStore15Item(pkItem, uiIndex);
        break;
    default:
        break;
    }
}

void Inventory::SetEquipItem(Item* pkItem, std::uint32_t uiIndex) {
    StoreInside(m_apkEquip, pkItem, uiIndex);
}

void Inventory::SetBagItem(Item* pkItem, std::uint32_t uiIndex) {
    StoreInside(m_apkBag, pkItem, uiIndex);
}

bool Inventory::SetStore12Item(Item* pkItem, std::uint32_t uiIndex) {
    return uiIndex < kStore12LowSlots
               ? StoreInside(m_apkStore12Low, pkItem, uiIndex)
               : StoreInside(m_apkStore12High, pkItem, uiIndex - kStore12LowSlots);
}

void Inventory::SetChargedItem(Item* pkItem, std::uint32_t uiIndex) {
    // The count moves just when the index was inside the storage; ClearCharged sets it back to 0
    // together with the slots.
    if (StoreInside(m_apkCharged, pkItem, uiIndex)) {
        m_iChargedCount++;
    }
}

void Inventory::SetStore15Item(Item* pkItem, std::uint32_t uiIndex) {
    if (StoreInside(m_apkStore15, pkItem, uiIndex)) {
        m_iStore15Count++;
    }
}

// Replaces whatever the slot holds, in house storage 3 as well, where StoreLocated keeps the
// present item instead.
bool Inventory::SetHouseItem(std::uint8_t ucType, std::uint32_t uiIndex, Item* pkItem) {
    bool bStored = false;
    switch (ucType) {
    case kTypeHouse3:
        bStored = StoreInside(m_apkHouse3, pkItem, uiIndex);
        break;
    case kTypeHouse13:
        bStored = StoreInside(m_apkHouse13, pkItem, uiIndex);
        break;
    case kTypeHouse14:
        bStored = StoreInside(m_apkHouse14, pkItem, uiIndex);
        break;
    case kTypeHouse16:
        bStored = StoreInside(m_apkHouse16, pkItem, uiIndex);
        break;
    default:
        break;
    }
    // A null item does empty the slot, but is reported as false: true means that an item was put
    // in.
    return bStored && pkItem != nullptr;
}

// ---- Loading ----

std::size_t Inventory::MeasureItemList(const std::uint8_t* pucBody, std::size_t uiLength) {
    // Returns 0 for a refused list. This cannot be confused with an empty one, which measures
    // kListHeaderSize.
    if (pucBody == nullptr || uiLength < kListHeaderSize) {
        return 0;
    }
    std::size_t uiPosition = kListHeaderSize;
    for (std::uint32_t i = 0; i < pucBody[0]; i++) {
        std::size_t uiTaken = 0;
        // Each item is measured against the bytes that are left, so a count larger than the body
        // can supply ends in refusal. Two items of 20 and 30 bytes make the list kListHeaderSize +
        // 50 long.
        if (!Item::MeasureLocatedItem(pucBody + uiPosition, uiLength - uiPosition, uiTaken)) {
            return 0;
        }
        uiPosition += uiTaken;
    }
    // Bytes behind the last item are not an error here. LoadItemList accepts them and returns
    // where the list ended, while ReceiveItems insists on an exact fit.
    return uiPosition;
}

std::size_t Inventory::LoadItemList(const std::uint8_t* pucBody, std::size_t uiLength) {
    // The whole list is measured before anything changes.
    const std::size_t uiSize = MeasureItemList(pucBody, uiLength);
    // A refused list returns before the pending flag or any slot is touched.
    if (uiSize == 0) {
        return 0;
    }
    m_ucPickUpPending = 0;
    // Bit 0 of the third header byte asks for a fresh start; without it the items are added to
    // what is there. The clearing must precede the loop, or it would drop the new items. The
    // second byte names just the storage to clear, since each item is placed by its own location.
    if ((pucBody[2] & 1) != 0) {
        ClearStorageOfList(pucBody[1]);
    }
    std::size_t uiPosition = kListHeaderSize;
    for (std::uint32_t i = 0; i < pucBody[0]; i++) {
        std::uint16_t usLocation = 0;
        std::size_t uiTaken = 0;
        Item* pkItem = Item::CreateFromPacketC(pucBody + uiPosition, uiSize - uiPosition,
                                               usLocation, &uiTaken);
        // Advances even when no item was created, so one that cannot be made does not shift the
        // reading of those behind it.
        uiPosition += uiTaken;
        if (pkItem != nullptr) {
            // The storage takes its own reference; an item none takes goes with the reader's.
            StoreLocated(pkItem, usLocation);
            pkItem->DecRefCount();
        }
    }
    return uiPosition;
}

bool Inventory::ReceiveItems(const std::uint8_t* pucBody, std::size_t uiLength) {
    // A refused list measures 0, which no body length matches.
    const std::size_t uiSize = MeasureItemList(pucBody, uiLength);
    // The body must be the list and nothing more: a 60-byte body whose list measures 58 is refused
    // with nothing changed.
    if (uiSize == 0 || uiSize != uiLength) {
        return false;
    }
    return LoadItemList(pucBody, uiLength) == uiLength;
}

bool Inventory::StoreLocated(Item* pkItem, std::uint16_t usLocation) {
    // The upper six bits are the storage type and the lower ten the index: 0x2405 gives type 9 and
    // index 5.
    const auto ucType = static_cast<std::uint8_t>(usLocation >> 10);
    const std::uint32_t uiIndex = usLocation & 0x3FFu;
    switch (ucType) {
    case kTypeCharged:
        return StoreInside(m_apkCharged, pkItem, uiIndex);
    case kTypeEquip:
        return StoreInside(m_apkEquip, pkItem, uiIndex);
    case kTypeBag:
        return StoreInside(m_apkBag, pkItem, uiIndex);
    case kTypeStore15:
        return StoreInside(m_apkStore15, pkItem, uiIndex);
    case kTypeStore12:
        return SetStore12Item(pkItem, uiIndex);
    case kTypeHouse3:
        // An occupied slot keeps its item.
        if (uiIndex < kHouseSlots && m_apkHouse3[uiIndex] != nullptr) {
            return false;
        }
        return StoreInside(m_apkHouse3, pkItem, uiIndex);
    case kTypeHouse13:
        return StoreInside(m_apkHouse13, pkItem, uiIndex);
    case kTypeHouse14:
        return StoreInside(m_apkHouse14, pkItem, uiIndex);
    case kTypeHouse16:
        return StoreInside(m_apkHouse16, pkItem, uiIndex);
    default:
        return false;
    }
}

// ---- Clearing ----

void Inventory::ClearStorageOfList(std::uint8_t ucType) {
    // Uses the same type codes as the locations; an unknown code clears nothing, and the list is
    // still loaded.
    switch (ucType) {
    case kTypeCharged:
        ClearCharged();
        break;
    case kTypeHouse3:
        ClearHouse3();
        break;
    case kTypeEquip:
        ClearEquip();
        break;
    case kTypeBag:
        ClearBag();
        break;
    case kTypeStore12:
        ClearStore12();
        break;
    case kTypeHouse13:
        ClearHouse13();
        break;
    case kTypeHouse14:
        ClearHouse14();
        break;
    case kTypeStore15:
        ClearStore15();
        break;
    case kTypeHouse16:
        ClearHouse16();
        break;
    default:
        break;
    }
}

void Inventory::ClearBag() {
    ReleaseAll(m_apkBag);
}

void Inventory::ClearEquip() {
    ReleaseAll(m_apkEquip);
}

// Both halves go together, since a list addresses them as one storage.
void Inventory::ClearStore12() {
    ReleaseAll(m_apkStore12Low);
    ReleaseAll(m_apkStore12High);
}

void Inventory::ClearHouse3() {
    ReleaseAll(m_apkHouse3);
}

void Inventory::ClearHouse13() {
    ReleaseAll(m_apkHouse13);
}

void Inventory::ClearHouse14() {
    ReleaseAll(m_apkHouse14);
}

void Inventory::ClearHouse16() {
    ReleaseAll(m_apkHouse16);
}

void Inventory::ClearCharged() {
    ReleaseAll(m_apkCharged);
    m_iChargedCount = 0;
}

void Inventory::ClearStore15() {
    ReleaseAll(m_apkStore15);
    m_iStore15Count = 0;
}

// Empties all four house storages, including 16, which ClearAll passes over.
void Inventory::ClearHouseItems() {
    ClearHouse3();
    ClearHouse13();
    ClearHouse14();
    ClearHouse16();
}

// House storage 16 and the slot icons stay as they are; a caller that wants those gone too must
// also call ClearHouse16 and ClearSlotIcons.
void Inventory::ClearAll() {
    ClearBag();
    ClearEquip();
    ClearCharged();
    ClearStore12();
    ClearHouse3();
    ClearHouse13();
    ClearHouse14();
    ClearStore15();
}
