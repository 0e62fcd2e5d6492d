/*
 * Keeps the old XDG_RUNTIME_DIR as an optional, so a variable that was unset is removed again
 * rather than left empty.
 */
#include "tools/roaddriver/ScopedRuntimeDir.h"

#include <cstdlib>

ScopedRuntimeDir::ScopedRuntimeDir(const std::string& kFolder) {
    if (const char* pcOld = std::getenv("XDG_RUNTIME_DIR")) {
        m_kSaved = pcOld;
    }
    setenv("XDG_RUNTIME_DIR", kFolder.c_str(), 1);
}

ScopedRuntimeDir::~ScopedRuntimeDir() {
    if (m_kSaved) {
        setenv("XDG_RUNTIME_DIR", m_kSaved->c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
}
