// Writes the seeds of the character-part fuzz target:
//   char_parts_seed_writer <folder>
// Each seed is the kind byte (0 armour set, 1 face model, 2 hair part) and a scene file of the
// character-model writer: sets with and without levels and one skinned to a bone the body
// lacks, a face model, and a hair part.

#include <cstdio>
#include <memory>
#include <string>

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/startup/NiCoreLibrary.h"
#include "tools/charmodels/CharModelWriter.h"

namespace {

bool WriteSeed(const std::string& path, char kind, NiObject* object) {
    NiObjectStream stream;
    stream.InsertObject(object);
    std::unique_ptr<char[]> data;
    std::uint32_t size = 0;
    std::FILE* file = stream.Save(data, size) ? std::fopen(path.c_str(), "wb") : nullptr;
    if (file == nullptr) {
        std::fprintf(stderr, "char_parts_seed_writer: cannot write %s\n", path.c_str());
        return false;
    }
    const bool written =
        std::fputc(kind, file) == kind && std::fwrite(data.get(), 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: char_parts_seed_writer <folder>\n");
        return 2;
    }
    NiInit();
    const std::string folder = std::string(argv[1]) + "/";
    bool ok = WriteSeed(folder + "set_levels.seed", 0, BuildArmourSet(true, "", 90));
    ok = WriteSeed(folder + "set_flat.seed", 0, BuildArmourSet(false, "", 150)) && ok;
    ok = WriteSeed(folder + "set_missing_bone.seed", 0, BuildArmourSet(true, "Bip01 Tail", 60)) &&
         ok;
    ok = WriteSeed(folder + "face.seed", 1, BuildFaceModel(200)) && ok;
    ok = WriteSeed(folder + "hair.seed", 2, BuildPartModel("FuzzHair", 120)) && ok;
    NiShutdown();
    return ok ? 0 : 1;
}
