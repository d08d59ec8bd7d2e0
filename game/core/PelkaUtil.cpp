/*
 * Converts engine values to the integers and plain texts the settings store holds and back, loads
 * CSV rows, and finds, sorts and reshapes texts and rows. Lists and records are written with a
 * separator after each item, and the readers undo that with splitString, which adds no piece for a
 * trailing separator, so a writer and its reader must change together. The three sorts share
 * exchangeSort and differ only in the key they take from an element and in how a moved element is
 * rewritten. The code holds no state between calls; what lasts is in the settings store.
 */
#include "core/PelkaUtil.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/CsvReader.h"
#include "core/MasterFiles.h"
#include "core/TextNumber.h"
#include "engine/base/Log.h"
#include "engine/services/Platform.h"

namespace {

// These separators are part of the saved data, so changing one makes texts already in the settings
// store read back differently. Nothing is escaped when a text is written.
constexpr std::string_view kListSeparator = "@";
constexpr std::string_view kFieldSeparator = "+";
constexpr std::string_view kKeyValueSeparator = "==";
// unSerializeStringToHash cuts kStringTag.size() characters from every value that is not an
// integer, so each tag's length matters as well as its text.
constexpr std::string_view kStringTag = "S_";
constexpr std::string_view kIntegerTag = "I_";

// The precision of "%.*s" must be an int, and a string_view need not end in a zero byte, so a key
// is logged by length and pointer.
int logKeyLength(std::string_view key) { return static_cast<int>(key.size()); }

// Ends each element with "@", the last one too, so that an empty last element survives: "a" and ""
// become "a@@", which splits back into "a" and "". The array is dereferenced unchecked, so the
// caller must have tested isArray() first, as setValueToUserDefault does.
std::string listEncoding(std::string_view key, const engine::Value& array) {
    std::string text;
    for (const engine::Value& element : *array.asArray()) {
        // Integers go in as decimal text and come back as strings, because splitString makes only
        // text pieces.
        std::string elementText = element.isInt() ? TextNumber::fromInt(element.asInt()) : element.asString();
        if (!element.isString() && !element.isInt())
            engine::log("settings %.*s: a list element that is not a text is stored empty", logKeyLength(key),
                        key.data());
        if (elementText.find(kListSeparator) != std::string::npos)
            engine::log("settings %.*s: a list element holds \"@\" and will read back split", logKeyLength(key),
                        key.data());
        text += elementText;
        text += kListSeparator;
    }
    return text;
}

// Position of the first character of index `index` (or text.size()).
size_t utf8Offset(std::string_view text, size_t index) {
    size_t offset = 0;
    for (size_t i = 0; i < index && offset < text.size(); ++i) {
        auto lead = static_cast<unsigned char>(text[offset]);
        // The lead byte alone gives the length of the character; continuation bytes are not
        // checked. In "aéb", index 2 is reached after 1 + 2 bytes, so the offset is 3.
        size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        offset += length;
    }
    // A character cut off at the end of the text can carry the offset past the size; the clamp
    // keeps it valid for substr.
    return offset < text.size() ? offset : text.size();
}

// The exchange sort of the row operations: each position is compared with
// every later one and the pair swapped when out of order. Elements that take
// part in a swap come out through `rewrite` (a fresh copy of a row, or the
// plain decimal form of a number text).
template <class Key, class KeyOf, class Rewrite>
engine::Value exchangeSort(const engine::Value& items, bool ascending, KeyOf keyOf, Rewrite rewrite) {
    // A value that is not an array sorts to an empty array, so callers get an array in either
    // case.
    engine::ValueArray* source = items.asArray();
    if (!source) return engine::Value::array();
    // The swaps work on this separate vector, which leaves the order of the caller's array alone.
    std::vector<engine::Value> values(source->begin(), source->end());
    std::vector<Key> keys;
    keys.reserve(values.size());
    // Each key is computed once and then swapped along with its value; values[i] and keys[i] must
    // stay in step.
    for (const engine::Value& v : values) keys.push_back(keyOf(v));
    std::vector<bool> moved(values.size(), false);

    for (size_t i = 0; i < values.size(); ++i) {
        for (size_t j = i + 1; j < values.size(); ++j) {
            // Equal keys are not swapped, yet their order can still change: with ascending keys
            // 2a, 2b, 1 the first pass swaps 2a with 1 and leaves 1, 2b, 2a.
            bool outOfOrder = ascending ? keys[j] < keys[i] : keys[i] < keys[j];
            if (!outOfOrder) continue;
            std::swap(values[i], values[j]);
            std::swap(keys[i], keys[j]);
            // The flags belong to positions. Both positions now hold an element that was swapped,
            // and a flag stays set even if a later swap brings an element back to where it began.
            moved[i] = moved[j] = true;
        }
    }
    engine::ValueArray sorted;
    sorted.reserve(values.size());
    // Rewriting waits until the order is final, so a moved element is rewritten once however often
    // it was swapped.
    for (size_t i = 0; i < values.size(); ++i) sorted.push_back(moved[i] ? rewrite(values[i]) : values[i]);
    return engine::Value::array(std::move(sorted));
}

// Cell `column` of a row as text; the empty text (with one log line per sort)
// for a row that lacks it.
class CellReader {
public:
    CellReader(const char* operation, int column) : operation_(operation), column_(column) {}
    std::string_view text(const engine::Value& row) {
        engine::ValueArray* cells = row.asArray();
        // The sign is tested before the cast, since a negative column would turn into a huge
        // index. A cell that is not a string counts as missing too.
        if (cells && column_ >= 0 && static_cast<size_t>(column_) < cells->size() &&
            (*cells)[static_cast<size_t>(column_)].isString())
            return (*cells)[static_cast<size_t>(column_)].asString();
        if (!logged_) engine::log("%s: a row has no column %d; it sorts as empty", operation_, column_);
        logged_ = true;
        return {};
    }

private:
    // Only the pointer is held, so the name must outlive the reader; the sorts pass string
    // literals.
    const char* operation_;
    int column_;
    bool logged_ = false;
};

}  // namespace

