#pragma once
// The generic object that passes between the game's views: nothing, an
// integer (32-bit), a float, a text, an array, a dictionary with insertion
// order, or a reference to an engine object. Arrays and dictionaries are
// shared like the reference-counted objects they stand for: copying a Value
// shares the container; clone() makes an independent copy.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Value;
class ValueDict;
using ValueArray = std::vector<Value>;

class Value {
public:
    enum class Type { Null, Integer, Float, String, Array, Dictionary, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : data_(std::int32_t(v)) {}
    Value(float v) : data_(v) {}
    Value(double v) : data_(float(v)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}
    Value(std::shared_ptr<ValueArray> a) : data_(std::move(a)) {}
    Value(std::shared_ptr<ValueDict> d) : data_(std::move(d)) {}
    template <class T>
    Value(const RefPtr<T>& object) : data_(RefPtr<Ref>(object.get())) {}

    static Value array(ValueArray items = {});
    static Value dictionary();

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isInt() const { return type() == Type::Integer; }
    bool isFloat() const { return type() == Type::Float; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isDict() const { return type() == Type::Dictionary; }
    bool isObject() const { return type() == Type::Object; }
    explicit operator bool() const { return !isNull(); }

    // Typed reads; the fallback when the value has another type.
    std::int32_t asInt(std::int32_t fallback = 0) const;
    float asFloat(float fallback = 0) const;  // integers convert too
    const std::string& asString() const;      // empty text when not a string
    // The shared container, or nullptr when not one.
    ValueArray* asArray() const;
    ValueDict* asDict() const;
    Ref* asObject() const;
    template <class T>
    T* asObjectOf() const { return dynamic_cast<T*>(asObject()); }

    // Shortcuts on containers; harmless on other types.
    size_t size() const;
    // References into the shared container (nothing when out of range or
    // absent), valid while the container lives.
    const Value& at(size_t index) const;
    const Value& get(std::string_view key) const;
    void push(Value v);                    // arrays only
    void set(std::string_view key, Value v);  // dictionaries only

    // Deep copy of arrays and dictionaries; other values copy as they are.
    Value clone() const;

    // Same type and same contents (objects compare by identity).
    bool operator==(const Value& o) const;

private:
    std::variant<std::monostate, std::int32_t, float, std::string, std::shared_ptr<ValueArray>,
                 std::shared_ptr<ValueDict>, RefPtr<Ref>>
        data_;
};

// String keys to values, iterated in the order keys were first set. Defined
// after Value: its inline members need Value complete (libc++ requires it).
class ValueDict {
public:
    using Entry = std::pair<std::string, Value>;

    // Sets or replaces; a replaced key keeps its place.
    void set(std::string_view key, Value value);
    // nullptr when the key is absent.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    // The value, or nothing when absent.
    const Value& get(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    bool erase(std::string_view key);
    void clear() { entries_.clear(); }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
