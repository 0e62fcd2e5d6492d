#pragma once

// Keeps the client's frameworks by id and switches between them. Frameworks, windows and
// connections never switch states directly: they queue a request, and the manager executes
// the requests queued before a frame at the start of that frame's Update, before any framework
// is updated. Only start-up activates a framework at once (ActivateNow). One instance serves
// the whole run (GetInstance).
//
// A refused Enter never leaves the client without a running framework: a push whose target
// refuses resumes its source; a switch whose target refuses (its source chain is already left),
// and an activation refused while nothing runs, log out everywhere and activate the account
// framework; when the account framework itself refuses, the failure box names it and the
// program is asked to quit with code 1.

#include <cstdint>

#include "client/ui/KtFrameWorkMessage.h"
#include "client/ui/KtRing.h"
#include "engine/core/object/NiHashMap.h"
#include "engine/core/object/NiPointerList.h"

class KtFrameWork;
class NiTypeRecord;

class KtFrameWorkManager {
public:
    // The request kinds; 0 and 2 are reserved (executed, never queued).
    enum RequestKind : std::uint32_t {
        REQUEST_NONE = 0,
        REQUEST_DEACTIVATE = 1,
        REQUEST_RESERVED = 2,
        REQUEST_ACTIVATE = 3,
        REQUEST_SWITCH = 4,
        REQUEST_PUSH = 5,
        REQUEST_POP = 6,
        REQUEST_POST = 7,
    };

    // The request ring's first capacity.
    static constexpr std::uint32_t kRequestCapacity = 8;
    // The framework map's bucket count.
    static constexpr std::uint32_t kBucketCount = 37;
    // The exit code asked for when not even the account framework enters.
    static constexpr std::uint32_t kFailureExitCode = 1;

    // KtFrameWorkManager
    //   Quit flag set, no framework, empty lists, an empty zeroed request ring of capacity 8,
    //   both window sound flags off.
    KtFrameWorkManager();

    // ~KtFrameWorkManager
    //   Forgets the frameworks still registered without leaving or deleting them (Shutdown
    //   does that).
    ~KtFrameWorkManager();

    KtFrameWorkManager(const KtFrameWorkManager&) = delete;
    KtFrameWorkManager& operator=(const KtFrameWorkManager&) = delete;

    // GetInstance
    //   The client's framework manager.
    static KtFrameWorkManager& GetInstance();

    // Init
    //   Clears the quit flag; always true.
    bool Init();

    // Shutdown
    //   Leaves every running framework, then every suspended one (ids without a framework are
    //   skipped), empties both lists, deletes every registered framework, empties the map and
    //   drops the requests still queued.
    void Shutdown();

    // CreateFrameWorks
    //   Creates the nine frameworks in their order (KtFrameWorkSet.h), registers each and
    //   stores each id in its global; a framework that cannot be made registers nothing and
    //   stores 0.
    void CreateFrameWorks();

    // RegisterFrameWork
    //   Registers a framework under its GetId and returns the id; 0 for null. When a framework
    //   is already registered under that id, nothing changes and the id is returned.
    std::uint32_t RegisterFrameWork(KtFrameWork* pkFrameWork);

    // FindFrameWork
    //   The framework registered under the id, or null.
    KtFrameWork* FindFrameWork(std::uint32_t uiId) const;

    // FindFrameWork
    //   The framework registered under a class's type record, or null.
    KtFrameWork* FindFrameWork(const NiTypeRecord* pkRecord) const;

    // IsRunning / IsSuspended
    //   Whether the id is in the running (suspended) list.
    bool IsRunning(std::uint32_t uiId) const;
    bool IsSuspended(std::uint32_t uiId) const;

    // ActivateNow
    //   Executes an activation at once, bypassing the queue; false when the framework is not
    //   registered or refused.
    bool ActivateNow(std::uint32_t uiId, const KtFrameWorkMessage* pkStart);

    // Activate / PostTo
    //   Queue an activation of the id (with a start message), or a message into its ring;
    //   words 2 to 4 of the message go along, zeros for null.
    void Activate(std::uint32_t uiId, const KtFrameWorkMessage* pkMessage);
    void PostTo(std::uint32_t uiId, const KtFrameWorkMessage* pkMessage);

