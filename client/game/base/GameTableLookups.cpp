/*
 * Finds rows of the client's data tables and hands them out as raw bytes, with null when there is
 * no match. Lookups by plain id go through FindRow and the holder's index, while lookups by
 * another field or by name pass a row test to FirstRowWhere. Those tests are built on FieldIs and
 * TextIs, which check the row's size, so a row too short for the field doesn't match.
 * GetScriptMsgText and GetColorInfo go one step further and return a value taken from the row,
 * with a fallback of their own.
 */
#include "client/game/base/GameTableLookups.h"

#include <cstring>
#include <string_view>

#include "client/services/BoundedReader.h"
#include "client/services/ColorFromBytes.h"
#include "client/services/DataTableHolders.h"

namespace {

// FindRow
//   The row of the id's low 16 bits through the holder's id index (its id check and largest
//   id); null without a holder.
template <typename Holder>
const std::uint8_t* FindRow(std::uint32_t uiId) {
    const Holder* pkHolder = Holder::Instance();
    if (pkHolder == nullptr) {
        return nullptr;
    }
    // Higher bits are dropped without an error: id 0x10005 finds the row of id 5.
    return pkHolder->FindById(static_cast<std::uint16_t>(uiId & 0xFFFFu));
}

// FieldIs
//   Whether the row holds the field of type T at the offset and it equals the value.
template <typename T>
bool FieldIs(const std::uint8_t* pucRow, std::size_t uiOffset, T tValue) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    T tField{};
    bool bRead = false;
    // bRead stays false when the row ends before the field. Without it the zero in tField would
    // make a short row match a wanted value of 0.
    if (kRow.Seek(uiOffset)) {
        if constexpr (sizeof(T) == 1) {
            bRead = kRow.U8(tField);
        } else if constexpr (sizeof(T) == 2) {
            bRead = kRow.U16(tField);
        } else {
            bRead = kRow.U32(tField);
        }
    }
    return bRead && tField == tValue;
}

// RowText
//   The text at the offset: its bytes up to its terminator, or to the row's end when the row
//   ends first; false for a row that ends at or before the offset.
bool RowText(const std::uint8_t* pucRow, std::size_t uiOffset, std::string_view& kText) {
    const std::size_t uiSize = DataTable::GetRecordDataSizeOf(pucRow);
    // Must come before the subtraction below: the sizes are unsigned, so a size of 2 with an
    // offset of 34 would wrap to a huge search length.
    if (uiSize <= uiOffset) {
        return false;
    }
    const char* pcText = reinterpret_cast<const char*>(pucRow + uiOffset);
    // The search is limited to the row. With a row of 8 bytes and an offset of 2, a terminator at
    // byte 4 gives length 2, and no terminator gives length 6.
    const void* pvEnd = std::memchr(pcText, '\0', uiSize - uiOffset);
    const std::size_t uiLength =
        pvEnd != nullptr ? static_cast<std::size_t>(static_cast<const char*>(pvEnd) - pcText)
                         : uiSize - uiOffset;
    // The view points into the row itself and isn't necessarily followed by a terminator, so its
    // length has to be respected.
    kText = std::string_view(pcText, uiLength);
    return true;
}

// TextIs
//   Whether the row's text at the offset is the text, of the same length. Texts of the game's
//   double-byte code page compare equal as character units exactly when their bytes do.
bool TextIs(const std::uint8_t* pucRow, std::size_t uiOffset, std::string_view kWanted) {
    std::string_view kText;
    return RowText(pucRow, uiOffset, kText) && kText == kWanted;
}

bool IsEmpty(const char* pcText) {
    return pcText == nullptr || pcText[0] == '\0';
}

// Byte offsets from the start of a row. Several tables share kNameOffset, and fields need not be
// aligned: the four-byte key of the action view table starts at 105.
constexpr std::size_t kNameOffset = 2;
constexpr std::size_t kAbStateKeyOffset = 34;
constexpr std::size_t kScriptMsgTextOffset = 34;
constexpr std::size_t kDamageEffectNameOffset = 6;
constexpr std::size_t kDamageEffectKindOffset = 38;
constexpr std::size_t kActionViewKeyOffset = 105;
constexpr std::size_t kMHEmotionActionOffset = 2;
constexpr std::size_t kColorOffset = 4;
constexpr std::size_t kGradeOptionNameOffset = 0;
// A produce id is a u16 below the "none" value 0xFFFF.
constexpr std::uint32_t kLargestProduceId = 65534;

} // namespace

// Gives other files the exact, case-sensitive comparison. A row that ends at or before the offset
// is unequal even to an empty text.
bool RowTextIs(const std::uint8_t* pucRow, std::size_t uiOffset, std::string_view kWanted) {
    return TextIs(pucRow, uiOffset, kWanted);
}

const std::uint8_t* GetItemInfo(std::uint32_t uiItemId) {
    return FindRow<ItemInfoHolder>(uiItemId);
}

