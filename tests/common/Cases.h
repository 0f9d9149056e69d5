#pragma once
// Tables of cases for parameterised tests. Each case struct carries a readable `label`, which
// names the test (`ByLabel`) and is what GoogleTest prints of the parameter, so a failure (and
// CTest's list) says which case broke rather than the case's raw bytes. A case struct opts in
// with one line in its body:
//
//     friend void PrintTo(const MyCase& c, std::ostream* os) { *os << c.label; }
//
// (GoogleTest finds PrintTo beside the struct, in the test file's own namespace.)

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace cases {

// A label as a test name: letters and digits kept, anything else an underscore.
inline std::string testName(std::string_view label) {
    std::string name;
    for (const char ch : label)
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for case structs with a `label`.
struct ByLabel {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return testName(info.param.label);
    }
};

} // namespace cases
