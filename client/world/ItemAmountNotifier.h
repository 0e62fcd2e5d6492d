#pragma once

// The item amount notifier: the event-tree node that watches the amount of the class-26 item
// the player wears. Every frame it compares the amount with what it saw before and writes
// warnings to the game framework's system-message line (SystemMessageHook.h) as the amount runs
// low, repeating a warning at a marked percentage every five seconds; and it takes the two
// item-department messages about these items: the result of a repair (12/54, which also closes
// the repair window) and a new amount (12/55). One exists while the game framework runs,
// held by a global reference.
//
//     ItemAmountNotifier::Create(pkGameFrameWork); // entering the game framework
//     ...                                          // the event tree updates it every frame
//     ItemAmountNotifier::Release();               // leaving it

#include <cstdint>

#include "client/game/base/EventTreeNode.h"

class ItemAmountNotifier : public EventTreeNode {
public:
    // The item department and its two messages: the repair result (u32 amount, u16 location:
    // bits 10-15 the bag, bits 0-9 the slot; u16 result code) and the new amount (u32).
    static constexpr std::uint32_t kItemDepartment = 12;
    static constexpr std::uint32_t kRepairResultCommand = 54;
    static constexpr std::uint32_t kAmountCommand = 55;
    static constexpr std::uint32_t kRepairResultSize = 8;
    static constexpr std::uint32_t kAmountSize = 4;

    // The result code of a repair that succeeded; the other codes are failures.
    static constexpr std::uint16_t kRepaired = 6784;

    // The bags a repaired item may lie in: the equipment (slots 0-28) and the inventory
    // (slots 0-143).
    static constexpr std::uint32_t kEquipmentBag = 8;
    static constexpr std::uint32_t kEquipmentSlots = 29;
    static constexpr std::uint32_t kInventoryBag = 9;
    static constexpr std::uint32_t kInventorySlots = 144;

    // The notices (second texts): the amount is used up ("%d" amount, "%s" name), the amount
    // is low ("%d" amount, "%s" name), the amount is at a marked percentage ("%s" name, "%d"
    // percentage).
    static constexpr std::uint32_t kEmptyText = 255678066;
    static constexpr std::uint32_t kLowAmountText = 658343308;
    static constexpr std::uint32_t kPercentageText = 116862768;

    // The amounts that get an amount notice, the repeat interval of a percentage notice in
    // seconds, and the number of notices after which the repeats stop.
    static constexpr std::int32_t kLowAmount = 10;
    static constexpr float kRepeatSeconds = 5.0f;
    static constexpr std::int32_t kMaxNotices = 5;

    // Create
    //   Makes the notifier (in the event tree, under its root, every member at its start value)
    //   when none exists and holds it in the global reference; then its listener becomes
    //   pkListener.
    static void Create(KtEventNode* pkListener);

    // Get
    //   The notifier Create made, until Release; null before.
    static ItemAmountNotifier* Get();

    // Release
    //   Releases the global reference; the notifier is set finished, so that the event tree
    //   ends it at its next pass and no second one runs beside the next Create's. Nothing when
    //   none exists.
    static void Release();

    ~ItemAmountNotifier() override;

    // Update
    //   The frame's amount and percentage notices for the equipped class-26 item
    //   (Inventory::GetEquippedClass26); nothing without one. The amount n is the current
    //   amount as a whole number, the percentage the current amount / the maximum x 100 in
    //   single precision, truncated (0 for a maximum of 0, which has no share). Amount notices:
    //   n of 0 after a non-zero amount posts kEmptyText (0, name); n from 1 to 10 that differs
    //   from the last amount posts kLowAmountText (n, name); any other n resets the notice
    //   count. Percentage notices, only at 30, 10, 1 and 0 percent: a new percentage posts its
    //   notice (0: kEmptyText (n, name); else kPercentageText (name, percentage)) and starts
    //   the repeats; the same percentage posts it again when repeating, with fewer than 5
    //   notices and more than 5 seconds after the last; past 4 notices the count and the
    //   repeats stop. The name is the display name of the item's "ItemInfo.brn" row.
    void Update(float fTime) override;

    // OnNetMessage
    //   Department 12 only (false otherwise). 54: OnRepairResult. 55: the equipped class-26
    //   item's amount becomes the body's amount, true with or without such an item. Other
    //   commands: false. A body shorter than its fields (8 bytes for 54, 4 for 55; null
    //   counts as empty) is not taken: one trace line, false, nothing changed; longer bodies
    //   are read from the start.
    bool OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand, std::uint32_t uiLength,
                      const std::uint8_t* pucBody) override;

    // OnRepairResult
    //   The repair result 12/54. Code 6784: the item at the location (an equipment slot below
    //   29 or an inventory slot below 144; nothing for any other bag or slot), when it is of
    //   class 26, takes the body's amount and the repair window resets after its success
    //   (ItemRepairWin::Finish). Any other code: the repair window resets
    //   (ItemRepairWin::Reset), then the code's text is posted (6785, 6787, 6788: second-text
    //   3002521135; 6786: second-text 4030752656; 6790: second-text 1842448087; 6791:
    //   second-text 492846737; 6792: second-text 3239760343; 6793: display text 3571006528
    //   through the checked format, without arguments; 6789 and the codes outside 6785-6793:
    //   none). Without a repair window the amount is still set and the texts still posted.
    //   A body shorter than 8 bytes is not taken (a trace line, false); true otherwise.
    bool OnRepairResult(const std::uint8_t* pucBody, std::uint32_t uiLength);

    // ---- Readers ----

    float GetLastNoticeTime() const { return m_fLastNoticeTime; }
    std::int32_t GetNoticeCount() const { return m_iNoticeCount; }
    bool IsRepeating() const { return m_ucRepeating != 0; }
    std::int32_t GetLastPercentage() const { return m_iLastPercentage; }
    std::int32_t GetLastAmount() const { return m_iLastAmount; }

private:
    ItemAmountNotifier();

    // PostPercentageNotice
    //   The notice of the percentage: kEmptyText (iAmount, name) at 0, else kPercentageText
    //   (name, percentage).
    static void PostPercentageNotice(std::int32_t iPercentage, std::int32_t iAmount,
                                     const char* pcName);

    float m_fLastNoticeTime;        // time of the last percentage notice, seconds
    std::int32_t m_iNoticeCount;    // percentage notices since the count was last reset
    std::uint8_t m_ucRepeating;     // 1 after a percentage notice, until the repeats are used up
    std::int32_t m_iLastPercentage; // percentage seen at the last notice
    std::int32_t m_iLastAmount;     // whole amount seen in the previous frame
};
