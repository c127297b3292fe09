#pragma once
// The order ERP's tables in a real engine for the transfer's tests, session
// and bench: each made with the columns the transfer reads, declared text or
// number as the ERP declares them (quantities, prices, discounts and weights
// are numbers, codes and dates text), and rows inserted with bound values, a
// column a row leaves out being NULL.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "customers/kesmo/transfer/work_tables.hpp"
#include "platform/devices/odbc_session.hpp"

namespace siglatest {

using SourceRow = std::map<std::string, std::optional<std::string>>;

inline bool numericColumn(const std::string& c) {
    static const std::vector<std::string> numbers = {"quantita",   "eprlordo",   "eprnetto",   "sconto1", "sconto2",
                                                     "u_preze_ac", "u_prezv_ac", "pracquisto", "pesokg"};
    for (const std::string& n : numbers)
        if (c == n) return true;
    return c.rfind("qnttag", 0) == 0 || c.rfind("u_qtaann", 0) == 0;
}

// Makes every source table anew: CPG in `common`, the others in `company`.
// The error of the statement that failed, "" when all were made.
inline std::string createSourceTables(devices::OdbcSession& company, devices::OdbcSession& common) {
    for (const kesmo::transfer::WorkTable& t : kesmo::transfer::workTables()) {
        devices::OdbcSession& s = t.source == "CPG" ? common : company;
        s.execute("DROP TABLE IF EXISTS " + t.source);
        std::string columns;
        for (const table::FieldDef& f : t.fields) {
            const std::string c = kesmo::transfer::sourceColumn(f.name);
            columns += (columns.empty() ? "" : ", ") + c +
                       (numericColumn(c) ? " NUMERIC(13,2)" : " VARCHAR(" + std::to_string(f.length) + ")");
        }
        if (s.execute("CREATE TABLE " + t.source + " (" + columns + ")") < 0) return s.error();
    }
    return std::string();
}

// Inserts `rows` into `table` over `s`; the error of the first that failed.
inline std::string insertRows(devices::OdbcSession& s, const std::string& table, const std::vector<SourceRow>& rows) {
    for (const SourceRow& r : rows) {
        std::string columns, marks;
        std::vector<std::optional<std::string>> values;
        for (const auto& [c, v] : r) {
            columns += (columns.empty() ? "" : ", ") + c;
            marks += marks.empty() ? "?" : ", ?";
            values.push_back(v);
        }
        if (s.execute("INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")", values) != 1)
            return s.error();
    }
    return std::string();
}

} // namespace siglatest
