/*
 * Implements the ordered dictionary and the typed access to a Value. Reads do not fail on a wrong
 * type, a missing key or an index out of range: they give a fallback, a null pointer or one shared
 * null Value. Chained reads therefore need no checks in between; get("a").at(3).asInt(7) gives 7
 * when any step finds nothing.
 */
#include "engine/base/Value.h"

namespace engine {

void ValueDict::set(std::string_view key, Value value) {
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    // Appending may move the entries, so pointers and references obtained earlier from find() or
    // get() must not be used after a new key is set.
    entries_.emplace_back(std::string(key), std::move(value));
}

const Value* ValueDict::find(std::string_view key) const {
    for (auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

Value* ValueDict::find(std::string_view key) {
    for (auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

namespace {
// One static null Value, so that lookups returning a reference have something lasting to refer to
// when they find nothing.
const Value& nothing() {
    static const Value none;
    return none;
}
}  // namespace

const Value& ValueDict::get(std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : nothing();
}

bool ValueDict::erase(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            // The later entries move up and keep their order. One match is enough, because set()
            // never stores a key twice.
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

Value Value::array(ValueArray items) { return Value(std::make_shared<ValueArray>(std::move(items))); }

Value Value::dictionary() { return Value(std::make_shared<ValueDict>()); }

std::int32_t Value::asInt(std::int32_t fallback) const {
    if (auto* i = std::get_if<std::int32_t>(&data_)) return *i;
    return fallback;
}

float Value::asFloat(float fallback) const {
    if (auto* f = std::get_if<float>(&data_)) return *f;
    // Floats hold whole numbers exactly only up to 16777216; 16777217 reads back as 16777216. The
    // other direction does not exist: asInt() on a float gives the fallback.
    if (auto* i = std::get_if<std::int32_t>(&data_)) return static_cast<float>(*i);
    return fallback;
}

const std::string& Value::asString() const {
    static const std::string empty;
    if (auto* s = std::get_if<std::string>(&data_)) return *s;
    return empty;
}

ValueArray* Value::asArray() const {
    if (auto* a = std::get_if<std::shared_ptr<ValueArray>>(&data_)) return a->get();
    return nullptr;
}

ValueDict* Value::asDict() const {
    if (auto* d = std::get_if<std::shared_ptr<ValueDict>>(&data_)) return d->get();
    return nullptr;
}

Ref* Value::asObject() const {
    if (auto* o = std::get_if<RefPtr<Ref>>(&data_)) return o->get();
    return nullptr;
}

size_t Value::size() const {
    if (auto* a = asArray()) return a->size();
    if (auto* d = asDict()) return d->size();
    return 0;
}

const Value& Value::at(size_t index) const {
    auto* a = asArray();
    if (!a || index >= a->size()) return nothing();
    return (*a)[index];
}

const Value& Value::get(std::string_view key) const {
    auto* d = asDict();
    return d ? d->get(key) : nothing();
}

void Value::push(Value v) {
    // The container is shared, so the new item shows up in the other Values that refer to it.
    if (auto* a = asArray()) a->push_back(std::move(v));
}

void Value::set(std::string_view key, Value v) {
    if (auto* d = asDict()) d->set(key, std::move(v));
}

// Recurses through nested containers, so these must not contain themselves. Dictionary keys are
// set in their old order, which the copy keeps. An engine object inside is not duplicated: the
// copy refers to the same one.
Value Value::clone() const {
    if (auto* a = asArray()) {
        ValueArray copy;
        copy.reserve(a->size());
        for (auto& v : *a) copy.push_back(v.clone());
        return array(std::move(copy));
    }
    if (auto* d = asDict()) {
        Value copy = dictionary();
        for (auto& [k, v] : *d) copy.set(k, v.clone());
        return copy;
    }
    return *this;
}

bool Value::operator==(const Value& o) const {
    // Types are compared first, so the integer 1 and the float 1.0 differ.
    if (type() != o.type()) return false;
    switch (type()) {
        case Type::Null: return true;
        case Type::Integer: return asInt() == o.asInt();
        case Type::Float: return asFloat() == o.asFloat();
        case Type::String: return asString() == o.asString();
        case Type::Array: {
            auto *x = asArray(), *y = o.asArray();
            return x == y || *x == *y;
        }
        case Type::Dictionary: {
            auto *x = asDict(), *y = o.asDict();
            if (x == y) return true;
            if (x->size() != y->size()) return false;
            // Order does not count: {a:1, b:2} equals {b:2, a:1}. With equal sizes and unique
            // keys, looking up the keys of one side in the other is enough.
            for (auto& [k, v] : *x) {
                const Value* w = y->find(k);
                if (!w || !(*w == v)) return false;
            }
            return true;
        }
        case Type::Object: return asObject() == o.asObject();
    }
    return false;
}

}  // namespace engine
