// Arbitrary framework messages and window events on an entered game framework
// (fuzz/FuzzEnteredGame.h). The input is a run of records, each led by a kind byte:
//   even: a framework message: u16 id (reduced below 300, so that the table's 9 to 256 and the
//         ids around it come often), u32 first value, u32 second value;
//   odd:  a window event: u8 event (14 the popup command, 22 and 23 a prepared request, 24 and
//         25 a text, 52 the logout to selection, 70 a bag slot; any other the byte itself with
//         the rest of the input as its data), then the event's record: for 14 a u32 command
//         code (reduced below 1100), a u16 handle and a name (u8 length, then its bytes); for
//         22 and 23 a u16 department, a u16 command and a body (u8 length, then its bytes);
//         for 24 and 25 a text (u8 length, then its bytes); for 52 a u8 value; for 70 a u16
//         slot.
// Records are built as the windows build them (terminated names and texts, bodies that lie in
// the record), so every value reaches the handlers as a window would give it. Whatever the
// client sends arrives at the peers, which read it all; between inputs the entered framework
// is put back as entering left it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/game/GameFrameWork.h"
#include "client/services/PreparedRequest.h"
#include "client/ui/KtFrameWorkManager.h"
#include "fuzz/FuzzEnteredGame.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

namespace {

using fuzz_entered_game::EnteredGame;
using fuzz_entered_game::TheGame;

// The highest framework message id an input names, plus one.
constexpr std::uint32_t kIdRange = 300;
// The highest popup command code an input names, plus one (1020 is the last the game knows).
constexpr std::uint32_t kPopupCodeRange = 1100;

// The input, read front to back; a read past its end fails and ends the run of records.
class Input {
public:
    Input(const std::uint8_t* pucData, std::size_t uiSize) : m_pucData(pucData), m_uiSize(uiSize) {}

    bool AtEnd() const { return m_uiAt >= m_uiSize; }

    bool U8(std::uint8_t& rucValue) {
        if (m_uiSize - m_uiAt < 1) {
            return false;
        }
        rucValue = m_pucData[m_uiAt++];
        return true;
    }

    bool U16(std::uint16_t& rusValue) {
        if (m_uiSize - m_uiAt < 2) {
            return false;
        }
        rusValue = LittleEndian::LoadU16(m_pucData + m_uiAt);
        m_uiAt += 2;
        return true;
    }

    bool U32(std::uint32_t& ruiValue) {
        if (m_uiSize - m_uiAt < 4) {
            return false;
        }
        ruiValue = LittleEndian::LoadU32(m_pucData + m_uiAt);
        m_uiAt += 4;
        return true;
    }

    // Counted
    //   A u8 length, then that many bytes (fewer when the input ends first).
    bool Counted(std::vector<std::uint8_t>& rkBytes) {
        std::uint8_t ucLength = 0;
        if (!U8(ucLength)) {
            return false;
        }
        const std::size_t uiTake = std::min<std::size_t>(ucLength, m_uiSize - m_uiAt);
        rkBytes.assign(m_pucData + m_uiAt, m_pucData + m_uiAt + uiTake);
        m_uiAt += uiTake;
        return true;
    }

