#pragma once

// A client data folder opened for a headless tool as the client's start-up opens its own: its
// paths become the client's (the file mapping told of the folder), the full image converter is
// installed (with the PNG reader the client adds, when asked), the client's start-up wiring is
// installed and the model part cache starts empty. Going, it releases the tables the tool
// loaded and undoes the rest. A tool's session makes it first, so that it goes last.

#include <string>

#include "engine/core/image/NiImageConverter.h"

class HeadlessClientFolder {
public:
    HeadlessClientFolder(const std::string& kData, const char* pcProgram, bool bPngReader);
    ~HeadlessClientFolder();

    HeadlessClientFolder(const HeadlessClientFolder&) = delete;
    HeadlessClientFolder& operator=(const HeadlessClientFolder&) = delete;

private:
    std::string m_kRoot;
    bool m_bRootAdded = false;
    NiImageConverterPtr m_spPreviousConverter;
};
