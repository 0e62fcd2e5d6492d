/*
 * Turns server messages into deferred events and carries out their effects once the queue releases
 * them. A Create method checks its input, then allocates the event, and the GameEvent constructor
 * queues it with the handle it waits for. Apply runs later, so an event keeps its own copy of the
 * data it needs and looks up characters again at that time. The results go out through the
 * character hooks, the world hooks and the chat sink.
 */
#include "client/services/GameEvents.h"

#include <cstring>
#include <new>

#include "client/services/CharacterHooks.h"
#include "client/services/ChatSink.h"
#include "client/services/CheckedFormat.h"
#include "client/services/DisplayText.h"
#include "client/services/WorldHooks.h"
#include "platform/system/LittleEndian.h"

namespace {

// The room of one chat line.
constexpr std::size_t kLineSize = 512;

// The effect every level-up starts on the character.
constexpr const char* kLevelUpEffect = "LevelUp";

// AddFormattedLine
//   Formats the display text with the value and adds it to the sink as a line of the
//   category; nothing without a sink.
template <class T>
void AddFormattedLine(ChatSink* pkChatSink, std::uint32_t uiCategory, std::uint32_t uiTextId,
                      T value) {
    if (pkChatSink == nullptr) {
        return;
    }
    char acLine[kLineSize];
    // T follows the caller: a signed difference for a parameter, an unsigned amount for
    // experience, a string for a name. The display text of the id has to suit that type.
    FormatDisplayText(acLine, sizeof(acLine), GetTextData(uiTextId), value);
    pkChatSink->AddLine(uiCategory, acLine, 0);
}

// StartLevelUpEffect
//   Starts "LevelUp" on the character's root node; nothing without a character or a node.
void StartLevelUpEffect(const EventChar* pkChar) {
    // Accepts null so that callers can pass a lookup result straight in.
    NiNode* pkNode = pkChar != nullptr ? pkChar->GetRootNode() : nullptr;
    if (pkNode != nullptr) {
        GetWorldHooks().AddEffectOnNode(kLevelUpEffect, pkNode, nullptr);
    }
}

} // namespace

LevelUpEvent* LevelUpEvent::Create(ChatSink* pkChatSink, const std::uint8_t* pucMessage,
                                   std::size_t uiLength) {
    // The constructor reads and copies 231 bytes without a check of its own, so the length must be
    // tested here. Extra bytes in a longer message are ignored.
    if (pucMessage == nullptr || uiLength < kPayloadSize) {
        return nullptr;
    }
    // If the allocation fails, the constructor does not run, so nothing is queued and the caller
    // gets null. Otherwise the pointer belongs to the queue, and the caller must not delete it.
    return new (std::nothrow) LevelUpEvent(pkChatSink, pucMessage);
}

// The base class is initialised before m_aucPayload is filled, so the handle has to be read from
// pucPayload. It sits at offset 1, after the level byte.
LevelUpEvent::LevelUpEvent(ChatSink* pkChatSink, const std::uint8_t* pucPayload)
    : GameEvent(pkChatSink, LittleEndian::LoadU16(pucPayload + 1), kLevelUp) {
    std::memcpy(m_aucPayload, pucPayload, kPayloadSize);
}

void LevelUpEvent::Apply() {
    CharacterHooks& rkHooks = GetCharacterHooks();
    rkHooks.SetPlayerLevel(m_aucPayload[0]);
    StartLevelUpEffect(rkHooks.GetMainChar());
    // The block starts after the level byte and the two handle bytes: 3 + 228 = 231, the whole
    // payload.
    const std::uint8_t* pucBlock = m_aucPayload + kBlockOffset;
    for (std::size_t i = 0; i < CharacterHooks::kParameterCount; i++) {
        const std::uint32_t uiNew =
            LittleEndian::LoadU32(pucBlock + CharacterHooks::kParameterOffsets[i]);
        const std::uint32_t uiOld = rkHooks.GetPlayerParameter(i);
        if (uiNew != uiOld) {
            // The unsigned subtraction wraps, and the cast turns it into a signed change: from 100
            // to 90 gives 0xFFFFFFF6, shown as -10. Every index below kParameterCount needs an
            // entry in kParameterTextIds.
            AddFormattedLine(GetChatSink(), kChatCategorySystem, kParameterTextIds[i],
                             static_cast<std::int32_t>(uiNew - uiOld));
        }
    }
    // Stored after the loop, which still needs the old values to work out the differences.
    rkHooks.SetPlayerParameterBlock(pucBlock);
    GetWorldHooks().PlayPoolSound(kLevelUpPoolSound);
}

ItemDropEvent* ItemDropEvent::Create(ChatSink* pkChatSink, const std::uint8_t* pucMessage,
                                     std::size_t uiLength) {
    if (pucMessage == nullptr || uiLength < kPayloadSize) {
        return nullptr;
    }
    return new (std::nothrow) ItemDropEvent(pkChatSink, pucMessage);
}

