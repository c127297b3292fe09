#pragma once
// The reader sessions' steps that write more than one record, each recorded
// for the books before its first write (documents/save_intent.hpp) and gone
// once the step stands: a document's row with its garment's movement (the
// row appended or deleted, the garment's customer, its status with the
// movement), and a recoding pair (the old garment cancelled, the new one
// assigned, each with its movement). A workstation that dies half-way has
// its step finished or taken back by the next start: the garment postings
// it left are finished first (Bar_movmag's own record), then the step's own
// garment movement (one of the garment after the movements counted when the
// step began, of its code and causal) says whether the step happened, and
// the rest follows it; a garment moved after that (a later movement of it)
// stays as the later step left it, named in the box.
#include <cstdint>
#include <string>

#include "documents/save_intent.hpp"

namespace kesmo::readers {

// A document row's step. Loads: the row appended, then posted; unloads: the
// row deleted, then posted.
class RowStep {
public:
    // Recorded before the row is written: the document (season and number),
    // the garment (record and barcode), its status before and after, its
    // customer before and after, and the row's record (an unload's; a load's
    // comes with appended()). False when the record cannot be written.
    bool begin(bool load, const std::string& stag, const std::string& num, std::uint32_t garment,
               const std::string& barcode, const std::string& oldStatus, const std::string& newStatus,
               const std::string& owner, const std::string& keeps, std::uint32_t row, std::uint32_t rowsBefore);
    void appended(std::uint32_t row);
    // The step stands, or was taken back here: the record goes.
    void end() { intent_.end(); }

private:
    documents::SaveIntent intent_;
    documents::IntentLines lines_;
};

// A recoding pair's step: recorded before the old garment's posting.
class PairStep {
public:
    bool begin(std::uint32_t oldRec, const std::string& oldBarcode, const std::string& oldStatus,
               const std::string& oldStag, std::uint32_t newRec, const std::string& newBarcode,
               const std::string& newStag);
    void end() { intent_.end(); }
    // The pair could not be finished nor taken back: the record stays.
    void keep() { intent_.keep(); }

private:
    documents::SaveIntent intent_;
};

// The causals of a recoding pair's two postings: the old garment's names the
// new one, the new garment's names the old one.
std::string recodeOutCausal(const std::string& newStag, const std::string& newBarcode);
std::string recodeInCausal(const std::string& oldStag, const std::string& oldBarcode);

// Registers the recoveries of both steps (run by the start's recovery).
void registerReaderRecovery();

} // namespace kesmo::readers
