#pragma once
// The garment programs over a fresh data folder: the clothing maker's
// fixture, the stock tables, and small builders of garment rows and readers
// of what the programs stored (read afresh from the files).
#include <map>
#include <string>
#include <vector>

#include "customers/kesmo/garments/bar_movmag.hpp"
#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/kesmo_fixture.hpp"
#include "platform/base/numbers.hpp"
#include "platform/table/workspace.hpp"
#include "support/workstations.hpp"
#include "ui/table_access.hpp"

class GarmentsTest : public KesmoTest {
protected:
    using Fields = std::map<std::string, std::string>;

    void SetUp() override {
        KesmoTest::SetUp();
        makeTable("Q_MOVMAG");
        makeTable("MAGAZZ");
        makeTable("Q_CLIENT");
        makeTable("Q_RIORD");
        makeTable("Q_ORDINI");
    }
    static Row garment(const std::string& stag, const std::string& barcode, const std::string& art,
                       const std::string& status, const std::string& codice = "C0001234", double price = 129,
                       double cost = 40, const std::string& codRil = "PA00000042", const std::string& kind = "M") {
        return {{"STAG", stag},         {"BARCODE", barcode}, {"COD_ART", art},   {"X_STATUS", status},
                {"CODICE", codice},     {"PREZZO", price},    {"COSTO", cost},    {"COD_RIL", codRil},
                {"MOD_ACC", kind},      {"DROP", "6"},        {"TAGLIA", "46"},   {"ETICH", "ET1"}};
    }
    static Row article(const std::string& code) { return {{"COD_ART", code}, {"DESCRIZ", "Giacca lino"}}; }

    // Every record of `name` that is not deleted, each field as text (numbers
    // as the program writes them), in record order.
    std::vector<Fields> rows(const std::string& name) {
        table::closeAll();
        std::vector<Fields> out;
        if (table::use(name, table::OpenMode::Shared) != table::OpenResult::Ok) return out;
        table::WorkArea& w = *table::current();
        w.setOrder(0);
        for (w.goTop(); !w.eof(); w.skip(1)) {
            if (w.deleted()) continue;
            Fields f;
            for (int n = 1; n <= w.fieldCount(); ++n) {
                const base::Value v = w.fieldGet(n);
                f[w.field(n).name] = v.isText()     ? v.text()
                                     : v.isNumber() ? base::Alltrim(base::Str(v.number(), 20, 4))
                                     : v.isDate()   ? v.date().dtos()
                                                    : std::string();
            }
            out.push_back(std::move(f));
        }
        table::closeAll();
        return out;
    }
    // The garment row of barcode `barcode` in season `stag`.
    Fields garmentRow(const std::string& stag, const std::string& barcode) {
        for (const Fields& f : rows("KS_R_BAR"))
            if (f.at("STAG") == stag && f.at("BARCODE") == base::Padr(barcode, 12)) return f;
        return {};
    }
    // KS_R_BAR open and standing on the garment `barcode`, as a reader
    // session leaves it.
    void standOn(const std::string& stag, const std::string& barcode) {
        ASSERT_TRUE(ui::GSelect(kesmo::kGarments));
        table::WorkArea& w = *table::current();
        w.setOrder(kesmo::kTagBarcode);
        ASSERT_TRUE(w.seek(base::Value(stag + barcode), false)) << barcode;
    }
    // The garment `barcode` of season `stag` posted from `from` to `to` at
    // another workstation, with its stock summed: true when it stood.
    bool postElsewhere(const std::string& stag, const std::string& barcode, const std::string& from,
                       const std::string& to) {
        table::closeAll();
        return testsupport::runWorkstations(1, [&](int) {
            table::closeAll();
            // A posting left half-way before it, taken back, is told.
            for (int i = 0; i < 4; ++i) hl.answer(window::Answer::Ok);
            kesmo::PostingList list;
            standOn(stag, barcode);
            const bool posted = kesmo::Bar_movmag(list, "C0005555", "ALTRA", from, to, stag);
            kesmo::Bar_ricagia(list);
            table::closeAll();
            return posted;
        })[0];
    }
};
