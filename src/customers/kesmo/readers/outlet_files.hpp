#pragma once
// The files head office and the outlets exchange through the outlet exchange
// folder (sys_l_spc, inside the data folder): the shipment file written when
// a movement document of an outlet customer is closed, one line per garment
// (layout in garments/exchange_lines.hpp), and the outlets' day files loaded
// into the stock movements.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/date.hpp"

namespace kesmo::readers {

// The exchange folder; nullopt when sys_l_spc is unset or leads out of the
// data folder.
std::optional<std::filesystem::path> exchangeFolder();

// The outlet's code of a CATST2 (trailing blanks off): two letters or
// digits, else nullopt, so a file name never takes a folder or a wildcard.
std::optional<std::string> outletCode(std::string_view catst2);

// season + the last five characters of the document number + "." + code.
std::string shipmentFileName(const std::string& stag, const std::string& movNum, const std::string& code);

// The shipment file of a document: one line per row of the document (KS_R_MAG
// tag 1, so by barcode), "CA" for a shipment, "SA" for any other type, cost
// and price from the garment of the current season (0 when there is none).
// KS_R_MAG and KS_R_BAR are opened when they are not; areas, orders, scopes
// and records come back as they were.
std::string shipmentText(const std::string& stag, const std::string& movNum, const std::string& movTipo,
                         const base::Date& date);

// bar_mag_a_spc: writes the shipment file of the document current in KS_T_MAG
// for its customer current in Q_CLIENT. False, with a message and no file,
// when the customer's CATST2 is no outlet code or the file cannot be written:
// the caller then keeps the document's status.
bool bar_mag_a_spc();

// The day files of `folder`, "*.??R" (the outlet's code of two letters or
// digits and "R"), in name order.
std::vector<std::filesystem::path> dayFiles(const std::filesystem::path& folder);

// bar_mag_da_spc (menu "~Sincronizza Spacci"): loads every waiting day file
// into Q_MOVMAG under its file lock, each line numbered in the sequence of its
// own year. The files are listed again once the lock is held, so a file
// another workstation loaded meanwhile is not loaded twice. A file with a
// malformed line is not loaded at all and stays where it is, told with the
// line's number and fault; a loaded file is copied into OLD before its lines
// are appended, and removed only then. A line whose movement is already in
// the table (same outlet, season, day, causal, barcode and code: a run that
// stopped half-way, a file that could not be removed) is not loaded again.
// The stock of every article the files move is summed again before the
// files go (a sum given up keeps them, told, for the next run). True when
// something was loaded.
bool bar_mag_da_spc();

} // namespace kesmo::readers
