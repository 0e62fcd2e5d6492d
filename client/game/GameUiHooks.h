#pragma once

// What the in-game framework gives the window library's slots (client/ui/KtUiHooks.h): the
// fields of the action, abnormal-state and item rows, read within each row's size, the system
// messages and the cancel request of the registered game framework.

#include "client/ui/KtUiHooks.h"

class GameUiHooks : public KtGameHooks {
public:
    // Instance
    //   The program's one GameUiHooks, which the client's start-up wiring installs.
    static GameUiHooks& Instance();

    // Offsets of the fields read, in bytes from the start of a row; names are 32-byte texts.
    static constexpr std::size_t kTextFieldSize = 32;
    static constexpr std::size_t kActionIconNameOffset = 67;
    static constexpr std::size_t kActionIconIndexOffset = 99;
    static constexpr std::size_t kAbStateViewIconNameOffset = 329;
    static constexpr std::size_t kAbStateViewIconIndexOffset = 470;
    static constexpr std::size_t kAbStateViewCategoryOffset = 522;
    static constexpr std::size_t kAbStateKindOffset = 34;
    static constexpr std::size_t kItemMaxStackOffset = 106;

    // GetActionViewInfo
    //   The icon name and 16-bit cell of the action's row; false without a row or when the
    //   row is too short for them.
    bool GetActionViewInfo(std::uint32_t uiActionId, KtActionViewInfo& rkInfo) override;

    // GetAbStateViewInfo
    //   The icon name, cell and bar category of the state's view row; false without a row or
    //   when the row is too short for them.
    bool GetAbStateViewInfo(std::uint16_t usStateId, KtAbStateViewInfo& rkInfo) override;

    // GetAbStateInfo
    //   The low 16 bits of the state row's kind; false without a row or too short a row.
    bool GetAbStateInfo(std::uint16_t usStateId, KtAbStateInfo& rkInfo) override;

    // GetItemMaxStack
    //   The maximum stack of the item's "ItemInfo" row; false without a row or too short a row.
    bool GetItemMaxStack(std::uint16_t usItemId, std::uint32_t& ruiMaxStack) override;

    // AddSystemMessage
    //   GameFrameWork::AddSystemMessage on the registered game framework; nothing without one.
    void AddSystemMessage(const char* pcText) override;

    // RequestAbStateCancel
    //   GameFrameWork::SendBattleRequest84 (9/84 with the kind) on the registered game
    //   framework; nothing without one.
    void RequestAbStateCancel(std::uint16_t usKind) override;
};