// The waited-for handle follows two 2-byte ids and 8 bytes of position, hence offset 12; one more
// byte brings the payload to 15.
ItemDropEvent::ItemDropEvent(ChatSink* pkChatSink, const std::uint8_t* pucPayload)
    : GameEvent(pkChatSink, LittleEndian::LoadU16(pucPayload + kWaitHandleOffset), kItemDrop) {
    std::memcpy(m_aucPayload, pucPayload, kPayloadSize);
}

void ItemDropEvent::Apply() {
    CharacterHooks& rkHooks = GetCharacterHooks();
    rkHooks.AddGroundItem(m_aucPayload, kPayloadSize);
    // Process also releases the event when the handle finds no character, so the lookup is
    // repeated and may give null. The ground item has been added by then either way.
    const EventChar* pkChar = rkHooks.FindCharByHandle(GetWaitHandle());
    if (pkChar != nullptr) {
        GetWorldHooks().PlayItemDropSound(GetItemId(), pkChar->GetPosition());
    }
}

// Lets RemoveQueued pick out a pending drop by its ground item instead of by the character it
// waits for.
bool ItemDropEvent::Matches(std::uint16_t usKey) const {
    return GetGroundItemHandle() == usKey;
}

std::uint16_t ItemDropEvent::GetGroundItemHandle() const {
    return LittleEndian::LoadU16(m_aucPayload);
}

std::uint16_t ItemDropEvent::GetItemId() const {
    return LittleEndian::LoadU16(m_aucPayload + 2);
}

ExpEvent* ExpEvent::Create(ChatSink* pkChatSink, const std::uint8_t* pucMessage,
                           std::size_t uiLength) {
    if (pucMessage == nullptr || uiLength < kPayloadSize) {
        return nullptr;
    }
    // Both fields are read out here, so the event does not depend on the message buffer
    // afterwards.
    return new (std::nothrow) ExpEvent(pkChatSink, LittleEndian::LoadU32(pucMessage),
                                       LittleEndian::LoadU16(pucMessage + 4));
}

ExpEvent::ExpEvent(ChatSink* pkChatSink, std::uint32_t uiAmount, std::uint16_t usWaitHandle)
    : GameEvent(pkChatSink, usWaitHandle, kExp), m_uiAmount(uiAmount) {}

void ExpEvent::Apply() {
    // The hook is called even for an amount of 0; just the chat line is left out.
    GetCharacterHooks().AddPlayerExperience(m_uiAmount);
    if (m_uiAmount != 0) {
        AddFormattedLine(GetChatSink(), kChatCategorySystem, kTextId, m_uiAmount);
    }
}

OtherLevelUpEvent* OtherLevelUpEvent::Create(ChatSink* pkChatSink, const std::uint8_t* pucMessage,
                                             std::size_t uiLength) {
    if (pucMessage == nullptr || uiLength < kPayloadSize) {
        return nullptr;
    }
    // The first handle names the character that levelled up, the second the one whose state delays
    // the effect.
    return new (std::nothrow) OtherLevelUpEvent(pkChatSink, LittleEndian::LoadU16(pucMessage),
                                                LittleEndian::LoadU16(pucMessage + 2));
}

OtherLevelUpEvent::OtherLevelUpEvent(ChatSink* pkChatSink, std::uint16_t usCharHandle,
                                     std::uint16_t usWaitHandle)
    : GameEvent(pkChatSink, usWaitHandle, kOtherLevelUp), m_usCharHandle(usCharHandle) {}

void OtherLevelUpEvent::Apply() {
    // The handle is resolved now, not at creation, so a character that has left in the meantime
    // simply gets no effect.
    StartLevelUpEffect(GetCharacterHooks().FindCharByHandle(m_usCharHandle));
}

NameNoticeEvent* NameNoticeEvent::Create(ChatSink* pkChatSink, std::uint16_t usWaitHandle,
                                         std::uint16_t usCharHandle) {
    // The name is taken at creation because this character may be gone by the time the notice is
    // shown.
    const EventChar* pkChar = GetCharacterHooks().FindCharByHandle(usCharHandle);
    if (pkChar == nullptr || pkChar->IsMobActive()) {
        return nullptr;
    }
    return new (std::nothrow) NameNoticeEvent(pkChatSink, usWaitHandle, pkChar->GetName());
}

NameNoticeEvent::NameNoticeEvent(ChatSink* pkChatSink, std::uint16_t usWaitHandle,
                                 const char* pcName)
    : GameEvent(pkChatSink, usWaitHandle, kNameNotice), m_acName{} {
    if (pcName != nullptr) {
        // The array has 17 bytes, zeroed by the initialiser, and at most 16 are copied. A name of
        // 16 bytes without a terminator therefore still ends at m_acName[16].
        std::memcpy(m_acName, pcName, strnlen(pcName, kNameSize));
    }
}

void NameNoticeEvent::Apply() {
    // Without the cast T would be deduced as char* instead of const char*.
    AddFormattedLine(GetChatSink(), kChatCategoryNotice, kTextId,
                     static_cast<const char*>(m_acName));
}
