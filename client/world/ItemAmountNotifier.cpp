#include "client/world/ItemAmountNotifier.h"

#include <cstdio>

#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/ItemClasses.h"
#include "client/characters/ItemRepairWin.h"
#include "client/characters/LookRows.h"
#include "client/characters/SystemMessageHook.h"
#include "client/services/CheckedFormat.h"
#include "client/services/DisplayText.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

namespace {

// The notifier Create made: the reference the game framework keeps.
NiRefPtr<ItemAmountNotifier> s_spNotifier;

// The display name of an "ItemInfo.brn" row: the text at 34, at most 64 bytes.
constexpr std::uint32_t kDisplayNameOffset = 34;
constexpr std::uint32_t kDisplayNameSize = 64;

// The room of a formatted notice.
constexpr std::size_t kNoticeSize = 512;

// The percentages that get a percentage notice.
constexpr std::int32_t kMarkedPercentages[] = {30, 10, 1, 0};

// The text each failed repair result posts: its table (1 the first, 2 the second) and id; the
// first table's text goes through the checked format, without arguments.
struct ResultText {
    std::uint16_t m_usResult;
    std::uint8_t m_ucTable;
    std::uint32_t m_uiText;
};
constexpr ResultText kResultTexts[] = {
    {6785, 2, 3002521135}, {6786, 2, 4030752656}, {6787, 2, 3002521135}, {6788, 2, 3002521135},
    {6790, 2, 1842448087}, {6791, 2, 492846737},  {6792, 2, 3239760343}, {6793, 1, 3571006528},
};

// WholeNumber
//   The f32 as an int, truncated; held to the int range, which a u32 amount or its share of a
//   small maximum may leave.
std::int32_t WholeNumber(float fValue) {
    constexpr float kIntLimit = 2147483648.0f; // 2 to the 31, exact in single precision
    if (fValue >= kIntLimit) {
        return INT32_MAX;
    }
    return static_cast<std::int32_t>(fValue);
}

// IsMarkedPercentage
//   Whether the percentage gets a percentage notice.
bool IsMarkedPercentage(std::int32_t iPercentage) {
    for (const std::int32_t iMarked : kMarkedPercentages) {
        if (iPercentage == iMarked) {
            return true;
        }
    }
    return false;
}

// PostNotice
//   The second text formatted with the arguments, as a system-message line.
template <class... Args>
void PostNotice(std::uint32_t uiText, Args... args) {
    char acText[kNoticeSize];
    FormatDisplayText(acText, sizeof(acText), GetTextData2(uiText), args...);
    AddSystemMessage(acText);
}

// TraceShortBody
//   The one trace line of a body too short for the message's fields.
void TraceShortBody(std::uint32_t uiCommand, std::uint32_t uiLength, std::uint32_t uiSize) {
    char acLine[128];
    std::snprintf(acLine, sizeof(acLine),
                  "ItemAmountNotifier: the item message 12/%u of %u bytes is shorter than %u "
                  "bytes; dropped.\n",
                  uiCommand, uiLength, uiSize);
    OutputDebugStringA(acLine);
}

// ItemAtLocation
//   The item of the equipment or inventory slot the location names; null for any other bag, a
//   slot past the bag's end or an empty slot.
Item* ItemAtLocation(std::uint16_t usLocation) {
    const std::uint32_t uiBag = usLocation >> 10;
    const std::uint32_t uiSlot = usLocation & 0x3FFu;
    if (uiBag == ItemAmountNotifier::kEquipmentBag &&
        uiSlot < ItemAmountNotifier::kEquipmentSlots) {
        return g_kInventory.GetEquippedItem(uiSlot);
    }
    if (uiBag == ItemAmountNotifier::kInventoryBag &&
        uiSlot < ItemAmountNotifier::kInventorySlots) {
        return g_kInventory.GetBagItem(uiSlot);
    }
    return nullptr;
}

// PostResultText
//   The text of a failed repair's result code; nothing for a code without one.
void PostResultText(std::uint16_t usResult) {
    for (const ResultText& kEntry : kResultTexts) {
        if (kEntry.m_usResult != usResult) {
            continue;
        }
        if (kEntry.m_ucTable == 1) {
            char acText[kNoticeSize];
            FormatDisplayText(acText, sizeof(acText), GetTextData(kEntry.m_uiText));
            AddSystemMessage(acText);
        } else {
            AddSystemMessage(GetTextData2(kEntry.m_uiText));
        }
        return;
    }
}

} // namespace

ItemAmountNotifier::ItemAmountNotifier()
    : EventTreeNode(nullptr), m_fLastNoticeTime(0.0f), m_iNoticeCount(0), m_ucRepeating(0),
      m_iLastPercentage(0), m_iLastAmount(0) {}

ItemAmountNotifier::~ItemAmountNotifier() = default;

