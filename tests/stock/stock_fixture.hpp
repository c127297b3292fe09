#pragma once
// The stock engine over real tables: movements, articles, warehouses, bills and
// the company record made empty from the dictionary, the working date set.
#include <algorithm>

#include "masters/masters_fixture.hpp"
#include "platform/base/date.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "masters/article.hpp"
#include "stock/posting.hpp"
#include "ui/table_access.hpp"

class StockTest : public DictionaryTablesTest {
protected:
    void SetUp() override {
        DictionaryTablesTest::SetUp();
        for (const char* t : {"Q_MOVMAG", "Q_ARTICO", "MAGAZZ", "Q_DIBASE", "Q_TABE01"}) makeTable(t);
        setPublic("sys_data", workingDate);
    }

    static std::string code(const std::string& c) { return base::Padr(c, 20); }

    static Row article(const std::string& c, double prezzo = 0, const std::string& primari = "N", double scomin = 0) {
        return {{"COD_ART", c}, {"PREZZO", prezzo}, {"PRIMARI", primari}, {"SCOMIN", scomin}};
    }
    static Row movement(const std::string& year, const std::string& num, const std::string& art, double qty,
                        const std::string& nmag = "01") {
        return {{"ANNOMAG", year}, {"NUM_MAG", num}, {"COD_ART", art}, {"QUANTIT", qty}, {"NMAG", nmag}};
    }
    static Row warehouse(const std::string& nmag, const std::string& flag = " ") {
        return {{"NMAG", nmag}, {"SOMMMAG", flag}};
    }
    static Row bom(const std::string& parent, const std::string& component, double consum, const std::string& kind) {
        return {{"COD_ART", parent}, {"COD_ART1", component}, {"CONSUM", consum}, {"COMPOSIT", kind}};
    }

    // The stored fields of article `c` (the first record of that code).
    Row articleRow(const std::string& c) {
        std::vector<std::string> fields = {"COD_ART", "GIACENZ", "CARICHI", "SCARICH", "ULT_MOV"};
        for (int i = 0; i < 20; ++i) fields.push_back(masters::warehouseField(i));
        for (const Row& r : rowsOf("Q_ARTICO", fields))
            if (r.at("COD_ART").text() == code(c)) return r;
        ADD_FAILURE() << "no article " << c;
        return {};
    }
    // The visible movements in record order.
    std::vector<Row> movements() {
        return rowsOf("Q_MOVMAG", {"ANNOMAG", "NUM_MAG", "DAT_MAG", "TIPO", "CODICE", "ZZ", "NUM_BOL", "COD_ART",
                                   "CAUSALE", "QUANTIT", "PREZZO", "SCONTO", "SCONTO1", "SCONTO2", "ITEM", "NMAG",
                                   "COD_VEN", "NUMDOCF"});
    }

    // One document row as a posting sets it.
    struct DocRow {
        std::string art;
        double qty = 1;
        double price = 0;
        double sc = 0, sc1 = 0, sc2 = 0;
        std::string tiporeg = "A";
    };
    // A document's stock posting as the document subsystems run it: old
    // movements removed, each article row posted, the posting closed.
    bool postDocument(const std::string& zz, const std::string& num, const std::vector<DocRow>& rows,
                      const std::string& magazz = "S", bool defer = false) {
        std::vector<std::string> articles;
        for (const DocRow& r : rows)
            if (r.tiporeg == "A") articles.push_back(r.art);
        if (stock::findBillCycle(articles, magazz)) {
            table::closeAll();
            return false;   // posted whole or not at all
        }
        stock::MovementPosting p;
        p.deferRecompute = defer;
        if (!stock::removeDocumentMovements(p, "2026", zz, num)) return false;
        bool ok = true;
        int item = 0;
        for (const DocRow& r : rows) {
            ++item;
            if (r.tiporeg != "A") continue;
            p.zz = zz;
            p.annomag = "2026";
            p.num_bol = num;
            p.num_sco = "S" + num.substr(1);
            p.numdocf = "F-" + num;
            p.dat_mag = base::Date::fromYmd(2026, 2, 10);
            p.cod_ven = "01";
            p.nmag = "01";
            p.tipo = zz == "9" ? "F" : "C";
            p.codice = "CLI00001";
            p.item = item;
            p.cod_art = code(r.art);
            p.quantit = r.qty;
            p.prezzo = r.price;
            p.sconto = r.sc;
            p.sconto1 = r.sc1;
            p.sconto2 = r.sc2;
            p.consumo = 1;
            p.magazz = magazz;
            if (!stock::AggMag(p, p.cod_art, 1)) {
                ok = false;
                break;
            }
        }
        stock::endDocumentPosting();
        if (ok && defer) stock::recomputeDeferred(p);
        table::closeAll();
        return ok;
    }

    // Answers for the next n message boxes (stock warnings and the like).
    void answerOk(int n) {
        for (int i = 0; i < n; ++i) hl.answer(window::Answer::Ok);
    }

    const base::Date workingDate = base::Date::fromYmd(2026, 3, 15);
};
