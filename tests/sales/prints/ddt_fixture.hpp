#pragma once
// The transport documents of the print tests over the invoice fixture's
// firm and customers: DDT 101 of 2026 to ROSSI with a destination, a
// carrier, an article with its extra line and glazier measures, a comment, an
// order row not delivered, an article without quantity and a cable with its
// extra lines; DDT 102 of 2026 to VERDI without destination or carrier, forty
// rows numbered from 2 (two pages). The dialog's working date is 5 March 2026.
#include "platform/macro/variables.hpp"
#include "prints_fixture.hpp"

class DdtPrintTest : public InvoicePrintTest {
protected:
    void SetUp() override {
        InvoicePrintTest::SetUp();
        macro::setPublic("sys_data", base::Value(day(5, 3)));
        makeTable("Q_BOLLE",
                  {ddt("000101", {{"DAT_BOL", day(10, 3)}, {"CODICE", "ROSSI"}, {"COD_AGE", "A01"}, {"COD_PAG", "RB2"},
                                  {"CAUSALE", "Vendita"}, {"DESTINA", "Cantiere Rossi"}, {"DESINDI", "Via Cantiere 5"},
                                  {"DESLOCA", "Treviglio"}, {"DESPROV", "BG"}, {"P_IVA", "12312312312"}, {"TRASPOR", "V"},
                                  {"VETTORE", "Corriere Veloce Spa"}, {"ASPETTO", "Scatole"}, {"NCOLLI", 3},
                                  {"PESO", 12.5}, {"RESA", "Franco"}, {"ORDINE", "000045"}, {"DATAOR", day(1, 3)}}),
                   ddt("000102", {{"DAT_BOL", day(12, 3)}, {"CODICE", "VERDI"}, {"CAUSALE", "Reso"}})});
        std::vector<Row> rows{
            ddtRow("000101", 1,
                   {{"COD_ART", "VITE-M6-INOX-40MM-XL"}, {"DESCRIZ", "Viti inox M6x40"}, {"UNIMIS", "PZ"},
                    {"QUANTIT", 100}, {"PREZZO", 0.25}, {"SCONTO", 10}, {"SCONTO1", 5}, {"COD_IVA", "22"},
                    {"DESCRI2", "confezione da 100"},
                    {"MISBASE", 120.5}, {"MISALTE", 80}, {"MISQTA", 4}}),
            ddtRow("000101", 2, {{"TIPOREG", "C"}, {"DESCRIZ", "Consegna al cantiere"}}),
            ddtRow("000101", 3,
                   {{"COD_ART", "ORD-ROW"}, {"DESCRIZ", "Riga d'ordine non evasa"}, {"UNIMIS", "PZ"},
                    {"ANNOORD", "2026"}, {"COD_IVA", "22"}}),
            ddtRow("000101", 4, {{"COD_ART", "LIBRO01"}, {"DESCRIZ", "Manuale tecnico"}, {"UNIMIS", "PZ"},
                                 {"COD_IVA", "04"}}),
            ddtRow("000101", 5,
                   {{"COD_ART", "CAVO3X"}, {"DESCRIZ", "Cavo elettrico 3x2.5"}, {"UNIMIS", "MT"}, {"QUANTIT", 12.5},
                    {"PREZZO", 1.2}, {"COD_IVA", "10"}, {"DES_AGG", "matassa"}, {"N_SERIE", "SN-0001"}}),
        };
        for (int i = 1; i <= 40; ++i)
            rows.push_back(ddtRow("000102", i + 1,
                                  {{"COD_ART", "ART" + base::StrZero(i, 3)},
                                   {"DESCRIZ", "Articolo n. " + base::StrZero(i, 2)}, {"UNIMIS", "PZ"},
                                   {"QUANTIT", 1}, {"PREZZO", 10}, {"COD_IVA", "10"}}));
        makeTable("Q_RIBOLL", rows);
    }
    void TearDown() override {
        macro::setPublic("sys_data", base::Value());
        InvoicePrintTest::TearDown();
    }

    // The fixture's firm with these switches.
    void firm(const Row& over) {
        Row r{{"ATTIESE", "Utensileria"},   {"VIA", "Via Roma 1"},   {"COMUNE", "Milano"},
              {"PROV", "MI"},               {"PIVA", "01234567890"}, {"UFFICI", "Uffici: Via Po 2"},
              {"ISCRIZ", "Reg.Imprese MI 123"}, {"CCIAA", "MI-123456"}, {"MODSTA", "C"}};
        for (const auto& [k, v] : over) r[k] = v;
        company(r);
    }

    static Row ddt(const std::string& num, Row more) {
        more["ANNOBOL"] = "2026";
        more["NUM_BOL"] = num;
        if (!more.count("TIPO")) more["TIPO"] = "C";
        return more;
    }
    static Row ddtRow(const std::string& num, int item, Row more) {
        more["ANNOBOL"] = "2026";
        more["NUM_BOL"] = num;
        more["ITEM"] = item;
        if (!more.count("TIPOREG")) more["TIPOREG"] = "A";
        return more;
    }

    // pr44xe from the menu: DDT `number` of the proposed year, the proposed
    // date, 08:30, form letter `letter`, printed, then Esc; the print file.
    std::string printDdt(const std::string& letter, const std::string& number = "101") {
        keys({event::K_ENTER});
        type(number);
        keys({event::K_ENTER, event::K_ENTER});
        type("0830");
        type(letter);
        keys({event::K_PGDN, event::K_ESC});
        EXPECT_TRUE(macro::findFunction("pr44xe"));
        macro::callFunction("pr44xe");
        return file("FILE007.TXT");
    }
};