// --- settings store

void PelkaUtil::setValueToUserDefault(std::string_view key, const engine::Value& object, int kind) {
    engine::SettingsStore& store = engine::Platform::settings();
    // The later branches rely on this test: listEncoding dereferences the array without a check of
    // its own.
    bool fits = (kind == kValueKindInteger && object.isInt()) || (kind == kValueKindString && object.isString()) ||
                (kind == kValueKindList && object.isArray()) || (kind == kValueKindRecord && object.isDict());
    if (!fits) {
        engine::log("settings %.*s: nothing written (kind %d does not fit the value)", logKeyLength(key), key.data(),
                    kind);
    } else if (kind == kValueKindInteger) {
        store.setInt(key, object.asInt());
    } else if (kind == kValueKindString) {
        store.setString(key, object.asString());
    } else if (kind == kValueKindList) {
        // Lists and records are stored as ordinary strings and the kind is not saved with them, so
        // a key must be read with the kind it was written with.
        store.setString(key, listEncoding(key, object));
    } else {
        store.setString(key, serializeHashToString(object).asString());
    }
    store.flush();
}

engine::Value PelkaUtil::getValueFromUserDetaul(std::string_view key, int kind) {
    engine::SettingsStore& store = engine::Platform::settings();
    switch (kind) {
        case kValueKindInteger: {
            // The default -1 marks a missing key, which is why a stored negative number cannot be
            // told apart from an absent one.
            std::int64_t value = store.getInt(key, -1);
            if (value < 0) return {};
            // The store hands back 64 bits; without this clamp 2147483648 would not fit the int
            // built below.
            if (value > std::numeric_limits<std::int32_t>::max()) {
                engine::log("settings %.*s: %lld is beyond 32 bits, read as the largest value", logKeyLength(key),
                            key.data(), static_cast<long long>(value));
                return engine::Value(std::numeric_limits<std::int32_t>::max());
            }
            return engine::Value(static_cast<int>(value));
        }
        case kValueKindString: {
            std::string text = store.getString(key, "");
            if (text.empty()) return {};
            return engine::Value(std::move(text));
        }
        case kValueKindList: {
            std::string text = store.getString(key, "");
            // A missing key and a stored empty list look the same here, and both give an array the
            // caller can walk without a check.
            if (text.empty()) return engine::Value::array();
            return splitString(text, kListSeparator);
        }
        case kValueKindRecord: {
            std::string text = store.getString(key, "");
            // An empty dictionary is written as the empty text, so it reads back as nothing and
            // not as an empty dictionary.
            if (text.empty()) return {};
            return unSerializeStringToHash(text);
        }
        default:
            return {};
    }
}

