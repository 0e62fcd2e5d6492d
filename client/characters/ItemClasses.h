#pragma once

// The item subclasses, one per item class 0-31. Every class is a ClassItem of its number, which
// answers the family's operations from the class's layout (ItemClassLayout.h); three classes
// add operations of their own: the weapons (class 5, Weapon), the costumes whose value runs
// down (class 26, Class26Item) and class 29 (Class29Item). The factories of Item.h make them.
//
//   if (pkItem->GetItemClass() == Item::kCostumeClass) {
//       auto* pkCostume = static_cast<Class26Item*>(pkItem);
//       pkCostume->SetValue32(pkCostume->GetValue32() - 1);
//   }

#include <cstdint>

#include "client/characters/Item.h"
#include "client/characters/ItemClassLayout.h"
#include "platform/system/LittleEndian.h"

template <std::uint32_t Class>
class ClassItem : public Item {
public:
    static_assert(Class < Item::kClassCount);
    static constexpr const ItemClassLayout& kLayout = kItemClassLayouts[Class];

    // ClassItem
    //   An item of the class holding the record (no reference yet).
    explicit ClassItem(const ItemRecord& kRecord) : Item(kRecord) {}

    std::uint32_t GetItemClass() const override { return Class; }

    // SetCount
    //   The settable counts take the value zero-extended over their whole width.
    void SetCount(std::uint8_t ucCount) override {
        if constexpr (kLayout.m_bCountSettable) {
            switch (kLayout.m_ucCountWidth) {
            case 1:
                *At(2) = ucCount;
                break;
            case 2:
                LittleEndian::StoreU16(At(2), ucCount);
                break;
            default:
                LittleEndian::StoreU32(At(2), ucCount);
                break;
            }
        }
    }

    std::uint32_t GetCount() const override {
        switch (kLayout.m_ucCountWidth) {
        case 1:
            return *At(2);
        case 2:
            return LittleEndian::LoadU16(At(2));
        case 4:
            return LittleEndian::LoadU32(At(2));
        default:
            return 1;
        }
    }

    std::uint32_t GetDataSize() const override { return kLayout.m_ucDataSize; }

    std::uint8_t GetUpgradeLevel() const override {
        return kLayout.m_ucUpgradeLevel != 0 ? *At(kLayout.m_ucUpgradeLevel) : 0;
    }

    const std::uint8_t* GetAttrBlock() const override { return Field(kLayout.m_ucAttrBlock); }

    const std::uint8_t* GetOptionBlock() const override { return Field(kLayout.m_ucOptionBlock); }

    const std::uint8_t* GetAttrBlock2() const override { return Field(kLayout.m_ucAttrBlock2); }

    std::uint32_t GetValue32() const override {
        return kLayout.m_ucValue32 != 0 ? LittleEndian::LoadU32(At(kLayout.m_ucValue32)) : 0;
    }

    std::uint16_t GetValue16A() const override {
        return kLayout.m_ucValue16A != 0 ? LittleEndian::LoadU16(At(kLayout.m_ucValue16A)) : 0;
    }

    std::uint8_t GetValue8() const override {
        return kLayout.m_ucValue8 != 0 ? *At(kLayout.m_ucValue8) : 0;
    }

    std::uint16_t GetValue16B() const override {
        return kLayout.m_ucValue16B != 0 ? LittleEndian::LoadU16(At(kLayout.m_ucValue16B)) : 0;
    }

    // GetAmount
    //   Class 24: the u32 at record offset 2, which its slots show as a share of the maximum
    //   stack; 0 for the other classes.
    std::uint32_t GetAmount() const override {
        if constexpr (Class == Item::kAmountClass) {
            return LittleEndian::LoadU32(At(2));
        } else {
            return 0;
        }
    }

private:
    // Field
    //   The record at a layout offset; null for 0 (the class has no such field).
    const std::uint8_t* Field(std::uint8_t ucOffset) const {
        return ucOffset != 0 ? At(ucOffset) : nullptr;
    }
};

// The weapons. Their records carry three title entries at record offsets 9, 15 and 21: a u16
// key (a monster id, 65535 for none) and a u32 whose low 28 bits count the kills and whose top
// 4 bits are flags that counting never changes.
class Weapon final : public ClassItem<Item::kWeaponClass> {
public:
    static constexpr std::uint32_t kTitleCount = 3;
    static constexpr std::uint32_t kFirstTitleOffset = 9;
    static constexpr std::uint32_t kTitleSize = 6;
    static constexpr std::uint32_t kCounterMask = 0x0FFFFFFF;

    explicit Weapon(const ItemRecord& kRecord) : ClassItem(kRecord) {}

    // AddTitleKill
    //   One kill of the key's monster, counted on this weapon (the caller's equipped weapon):
    //   for each title entry with that key whose counter is below the maximum of its level's
    //   row in the weapon-title table (the threshold of the row the counter reaches), the
    //   counter gains 1; the top 4 bits never change, so a counter that fills its 28 bits is
    //   not raised either. An entry without a level row is not raised.
    void AddTitleKill(std::uint16_t usKey);
};

// The costumes worn over the weapon or the left hand: the u32 at record offset 2 is the
// costume's remaining value, lowered by attacks and restored by repair kits, and the charged
// value is the costume's full value from "ChargedEffect.brn".
class Class26Item final : public ClassItem<Item::kCostumeClass> {
public:
    // "ChargedEffect.brn" row fields: the name at 2, the kind (u32) at 36 and the value (u16)
    // at 40; kind 28 carries a costume's value.
    static constexpr std::uint32_t kChargedKindOffset = 36;
    static constexpr std::uint32_t kChargedValueOffset = 40;
    static constexpr std::uint32_t kCostumeValueKind = 28;

    explicit Class26Item(const ItemRecord& kRecord) : ClassItem(kRecord) {}

    // GetValue32
    //   The remaining value, the u32 at record offset 2.
    std::uint32_t GetValue32() const override { return LittleEndian::LoadU32(At(2)); }

    // SetValue32
    //   Stores the remaining value.
    void SetValue32(std::uint32_t uiValue) { LittleEndian::StoreU32(At(2), uiValue); }

    // GetChargedValue
    //   The costume's full value; 0 until LoadChargedValue finds it.
    std::uint32_t GetChargedValue() const { return m_uiChargedValue; }

    // LoadChargedValue
    //   Finds the "ChargedEffect.brn" row named like the item's index name
    //   (FindChargedEffectByName); when there is one and its kind is 28, the charged value
    //   becomes the row's u16 at 40. Otherwise the value is not changed.
    void LoadChargedValue();

private:
    std::uint32_t m_uiChargedValue = 0;
};

class Class29Item final : public ClassItem<29> {
public:
    explicit Class29Item(const ItemRecord& kRecord) : ClassItem(kRecord) {}

    // GetTitleCounters
    //   The record at offset 10 (the third of its three u32).
    const std::uint8_t* GetTitleCounters() const { return At(10); }
};

// CreateItemOfClass
//   A new item of the class's subclass holding the record and one reference (the caller's); a
//   class-26 item has run LoadChargedValue. Null for a class above 31 or when memory runs out.
//   The factories of Item.h are the callers: they have checked the id's row.
Item* CreateItemOfClass(std::uint32_t uiClass, const ItemRecord& kRecord);
