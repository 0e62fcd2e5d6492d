#pragma once

// The program's command line cut into arguments, and the search for "-name" switches in them.
// Slot 0 stands for the program name and is never matched; an argument that matched once
// does not match again.

#include <cstdint>

class NiCommandLine {
public:
    // NiCommandLine
    //   Splits the text into arguments: a double quote opens an argument that runs to the next
    //   double quote, anything else runs to the next blank or tab; line breaks count as blanks.
    //   A null or empty text gives no arguments.
    explicit NiCommandLine(const char* pcCommandLine);

    // ~NiCommandLine
    //   Frees the used flags, the argument array and the text copy.
    ~NiCommandLine();

    NiCommandLine(const NiCommandLine&) = delete;
    NiCommandLine& operator=(const NiCommandLine&) = delete;

    // FindSwitch
    //   The index (1 on) of the first argument not matched before that equals '-' followed by
    //   the name, exactly; marks it used and sets bFound. 0 with bFound cleared (and "option
    //   not found" as the last error) when none does.
    std::uint32_t FindSwitch(const char* pcName, bool& bFound);

    // HasSwitch
    //   The index FindSwitch answers (0: absent). Callers holding no object treat every
    //   switch as absent without calling it.
    std::uint32_t HasSwitch(const char* pcName);

    // The argument count, slot 0 included.
    std::uint32_t GetArgCount() const { return m_uiArgCount; }

    // GetArg
    //   Argument uiIndex (slot 0: the start of the text copy); null past the count.
    const char* GetArg(std::uint32_t uiIndex) const;

    // The text of the last failed search; null before one.
    const char* GetLastError() const { return m_pcLastError; }

private:
    std::uint32_t m_uiArgCount = 1;
    char** m_ppcArgs = nullptr;
    char* m_pcText = nullptr;
    std::uint8_t* m_pucUsed = nullptr;
    const char* m_pcLastError = nullptr;
};
