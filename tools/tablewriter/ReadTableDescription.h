#pragma once

// Reads a table described in text into a table writer, one statement a line:
//   # comment (also after a statement)
//   version 196
//   scrambled                 (or "scrambled yes|no|1|0")
//   recordsize 36             (optional: the header's record size, length included)
//   column Id u16             (types: u8 u16 u32 i8 i16 i32 f32 text:<width>)
//   column Name text:32
//   row 1 "Warrior"           (one value per column, in order)
// Numbers are decimal or 0x hexadecimal; texts are bare words or quoted, with \" \\ and \xHH
// (for double-byte text) inside quotes. Columns come before the rows.

#include <string>
#include <string_view>

class TableWriter;

// ReadTableDescription
//   Adds what text describes to writer and returns true; false with error naming the line at
//   the first mistake (writer then holds what came before it).
bool ReadTableDescription(std::string_view text, TableWriter& writer, std::string& error);
