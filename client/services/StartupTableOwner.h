#pragma once

// What the start-up table load needs from the application that runs it: the loading screen,
// drawn and presented at once between the tables, and the start-up failure box. The game's
// application implements it; the load never sees the application itself.

#include <cstdint>

class StartupTableOwner {
public:
    virtual ~StartupTableOwner() = default;

    // DrawLoadingProgress
    //   Draws one complete frame of the loading screen (the loading picture and the progress
    //   bar filled to uiPercent, 0 to 100) and presents it at once, outside any frame loop.
    virtual void DrawLoadingProgress(const char* pcLoadingPicture, const char* pcProgressBar,
                                     std::uint32_t uiPercent) = 0;

    // GetLoadingPicture / GetProgressBarPicture
    //   The paths of the loading picture and of the progress-bar picture the application keeps
    //   for its loading screen; empty texts when it keeps none.
    virtual const char* GetLoadingPicture() const = 0;
    virtual const char* GetProgressBarPicture() const = 0;

    // ShowStartupError
    //   The application's start-up failure box with the text; returns once it was closed.
    virtual void ShowStartupError(const char* pcText) = 0;
};
