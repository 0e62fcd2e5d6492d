#pragma once

// The character models of the sample data folder: what start-up's preload of the base actors
// reads, and the parts the character screens show, for the five class lines and both genders
// (WriteCharacterModels of the character-model writer).

#include <string>

// WriteSampleCharacters
//   Writes the character models under folder; false with error naming the file that failed.
bool WriteSampleCharacters(const std::string& folder, std::string& error);
