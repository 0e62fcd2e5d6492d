#pragma once

// The generic message box. So far only its modal one-button form is here, and until the
// window manager draws windows it is the system's message box: the text with one OK button,
// returning when it is answered. The box window of the window library replaces it.

class KtMsgBoxWin {
public:
    // ShowModal
    //   Shows the text with one button and returns once it is answered; nothing for null.
    static void ShowModal(const char* pcText);
};
