#pragma once

// Where the windows that the game framework tears down stood, by window name and as fractions
// of the screen size, so that a window made again comes back at the same relative place, also
// after a change of resolution. Kept in memory only, until the game framework goes. Windows
// are reached through the installed KtWinAccess, the screen size through GetScreenSize.

#include <string>

#include "engine/core/object/NiPointerList.h"

class KtWin;

// One remembered window: its name and its left and top edge as fractions of the screen.
class WindowPosition {
public:
    // WindowPosition
    //   A copy of the name with the two fractions.
    WindowPosition(const char* pcName, float fLeft, float fTop);

    const char* GetName() const { return m_kName.c_str(); }

    std::string m_kName;
    float m_fLeft;
    float m_fTop;
};

class WindowPositionList {
public:
    WindowPositionList() = default;

    // ~WindowPositionList
    //   Frees every entry.
    ~WindowPositionList();

    WindowPositionList(const WindowPositionList&) = delete;
    WindowPositionList& operator=(const WindowPositionList&) = delete;

    // Store
    //   Remembers the window's position under its node name: the entry of that name gets the
    //   new fractions, else a new one is appended. False for a window without a name, without
    //   a window access or while the screen size is unknown.
    bool Store(const KtWin* pkWin);

    // Restore
    //   Moves the window to the remembered fractions of the current screen size; false when
    //   its name has no entry, without a window access or while the screen size is unknown.
    bool Restore(KtWin* pkWin) const;

    // Find
    //   The entry named exactly (case-sensitive) like the window, from the head; null when
    //   there is none, for a window without a name or without a window access.
    WindowPosition* Find(const KtWin* pkWin) const;

    // Clear
    //   Frees every entry and empties the list.
    void Clear();

    // GetCount
    //   The number of entries.
    std::uint32_t GetCount() const { return m_kEntries.GetSize(); }

private:
    WindowPosition* FindByName(const char* pcName) const;

    NiPointerList<WindowPosition*> m_kEntries;
};

// GetWindowPositionList
//   The one list of the program.
WindowPositionList& GetWindowPositionList();
