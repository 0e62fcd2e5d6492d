// Writes the sample data folder that the client starts on:
//   sample_data_writer <client folder> [rows per table]
// The tables go to <client folder>/ResSystem, the client's data directory.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/sampledata/SampleData.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: sample_data_writer <client folder> [rows per table]\n");
        return 2;
    }
    std::uint32_t rows = 5;
    if (argc == 3) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(argv[2], &end, 10);
        if (end == argv[2] || *end != '\0' || value == 0 || value > 60000) {
            std::fprintf(stderr, "sample_data_writer: rows must be 1 to 60000\n");
            return 2;
        }
        rows = static_cast<std::uint32_t>(value);
    }
    std::string error;
    if (!WriteSampleData(argv[1], rows, error)) {
        std::fprintf(stderr, "sample_data_writer: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
