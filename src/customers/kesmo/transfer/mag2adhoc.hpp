#pragma once
// Mag2AdHoc: the garment loads, unloads and reassignments of the head-office
// warehouse "00" in a date range, not exported yet, summed per day, year,
// causal pair, article and size into the accounting ERP's warehouse transfer
// file (records of 335 characters, CR LF between them, none after the last),
// and then marked exported (F_EXP "X"), all of them or none.
#include <filesystem>
#include <string>

#include "platform/base/date.hpp"

namespace kesmo::transfer {

// The three letters of a typed company text ("MMM - Ditta di Prova" gives
// "MMM"), or "" when they are not three letters or digits: the text becomes
// part of a folder name, so nothing else passes.
std::string transferCompany(const std::string& typed);

// The proposed transfer file: sys_adhoc + company + "\IMPORT\" + "Mag" +
// to-date as yyyymmdd + ".txt", as the program names files.
std::string transferFileName(const std::string& company, base::Date to);

// How a transfer ended.
enum class MagResult {
    Done,        // file written, every movement in it flagged
    NotWritten,  // the file could not be written: nothing flagged
    Abandoned,   // a lock given up (or a movement flagged meanwhile): file deleted, nothing flagged
    InUse,       // as Abandoned, but the file could not be deleted
};

// The transfer of the movements from `from` to `to` (both included; an empty
// from-date takes every earlier one) into `file`. Q_MOVMAG, KS_R_BAR, KS_T_BAR
// and Q_ARTICO are selected here; progress is shown on the current form.
MagResult magTransfer(base::Date from, base::Date to, const std::filesystem::path& file);

bool Mag2AdHoc();

} // namespace kesmo::transfer
