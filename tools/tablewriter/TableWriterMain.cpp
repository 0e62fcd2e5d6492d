// Writes one table file from a text description (see ReadTableDescription.h):
//   table_writer <description> <output.brn>

#include <cstdio>
#include <string>

#include "tools/tablewriter/ReadTableDescription.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

bool ReadWholeFile(const char* path, std::string& text) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        text.append(chunk, got);
    }
    // fread gives 0 both at the end of the file and on an error, and ferror tells the two apart.
    // It must be asked before the file is closed.
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

} // namespace

// Exits with 2 for a wrong number of arguments and with 1 when reading, parsing or writing fails.
// The description is parsed whole before the output is opened, so a mistake in it leaves an
// existing output file as it was.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: table_writer <description> <output.brn>\n");
        return 2;
    }
    std::string text;
    if (!ReadWholeFile(argv[1], text)) {
        std::fprintf(stderr, "table_writer: cannot read %s\n", argv[1]);
        return 1;
    }
    TableWriter writer;
    std::string error;
    if (!ReadTableDescription(text, writer, error)) {
        std::fprintf(stderr, "table_writer: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!writer.Write(argv[2])) {
        std::fprintf(stderr, "table_writer: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
