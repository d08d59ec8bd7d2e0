/*
 * Gives googletest a printer for engine::Value, which it finds by argument-dependent lookup
 * because PrintTo stands in the value's own namespace. Arrays and dictionaries call PrintTo again
 * for their elements, so a nested value prints whole on one line. The coretest builders go the
 * other way: they turn brace lists into array and dictionary Values for the expected side of a
 * comparison.
 */
#pragma once
// Readable values in test failures, and short builders of arrays and records.
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>

#include "engine/base/Value.h"

namespace engine {

inline void PrintTo(const Value& value, std::ostream* out) {
    switch (value.type()) {
        case Value::Type::Null: *out << "nothing"; break;
        case Value::Type::Integer: *out << value.asInt(); break;
        // The suffix keeps the kinds apart in a failure message: a Float of 2 prints 2f, an
        // Integer of 2 prints 2.
        case Value::Type::Float: *out << value.asFloat() << 'f'; break;
        case Value::Type::String: *out << '"' << value.asString() << '"'; break;
        case Value::Type::Array: {
            *out << '[';
            for (size_t i = 0; i < value.size(); ++i) {
                if (i) *out << ", ";
                PrintTo(value.at(i), out);
            }
            *out << ']';
            break;
        }
        case Value::Type::Dictionary: {
            *out << '{';
            bool first = true;
            for (const auto& [key, v] : *value.asDict()) {
                if (!first) *out << ", ";
                first = false;
                *out << key << ": ";
                PrintTo(v, out);
            }
            *out << '}';
            break;
        }
        // Prints the address, so the output tells which object it is and nothing about its
        // contents.
        case Value::Type::Object: *out << "object " << static_cast<const void*>(value.asObject()); break;
    }
}

}  // namespace engine

namespace coretest {

inline engine::Value texts(std::initializer_list<const char*> items) {
    engine::Value array = engine::Value::array();
    for (const char* item : items) array.push(engine::Value(item));
    return array;
}

inline engine::Value record(std::initializer_list<std::pair<const char*, engine::Value>> fields) {
    engine::Value dictionary = engine::Value::dictionary();
    for (const auto& [key, value] : fields) dictionary.set(key, value);
    return dictionary;
}

}  // namespace coretest
