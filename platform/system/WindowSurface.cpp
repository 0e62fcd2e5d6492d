/*
 * Maps window handles to SDL windows in one mutex-guarded table; it holds bare pointers and
 * neither creates nor destroys the windows behind them.
 */
#include "platform/system/WindowSurface.h"

#include <map>
#include <mutex>

namespace {

struct SurfaceTable {
    std::mutex Lock;
    std::map<HWND, SDL_Window*> Windows;
};

SurfaceTable& Table() {
    static SurfaceTable table;
    return table;
}

} // namespace

void SetWindowSurface(HWND hWnd, SDL_Window* window) {
    if (hWnd == nullptr) {
        return;
    }
    SurfaceTable& table = Table();
    std::lock_guard<std::mutex> guard(table.Lock);
    // Erasing here keeps null out of the map, so a null from FindWindowSurface means that there is
    // no entry.
    if (window == nullptr) {
        table.Windows.erase(hWnd);
    } else {
        table.Windows[hWnd] = window;
    }
}

bool ForgetWindowSurface(HWND hWnd) {
    SurfaceTable& table = Table();
    std::lock_guard<std::mutex> guard(table.Lock);
    return table.Windows.erase(hWnd) != 0;
}

SDL_Window* FindWindowSurface(HWND hWnd) {
    SurfaceTable& table = Table();
    std::lock_guard<std::mutex> guard(table.Lock);
    const auto it = table.Windows.find(hWnd);
    return it == table.Windows.end() ? nullptr : it->second;
}
