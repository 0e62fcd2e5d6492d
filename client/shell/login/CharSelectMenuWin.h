#pragma once

// The menu panel of character select along the bottom of the screen: the Create, Delete,
// Start and Back buttons and a text describing the selected character, built from
// "\CharSelect\SelectPanel.nif". Its commands and the Escape key go to the character-select
// framework that owns it.

#include <cstdint>

#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinText.h"
#include "engine/core/object/NiRefPtr.h"

class CharListEntry;
class CharSelectFrameWork;

class CharSelectMenuWin : public KtWinFrame {
    NiDeclareTypeRecord(CharSelectMenuWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The layout under the menu folder.
    static constexpr const char* kLayoutFile = "\\CharSelect\\SelectPanel.nif";

    // The buttons' commands.
    static constexpr std::uint32_t kCreateCommand = 0;
    static constexpr std::uint32_t kDeleteCommand = 1;
    static constexpr std::uint32_t kStartCommand = 2;
    static constexpr std::uint32_t kBackCommand = 3;

    // The display texts: the info text's first text, no character, the two info formats
    // (a character in the prison map "EldPri", any other) and the labels (Delete's is
    // LoginText::kDeleteCaption).
    static constexpr std::uint32_t kInitialInfoText = 1593688511;
    static constexpr std::uint32_t kNoCharacterText = 3924741895;
    static constexpr std::uint32_t kPrisonInfoFormat = 810633290;
    static constexpr std::uint32_t kInfoFormat = 1250922350;
    static constexpr std::uint32_t kCreateLabelText = 3756212012;
    static constexpr std::uint32_t kStartLabelText = 2293099494;
    static constexpr std::uint32_t kBackLabelText = 3892568119;

    // CharSelectMenuWin
    //   A frame without owner or parts.
    CharSelectMenuWin();

    // ~CharSelectMenuWin
    //   Releases the references to its parts.
    ~CharSelectMenuWin() override;

    // CreateMenuWin
    //   The factory: a registered panel made by Create for the owner; null when Create fails
    //   (nothing is left registered).
    static CharSelectMenuWin* CreateMenuWin(CharSelectFrameWork* pkOwner);

    // ---- Overrides ----

    // Update
    //   The frame's update, then the owner's OnBack when the Escape key of the window
    //   manager's keyboard went down at its last poll (down now, up at the poll before), unless
    //   a modal window is shown or was at the last update (a message box answers Escape in the
    //   input step and is gone by this update: its press is not also a Back).
    void Update(float fTime) override;

    // OnCommand
    //   0 the owner's OnCreate, 1 OnDelete, 2 OnStart, 3 OnBack; other ids nothing.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // ---- Virtual operations added, in slot order ----

    // EnableAllKeepBack
    //   Enables or disables the whole panel, then enables the back button and its tree again
    //   so that Back stays usable.
    virtual void EnableAllKeepBack(bool bEnable);

    // Create
    //   Builds the panel from the layout for the owner: the frame from "Plane01" (the origin
    //   of every other node), the disabled info text inside "TextPanel", the four labelled
    //   buttons (Create's click sound off), placed at the bottom of the screen (x -64 for a
    //   width of 1024, -274 for 800, else 0) and not draggable. False without the layout or
    //   "Plane01" (the parts made so far are destroyed); a missing "TextPanel" or button node
    //   leaves that part out.
    virtual bool Create(CharSelectFrameWork* pkOwner);

    // ---- Non-virtual operations ----

    // HighlightStart
    //   True: the start label highlighted and the create label white; false: the reverse.
    void HighlightStart(bool bStart);

    // EnableStartDelete
    //   Enables or disables the start and the delete button.
    void EnableStartDelete(bool bEnable);

    // ShowCharInfo
    //   The info text describes the entry: its name and the display name of its map's record
    //   (a map name beginning "GuildT04" reads as "GuildT04"), with level and class name
    //   unless the map is "EldPri". Nothing without the info text or a map record.
    void ShowCharInfo(const CharListEntry& kEntry);

    // ShowNoCharacter
    //   The info text says that no character is selected.
    void ShowNoCharacter();

    // GetOwner / GetInfoText / GetStartButton / GetDeleteButton / GetBackButton /
    // GetCreateLabel / GetStartLabel
    //   The owner and the parts; null before Create.
    CharSelectFrameWork* GetOwner() const { return m_pkOwner; }
    KtWinText* GetInfoText() const { return m_spInfoText; }
    KtWinBut* GetStartButton() const { return m_spStartButton; }
    KtWinBut* GetDeleteButton() const { return m_spDeleteButton; }
    KtWinBut* GetBackButton() const { return m_spBackButton; }
    KtWinText* GetCreateLabel() const { return m_spCreateLabel; }
    KtWinText* GetStartLabel() const { return m_spStartLabel; }

private:
    // CreateParts
    //   The steps of Create; false at the first missing part.
    bool CreateParts();

    CharSelectFrameWork* m_pkOwner;
    NiRefPtr<KtWinBut> m_spBackButton;
    NiRefPtr<KtWinText> m_spInfoText;
    NiRefPtr<KtWinBut> m_spStartButton;
    NiRefPtr<KtWinBut> m_spDeleteButton;
    NiRefPtr<KtWinText> m_spCreateLabel;
    NiRefPtr<KtWinText> m_spStartLabel;
    bool m_bModalAtLastUpdate;
};