std::int32_t PelkaUtil::getIntValueUserDefault(std::string_view key) {
    // The fallback 0 replaces the empty value of a missing or negative entry, so the result lies
    // in 0..2147483647.
    return getValueFromUserDetaul(key, kValueKindInteger).asInt(0);
}

// Each field becomes key, "==", tag, value and "+". A dictionary with lv = 3 and name = "Bo" gives
// "lv==I_3+" and "name==S_Bo+", in the dictionary's own iteration order.
engine::Value PelkaUtil::serializeHashToString(const engine::Value& dictionary) {
    std::string text;
    if (engine::ValueDict* fields = dictionary.asDict()) {
        for (const auto& [key, value] : *fields) {
            std::string tagged;
            if (value.isString())
                tagged = std::string(kStringTag) + value.asString();
            else if (value.isInt())
                tagged = std::string(kIntegerTag) + TextNumber::fromInt(value.asInt());
            else
                continue;
            // Such a field is still written after the log line. On reading, a "+" cuts the piece
            // in two, and a second "==" makes a third part that is ignored: "k==S_x==y" comes back
            // as "x".
            if (key.find(kFieldSeparator) != std::string::npos || key.find(kKeyValueSeparator) != std::string::npos ||
                tagged.find(kFieldSeparator) != std::string::npos ||
                tagged.find(kKeyValueSeparator) != std::string::npos)
                engine::log("record field %s holds \"+\" or \"==\" and will not read back", key.c_str());
            text += key;
            text += kKeyValueSeparator;
            text += tagged;
            text += kFieldSeparator;
        }
    }
    return engine::Value(std::move(text));
}

engine::Value PelkaUtil::unSerializeStringToHash(std::string_view text) {
    engine::Value record = engine::Value::dictionary();
    engine::Value pieces = splitString(text, kFieldSeparator);
    for (const engine::Value& piece : *pieces.asArray()) {
        engine::Value parts = splitString(piece.asString(), kKeyValueSeparator);
        // The tag is what keeps an empty string alive: "k==S_" splits into "k" and "S_", while a
        // bare "k==" would give one part and be skipped here.
        if (parts.size() < 2) {
            engine::log("record piece \"%s\" has no value, skipped", piece.asString().c_str());
            continue;
        }
        std::string key = parts.at(0).asString();
        std::string_view tagged = parts.asArray()->at(1).asString();
        // substr shortens its count at the end of the text, so a value shorter than the tag simply
        // fails to match.
        if (tagged.substr(0, kIntegerTag.size()) == kIntegerTag) {
            record.set(key, engine::Value(TextNumber::toInt(tagged.substr(kIntegerTag.size()))));
        } else {
            // The tag is dropped whatever it is; a value shorter than a tag is empty.
            record.set(key, engine::Value(tagged.size() > kStringTag.size() ? tagged.substr(kStringTag.size())
                                                                            : std::string_view()));
        }
    }
    return record;
}

// --- text primitives

engine::Value PelkaUtil::splitString(std::string_view text, std::string_view separator) {
    engine::ValueArray pieces;
    // find with an empty separator matches at once and would never move position forward, so the
    // loop below would not end.
    if (separator.empty()) {
        engine::log("splitString: empty separator; the text is kept whole");
        if (!text.empty()) pieces.emplace_back(text);
        return engine::Value::array(std::move(pieces));
    }
    size_t position = 0;
    for (size_t found = text.find(separator); found != std::string_view::npos;
         found = text.find(separator, position)) {
        pieces.emplace_back(text.substr(position, found - position));
        // The search resumes behind the whole separator, so matches never overlap: "a===b" split
        // at "==" gives "a" and "=b".
        position = found + separator.size();
    }
    // Only a non-empty rest is added: "a@@b" gives "a", "" and "b", but "a@" gives just "a".
    if (position < text.size()) pieces.emplace_back(text.substr(position));
    return engine::Value::array(std::move(pieces));
}

engine::Value PelkaUtil::joinArray(const engine::Value& array, std::string_view separator) {
    std::string text;
    if (engine::ValueArray* elements = array.asArray()) {
        for (size_t i = 0; i < elements->size(); ++i) {
            // The separator goes before each element but the first, so the list encoding, which
            // ends in "@", cannot be made with this method. A value that is not an array gives the
            // empty text.
            if (i > 0) text += separator;
            text += (*elements)[i].asString();
        }
    }
    return engine::Value(std::move(text));
}

// --- master files

