// Names for the cases of table tests: a case's own words become its test name and what the test prints.
#pragma once
#include <cctype>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

// "British level 10 leaves the Germans alone" -> "BritishLevel10LeavesTheGermansAlone".
inline std::string CaseName(std::string_view words) {
    std::string name;
    bool upper = true;
    for (char c : words) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name.empty() ? "Unnamed" : name;
}

// Names every case of a suite by the words in its field `what` (or whatever `words` picks).
template <class Case>
std::string NameOfCase(const ::testing::TestParamInfo<Case>& info) {
    return CaseName(info.param.what);
}
