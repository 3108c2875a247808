// A table of named numeric results checked against their expected values.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

namespace vornisk::test {

struct Value {
    const char* what;
    double actual;
    double expected;
};

inline void expect_values(std::initializer_list<Value> cases, double tolerance = 1e-12)
{
    for (const Value& c : cases) {
        EXPECT_NEAR(c.actual, c.expected, tolerance) << c.what;
    }
}

} // namespace vornisk::test
