#include "dictionary/z_print.hpp"

#include "platform/base/strings.hpp"

namespace dict {

PrintDictionary z_print() {
    // key, title, call, device, orientation, colour, fill, size. The table editor
    // prints its grid and its information page; the others are the list prints of
    // the master tables and of the chart of accounts.
    return {
        {"dbfedit", "Editor DBF", "DBFEdit_st()", 1, 2, 1, 0, 4},
        {"dbfedit_i", "pagina Info DBFEdit", "DbfEdit_I_st()", 1, 1, 0, 1, 1},
        {"pr12_st", "Stampa IVA", "pr12_st()", 1, 1, 1, 1, 1},
        {"pr13_st", "Stampa Pagamenti", "pr13_st()", 1, 1, 1, 1, 1},
        {"pr14_st", "Stampa Agenti", "pr14_st()", 1, 1, 1, 1, 1},
        {"pr15_st", "Stampa Causali Contabilita'", "pr15_st()", 1, 1, 1, 1, 1},
        {"pr16_st", "Stampa Causali Vendite/Mag", "pr16_st()", 1, 1, 1, 1, 1},
        {"pr18_st", "Stampa Banche", "pr18_st()", 1, 1, 1, 1, 1},
        {"pr191_st", "Stampa Tabella Magazzini", "pr191_st()", 1, 1, 1, 1, 1},
        {"pr192_st", "Stampa Tabella Vettori", "stampa192()", 1, 1, 1, 1, 1},
        {"pr193_st", "Stampa Tabella Valute", "pr193_st()", 1, 1, 1, 1, 1},
        {"pr194_st", "Stampa Cat. Stat. Articoli", "pr194_st()", 1, 1, 1, 1, 1},
        {"pr22_st", "Stampa Piano dei Conti", "pr22_st()", 1, 1, 1, 1, 1},
    };
}

const PrintDictionary& sys_zPrint() {
    static const PrintDictionary dictionary = z_print();
    return dictionary;
}

const PrintEntry* z_print(const PrintDictionary& dictionary, std::string_view zCod) {
    const std::string wanted = base::Lower(base::Trim(zCod));
    for (const PrintEntry& entry : dictionary) {
        if (entry.key == wanted) return &entry;
    }
    return nullptr;
}

const PrintEntry* z_print(std::string_view zCod) {
    return z_print(sys_zPrint(), zCod);
}

} // namespace dict
