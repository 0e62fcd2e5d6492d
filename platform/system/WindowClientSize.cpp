/*
 * Keeps one mutex-guarded map from window handle to a width and height pair, shared by all threads
 * through the three public functions.
 */
#include "platform/system/WindowClientSize.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

struct SizeTable {
    std::mutex Lock;
    std::map<HWND, std::pair<UINT, UINT>> Sizes;
};

SizeTable& Table() {
    static SizeTable table;
    return table;
}

} // namespace

void SetWindowClientSize(HWND hWnd, UINT width, UINT height) {
    if (hWnd == nullptr) {
        return;
    }
    SizeTable& table = Table();
    std::lock_guard<std::mutex> guard(table.Lock);
    // Stores whatever size is given, so a 0 by 0 window is still a known one and differs from a
    // missing entry.
    table.Sizes[hWnd] = {width, height};
}

bool ForgetWindowClientSize(HWND hWnd) {
    SizeTable& table = Table();
    std::lock_guard<std::mutex> guard(table.Lock);
    return table.Sizes.erase(hWnd) != 0;
}

bool FindWindowClientSize(HWND hWnd, UINT& width, UINT& height) {
    SizeTable& table = Table();
    std::lock_guard<std::mutex> guard(table.Lock);
    const auto it = table.Sizes.find(hWnd);
    if (it == table.Sizes.end()) {
        return false;
    }
    // Both halves are read under one lock, so they come from the same report.
    width = it->second.first;
    height = it->second.second;
    return true;
}
