#pragma once
// Fields of the work areas reached by name from expressions: filters, browse
// columns and dictionary texts read ALIAS->NAME, FIELD->NAME (the current work
// area) and unaliased names (the current work area first, then memory
// variables), and assign them with ":=".
namespace table {

// Installs the work areas as the expression language's field access for the
// whole process. use() calls it when it opens a table, so a program that only
// opens tables needs nothing more; calling it again changes nothing. A write
// through it follows fieldPut: on a shared table the record must be locked.
void installAreaFields();

} // namespace table
