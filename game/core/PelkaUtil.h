#pragma once
// The game's small static services:
// - the typed layer over the settings store: every stored value has a kind
//   (0 integer, 1 string, 2 list of strings, 3 record of named fields) with
//   a fixed text encoding, and every write is flushed at once;
// - the two text primitives the encodings rest on, splitString and joinArray;
// - loading a CSV master file into info rows (arrays of string objects);
// - finding and sorting info rows, and the text helpers of the list views
//   (wrapping names by character, "+" as a line separator, rounding).
// Results are new objects; inputs are never changed.
#include <cstdint>
#include <string_view>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {
struct Touch;
}

class PelkaUtil {
public:
    static constexpr int kValueKindInteger = 0;
    static constexpr int kValueKindString = 1;
    static constexpr int kValueKindList = 2;    // "@" after every element
    static constexpr int kValueKindRecord = 3;  // key==S_text+ / key==I_number+

    // --- settings store
    // Writes `object` under `key` in the encoding of `kind`, then flushes.
    // An object of the wrong type for the kind, or a kind outside 0..3,
    // writes nothing (one log line) but still flushes.
    static void setValueToUserDefault(std::string_view key, const engine::Value& object, int kind);
    // Integer or nothing (missing or negative), string or nothing (missing
    // or empty), list (never nothing: an empty array when missing), record
    // or nothing (missing or empty). Another kind gives nothing.
    static engine::Value getValueFromUserDetaul(std::string_view key, int kind);
    // The kind-0 read; 0 when absent.
    static std::int32_t getIntValueUserDefault(std::string_view key);
    // The record encoding of a dictionary; fields that are neither string nor
    // integer objects are left out; nothing gives the empty text.
    static engine::Value serializeHashToString(const engine::Value& dictionary);
    // The dictionary of a record text. A piece without "==" (the writer never
    // makes one) is skipped with a log line.
    static engine::Value unSerializeStringToHash(std::string_view text);

    // --- text primitives
    // Pieces between occurrences of the separator: inner empty pieces are
    // kept, a trailing separator adds nothing, the empty text gives none.
    static engine::Value splitString(std::string_view text, std::string_view separator);
    // The element texts with the separator between neighbours.
    static engine::Value joinArray(const engine::Value& array, std::string_view separator);

    // --- master files
    // The rows of a CSV asset (see CsvReader). For a master file, rows with
    // fewer cells than its table needs (MasterFiles::columnsNeeded) are
    // skipped with a log line naming the file and line, so no lookup ever
    // reads a missing column. A missing file gives no rows.
    static engine::Value loadSomeCSV(std::string_view path);

    // --- rows
    // The first row whose cell 0, read as an integer, is `id` (the row
    // itself, not a copy), or nothing.
    static engine::Value getArrayFromMasteArrayById(int id, const engine::Value& rows);
    // A new array of the rows by cell `column` read as an unsigned integer
    // (text reads as 0, a missing cell as 0); ascending false puts the
    // largest first. Not stable: a plain exchange sort; rows that move are
    // fresh copies.
    static engine::Value sortInfoArray(const engine::Value& rows, int column, bool ascending);
    // The same comparing the cell texts byte by byte.
    static engine::Value sortInfoArrayByString(const engine::Value& rows, int column, bool ascending);
    // Decimal texts sorted as signed integers; moved elements are rewritten
    // in plain "%d" form.
    static engine::Value sortArray(const engine::Value& texts, bool ascending);

    // --- texts (UTF-8, counted by character)
    // Characters start .. start + count - 1; count 0 means to the end, a
    // negative count selects nothing, a negative start counts as 0.
    static engine::Value createMultiSubStr(std::string_view text, int start, int count);
    // n = 0: the text; otherwise the first n characters, "\n", the rest
    // (always exactly one break, even for short texts).
    static engine::Value createChLineString(std::string_view text, int n);
    // The text split at the separator and joined with "\n".
    static engine::Value changeSeparatorToChLine(std::string_view text, std::string_view separator);
    // Nearest whole number, halves away from zero.
    static double round05(double x);

    // Screen side, defined with the screen framework (game/ui):
    // a height on the 480-unit grid stretched over the screen's full height,
    // in design units.
    static float convert480HeightToScreenHeight(float h);
    // The touch in design units from the screen's bottom edge, where the grid is drawn.
    static engine::Vec2 getActualPosFromDeviceTouch(const engine::Touch& touch);
    // One more screen lock layer (tag 10008) in the root scene; one less.
    static void lockScreen();
    static void unLockScreen();
};
