#pragma once

// Data tables for the sound layer's tests, written apart from the audio headers (whose library
// names would clash with the table writer's column types).

#include <cstdint>
#include <string>
#include <vector>

namespace soundtest {

using TableRow = std::vector<std::uint8_t>;

// WriteTableFile
//   The rows as a ".brn" table of the version at kPath; false when it cannot be written.
bool WriteTableFile(const std::string& kPath, std::uint32_t uiVersion,
                    const std::vector<TableRow>& kRows);

} // namespace soundtest
