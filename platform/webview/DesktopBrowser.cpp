/*
 * Records each non-empty address it is asked to open and starts xdg-open for web addresses when a
 * display is available. The requests and the started processes live in one record shared by all
 * calls. Nothing waits for a browser: ended processes are collected at the start of a later
 * launch.
 */
#include "platform/webview/DesktopBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/webview/DesktopBrowserTesting.h"
#include "platform/win32/WinWindow.h"

extern char** environ;

namespace {

struct OpenRecord {
    std::vector<std::string> Requests;
    std::vector<pid_t> Running; // started xdg-open processes not yet reaped
};

OpenRecord& Record() {
    static OpenRecord record;
    return record;
}

// StartsWithBlind
//   True when the text begins with the lower-case prefix, ASCII case-blind.
bool StartsWithBlind(const char* text, const char* prefix) {
    for (; *prefix != '\0'; ++text, ++prefix) {
        // A text shorter than the prefix fails at its terminator, so nothing past its end is read.
        if (std::tolower(static_cast<unsigned char>(*text)) != *prefix) {
            return false;
        }
    }
    return true;
}

// ReapFinished
//   Collects the xdg-open processes that have ended, so none is left as a zombie.
void ReapFinished(std::vector<pid_t>& running) {
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [](pid_t pid) {
                                     int status = 0;
                                     // With WNOHANG the answer is 0 only while the process runs;
                                     // its pid, or -1 when it cannot be waited for, drops the
                                     // entry.
                                     return waitpid(pid, &status, WNOHANG) != 0;
                                 }),
                  running.end());
}

} // namespace

bool IsOpenableWebAddress(LPCSTR address) {
    if (address == nullptr ||
        !(StartsWithBlind(address, "http://") || StartsWithBlind(address, "https://"))) {
        return false;
    }
    for (const char* at = address; *at != '\0'; ++at) {
        // Unsigned, so bytes from 0x80 up pass; as a signed char, 0xC3 would be -61 and count as a
        // control byte.
        const auto byte = static_cast<unsigned char>(*at);
        if (byte <= 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

bool OpenInDesktopBrowser(LPCSTR address) {
    if (address == nullptr || address[0] == '\0') {
        return false;
    }
    OpenRecord& record = Record();
    // Comes before the check so that refused addresses are recorded too.
    record.Requests.emplace_back(address);
    if (!IsOpenableWebAddress(address)) {
        return false;
    }
    if (!IsDisplayAvailable()) {
        return true;
    }
    ReapFinished(record.Running);
    // The address is xdg-open's one argument: no shell reads it.
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Zero means the process was started; whether xdg-open then manages to open the address is not
    // known here.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    record.Running.push_back(pid);
    return true;
}

const std::vector<std::string>& DesktopOpensForTesting() {
    return Record().Requests;
}

void ResetDesktopBrowserForTesting() {
    // The running processes stay listed, so they can still be collected later.
    Record().Requests.clear();
}
