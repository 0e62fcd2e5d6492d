#pragma once

// The beginner hints' quest steps. HintState holds ten entries, each a quest step that waits
// for one player action (opening a window, using a soul stone and the like); where the action
// happens, the entry is delivered: a pending entry reports its step to the server once. The
// sixth and seventh entries, the two soul-stone steps, are linked: either one reports only
// while the other is not pending. HintQueue holds the hints the beginner-guide windows queue,
// each updated every frame until it says it is done, and the hint events posted to it.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>

class GameFrameWork;

// The beginner guide's shared block, cleared with the hint state.
inline constexpr std::size_t kHintBlockSize = 100;
extern std::uint8_t g_aucHintBlock[kHintBlockSize];

class HintState {
public:
    static constexpr std::uint32_t kEntryCount = 10;
    // The two linked soul-stone entries.
    static constexpr std::uint32_t kFirstStoneEntry = 5;
    static constexpr std::uint32_t kSecondStoneEntry = 6;

    struct Entry {
        std::uint16_t m_usQuestId;
        std::uint8_t m_bPending;
        std::uint8_t m_ucStep;
    };

    // HintState
    //   No framework; every entry's quest id and pending flag zero; the shared block cleared.
    HintState();

    // SetFrameWork / GetFrameWork
    //   The framework through which the entries report (the one the player entered the world
    //   through; null while none).
    void SetFrameWork(GameFrameWork* pkFrameWork) { m_pkFrameWork = pkFrameWork; }
    GameFrameWork* GetFrameWork() const { return m_pkFrameWork; }

    // ForgetFrameWork
    //   Drops the framework when it is this one (a framework going away).
    void ForgetFrameWork(const GameFrameWork* pkFrameWork);

    // SetPending
    //   Entry uiEntry waits for its action: the quest id, the step and the pending flag set.
    //   Nothing for an entry past the ten.
    void SetPending(std::uint32_t uiEntry, std::uint16_t usQuestId, std::uint8_t ucStep);

    // Deliver
    //   The action of entry uiEntry happened: a pending entry's flag is cleared and its step
    //   reported (17/2: quest id, step, 1) through the framework; a linked soul-stone entry
    //   reports only while the other is not pending. Nothing for an entry not pending, past
    //   the ten, or without a framework to report through (the flag is cleared all the same).
    void Deliver(std::uint32_t uiEntry);

    // GetEntry
    //   Entry uiEntry (0 to 9).
    const Entry& GetEntry(std::uint32_t uiEntry) const { return m_akEntries[uiEntry]; }

private:
    GameFrameWork* m_pkFrameWork = nullptr;
    Entry m_akEntries[kEntryCount];
};

class HintQueue {
public:
    // A queued hint: updated every frame until it reports that it is done.
    class Hint {
    public:
        virtual ~Hint() = default;

        // Update
        //   One frame at time fTime; true when the hint is done and leaves the queue.
        virtual bool Update(float fTime) = 0;
    };

    // A posted hint event.
    struct Event {
        std::uint32_t m_uiEvent;
        std::int32_t m_iValue1;
        std::int32_t m_iValue2;
    };

    explicit HintQueue(HintState& rkState) : m_pkState(&rkState) {}

    // Post
    //   A hint event for the beginner-guide windows, which queue the hints they make of it
    //   once they exist: counted and kept as the last event.
    void Post(std::uint32_t uiEvent, std::int32_t iValue1, std::int32_t iValue2);

    // Add
    //   Queues a hint at the end (null: nothing).
    void Add(std::unique_ptr<Hint> pkHint);

    // Update
    //   Each queued hint in order updated at fTime; those that are done leave the queue.
    void Update(float fTime);

    // Clear
    //   Empties the queue and forgets the posted events.
    void Clear();

    std::size_t GetCount() const { return m_kHints.size(); }
    std::uint32_t GetPostCount() const { return m_uiPostCount; }
    const Event& GetLastEvent() const { return m_kLastEvent; }
    HintState& GetHintState() const { return *m_pkState; }

private:
    std::list<std::unique_ptr<Hint>> m_kHints;
    HintState* m_pkState;
    std::uint32_t m_uiPostCount = 0;
    Event m_kLastEvent = {0, 0, 0};
};

// GetHintFlags
//   The hint state, made on first use; it lives until exit.
HintState& GetHintFlags();

// GetHintQueue
//   The hint queue on the hint state, made on first use; it lives until exit.
HintQueue& GetHintQueue();
