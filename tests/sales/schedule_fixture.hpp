#pragma once
// The world of an invoice's postings over real tables: VAT codes, payment
// terms, customers, banks, currencies and causals, and the schedule and
// journal tables, empty; the schedule rows as compact lines.
#include <functional>
#include <string>
#include <vector>

#include "documents/documents_fixture.hpp"

class PostingTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        makeTable("Q_TABE03", {{{"COD_IVA", "22 "}, {"ALI_IVA", 22}}, {{"COD_IVA", "22B"}, {"ALI_IVA", 22}},
                               {{"COD_IVA", "10 "}, {"ALI_IVA", 10}}, {{"COD_IVA", "4  "}, {"ALI_IVA", 4}},
                               {{"COD_IVA", "ES "}, {"ALI_IVA", 0}}, {{"COD_IVA", "N1 "}, {"ALI_IVA", 0}},
                               {{"COD_IVA", "E15"}, {"ALI_IVA", 0}}, {{"COD_IVA", "7  "}, {"ALI_IVA", 7}}});
        makeTable("Q_TABE02",
                  {{{"COD_PAG", "R3"}, {"TIPOP", "R"}, {"PART", "F"}, {"NRIM", 3}, {"GG1", 30}, {"GG2", 60}, {"GG3", 90}},
                   {{"COD_PAG", "R4"}, {"TIPOP", "R"}, {"PART", "F"}, {"NRIM", 4}, {"GG1", 30}, {"GG2", 60}, {"GG3", 90},
                    {"GG4", 120}},
                   {{"COD_PAG", "B1"}, {"TIPOP", "B"}, {"PART", "F"}, {"NRIM", 1}, {"GG1", 30}},
                   {{"COD_PAG", "D2"}, {"TIPOP", "D"}, {"PART", "D"}, {"NRIM", 2}, {"GG1", 30}, {"GG2", 60},
                    {"GV1", 5}},
                   {{"COD_PAG", "N0"}, {"TIPOP", "C"}, {"PART", "F"}, {"NRIM", 0}}});
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Mario"}, {"COD_IVA", "22 "},
                                {"COD_IVA1", "22 "}},
                               {{"TIPO", "C"}, {"CODICE", "CLI2"}, {"RAG_SOC", "Bianchi Srl"}, {"COD_IVA", "10 "},
                                {"COD_IVA1", "22 "}}});
        makeTable("Q_SCARIG");
        makeTable("Q_MOVIVA");
        makeTable("Q_IVA");
        makeTable("Q_FATTUR");
        makeTable("Q_RIFATT");
    }

    // The invoice 2024/000001 of 15/01/2024 to CLI1 with `more`.
    static Row invoiceHeader(Row more = {}) {
        Row h{{"DAT_FAT", base::Date::fromYmd(2024, 1, 15)}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Mario"},
              {"COD_PAG", "R3"}};
        for (const auto& [k, v] : more) h[k] = v;
        return header("2024", "000001", h);
    }
    static Row invoiceRow(int item, Row more) { return line("2024", "000001", item, more); }

    // Q_SCARIG's visible rows of kind `tipodoc` in record order as
    // "ITEM|TIPOP|DESCRIZ|SCAD|IMPO" (texts trimmed, the date as YYYYMMDD).
    std::vector<std::string> schedule(const std::string& tipodoc = "FT") {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_SCARIG", {"ITEM", "TIPOP", "TIPODOC", "DESCRIZ", "SCAD", "IMPO"}))
            if (r.at("TIPODOC").text() == tipodoc)
                out.push_back(base::Alltrim(base::Str(r.at("ITEM").number(), 3, 0)) + "|" +
                              base::Trim(r.at("TIPOP").text()) + "|" + base::Trim(r.at("DESCRIZ").text()) + "|" +
                              r.at("SCAD").date().dtos() + "|" + base::Alltrim(base::Str(r.at("IMPO").number(), 16, 2)));
        return out;
    }

    // The links of Q_FATBOL from invoices to transport documents, in record
    // order, as "NUM_FAT NUM_BOL DAT_BOL".
    std::vector<std::string> links() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_FATBOL", {"NUM_FAT", "NUM_BOL", "DAT_BOL"}))
            out.push_back(r.at("NUM_FAT").text() + " " + r.at("NUM_BOL").text() + " " + r.at("DAT_BOL").date().dtos());
        table::closeAll();
        return out;
    }

    static Row with(Row r, const Row& more) {
        for (const auto& [k, v] : more) r[k] = v;
        return r;
    }

    // A worked schedule: the header's fields over the defaults, its rows, and
    // the header's IMPORTO and IVA and the schedule rows expected.
    struct ScheduleCase {
        const char* name;
        Row header;
        std::vector<Row> rows;
        double importo, iva;
        std::vector<std::string> due;
    };
    // Each case: `prepare` writes its document, `save` rebuilds its schedule;
    // then the rows of `tipodoc` and the totals of `headerTable` are checked.
    void runCases(const std::vector<ScheduleCase>& cases, const std::function<void(const ScheduleCase&)>& prepare,
                  const std::function<void()>& save, const std::string& tipodoc, const std::string& headerTable) {
        for (const ScheduleCase& c : cases) {
            SCOPED_TRACE(c.name);
            prepare(c);
            makeTable("Q_SCARIG");
            save();
            EXPECT_EQ(schedule(tipodoc), c.due);
            const auto [importo, iva] = headerTotals(headerTable);
            EXPECT_NEAR(importo, c.importo, 1e-9);
            EXPECT_NEAR(iva, c.iva, 1e-9);
        }
        EXPECT_TRUE(hl.messageBoxes().empty());
    }

    // The first header's IMPORTO and IVA of `table`.
    std::pair<double, double> headerTotals(const std::string& table = "Q_FATTUR") {
        const auto h = rowsOf(table, {"IMPORTO", "IVA"});
        return h.empty() ? std::pair{-1.0, -1.0} : std::pair{h[0].at("IMPORTO").number(), h[0].at("IVA").number()};
    }

    // Opens the invoice as its screen holds it: Q_RIFATT scoped to its rows
    // and on the first, Q_FATTUR current on its header (at the end when it is
    // not on file), locked with `locked`.
    void openHeld(bool locked = true, const std::string& year = "2024", const std::string& number = "000001") {
        const base::Value key(year + number);
        ASSERT_TRUE(ui::GSelect("Q_RIFATT"));
        table::current()->setOrder(1);
        table::current()->setScope(key, key);
        table::current()->goTop();
        ASSERT_TRUE(ui::GSelect("Q_FATTUR"));
        table::current()->setOrder(1);
        if (table::current()->seek(key, false) && locked) {
            ASSERT_TRUE(table::current()->rlock());
        }
    }
};
