/*
 * Hands the work to the character-model writer, passing its result through.
 */
#include "tools/sampledata/SampleCharacters.h"

#include "tools/charmodels/CharModelWriter.h"

bool WriteSampleCharacters(const std::string& folder, std::string& error) {
    return WriteCharacterModels(folder, error);
}
