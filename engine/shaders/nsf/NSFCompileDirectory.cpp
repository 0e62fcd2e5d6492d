#include "engine/shaders/nsf/NSFParser.h"

std::uint32_t NSFParser::CompileDirectory(const char* /*pcDirectory*/, bool /*bRecurse*/) {
    return 0;
}