void ItemAmountNotifier::Create(KtEventNode* pkListener) {
    if (s_spNotifier == nullptr) {
        s_spNotifier = new ItemAmountNotifier();
    }
    s_spNotifier->SetListener(pkListener);
}

ItemAmountNotifier* ItemAmountNotifier::Get() {
    return s_spNotifier;
}

void ItemAmountNotifier::Release() {
    if (s_spNotifier == nullptr) {
        return;
    }
    s_spNotifier->SetState(kStateFinished);
    s_spNotifier = nullptr;
}

void ItemAmountNotifier::Update(float fTime) {
    const Class26Item* pkItem = g_kInventory.GetEquippedClass26();
    if (pkItem == nullptr) {
        return;
    }
    const float fCurrent = static_cast<float>(pkItem->GetValue32());
    const float fMaximum = static_cast<float>(pkItem->GetChargedValue());
    const std::int32_t iPercentage =
        fMaximum != 0.0f ? WholeNumber(fCurrent / fMaximum * 100.0f) : 0;
    const std::int32_t iAmount = WholeNumber(fCurrent);
    char acName[kDisplayNameSize + 1];
    RowText(pkItem->GetInfo(), kDisplayNameOffset, kDisplayNameSize, acName, sizeof(acName));

    if (iAmount == 0) {
        if (m_iLastAmount != 0) {
            PostNotice(kEmptyText, 0, static_cast<const char*>(acName));
        }
        m_iLastAmount = 0;
    } else if (iAmount <= kLowAmount && iAmount != m_iLastAmount) {
        PostNotice(kLowAmountText, iAmount, static_cast<const char*>(acName));
        m_iLastAmount = iAmount;
    } else {
        m_iNoticeCount = 0;
        m_iLastAmount = iAmount;
    }

    if (!IsMarkedPercentage(iPercentage)) {
        return;
    }
    if (iPercentage != m_iLastPercentage) {
        m_ucRepeating = 1;
        m_iLastPercentage = iPercentage;
        PostPercentageNotice(iPercentage, iAmount, acName);
        m_iNoticeCount++;
        m_fLastNoticeTime = fTime;
    } else if (m_ucRepeating == 1 && m_iNoticeCount < kMaxNotices &&
               fTime - m_fLastNoticeTime > kRepeatSeconds) {
        PostPercentageNotice(iPercentage, iAmount, acName);
        m_iNoticeCount++;
        m_fLastNoticeTime = fTime;
    } else if (m_iNoticeCount > kMaxNotices - 1) {
        m_iNoticeCount = 0;
        m_ucRepeating = 0;
    }
}

bool ItemAmountNotifier::OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                      std::uint32_t uiLength, const std::uint8_t* pucBody) {
    if (uiDepartment != kItemDepartment) {
        return false;
    }
    switch (uiCommand) {
    case kRepairResultCommand:
        return OnRepairResult(pucBody, uiLength);
    case kAmountCommand: {
        if (pucBody == nullptr || uiLength < kAmountSize) {
            TraceShortBody(uiCommand, pucBody != nullptr ? uiLength : 0, kAmountSize);
            return false;
        }
        if (Class26Item* pkItem = g_kInventory.GetEquippedClass26()) {
            pkItem->SetValue32(LittleEndian::LoadU32(pucBody));
        }
        return true;
    }
    default:
        return false;
    }
}

bool ItemAmountNotifier::OnRepairResult(const std::uint8_t* pucBody, std::uint32_t uiLength) {
    if (pucBody == nullptr || uiLength < kRepairResultSize) {
        TraceShortBody(kRepairResultCommand, pucBody != nullptr ? uiLength : 0, kRepairResultSize);
        return false;
    }
    const std::uint32_t uiAmount = LittleEndian::LoadU32(pucBody);
    const std::uint16_t usLocation = LittleEndian::LoadU16(pucBody + 4);
    const std::uint16_t usResult = LittleEndian::LoadU16(pucBody + 6);
    ItemRepairWin* pkRepairWin = ItemRepairWin::GetGlobal();
    if (usResult == kRepaired) {
        Item* pkItem = ItemAtLocation(usLocation);
        if (pkItem != nullptr && pkItem->GetItemClass() == Item::kCostumeClass) {
            static_cast<Class26Item*>(pkItem)->SetValue32(uiAmount);
            if (pkRepairWin != nullptr) {
                pkRepairWin->Finish();
            }
        }
        return true;
    }
    if (pkRepairWin != nullptr) {
        pkRepairWin->Reset();
    }
    PostResultText(usResult);
    return true;
}

void ItemAmountNotifier::PostPercentageNotice(std::int32_t iPercentage, std::int32_t iAmount,
                                              const char* pcName) {
    if (iPercentage == 0) {
        PostNotice(kEmptyText, iAmount, pcName);
    } else {
        PostNotice(kPercentageText, pcName, iPercentage);
    }
}
