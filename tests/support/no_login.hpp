#pragma once
// A data folder whose start asks no login: its SYSTEM/log-in row says "0"
// (a folder with no such row asks for the user's number).
#include <string>

#include <gtest/gtest.h>

#include "platform/base/value.hpp"
#include "platform/table/workspace.hpp"

namespace testsupport {

inline void startWithoutLogin() {
    ASSERT_EQ(table::use("Z_INI", table::OpenMode::Exclusive), table::OpenResult::Ok);
    ASSERT_TRUE(table::current()->appendBlank());
    table::current()->fieldPut("CATEG", base::Value(std::string("SYSTEM")));
    table::current()->fieldPut("COD", base::Value(std::string("log-in")));
    table::current()->fieldPut("VALORE", base::Value(std::string("0")));
    table::closeAll();
}

} // namespace testsupport
