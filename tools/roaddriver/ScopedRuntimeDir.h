#pragma once

// ScopedRuntimeDir
//   Points XDG_RUNTIME_DIR at a folder for its life, so that the single-instance lock of one
//   client never meets another's (tests run side by side); puts the old value back after.

#include <optional>
#include <string>

class ScopedRuntimeDir {
public:
    explicit ScopedRuntimeDir(const std::string& kFolder);
    ~ScopedRuntimeDir();

    ScopedRuntimeDir(const ScopedRuntimeDir&) = delete;
    ScopedRuntimeDir& operator=(const ScopedRuntimeDir&) = delete;

private:
    std::optional<std::string> m_kSaved;
};
