/*
 * Builds on the invoice data the base fixture has already laid down: one header goes into
 * Q_FATACC, and its rows are copied out of Q_RIFATT into Q_RIFFAC under the key names of that
 * table. The base SetUp must therefore run first. A test then calls printAccompanying, which
 * drives the dialog by keys alone.
 */
#pragma once
// The accompanying invoices of the print tests: invoice 1 of 2026 to ROSSI
// with the rows of the invoice fixture's invoice 1, a destination, the
// carrier, its charges and payment; the dialog from the menu.
#include "ddt_fixture.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

class AccompanyingPrintTest : public DdtPrintTest {
protected:
    void SetUp() override {
        DdtPrintTest::SetUp();
        makeTable("Q_FATACC",
                  {acc("000001", {{"DAT_FAC", day(15, 3)}, {"CODICE", "ROSSI"}, {"COD_PAG", "RB2"},
                                  {"COD_AGE", "A01"}, {"COD_CCP", "BPM01"}, {"SPESEBA", 2.0}, {"SPESETR", 10.0},
                                  {"CAUSALE", "Vendita al cantiere"}, {"BANAPPO", "Banca Popolare di Bergamo - Fil. Treviglio"},
                                  {"ESE1", "Contributo ambientale assolto"}, {"DESTINA", "Cantiere Rossi"},
                                  {"DESINDI", "Via Cantiere 5"}, {"DESLOCA", "Treviglio"}, {"DESPROV", "BG"},
                                  {"TRASPOR", "V"}, {"ASPETTO", "Scatole"}, {"NCOLLI", 3}, {"PESO", 12},
                                  {"VETTORE", "Corriere Veloce Spa"}, {"VETTOR2", "Via Milano 1"}, {"RESA", "Franco"}})});
        // The rows of invoice 1.
        std::vector<Row> rows;
        table::WorkArea* inv = nullptr;
        // A fatal failure here ends SetUp and gtest skips the test body, so the loop below never
        // runs without its table.
        ASSERT_TRUE(ui::GSelect("Q_RIFATT"));
        inv = table::current();
        for (inv->goTop(); !inv->eof(); inv->skip(1)) {
            // Other invoices share this table; continue still reaches the skip(1) of the loop, so
            // the scan moves on.
            if (inv->fieldGet(inv->fieldPos("ANNOFAT")).text() != "2026" ||
                inv->fieldGet(inv->fieldPos("NUM_FAT")).text() != "000001")
                continue;
            Row r;
            for (const char* f : {"ITEM", "TIPOREG", "COD_ART", "DESCRIZ", "UNIMIS", "QUANTIT", "PREZZO", "SCONTO",
                                  "SCONTO1", "SCONTO2", "COD_IVA", "ANNOORD", "DESCRI2", "DES_AGG"})
                r[f] = inv->fieldGet(inv->fieldPos(f));
            // The key is set by hand because its fields change name: ANNOFAT and NUM_FAT there,
            // ANNOFAC and NUM_FAC here, matching what acc writes in the header.
            r["ANNOFAC"] = "2026";
            r["NUM_FAC"] = "000001";
            rows.push_back(r);
        }
        // inv is not used past this point.
        table::closeAll();
        makeTable("Q_RIFFAC", rows);
        settleBooks();
    }
    static Row acc(const std::string& num, Row more) {
        more["ANNOFAC"] = "2026";
        more["NUM_FAC"] = num;
        // A caller's own TIPO is kept, whereas year and number are overwritten.
        if (!more.count("TIPO")) more["TIPO"] = "C";
        return more;
    }
    // pr47xe from the menu: invoice `number`, the proposed date, 08:30,
    // letter `letter`, printed, then Esc.
    void printAccompanying(const std::string& letter, const std::string& number = "1") {
        // The keys are queued before the call, since the dialog consumes them while callFunction
        // runs.
        keys({event::K_ENTER});
        type(number);
        keys({event::K_ENTER, event::K_ENTER});
        type("0830");
        type(letter);
        keys({event::K_PGDN, event::K_ESC});
        // ASSERT needs a void function, so the print file is left for the test to read.
        ASSERT_TRUE(macro::findFunction("pr47xe_menu"));
        macro::callFunction("pr47xe_menu");
    }
};
