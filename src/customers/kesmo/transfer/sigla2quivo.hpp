#pragma once
// sigla2quivo: the transfer of the customer orders of the chosen seasons,
// with their customers and articles, from the order ERP into this system's
// files: start checks and form, extraction over two connections into the work
// tables (or, for user "000" in local mode, the work tables of the last
// extraction), their indexing and the posting.
namespace kesmo::transfer {

// False after a start check refused to run; true otherwise (cancelled,
// broken off or completed). Every table is closed on return.
bool sigla2quivo();

} // namespace kesmo::transfer
