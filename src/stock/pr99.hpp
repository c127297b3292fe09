#pragma once
// The full stock recomputation: every article of Q_ARTICO recomputed from all
// of the movements, as Ricagia does one article, in one pass over each table.
#include <cstddef>
#include <functional>
#include <string>

namespace stock {

struct RecomputeReport {
    std::size_t articles = 0;           // article records written
    std::size_t movements = 0;          // movements read
    std::size_t duplicateNumbers = 0;   // movements whose year and number another movement has too
};

// Recomputes the stock fields of every article from the movements: Q_MOVMAG is
// read once, Q_ARTICO written once in code order; of several records with one
// code only the first is written (the others keep their figures). Requires that
// this workstation holds the file locks of Q_MOVMAG and Q_ARTICO (or has them
// open exclusively). `progress` is told each article code before it is written.
RecomputeReport recomputeAllStock(const std::function<void(const std::string&)>& progress = {});

// pr99: the menu program "ricalcola Giacenza di magazzino". Asks first; on Yes
// takes the file locks of Q_MOVMAG and Q_ARTICO (NetFunz "FLOCK"), recomputes
// every article with the progress gauge, says "Giacenza Magazzino aggiornata"
// and releases the locks. A lock given up recomputes nothing. Returns true.
bool pr99();

} // namespace stock
