#pragma once

// The loading screen: the loading picture of the map the player enters, shown while the switch
// to the in-game framework goes through, whose own entry loads the map, the characters and the
// windows with the picture on screen. It posts itself message 9 at Enter; its first update
// delivers it (the program-wide loading-done flag is set) and asks for the switch.

#include <cstdint>

#include "client/services/KtKeyActionMap.h"
#include "client/ui/KtFrameWork.h"
#include "engine/core/object/NiRefPtr.h"

class KtWinImage;

class LoadingFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(LoadingFrameWork, KtFrameWork);

public:
    // The framework message that sets the loading-done flag.
    static constexpr std::uint32_t kLoadingDoneMessage = 9;

    // LoadingFrameWork
    //   No picture and no key map.
    LoadingFrameWork();

    // ~LoadingFrameWork
    //   Destroys a picture still shown.
    ~LoadingFrameWork() override;

    // Enter
    //   The picture of the player's current map (CreatePicture); false without one. Then the
    //   key map (made on first use, this framework its owner, no bindings), message 9 posted to
    //   itself, entered; true.
    bool Enter(const KtFrameWorkMessage* pkStart) override;

    // Update
    //   Delivers the queued messages, runs the windows' frame (input, posted window messages,
    //   updates) and polls the key map, sets the kingdom-quest timer and the prison countdown
    //   to 0, and once loading is done asks for the switch to the in-game framework.
    void Update(float fTime) override;

    // Render
    //   The windows only; there is no scene.
    void Render() override;

    // Leave
    //   Releases the key map and the picture; entered and the return link cleared.
    void Leave() override;

    // OnFrameWorkMessage
    //   Message 9 sets the loading-done flag; 0.
    std::uint32_t OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                                     std::uint32_t uiParamB) override;

    // CreatePicture
    //   The loading picture of the map named by the player record's current map, through its
    //   "MapViewInfo.brn" record (CreateLoadingPicture); false when the map has no record or no
    //   picture window results.
    bool CreatePicture();

    // ReleasePicture
    //   Destroys the picture window; nothing without one.
    void ReleasePicture();

    // GetPicture / GetKeyMap
    //   The picture window and the key map; null when there is none.
    KtWinImage* GetPicture() const { return m_pkPicture; }
    KtKeyActionMap* GetKeyMap() const { return m_spKeyMap; }

private:
    KtWinImage* m_pkPicture;
    NiRefPtr<KtKeyActionMap> m_spKeyMap;
};

// IsLoadingDone
//   The program-wide loading-done flag: false at program start, set by the loading screen's
//   message 9 and never cleared by the game.
bool IsLoadingDone();

// SetLoadingDone
//   Sets the loading-done flag (a test starts a fresh program with false).
void SetLoadingDone(bool bDone);
