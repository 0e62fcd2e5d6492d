#pragma once

// Writing one file of the interface data into a client folder by the name the client reads
// it with.

#include <string>

// WriteMenuFile
//   Writes bytes to clientRoot + "ResMenu\" + name, name in the client's form (either
//   separator, ".." allowed), the folders made when missing, and returns true; false with
//   error naming the file when a folder or the file cannot be made.
bool WriteMenuFile(const std::string& clientRoot, const std::string& name, const std::string& bytes,
                   std::string& error);