const std::uint8_t* GetMobInfo(std::uint32_t uiMobId) {
    return FindRow<MobInfoHolder>(uiMobId);
}

const std::uint8_t* GetAbStateInfo(std::uint32_t uiStateId) {
    return FindRow<AbStateTableHolder>(uiStateId);
}

const std::uint8_t* GetAbStateViewInfo(std::uint32_t uiStateId) {
    return FindRow<AbStateViewHolder>(uiStateId);
}

const std::uint8_t* GetActiveSkillInfo(std::uint32_t uiSkillId) {
    return FindRow<ActiveSkillHolder>(uiSkillId);
}

const std::uint8_t* GetMapInfoRecord(std::uint32_t uiMapId) {
    return FindRow<MapInfoHolder>(uiMapId);
}

const std::uint8_t* GetActionViewInfo(std::uint32_t uiActionId) {
    return FindRow<ActionViewInfoHolder>(uiActionId);
}

const std::uint8_t* FindActionEffectInfo(std::uint16_t usKey) {
    // The key is widened and compared with all four bytes of the field, so a row whose field is
    // above 65535 can't be found here.
    return FirstRowWhere<ActionEffectInfoHolder>(
        [&](const std::uint8_t* pucRow) { return FieldIs<std::uint32_t>(pucRow, 0, usKey); });
}

const std::uint8_t* FindMobViewInfo(std::uint16_t usKey) {
    // 0xFFFF counts as no key and ends the lookup before any row is tested.
    if (usKey == 0xFFFF) {
        return nullptr;
    }
    return FirstRowWhere<MobViewInfoHolder>(
        [&](const std::uint8_t* pucRow) { return FieldIs<std::uint16_t>(pucRow, 0, usKey); });
}

// The class is compared in full width, unlike the ids given to FindRow, so 0x10005 doesn't find
// class 5.
const std::uint8_t* GetWeaponAttrib(std::uint32_t uiWeaponClass) {
    return FirstRowWhere<WeaponAttribHolder>([&](const std::uint8_t* pucRow) {
        return FieldIs<std::uint32_t>(pucRow, 0, uiWeaponClass);
    });
}

// Matches the separate key at offset 34, not the id that GetAbStateInfo uses; the two numbers
// aren't interchangeable.
const std::uint8_t* FindAbStateByKey(std::uint16_t usKey) {
    return FirstRowWhere<AbStateTableHolder>([&](const std::uint8_t* pucRow) {
        return FieldIs<std::uint32_t>(pucRow, kAbStateKeyOffset, usKey);
    });
}

const std::uint8_t* FindSubAbStateByName(const char* pcName) {
    // An empty name would otherwise match the first row whose own name is empty.
    if (IsEmpty(pcName)) {
        return nullptr;
    }
    return FirstRowWhere<SubAbStateHolder>(
        [&](const std::uint8_t* pucRow) { return TextIs(pucRow, kNameOffset, pcName); });
}

// Only null is refused: an empty key is compared like any other and can match a row with an empty
// key.
const std::uint8_t* FindScriptMsg(const char* pcKey) {
    if (pcKey == nullptr) {
        return nullptr;
    }
    return FirstRowWhere<ScriptMsgHolder>(
        [&](const std::uint8_t* pucRow) { return TextIs(pucRow, kNameOffset, pcKey); });
}

// A null key gives an empty text but an unknown key gives null, so callers must check for null
// before reading the result.
const char* GetScriptMsgText(const char* pcKey) {
    if (pcKey == nullptr) {
        return "";
    }
    const std::uint8_t* pucRow = FindScriptMsg(pcKey);
    if (pucRow == nullptr) {
        return nullptr;
    }
    // The message is handed out as a terminated text: one the row's end cuts off is none.
    std::string_view kText;
    // The text must end before the row does. In a row of 40 bytes, 5 characters pass (34 + 5 =
    // 39), while 6 run to the row's end without a terminator (34 + 6 = 40) and give an empty text.
    if (!RowText(pucRow, kScriptMsgTextOffset, kText) ||
        kScriptMsgTextOffset + kText.size() >= DataTable::GetRecordDataSizeOf(pucRow)) {
        return "";
    }
    return kText.data();
}

const std::uint8_t* FindPassiveSkillInfo(std::uint16_t usKey) {
    return FirstRowWhere<PassiveSkillHolder>(
        [&](const std::uint8_t* pucRow) { return FieldIs<std::uint16_t>(pucRow, 0, usKey); });
}

const std::uint8_t* FindRidingInfoByName(const char* pcName) {
    if (IsEmpty(pcName)) {
        return nullptr;
    }
    return FirstRowWhere<RidingHolder>(
        [&](const std::uint8_t* pucRow) { return TextIs(pucRow, kNameOffset, pcName); });
}

const std::uint8_t* FindMobKillAnnounceText(std::uint32_t uiKey) {
    return FirstRowWhere<MobKillAnnounceTextHolder>(
        [&](const std::uint8_t* pucRow) { return FieldIs<std::uint32_t>(pucRow, 0, uiKey); });
}

