/*
 * Keeps one mutex-guarded map from window handle to client origin for the whole process, which the
 * three public functions lock for each access.
 */
#include "platform/system/WindowClientOrigin.h"

#include <map>
#include <mutex>

namespace {

struct OriginTable {
    std::mutex Lock;
    std::map<HWND, POINT> Origins;
};

OriginTable& Table() {
    // Built on the first call, so code running during static initialisation can use it too.
    static OriginTable table;
    return table;
}

} // namespace

void SetWindowClientOrigin(HWND hWnd, POINT origin) {
    if (hWnd == nullptr) {
        return;
    }
    OriginTable& table = Table();
    std::lock_guard<std::mutex> guard(table.Lock);
    table.Origins[hWnd] = origin;
}

bool ForgetWindowClientOrigin(HWND hWnd) {
    OriginTable& table = Table();
    std::lock_guard<std::mutex> guard(table.Lock);
    return table.Origins.erase(hWnd) != 0;
}

bool FindWindowClientOrigin(HWND hWnd, POINT& origin) {
    OriginTable& table = Table();
    std::lock_guard<std::mutex> guard(table.Lock);
    const auto it = table.Origins.find(hWnd);
    if (it == table.Origins.end()) {
        return false;
    }
    // Copied out while the lock is held, so a concurrent update cannot tear x from y.
    origin = it->second;
    return true;
}