engine::Value PelkaUtil::loadSomeCSV(std::string_view path) {
    std::string text = engine::Platform::files().readText(path);
    size_t needed = MasterFiles::columnsNeeded(path);
    engine::ValueArray rows;
    for (CsvReader::Line& line : CsvReader::parse(text)) {
        size_t found = line.cells.size();
        // The comparison is with the table's minimum; longer rows pass with their extra cells.
        // Where needed is 0, no line is skipped, not even an empty one.
        if (found < needed) {
            if (found == 0)
                engine::log("%.*s:%d: empty line, skipped", static_cast<int>(path.size()), path.data(), line.number);
            else
                engine::log("%.*s:%d: short row (%zu of %zu cells), skipped", static_cast<int>(path.size()),
                            path.data(), line.number, found, needed);
            continue;
        }
        rows.push_back(std::move(line.cells));
    }
    return engine::Value::array(std::move(rows));
}

// --- rows

engine::Value PelkaUtil::getArrayFromMasteArrayById(int id, const engine::Value& rows) {
    engine::ValueArray* all = rows.asArray();
    if (!all) return {};
    for (const engine::Value& row : *all) {
        engine::Value cell = row.at(0);
        // The first match wins when ids repeat. A text cell without leading digits reads as 0, so
        // looking for id 0 can return a row such as a heading.
        if (cell.isString() && TextNumber::toInt(cell.asString()) == id) return row;
    }
    return {};
}

engine::Value PelkaUtil::sortInfoArray(const engine::Value& rows, int column, bool ascending) {
    CellReader cells("sortInfoArray", column);
    // Keys are unsigned, so a cell "-1" counts as 4294967295 and sorts last when ascending. The
    // lambda holds the reader by reference, which lets its log flag span all rows.
    return exchangeSort<std::uint32_t>(
        rows, ascending, [&](const engine::Value& row) { return TextNumber::toUnsigned(cells.text(row)); },
        [](const engine::Value& row) { return row.clone(); });
}

// Digits get no special treatment here: "10" sorts before "9". Use sortInfoArray for numeric
// columns.
engine::Value PelkaUtil::sortInfoArrayByString(const engine::Value& rows, int column, bool ascending) {
    CellReader cells("sortInfoArrayByString", column);
    // std::string compares as unsigned bytes, as strcmp does.
    return exchangeSort<std::string>(
        rows, ascending, [&](const engine::Value& row) { return std::string(cells.text(row)); },
        [](const engine::Value& row) { return row.clone(); });
}

// Only moved elements change form: "007", "3" ascending becomes "3", "7", while "3", "007" is
// already in order and keeps "007".
engine::Value PelkaUtil::sortArray(const engine::Value& texts, bool ascending) {
    return exchangeSort<std::int32_t>(
        texts, ascending, [](const engine::Value& text) { return TextNumber::toInt(text.asString()); },
        [](const engine::Value& text) { return engine::Value(TextNumber::fromInt(TextNumber::toInt(text.asString()))); });
}

// --- texts

engine::Value PelkaUtil::createMultiSubStr(std::string_view text, int start, int count) {
    if (count < 0) return engine::Value(std::string());
    size_t first = static_cast<size_t>(start < 0 ? 0 : start);
    size_t begin = utf8Offset(text, first);
    // Both ends are counted from the start of the text. For "héllo" with start 1 and count 3,
    // begin is byte 1 and end is byte 5, which gives "éll". A start past the end makes both equal
    // to the size, so the result is empty.
    size_t end = count == 0 ? text.size() : utf8Offset(text, first + static_cast<size_t>(count));
    return engine::Value(text.substr(begin, end - begin));
}

engine::Value PelkaUtil::createChLineString(std::string_view text, int n) {
    // Zero must leave here, because createMultiSubStr takes count 0 as "to the end" and the text
    // would appear twice, once on each side of the break.
    if (n <= 0) return engine::Value(text);
    std::string lines = createMultiSubStr(text, 0, n).asString();
    lines += '\n';
    // Here count 0 is wanted, for the rest from character n: "abcde" with n = 3 gives "abc", a
    // break and "de".
    lines += createMultiSubStr(text, n, 0).asString();
    return engine::Value(std::move(lines));
}

// A trailing separator leaves no empty last line: "a+b+" split at "+" gives two lines.
engine::Value PelkaUtil::changeSeparatorToChLine(std::string_view text, std::string_view separator) {
    return joinArray(splitString(text, separator), "\n");
}

double PelkaUtil::round05(double x) { return std::round(x); }
