#pragma once

// Area watches of the server's scenario scripts: each asks to be told once when the player's
// character enters (27/5) or leaves (27/7) a named area of the map. The watches are tested
// every frame against the character's look-at position; an answered one (27/6 entered, 27/8
// left, with the area's name) is dropped. One watch list exists, made on first use by the
// message handlers.

#include <cstddef>
#include <cstdint>
#include <vector>

class KtFrameWork;

class ScenarioAreaWatch {
public:
    static constexpr std::uint16_t kDepartment = 27;
    static constexpr std::uint16_t kWatchEnteringCommand = 5;
    static constexpr std::uint16_t kEnteredCommand = 6;
    static constexpr std::uint16_t kWatchLeavingCommand = 7;
    static constexpr std::uint16_t kLeftCommand = 8;
    // The area name of every message and record, as received.
    static constexpr std::size_t kNameSize = 32;
    static constexpr std::uint32_t kKindEntering = 1;
    static constexpr std::uint32_t kKindLeaving = 2;

    // A watch record, 40 bytes: a tag that is always 0xFFFFFFFF, the name, the kind.
    struct WatchRecord {
        std::uint32_t uiTag = 0xFFFFFFFF;
        std::uint8_t aucName[kNameSize] = {};
        std::uint32_t uiKind = 0;
    };

    // Get
    //   The one watch list, made on first use.
    static ScenarioAreaWatch& Get();

    // ReceiveMessage
    //   The handlers of 27/5 (watch entering) and 27/7 (watch leaving): the framework becomes
    //   the one that answers and the body's 32-byte name is added with its kind. A body of any
    //   other length, or another command, is dropped whole with a trace line (false).
    bool ReceiveMessage(KtFrameWork* pkFrameWork, std::uint16_t usCommand,
                        const std::uint8_t* pucBody, std::size_t uiLength);

    // SetFrameWork
    //   The game framework the answers are sent for; null: Update does nothing.
    void SetFrameWork(KtFrameWork* pkFrameWork) { m_pkFrameWork = pkFrameWork; }

    // Add
    //   Appends a watch of the 32-byte name and the kind.
    void Add(const std::uint8_t* pucName, std::uint32_t uiKind);

    // Update
    //   The per-frame test, in list order, against the player's character's look-at position
    //   (nothing without a framework or a player's character): inside a kind-1 area sends
    //   27/6, outside a kind-2 area 27/8 (an area the map lacks is outside), each with the
    //   name; an answered record is dropped, the others stay in order.
    void Update();

    const std::vector<WatchRecord>& GetRecords() const { return m_kRecords; }

private:
    KtFrameWork* m_pkFrameWork = nullptr;
    std::vector<WatchRecord> m_kRecords;
};
