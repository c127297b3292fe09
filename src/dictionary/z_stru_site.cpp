// Layouts of the tables outside the data-file dictionary that the program opens
// but never creates. Where the programs that read them leave a width open, the
// width chosen here is wide enough for every value they write.
#include "dictionary/z_stru.hpp"

#include <string>

namespace dict {

namespace {

std::vector<StruEntry> build() {
    std::vector<StruEntry> out;
    out.push_back({"USER", {
        {"UTNR",       'C',   3, 0},
        {"USERID",     'C',  10, 0},
        // An argon2id digest in its text form needs up to 127 characters.
        {"PWD",        'C', 128, 0},
        {"DESCRIZ",    'C',  30, 0},
        {"GRP",        'N',   1, 0},
        // Date, time and the caption of the running menu entry.
        {"LAST_POSIZ", 'C',  80, 0},
        {"PENNA",      'C',  10, 0},
    }});
    // The code fields hold expression texts that give the printer's control codes.
    StruEntry print{"Z_PRINT", {
        {"TERMINALE",  'N',   3, 0},
        {"STAMPANTE",  'C',  40, 0},
        {"PORTA",      'C',  60, 0},
        {"FILEMEM",    'C',  20, 0},
        {"PMODEL",     'C',  20, 0},
    }};
    for (const char* code : {"PINIT", "PEXIT", "PEJECT", "PNORM0", "PNORM1", "PCOND0", "PCOND1",
                             "PBOLD0", "PBOLD1", "PLARG0", "PLARG1", "PITAL0", "PUND0", "PUND1"})
        print.fields.push_back({code, 'C', 60, 0});
    print.fields.push_back({"PPLEN", 'N', 3, 0});
    // What the print options dialog lets the user choose: device, orientation, size.
    for (const char* choice : {"DEV", "ORI", "SIZ"}) print.fields.push_back({choice, 'N', 1, 0});
    out.push_back(std::move(print));
    // Load layers of the stock valuation; widths as the stock movements have them.
    out.push_back({"LIFO", {
        {"COD_ART",    'C',  20, 0},
        {"DATA",       'D',   8, 0},
        {"CAUSALE",    'C',  20, 0},
        {"QUANTIT",    'N',  12, 3},
        {"PREZZO",     'N',  14, 4},
        {"RESIDUO",    'N',  12, 3},
    }});
    // Components of a production order; the browse finds the monthly columns by
    // position, so ORDINAn and IMPEGNn alternate from month 1 to 12.
    StruEntry prod{"COMPROD", {
        {"COD_ART",    'C',  20, 0},
        {"COMPOSIT",   'C',   1, 0},
        {"CODICE",     'C',   8, 0},
        {"RAG_SOC",    'C',  30, 0},
        {"DESCRIZ",    'C',  34, 0},
        {"UNIMIS",     'C',   2, 0},
        {"IMPEGNATO",  'N',  13, 3},
        {"ORDINATO",   'N',  13, 3},
        {"CONSUMO",    'N',  13, 3},
        {"GIACENZA",   'N',  13, 3},
    }};
    for (int m = 1; m <= 12; ++m) {
        prod.fields.push_back({"ORDINA" + std::to_string(m), 'N', 13, 3});
        prod.fields.push_back({"IMPEGN" + std::to_string(m), 'N', 13, 3});
    }
    out.push_back(std::move(prod));
    return out;
}

} // namespace

const std::vector<StruEntry>& siteStru() {
    static const std::vector<StruEntry> tables = build();
    return tables;
}

} // namespace dict
