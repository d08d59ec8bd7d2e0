/*
 * Pins down how the engine's dynamic value behaves at its edges. Dictionaries iterate by first
 * insertion, copies of a container share its contents until clone() separates them, and reading
 * text as a number, or a number as text, gives a fallback instead of parsing.
 */
#include <gtest/gtest.h>

#include "engine/base/Value.h"

using engine::Value;

TEST(ValueTest, DictionaryKeepsFirstInsertionOrderWhenKeysAreReplaced) {
    Value d = Value::dictionary();
    d.set("b", 1);
    d.set("a", "x");
    d.set("c", 3);
    d.set("a", 7);  // replacing keeps the place
    std::vector<std::string> keys;
    for (auto& [k, v] : *d.asDict()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(d.get("a").asInt(), 7);
    EXPECT_TRUE(d.get("missing").isNull());
}

TEST(ValueTest, ContainersAreSharedOnCopyAndIndependentAfterClone) {
    Value a = Value::array({Value("x")});
    Value shared = a;
    Value copy = a.clone();
    shared.push(Value(2));
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(copy.size(), 1u);
    EXPECT_TRUE(a == shared);
    EXPECT_FALSE(a == copy);
}

TEST(ValueTest, TypedReadsFallBackOnOtherTypes) {
    EXPECT_EQ(Value("12").asInt(-1), -1);
    EXPECT_EQ(Value(12).asString(), "");
    EXPECT_FLOAT_EQ(Value(3).asFloat(), 3.0f);
    EXPECT_TRUE(Value().at(0).isNull());
    EXPECT_TRUE(Value::array().at(5).isNull());
    EXPECT_EQ(Value(12).size(), 0u);
    // Equality takes the type into account, although asFloat() above does convert an integer.
    EXPECT_FALSE(Value(1) == Value(1.0f));
}