// Name and kind must both match, so rows that share a name are told apart by the kind byte.
const std::uint8_t* FindDamageEffect(const char* pcName, std::uint8_t ucKind) {
    if (IsEmpty(pcName)) {
        return nullptr;
    }
    return FirstRowWhere<DamageEffectHolder>([&](const std::uint8_t* pucRow) {
        return TextIs(pucRow, kDamageEffectNameOffset, pcName) &&
               FieldIs<std::uint8_t>(pucRow, kDamageEffectKindOffset, ucKind);
    });
}

const std::uint8_t* FindCollectCard(const char* pcName) {
    if (pcName == nullptr) {
        return nullptr;
    }
    return FirstRowWhere<CollectCardHolder>(
        [&](const std::uint8_t* pucRow) { return TextIs(pucRow, kNameOffset, pcName); });
}

const std::uint8_t* FindCollectCardView(std::uint16_t usKey) {
    return FirstRowWhere<CollectCardViewHolder>(
        [&](const std::uint8_t* pucRow) { return FieldIs<std::uint16_t>(pucRow, 0, usKey); });
}

// Searches by the key stored at offset 105, whereas GetActionViewInfo takes the row's id.
const std::uint8_t* FindActionViewInfoByKey(std::uint32_t uiKey) {
    return FirstRowWhere<ActionViewInfoHolder>([&](const std::uint8_t* pucRow) {
        return FieldIs<std::uint32_t>(pucRow, kActionViewKeyOffset, uiKey);
    });
}

// The key is a pair: the furniture id in bytes 0 and 1, the action id in byte 2.
const std::uint8_t* FindMHEmotion(std::uint16_t usFurnitureId, std::uint8_t ucActionId) {
    return FirstRowWhere<MHEmotionHolder>([&](const std::uint8_t* pucRow) {
        return FieldIs<std::uint16_t>(pucRow, 0, usFurnitureId) &&
               FieldIs<std::uint8_t>(pucRow, kMHEmotionActionOffset, ucActionId);
    });
}

const std::uint8_t* FindMiniHouseFurnitureByName(const char* pcName) {
    if (pcName == nullptr) {
        return nullptr;
    }
    return FirstRowWhere<MiniHouseFurnitureHolder>(
        [&](const std::uint8_t* pucRow) { return TextIs(pucRow, kNameOffset, pcName); });
}

// Rows of this table begin with the name, with no number in front of it.
const std::uint8_t* FindGradeItemOption(const char* pcName) {
    if (IsEmpty(pcName)) {
        return nullptr;
    }
    return FirstRowWhere<GradeItemOptionHolder>(
        [&](const std::uint8_t* pucRow) { return TextIs(pucRow, kGradeOptionNameOffset, pcName); });
}

const std::uint8_t* FindMiniHouseByName(const char* pcName) {
    if (IsEmpty(pcName)) {
        return nullptr;
    }
    return FirstRowWhere<MiniHouseHolder>(
        [&](const std::uint8_t* pucRow) { return TextIs(pucRow, kNameOffset, pcName); });
}

const std::uint8_t* FindProduceById(std::uint32_t uiId) {
    // Has to precede the narrowing below: 65541 would become 5 and find a wrong row, and 65535 is
    // the "none" value.
    if (uiId > kLargestProduceId) {
        return nullptr;
    }
    return FirstRowWhere<ProduceHolder>([&](const std::uint8_t* pucRow) {
        return FieldIs<std::uint16_t>(pucRow, 0, static_cast<std::uint16_t>(uiId));
    });
}

const std::uint8_t* FindProduceByName(const char* pcName) {
    if (pcName == nullptr) {
        return nullptr;
    }
    return FirstRowWhere<ProduceHolder>(
        [&](const std::uint8_t* pucRow) { return TextIs(pucRow, kNameOffset, pcName); });
}

// Writes the color into kColor and returns what ColorFromBytes gives for it. uiIndex is passed to
// GetRecord as a record position, not looked up through an id index.
NiColorRGBA& GetColorInfo(NiColorRGBA& kColor, std::uint32_t uiIndex) {
    const ColorInfoHolder* pkHolder = ColorInfoHolder::Instance();
    BoundedReader kRow = DataTable::GetRecordReaderOf(
        pkHolder != nullptr ? pkHolder->GetTable().GetRecord(uiIndex) : nullptr);
    std::uint8_t aucRgb[3] = {};
    // The row needs at least 7 bytes, 4 before the color and 3 for it. When they can't be read the
    // result is opaque magenta; alpha is 255 in both cases.
    if (!kRow.Seek(kColorOffset) || !kRow.Bytes(aucRgb, sizeof(aucRgb))) {
        return ColorFromBytes(kColor, 255, 0, 255, 255);
    }
    return ColorFromBytes(kColor, aucRgb[0], aucRgb[1], aucRgb[2], 255);
}
