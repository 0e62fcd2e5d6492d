#pragma once

// A client folder of its own for one test: the client directories point into it while it
// lives, so the loaders that join names onto the data directory read its "ResSystem" folder.
// Every holder and word filter is dropped when it goes away, and the directories go back to
// the running program's folder.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

class DataFolder {
public:
    // DataFolder
    //   Makes the folder and its data directory and points the client directories there.
    DataFolder();

    // ~DataFolder
    //   Releases every holder, forgets the word filters and restores the directories.
    ~DataFolder();

    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // IsValid
    //   True when the folder was made.
    bool IsValid() const { return m_folder.IsValid(); }

    // Write
    //   Writes the table as the file name of the data directory; false on failure.
    bool Write(std::string_view name, const TableWriter& writer) const;

    // WriteBytes
    //   Writes bytes as the file name of the data directory; false on failure.
    bool WriteBytes(std::string_view name, std::string_view bytes) const;

    // PathOf
    //   The client path of the file name in the data directory, as the loaders build it.
    std::string PathOf(std::string_view name) const;

private:
    TempFolder m_folder;
};

// IdNameTable
//   A table of version with one record per id: the id (u8 when idSize is 1, else u16) and a
//   32-byte name.
TableWriter IdNameTable(std::uint32_t version, std::uint32_t idSize,
                        const std::vector<std::uint16_t>& ids);

// One row of a display-text table.
struct TextRow {
    std::uint32_t id;
    const char* voice;
    const char* sound;
    const char* text;
};

// TextTable
//   A display-text table of version with the rows in order.
TableWriter TextTable(std::uint32_t version, std::initializer_list<TextRow> rows);
