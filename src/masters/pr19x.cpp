// The warehouse, carrier, currency and article-category tables (pr191 to pr194) and their lists.
#include "masters/tables.hpp"

namespace masters {
namespace {

using In = RecordInput;

// The list variant of these tables: re-entry refused, the form rebuilt on
// every pass, printed on PgDn only, closed after an HTML list.
ListProfile variantList(std::string program, std::string key, int width, std::string title, int rows, int cols,
                        int labelCol, std::string label1, std::string label2, std::string heading) {
    ListProfile p = ListProfile::of(std::move(program), std::move(key), std::move(title), rows, cols,
                                    std::move(label1), std::move(label2), std::move(heading));
    // The caller passes its own label column, because the two range labels differ in length from
    // table to table ("Dal Magazzino" at 14, "Dal Vettore" at 12).
    p.labelCol = labelCol;
    // One X for each character of the key code: a width of 2 gives "@K! XX", a width of 3 "@K!
    // XXX". The width has to follow the length of the key field, since it bounds what can be typed
    // as a range limit.
    p.rangePicture = "@K! " + std::string(width, 'X');
    p.variant = true;
    return p;
}

} // namespace

// Describes the form as data; runMasterTable does the work. The profile carries pr191_st as its
// print routine, so the list is reached from the form without the two calling each other directly.
TableProfile warehouseProfile() {
    TableProfile p = TableProfile::of("pr191", "MAGAZZ", "NMAG", "- Tabella Magazzini", 14, 56, "pr191",
                                      "Tabella Magazzini", "Codice Magazzino", 18, "NMAG : ");
    p.listPrint = pr191_st;
    // The default has to be one of the values that the input list of SOMMMAG names, here "S" out
    // of "S" and "N".
    p.defaults = {{"SOMMMAG", "S"}};
    p.inputs = {
        In::at(4, "Descrizione", 18, "DES_MAG", "@K"),
        In::at(6, "Somma Nel Tot.Mag.", 18, "SOMMMAG", "!").list({"S", "N"}),
    };
    return p;
}

bool pr191() { return runMasterTable(warehouseProfile()); }

// Can be run by itself as well as through listPrint of the warehouse profile, since it builds its
// whole profile anew on each call.
bool pr191_st() {
    ListProfile p = variantList("pr191_st", "NMAG", 2, "Stampa tabella Magazzini", 10, 45, 14, "Dal Magazzino",
                                "Al Magazzino", std::string(10, ' ') + "Tabella Magazzini");
    p.htmlTitle = "Tabella Magazzini";
    // htmlFields and htmlHeads are matched by position: a column added to one needs its heading at
    // the same place in the other.
    p.htmlFields = {"nmag", "des_mag", "sommmag"};
    p.htmlHeads = {"N.Mag", "Descrizione", "Somma Mag."};
    // Kept as a function, not as text, so that listValue is asked when a line is printed and not
    // while the profile is built.
    p.line = [] { spacedLine({{0, listValue("NMAG")}, {0, "|"}, {0, listValue("DES_MAG")}, {1, listValue("SOMMMAG")}}); };
    return runListPrint(p);
}

TableProfile carrierProfile() {
    TableProfile p = TableProfile::of("pr192", "VETTORI", "COD_VET", "- Tabella Vettori", 12, 75, "pr192",
                                      "Tabella Vettori", "Codice Vettore", 16, "COD_VET : ");
    p.listPrint = stampa192;
    // The description runs over three fields. The second and third have no label, so their column
    // is given outright to line them up under the first.
    p.inputs = {
        In::at(4, "Descrizione", 16, "DESCRIZ", "@K"),
        In::at(5, "", 0, "VETTOR2", "@K").column(17),
        In::at(6, "", 0, "VETTOR3", "@K").column(17),
    };
    return p;
}

bool pr192() { return runMasterTable(carrierProfile()); }

bool stampa192() {
    ListProfile p = variantList("stampa192", "COD_VET", 3, "Stampa tabella Vettori", 11, 46, 12, "Dal Vettore",
                                "Al Vettore", std::string(10, ' ') + "Tabella Vettori");
    p.htmlTitle = "Tabella Vettori";
    p.htmlFields = {"cod_vet", "descriz", "vettor2", "vettor3"};
    p.htmlHeads = {"Codice", "Descrizione", "Descrizione2", "Descrizione3"};
    // This line holds the code and three descriptions, which is why this list alone sets the rule
    // length and condensed print.
    p.rule = 140;
    p.condensed = true;
    p.line = [] {
        spacedLine({{0, listValue("COD_VET")}, {0, "| "}, {0, listValue("DESCRIZ")}, {0, listValue("VETTOR2")},
                    {0, listValue("VETTOR3")}});
    };
    return runListPrint(p);
}

TableProfile currencyProfile() {
    TableProfile p = TableProfile::of("pr193", "VALUTE", "COD_VAL", "- Tabella Valute", 14, 56, "pr193",
                                      "Tabella Valute", "Codice Valuta", 16, "COD_VAL : ");
    p.listPrint = pr193_st;
    // The rate is a numeric input with four decimals, so its picture admits at most 999999.9999.
    p.inputs = {
        In::at(4, "Descrizione", 16, "DES_VAL", "@K"),
        In::at(6, "Cambio", 16, "CAMBIO", "@K 999999.9999", RecordInput::Kind::Number),
    };
    return p;
}

bool pr193() { return runMasterTable(currencyProfile()); }

bool pr193_st() {
    ListProfile p = variantList("pr193_st", "COD_VAL", 3, "Stampa Tabella Valute", 10, 45, 12, "Dalla Valuta",
                                "Alla Valuta", std::string(10, ' ') + "Tabella Valute");
    p.htmlTitle = "Tabella Valute";
    p.htmlFields = {"cod_val", "des_val", "cambio"};
    p.htmlHeads = {"Cod.Valuta", "Descrizione", "Cambio"};
    p.line = [] {
        spacedLine({{0, listValue("COD_VAL")}, {0, "| "}, {0, listValue("DES_VAL")}, {1, listValue("CAMBIO")}});
    };
    return runListPrint(p);
}

TableProfile categoryProfile() {
    TableProfile p = TableProfile::of("pr194", "CATSTAT", "CATEGOR", "- Tabella Categoria Statistica Articoli", 10, 56,
                                      "pr194", "Tabella Categoria Statistica Articoli", "Codice", 12, "CATEGOR : ");
    p.listPrint = pr194_st;
    p.inputs = {In::at(4, "Descrizione", 12, "DESCRIZ")};
    return p;
}

bool pr194() { return runMasterTable(categoryProfile()); }

// Starts from ListProfile::of and not from variantList, so labelCol, rangePicture and variant stay
// as that function leaves them.
bool pr194_st() {
    ListProfile p = ListProfile::of("pr194_st", "CATEGOR", "Stampa Cat. Stat. Articoli", 10, 41, "Dal codice",
                                    "Al codice", std::string(10, ' ') + "Tabella categoria statistica");
    // The help key is that of the form pr194, not the name of this list.
    p.helpKey = "pr194";
    p.info = "Stampa Cat. Stat. Articoli";
    p.buttons = {"esci", "ok"};
    p.htmlTitle = "Tabella Categorie statistiche";
    p.htmlFields = {"categor", "descriz"};
    p.htmlHeads = {"Codice", "Descrizione"};
    p.line = [] { barLine({listValue("CATEGOR"), listValue("DESCRIZ")}, false); };
    return runListPrint(p);
}

} // namespace masters
