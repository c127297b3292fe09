#pragma once
// fpr_Kesmo: the one entry of the programs of the clothing maker's menu.
//
// Each menu entry calls it with a program key and a mode ("CN" head office,
// "CS" head office within the current season, "SP" sales terminal). The key
// table below names, per key and mode, the program to run by its name in the
// program registry, so a module that builds one of them only registers it: a
// program not registered yet shows the menu's "not available" box.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/value.hpp"

namespace kesmo {

// One row of the key table: under `mode`, `key` runs `program(args...)`.
struct KeyRow {
    std::string key;
    std::string mode;
    std::string program;
    std::vector<base::Value> args;
};
// The 51 rows, in the order the dispatcher tests them.
const std::vector<KeyRow>& keyTable();

// The comparison and seek switches the clothing maker's programs run with:
// the plain text "=" compares over the right operand's length and a failed
// seek stays on the next greater key. What was in force comes back when the
// object ends, however the program ends (Esc, an error).
class ModuleModes {
public:
    ModuleModes();
    ~ModuleModes();
    ModuleModes(const ModuleModes&) = delete;
    ModuleModes& operator=(const ModuleModes&) = delete;

private:
    int equality_;
    int seek_;
};

// Whether this workstation is a sales terminal: NMAG of the first record of
// Q_TABE01, taken as a number, is 10 or more (the company table is left
// selected).
bool salesTerminal();

// nComPen: the row (from 1) of sys_aComPort whose name equals exactly the
// PENNA of the logged-in user's record (the open USER table), 1 when none.
int readerRow();

// fpr_Kesmo(cProg, cTipo): the dispatch. cTipo omitted (empty) is "CN". A
// key with no row under its mode runs nothing and shows nothing. Always
// true. F7, F8, sys_help and the switches are put back on every way out.
bool fpr_Kesmo(const std::string& cProg, std::string_view cTipo = {});

} // namespace kesmo
