#pragma once
// List 00003 of S26 for plant 01 with rows in two parcels, stored among the
// rows of list 00004 and of W25's list 00003:
// - parcel 1 (ROTOLO): fabric LIN1-01 twice, 12.50 and 7.25 metres
//   calculated, 20.00 and 5.50 delivered, at 0.320 kg and 4.10;
// - parcel 2 (SCATOLA): 100 components at 0.010 kg and 0.50, 20 accessories
//   (22.50 calculated) at 0.050 kg and 2.00.
// The prints run on an A4 printer through the print engine, as the report
// choice runs them.
#include <string>
#include <vector>

#include "customers/kesmo/packing/packing_list.hpp"
#include "packing_fixture.hpp"
#include "platform/headless/headless.hpp"
#include "platform/headless/print_recorder.hpp"
#include "platform/macro/call_stack.hpp"
#include "print/print_job.hpp"

class ReportsTest : public PackingTest {
protected:
    void SetUp() override {
        PackingTest::SetUp();
        makeTable("KS_T_EXT", {header("S26", "00003", kesmo::packing::kOpen, base::Date::fromYmd(2027, 1, 15)),
                               header("S26", "00004", kesmo::packing::kOpen), header("S26", "00005", kesmo::packing::kOpen),
                               header("S26", "00007", kesmo::packing::kOpen), header("S26", "00009", kesmo::packing::kOpen)});
        makeTable("KS_R_EXT", {
                                  goods("S26", "00003", "P", "ETIC01", 2, 22.5, 20, 0.05, 2, "SCATOLA", "N."),
                                  goods("S26", "00004", "A", "LIN1-01", 1, 3, 3, 1, 1, "ROTOLO", "MT"),
                                  goods("S26", "00003", "A", "LIN1-01", 1, 12.5, 20, 0.32, 4.1, "ROTOLO", "MT"),
                                  goods("W25", "00003", "A", "LAN1-02", 1, 9, 9, 1, 1, "ROTOLO", "MT"),
                                  goods("S26", "00003", "C", "B10       BIA001 ---", 2, 100, 100, 0.01, 0.5, "SCATOLA", "N."),
                                  goods("S26", "00003", "A", "LIN1-01", 1, 7.25, 5.5, 0.32, 4.1, "ROTOLO", "MT"),
                              });
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        setPublic("prn_pdf", "");
        setPublic("sys_EuroCar", std::string(1, '\xd5'));
        hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 50, 50, 2050, 2920});
    }

    static Row goods(const char* stag, const char* num, const char* kind, const char* cod, int parcel, double calc,
                     double cons, double weight, double price, const char* packaging, const char* um) {
        Row r = row(stag, num, kind, cod, parcel, cons, "  12", um);
        r["QTA_CALC"] = calc;
        r["PESO_UN"] = weight;
        r["PREZZO_UN"] = price;
        r["ASPETTO"] = packaging;
        r["DESCRIZ"] = std::string("Descr. ") + cod;
        return r;
    }

    // List `num` as its form leaves it: KS_T_EXT on it, KS_R_EXT current
    // with tags 1 to 3 limited to it, sorted by tag `sort`.
    void openList(const std::string& num, int sort = kesmo::packing::kTagCode) {
        openSeason(num);
        ASSERT_TRUE(ui::GSelect(kesmo::packing::kRows));
        table::WorkArea& rows = *table::current();
        for (int n : {kesmo::packing::kTagCode, kesmo::packing::kTagDispo, kesmo::packing::kTagParcel}) {
            rows.setOrder(n);
            rows.setScope(base::Value("S26" + num), base::Value("S26" + num));
        }
        rows.setOrder(sort);
        rows.goTop();
    }

    // Prints choice `choice` ("1) LISTA COMPLETA     " ...) of list `num`
    // with the settings the report choice gives it; the printed job.
    const headless::PrintedJob& print(const std::string& num, const std::string& choice, int sort = 1) {
        openList(num, sort);
        static const double sizes[] = {3, 1, 1, 3, 1, 4};
        const int k = choice[0] - '1';
        hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
        {
            macro::PrivateScope scope;
            scope.declare("cStampa", base::Value(choice));
            print::GStampa("pack_ext_st", 1, k == 4 ? 2 : 1, 1, 1, sizes[k]);
        }
        table::closeAll();
        EXPECT_FALSE(hl.prints().jobs().empty());
        return *hl.prints().jobs().back();
    }
    static std::vector<std::string> texts(const std::vector<headless::DrawCall>& page) {
        std::vector<std::string> out;
        for (const headless::DrawCall& c : page)
            if (c.op == headless::Op::Text) out.push_back(c.text);
        return out;
    }
    static bool has(const std::vector<std::string>& v, const std::string& t) {
        return std::find(v.begin(), v.end(), t) != v.end();
    }
};
