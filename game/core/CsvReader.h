#pragma once
// Splits the text of a master file into numbered lines of cells: lines at
// "\n" and cells at "," with the splitting rules of PelkaUtil::splitString
// (no quoting; a final line break adds no line; an empty line in the middle
// is a line without cells). A line ending in "\r\n" loses its "\r", and a
// UTF-8 byte order mark at the start is dropped, so files saved by Windows
// editors read the same as the others.
#include <string_view>
#include <vector>

#include "engine/base/Value.h"

class CsvReader {
public:
    struct Line {
        int number = 0;      // 1 for the first line of the file
        engine::Value cells;  // array of string objects
    };

    static std::vector<Line> parse(std::string_view text);
};
