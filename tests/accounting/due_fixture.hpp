#pragma once
// The due dates and the bank over real tables: the program registered as the
// start-up registers it, user 007 printing into its print file, the firm with
// its bank, customers with theirs, the schedules, the bank accounts and their
// movements; the working date 19/12/2026.
#include <filesystem>
#include <string>
#include <vector>

#include <map>
#include <set>

#include "documents/documents_fixture.hpp"
#include "platform/base/data_path.hpp"
#include "print/print_vars.hpp"
#include "support/temp_dir.hpp"

class DueDateTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        setPublic("sys_stag", "");
        company({{"VIA", "Via Roma 12"}, {"COMUNE", "Bologna"}, {"PROV", "BO"}, {"ABI", "03069"}, {"CAB", "02400"},
                 {"CODSIA", "A1B2C"}});
        makeTable("Q_CLIENT", {customer("CLI1", "Rossi Mario", "05034", "11701"),
                               customer("CLI2", "Bianchi Srl", "02008", "36890"),
                               customer("CLI3", "Verdi Spa", "     ", "     ")});
        makeTable("Q_SCARIG");
        makeTable("Q_SCAFOR");
        makeTable("CCPCO", {{{"COD_CCP", "BPM01"}, {"DES_CCP", "Banco Popolare c/c 1"}},
                            {{"COD_CCP", "UNI02"}, {"DES_CCP", "Unicredit c/c 2"}}});
        makeTable("RICCP");
    }

    static Row customer(const std::string& code, const std::string& name, const std::string& abi,
                        const std::string& cab) {
        return {{"TIPO", "C"},          {"CODICE", code},         {"RAG_SOC", name},
                {"INDIRIZ", "Via Verdi 3"}, {"LOCALIT", "40100 Bologna"}, {"PROVINC", "BO"},
                {"BANCA", "Banca di " + name}, {"ABI", abi}, {"CAB", cab},
                {"COD_FIS", "IT0123456789" + code.substr(3)}, {"COD_FIX", "CF" + code}};
    }
    // A due row of invoice `num` of the working year.
    static Row due(const std::string& num, int item, const std::string& codice, base::Date scad, double impo,
                   Row more = {}) {
        Row r{{"ANNOFAT", "2026"}, {"NUM_FAT", num}, {"ITEM", item}, {"DAT_FAT", workingDay()},
              {"TIPOP", "R"},      {"TIPODOC", "FT"}, {"TIPO", "C"}, {"CODICE", codice},
              {"RAG_SOC", "Cliente " + codice}, {"SCAD", scad}, {"IMPO", impo}, {"COD_CCP", "BPM01"}};
        for (const auto& [k, v] : more) r[k] = v;
        return r;
    }
    // The invoices ("FT") and accompanying invoices ("FC") the customers' due
    // rows name, as their saves leave them: each header (made when missing)
    // with the party and date of its due rows, its paid mark as they are
    // paid, and one exempt row amounting
    // to what they add up to, its IMPORTO. A document with rows of its own is
    // left as it is.
    void documentsOfDueRows() {
        struct Owed {
            base::Value tipo, codice, date;
            double impo = 0;
            bool paid = false, open = false;  // some of its rows paid, some not
        };
        std::map<std::string, std::map<std::string, Owed>> owed;  // TIPODOC -> year + number
        for (const Row& r : rowsOf("Q_SCARIG",
                                   {"ANNOFAT", "NUM_FAT", "TIPODOC", "TIPO", "CODICE", "DAT_FAT", "IMPO", "PAGATO"})) {
            Owed& o = owed[r.at("TIPODOC").text()][r.at("ANNOFAT").text() + r.at("NUM_FAT").text()];
            if (o.tipo.isNil()) o = {r.at("TIPO"), r.at("CODICE"), r.at("DAT_FAT"), 0};
            o.impo += r.at("IMPO").number();
            (r.at("PAGATO").text() == "S" ? o.paid : o.open) = true;
        }
        for (const auto& [tipodoc, p] : {std::pair<std::string, const documents::DocumentProfile*>{
                                             "FT", &sales::invoiceProfile()},
                                         {"FC", &sales::accompanyingProfile()}}) {
            std::set<std::string> withRows;
            for (const Row& r : rowsOf(p->rows, {p->yearField, p->numberField}))
                withRows.insert(r.at(p->yearField).text() + r.at(p->numberField).text());
            table::closeAll();
            ASSERT_EQ(table::use(p->header, table::OpenMode::Exclusive), table::OpenResult::Ok);
            table::WorkArea& h = *table::current();
            std::vector<Row> rows;
            for (const auto& [key, o] : owed[tipodoc]) {
                if (withRows.count(key)) continue;
                h.setOrder(1);
                if (!h.seek(base::Value(key), false)) {
                    ASSERT_TRUE(h.appendBlank());
                    h.fieldPut(p->yearField, key.substr(0, 4));
                    h.fieldPut(p->numberField, key.substr(4));
                }
                h.fieldPut("TIPO", o.tipo);
                h.fieldPut("CODICE", o.codice);
                h.fieldPut(p->dateField, o.date);
                h.fieldPut("IMPORTO", o.impo);
                h.fieldPut("IVA", 0.0);
                // Paid as the payments mark it: all its rows, or some.
                if (h.fieldPos("PAGATO") > 0)
                    h.fieldPut("PAGATO", std::string(o.paid ? (o.open ? "P" : "S") : " "));
                rows.push_back({{p->yearField, key.substr(0, 4)}, {p->numberField, key.substr(4)}, {"ITEM", 1},
                                {"TIPOREG", "A"}, {"DESCRIZ", "Fornitura"}, {"QUANTIT", 1}, {"PREZZO", o.impo}});
            }
            table::closeAll();
            appendRows(p->rows, rows);
        }
    }
    static base::Date workingDay() { return base::Date::fromYmd(2026, 12, 19); }
    static base::Date day(int y, int m, int d) { return base::Date::fromYmd(y, m, d); }

    // The user's print file (FILE007.TXT) as written, "" when there is none.
    std::string printFile() {
        const auto p = base::resolveDataPath(print::printFileOf("007"));
        return p && std::filesystem::exists(*p) ? testsupport::readFile(*p) : std::string();
    }
    std::string dataFile(const std::string& name) {
        const auto p = base::resolveDataPath(name);
        return p && std::filesystem::exists(*p) ? testsupport::readFile(*p) : std::string();
    }
    std::vector<std::string> boxes() {
        std::vector<std::string> out;
        for (const auto& b : hl.messageBoxes()) {
            std::string t = b.text;
            for (std::size_t at; (at = t.find("\r\n")) != std::string::npos;) t.replace(at, 2, ";");
            out.push_back(t);
        }
        return out;
    }
    static std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
};