    // Rest
    //   Every byte left; the input is then at its end.
    std::vector<std::uint8_t> Rest() {
        std::vector<std::uint8_t> kBytes(m_pucData + m_uiAt, m_pucData + m_uiSize);
        m_uiAt = m_uiSize;
        return kBytes;
    }

private:
    const std::uint8_t* m_pucData;
    std::size_t m_uiSize;
    std::size_t m_uiAt = 0;
};

// Text
//   The bytes as a terminated text (cut at an embedded zero, as a window's text would be).
std::string Text(const std::vector<std::uint8_t>& kBytes) {
    std::string kText(kBytes.begin(), kBytes.end());
    return kText.substr(0, kText.find('\0'));
}

bool RunMessage(GameFrameWork& rkGame, Input& rkInput) {
    std::uint16_t usId = 0;
    std::uint32_t uiFirst = 0;
    std::uint32_t uiSecond = 0;
    if (!rkInput.U16(usId) || !rkInput.U32(uiFirst) || !rkInput.U32(uiSecond)) {
        return false;
    }
    rkGame.OnFrameWorkMessage(usId % kIdRange, uiFirst, uiSecond);
    return true;
}

bool RunEvent(GameFrameWork& rkGame, Input& rkInput) {
    std::uint8_t ucEvent = 0;
    if (!rkInput.U8(ucEvent)) {
        return false;
    }
    switch (ucEvent) {
    case GameFrameWork::kEventPopupCommand: {
        GameFrameWork::PopupCommand kCommand;
        std::vector<std::uint8_t> kName;
        if (!rkInput.U32(kCommand.m_uiCode) || !rkInput.U16(kCommand.m_usHandle) ||
            !rkInput.Counted(kName)) {
            return false;
        }
        kCommand.m_uiCode %= kPopupCodeRange;
        const std::string kText = Text(kName);
        kCommand.m_pcName = kText.c_str();
        rkGame.OnWindowEvent(ucEvent, &kCommand, nullptr);
        return true;
    }
    case GameFrameWork::kEventPreparedZone:
    case GameFrameWork::kEventPreparedWorld: {
        PreparedRequest kRequest;
        std::vector<std::uint8_t> kBody;
        if (!rkInput.U16(kRequest.m_usDepartment) || !rkInput.U16(kRequest.m_usCommand) ||
            !rkInput.Counted(kBody)) {
            return false;
        }
        kRequest.m_pvBody = kBody.empty() ? nullptr : kBody.data();
        kRequest.m_uiLength = static_cast<std::uint32_t>(kBody.size());
        rkGame.OnWindowEvent(ucEvent, &kRequest, nullptr);
        return true;
    }
    case GameFrameWork::kEventSystemText:
    case GameFrameWork::kEventInfoText: {
        std::vector<std::uint8_t> kBytes;
        if (!rkInput.Counted(kBytes)) {
            return false;
        }
        const std::string kText = Text(kBytes);
        rkGame.OnWindowEvent(ucEvent, const_cast<char*>(kText.c_str()), nullptr);
        return true;
    }
    case GameFrameWork::kEventLogoutToSelect: {
        std::uint8_t ucValue = 0;
        if (!rkInput.U8(ucValue)) {
            return false;
        }
        // The value itself rides in the data word, as the window raises it.
        rkGame.OnWindowEvent(ucEvent, reinterpret_cast<void*>(static_cast<std::uintptr_t>(ucValue)),
                             nullptr);
        return true;
    }
    case GameFrameWork::kEventRepairSlot: {
        std::uint16_t usSlot = 0;
        if (!rkInput.U16(usSlot)) {
            return false;
        }
        rkGame.OnWindowEvent(ucEvent, &usSlot, nullptr);
        return true;
    }
    default: {
        std::vector<std::uint8_t> kRest = rkInput.Rest();
        rkGame.OnWindowEvent(ucEvent, kRest.empty() ? nullptr : kRest.data(), nullptr);
        return true;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetDebugOutputEnabled(false);
    TheGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnteredGame& kGame = TheGame();
    Input kInput(data, size);
    while (!kInput.AtEnd()) {
        std::uint8_t ucKind = 0;
        if (!kInput.U8(ucKind)) {
            break;
        }
        const bool bRead = (ucKind & 1) == 0 ? RunMessage(*kGame.m_spGame, kInput)
                                             : RunEvent(*kGame.m_spGame, kInput);
        if (!bRead) {
            break;
        }
        // The framework's own posts (153 of the main menu, 252 of Escape) are delivered too.
        kGame.m_spGame->DispatchMessages();
        KtFrameWorkManager::GetInstance().RunCommands();
    }
    kGame.m_kZone.ReadAll(0);
    kGame.m_kWorld.ReadAll(0);
    kGame.Restore();
    return 0;
}
