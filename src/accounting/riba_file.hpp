#pragma once
// The bank-receipt file handed to the firm's bank: fixed records of the
// interbank receipt flow, one header, seven records per disposal (14, 20, 30,
// 40, 50, 51, 70), one trailer "EF". Each record is a line of 120 characters
// (blanks past its last field, as the banks' upload checks want) ended by CR
// LF; control characters in the texts are written as blanks, so no text can
// end a record early. Two layouts, "IB" and "RB", which differ only in the
// header, the trailer and the amounts.
//
// Pure: the caller gathers the firm's values, the disposals and each
// debtor's record; nothing here touches a table or a file.
#include <string>
#include <vector>

#include "platform/base/date.hpp"

namespace accounting::riba {

enum class Layout { IB, RB };
// "RB" in any letter case is the RB layout; anything else IB.
Layout layoutOf(const std::string& modulo);

// The firm (the creditor), from the company record.
struct Creditor {
    std::string support;   // first 20 of DES_DIT
    std::string via;       // first 24 of VIA
    std::string comune;    // first 22 of COMUNE, then the 2 of PROV
    std::string abi, cab;  // the firm's bank
    std::string codsia;    // the firm's sender code
};

// The debtor of a disposal, from its customer record (all blank when the
// customer is missing: `found` false).
struct Debtor {
    bool found = false;
    std::string abi, cab, rag_soc, cod_fis, indiriz, localit, provinc;
};

// One receipt for the bank: one due row, or (grouped) the due rows of one
// customer, date and bank account.
struct Disposal {
    std::string key;       // the grouping key it was made under
    std::string codice;    // the customer code of its first row
    base::Date scad;       // the due date of its first row
    double amount = 0;     // the sum of its rows
    std::string refs;      // "FT/2026/000123 - FT/2026/000124"
    Debtor debtor;
};

// What makes a disposal unfit for the bank: a customer that is not on file,
// its bank codes (ABI, CAB) blank, an amount that is not above zero or does
// not fit the record. One text per fault, naming the disposal by customer
// code and references; empty when every disposal is fit. The firm's own bank
// codes and sender code are checked too (one text each, first).
std::vector<std::string> faults(const Creditor& firm, const std::vector<Disposal>& disposals);

// The whole file. `created` is the creation date (the working date).
// Requires faults() to be empty: amounts are written as their cents.
std::string fileText(Layout layout, const Creditor& firm, base::Date created, const std::vector<Disposal>& disposals);

} // namespace accounting::riba
