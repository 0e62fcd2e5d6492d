#pragma once

// One top-level state of the client (account login, character selection, the game...). The
// framework manager keeps the frameworks by id, enters and leaves them, updates and renders the
// running ones every frame and executes the switches they ask for. A framework hears the
// network through OnNetMessage and its own numbered framework messages through
// OnFrameWorkMessage: posted messages wait in the framework's ring and are delivered at its
// next update, however long it is suspended meanwhile.
//
// A subclass that overrides Update calls DispatchMessages itself; an override of Enter sets
// entered (SetEntered) and returns true on success; an override of Leave clears entered and the
// return link (or calls this Leave).

#include <cstdint>

#include "client/services/KtKeyActionOwner.h"
#include "client/ui/KtEventNode.h"
#include "client/ui/KtFrameWorkMessage.h"
#include "client/ui/KtRing.h"
#include "engine/core/object/NiTypeRecord.h"

class KtFrameWork : public KtEventNode, public KtKeyActionOwner {
    NiDeclareRootTypeRecord(KtFrameWork);

public:
    // KtFrameWork
    //   Idle: not entered, no return link, an empty message ring of capacity 1.
    KtFrameWork();

    // ~KtFrameWork
    //   Frees the message ring with whatever it still holds.
    ~KtFrameWork() override;

    KtFrameWork(const KtFrameWork&) = delete;
    KtFrameWork& operator=(const KtFrameWork&) = delete;

    // Enter
    //   Starts the framework with a start message (words 2 to 4 used) or null. The base sets
    //   entered and returns true; false refuses the activation.
    virtual bool Enter(const KtFrameWorkMessage* pkStart);

    // Update
    //   One frame of a running framework; the base delivers the queued framework messages.
    virtual void Update(float fTime);

    // Render
    //   Draws a running framework; nothing in the base.
    virtual void Render();

    // Leave
    //   Stops the framework: clears the return link and entered.
    virtual void Leave();

    // GetId
    //   The framework's id: the id of its class's type record (GetIdOf); never 0.
    virtual std::uint32_t GetId() const;

    // GetName
    //   The class name its type record holds.
    virtual const char* GetName() const;

    // OnNetMessage
    //   Handles a network message of a department and command; returns the number of body
    //   bytes consumed. The base consumes nothing and returns 0.
    virtual std::uint32_t OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                       std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnFrameWorkMessage
    //   Handles one delivered framework message and returns the handler's result; the base
    //   does nothing and returns 0.
    virtual std::uint32_t OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                                             std::uint32_t uiParamB);

    // PostMessage
    //   Appends (message, a, b) to this framework's own ring, for its next update; words 0 and
    //   1 are left 0.
    void PostMessage(std::uint32_t uiMessage, std::uint32_t uiParamA, std::uint32_t uiParamB);

    // PostMessage
    //   Appends the five words of a message as they are (the manager's posts carry the
    //   target's id in word 0).
    void PostMessage(const KtFrameWorkMessage& kMessage);

    // DispatchMessages
    //   Counts the queued messages once and delivers exactly that many, oldest first, through
    //   OnFrameWorkMessage; messages posted meanwhile wait for the next call. Returns the last
    //   handler's result, 0 when nothing was queued.
    std::uint32_t DispatchMessages();

    // Deactivate / SwitchTo / PushTo / Pop / PostToSelf
    //   Queue a request on the framework manager about this framework: leave it; leave it (and
    //   the frameworks beneath it) and enter uiTarget; suspend it under uiTarget; leave it and
    //   resume the framework that pushed it; post a message into its own ring. The message's
    //   words 2 to 4 go along (zeros for null); all take effect at the start of the next frame's
    //   manager update.
    void Deactivate();
    void SwitchTo(std::uint32_t uiTarget, const KtFrameWorkMessage* pkMessage);
    void PushTo(std::uint32_t uiTarget, const KtFrameWorkMessage* pkMessage);
    void Pop();
    void PostToSelf(const KtFrameWorkMessage* pkMessage);

    // PostAction
    //   A key action map's action, posted as the framework message (action, 0, 0).
    void PostAction(std::uint32_t uiAction) override;

    // IsTextBoxFocused
    //   True while a text input box holds the keyboard focus.
    bool IsTextBoxFocused() const override;

    // GetKeyboard / GetMouse
    //   The application's input devices as the frame's input step left them; null without an
    //   application, an input system or the device.
    NiInputKeyboard* GetKeyboard() const override;
    NiInputMouse* GetMouse() const override;

    // GetIdOf
    //   The id of a framework class's type record: distinct and nonzero for every record, the
    //   same for the whole run, handed out in the order the records are first asked for; 0
    //   for null.
    static std::uint32_t GetIdOf(const NiTypeRecord* pkRecord);

    // GetReturnLink / SetReturnLink
    //   The id of the framework that pushed this one; 0 when none. The manager sets it.
    std::uint32_t GetReturnLink() const { return m_uiReturnLink; }
    void SetReturnLink(std::uint32_t uiFrameWork) { m_uiReturnLink = uiFrameWork; }

    // IsEntered
    //   True between a successful Enter and the Leave.
    bool IsEntered() const { return m_bEntered; }

    const KtRing<KtFrameWorkMessage>& GetMessageRing() const { return m_kMessages; }

protected:
    void SetEntered(bool bEntered) { m_bEntered = bEntered; }

private:
    KtRing<KtFrameWorkMessage> m_kMessages;
    std::uint32_t m_uiReturnLink;
    bool m_bEntered;
};