    // QueueRequest
    //   Appends one request (kind, framework, target, words 2 to 4 of the message or zeros);
    //   the frameworks' own requests come through here.
    void QueueRequest(std::uint32_t uiKind, std::uint32_t uiFrameWork, std::uint32_t uiTarget,
                      const KtFrameWorkMessage* pkMessage);

    // Update
    //   RunCommands, then Update(fTime) of every running framework in list order.
    void Update(float fTime);

    // Render
    //   Render of every running framework in list order.
    void Render();

    // RunCommands
    //   Counts the queued requests once and executes exactly that many in queue order; requests
    //   queued meanwhile wait for the next call.
    void RunCommands();

    // RequestQuit
    //   Sets the quit flag and stores the exit code.
    void RequestQuit(std::uint32_t uiExitCode);

    // SetWindowOpenSound / SetWindowCloseSound
    //   While on, windows shown (hidden) with their sound play interface sound 27.
    void SetWindowOpenSound(bool bOn) { m_bWindowOpenSound = bOn; }
    void SetWindowCloseSound(bool bOn) { m_bWindowCloseSound = bOn; }

    bool GetWindowOpenSound() const { return m_bWindowOpenSound; }
    bool GetWindowCloseSound() const { return m_bWindowCloseSound; }
    bool GetQuit() const { return m_bQuit; }
    std::uint32_t GetExitCode() const { return m_uiExitCode; }
    std::uint32_t GetFrameWorkCount() const { return m_kFrameWorks.GetCount(); }
    const NiPointerList<std::uint32_t>& GetRunningList() const { return m_kRunning; }
    const NiPointerList<std::uint32_t>& GetSuspendedList() const { return m_kSuspended; }
    const KtRing<KtFrameWorkRequest>& GetRequestRing() const { return m_kRequests; }

private:
    // ExecuteRequest
    //   Executes one request; false when a framework it names is not registered (nothing is
    //   logged) or the entry was refused.
    bool ExecuteRequest(const KtFrameWorkRequest& kRequest);

    // The executions of the request kinds; false when a framework is not registered or
    // refused.
    bool ExecuteDeactivate(std::uint32_t uiId);
    bool ExecuteActivate(std::uint32_t uiId, const KtFrameWorkMessage* pkStart);
    bool ExecuteDeactivateChain(std::uint32_t uiId);
    bool ExecuteSwitch(std::uint32_t uiFrom, std::uint32_t uiTo, const KtFrameWorkMessage* pkStart);
    bool ExecutePush(std::uint32_t uiFrom, std::uint32_t uiTo, const KtFrameWorkMessage* pkStart);
    bool ExecutePop(std::uint32_t uiId);
    bool ExecutePost(std::uint32_t uiId, const KtFrameWorkMessage& kMessage);

    // RecoverFromRefusal
    //   After pkRefused refused to enter: traces its name, logs out everywhere and activates
    //   the account framework; when that is not registered or refuses too, shows the failure
    //   box naming it and requests the quit.
    void RecoverFromRefusal(KtFrameWork* pkRefused);

    // AddToList / RemoveFromList
    //   Adding an id already listed and removing an absent one do nothing.
    static void AddToList(NiPointerList<std::uint32_t>& kList, std::uint32_t uiId);
    static void RemoveFromList(NiPointerList<std::uint32_t>& kList, std::uint32_t uiId);

    // LeaveList
    //   Leaves the framework of every id of the list (skipping unregistered ids) and empties it.
    void LeaveList(NiPointerList<std::uint32_t>& kList);

    bool m_bQuit;
    std::uint32_t m_uiExitCode;
    NiHashMap<std::uint32_t, KtFrameWork*> m_kFrameWorks;
    NiPointerList<std::uint32_t> m_kRunning;
    NiPointerList<std::uint32_t> m_kSuspended;
    KtRing<KtFrameWorkRequest> m_kRequests;
    bool m_bWindowOpenSound;
    bool m_bWindowCloseSound;
};
