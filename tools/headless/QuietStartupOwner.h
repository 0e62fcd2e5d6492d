#pragma once

// The start-up's owner for a program without a window (charview, zoneshot): no loading
// screen, the first failure text kept.

#include <string>

#include "client/services/StartupTableOwner.h"

class QuietStartupOwner : public StartupTableOwner {
public:
    void DrawLoadingProgress(const char*, const char*, std::uint32_t) override {}
    const char* GetLoadingPicture() const override { return ""; }
    const char* GetProgressBarPicture() const override { return ""; }
    void ShowStartupError(const char* pcText) override {
        if (m_kError.empty()) {
            m_kError = pcText != nullptr ? pcText : "";
        }
    }
    std::string m_kError;
};
