#pragma once
// The work tables of the order transfer: eight text-only tables in the data
// folder, one per table of the order ERP, each with one index file of its own
// name holding the tag K1. They are re-created by each extraction and left in
// place, so that the local mode can post them again.
#include <functional>
#include <string>
#include <vector>

#include "platform/table/structure.hpp"

namespace devices {
class OdbcSession;
}

namespace kesmo::transfer {

struct WorkTable {
    std::string name;                      // TmpTesD ...
    std::string source;                    // TESDOCUM ...
    std::vector<table::FieldDef> fields;   // all C, in table and column order
    std::string key;                       // the key of tag K1
    std::string progress;                  // the source's name in the progress texts
};

// The eight tables in extraction order: TmpTesD, TmpMovT, TmpMovM, TmpAnaM,
// TmpCliF, TmpAgen, TmpDesL (company database) and TmpPaga (common
// database).
const std::vector<WorkTable>& workTables();
const WorkTable& workTable(const std::string& name);

// The statement that reads a work table's source: its fields as columns, in
// order ("usr_codstg" read from the column usr_codsta2).
std::string sourceQuery(const WorkTable& t);
// The column a field is read from.
std::string sourceColumn(const std::string& field);

// Creates every work table empty (any earlier content and index go). False
// when one cannot be written.
bool createWorkTables();

// Copies every row of `t`'s source over `session` into the work table, open
// exclusively in the current area: fields by position, through SiglaFieldFix,
// from UTF-8 (the text the ERP's drivers deliver) into the tables' code page,
// control characters blanked, cut to their width. For TmpTesD only the
// headers `take` accepts (given the header's season code as rule 1 makes it)
// are copied. False, with the session's error, when the statement fails;
// false with `fault` (source, row and column: "MOVIMAG, riga 3, colonna
// QTA: 1e20 non sta in 13 caratteri con 2 decimali") at a row with a number
// that does not read whole or fit 13 columns, nothing of that row stored.
bool extractTable(devices::OdbcSession& session, const WorkTable& t,
                  const std::function<bool(const std::string& seasonCode)>& take, std::string& fault);

// Tag K1 of `t` built into a new index file beside the table at `path`
// (open exclusively here, closed after), which takes the index's name in one
// step over whatever file stood there, its letter case found as the open finds
// it. False when the table cannot be opened exclusively or indexed.
bool indexWorkTable(const WorkTable& t, const std::string& path);

// indexWorkTable for each table at its name, in the order TmpTesD, TmpMovM,
// TmpMovT, TmpAnaM, TmpCliF, TmpAgen, TmpDesL, TmpPaga, calling `progress`
// with each name: no other file of the data folder is touched. False at the
// first table that cannot be opened exclusively or indexed.
bool indexWorkTables(const std::function<void(const std::string& name)>& progress = {});

} // namespace kesmo::transfer
