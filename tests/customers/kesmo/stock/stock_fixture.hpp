#pragma once
// The stock screens over a fresh data folder: season S26 chosen, the size
// tables of nation "IT" for drops 1 and 6 (and a foreign one), and helpers
// that store garments, articles, customers and orders; the customer's tables
// scoped to the season as the dispatcher leaves them.
#include <algorithm>
#include <string>
#include <vector>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/kesmo_fixture.hpp"
#include "platform/headless/print_recorder.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_job.hpp"
#include "ui/form_stack.hpp"

class StockTest : public KesmoTest {
protected:
    void SetUp() override {
        KesmoTest::SetUp();
        kesmo::setCurrentSeason("S26");
        makeTable("KS_TAG", {sizes("FR", "1", {"T1", "T2"}), sizes("IT", "1", {"38", "40", "42", "44"}),
                             sizes("IT", "6", {"S ", "M ", "L ", "XL"})});
        for (const char* t : {"Q_CLIENT", "Q_ORDINI", "Q_RIORD", "Q_MOVMAG", "KS_STOCK", "KS_STO_C", "Z_INI"}) makeTable(t);
    }

    static Row sizes(const char* naz, const char* drop, std::vector<std::string> labels) {
        Row r{{"NAZ", std::string(naz)}, {"DROP", std::string(drop)}};
        for (std::size_t i = 0; i < labels.size(); ++i)
            r["T" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1)] = labels[i];
        return r;
    }
    struct Garment {
        std::string barcode, art, drop, size, status;
        std::string codice = "C0000000", stag = "S26", ordext = "", modAcc = "M", ril = "";
    };
    static Row garment(const Garment& g) {
        return {{"STAG", g.stag},   {"COD_RIL", g.ril},   {"CODICE", g.codice}, {"SGL_ORDEXT", g.ordext},
                {"MOD_ACC", g.modAcc}, {"COD_ART", g.art}, {"DROP", g.drop},     {"TAGLIA", g.size},
                {"BARCODE", g.barcode}, {"X_STATUS", g.status}};
    }
    void garments(const std::vector<Garment>& list) {
        std::vector<Row> rows;
        for (const Garment& g : list) rows.push_back(garment(g));
        makeTable("KS_R_BAR", rows);
    }
    // The season's tables open and scoped as the dispatcher leaves them.
    void openSeason() { kesmo::applySeasonScope("S26"); }

    // Runs a program by name with its keys scripted before: every key read,
    // every form closed.
    base::Value run(const char* name) {
        openSeason();
        const base::Value v = macro::callFunction(name);
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
        return v;
    }

    void graphicPrinter(int times = 1) {
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        setPublic("prn_pdf", "");
        hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 50, 50, 2050, 2920});
        for (int i = 0; i < times; ++i) hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    }
    // The texts drawn on each page of print job `job`.
    std::vector<std::vector<std::string>> pages(std::size_t job = 0) {
        std::vector<std::vector<std::string>> out;
        const auto& jobs = hl.prints().jobs();
        if (jobs.size() <= job) return out;
        for (const auto& p : jobs[job]->pages) {
            out.emplace_back();
            for (const headless::DrawCall& c : p)
                if (c.op == headless::Op::Text) out.back().push_back(c.text);
        }
        return out;
    }
    static bool has(const std::vector<std::string>& v, const std::string& t) {
        return std::find(v.begin(), v.end(), t) != v.end();
    }
    static std::string lines(std::initializer_list<std::string> l) {
        std::string out;
        for (const std::string& s : l) out += s + "\r\n";
        return out;
    }
};
