#pragma once
// The charts' world: the statistics' fixture, a form to draw on, and the
// drawing read back from its recording presentation space.
#include <algorithm>
#include <vector>

#include "platform/headless/recording_pres_space.hpp"
#include "platform/window/form.hpp"
#include "stats/stats_fixture.hpp"
#include "ui/form_stack.hpp"

class ChartsTest : public StatsTest {
protected:
    using Point = window::Point;

    // The invoices of a test in place of the world's: `heads` with their
    // `rows`; a head given IMPORTO (and IVA) and no rows gets one row that
    // makes them, at a VAT code of that rate. Their amounts and due rows as
    // their saves make them.
    void invoices(std::vector<Row> heads, std::vector<Row> rows = {}) {
        std::vector<Row> codes = {{{"COD_IVA", "22 "}, {"ALI_IVA", 22}, {"DES_IVA", "Iva 22%"}},
                                  {{"COD_IVA", "10 "}, {"ALI_IVA", 10}, {"DES_IVA", "Iva 10%"}},
                                  {{"COD_IVA", "E15"}, {"ALI_IVA", 0}, {"DES_IVA", "Esente art. 15"}},
                                  {{"COD_IVA", "E10"}, {"ALI_IVA", 0}, {"DES_IVA", "Esente art. 10"}}};
        for (const Row& h : heads) {
            const std::string year = h.at("ANNOFAT").text(), num = h.at("NUM_FAT").text();
            if (!h.count("IMPORTO") || std::any_of(rows.begin(), rows.end(), [&](const Row& r) {
                    return r.at("ANNOFAT").text() == year && r.at("NUM_FAT").text() == num;
                }))
                continue;
            const double importo = h.at("IMPORTO").number(), iva = h.count("IVA") ? h.at("IVA").number() : 0;
            const int rate = importo == 0 ? 0 : static_cast<int>(base::Round(iva * 100 / importo, 0));
            const std::string code = rate == 0 ? "E10" : base::StrZero(rate, 2) + " ";
            if (std::none_of(codes.begin(), codes.end(), [&](const Row& c) { return c.at("COD_IVA").text() == code; }))
                codes.push_back({{"COD_IVA", code}, {"ALI_IVA", rate}, {"DES_IVA", "Iva " + std::to_string(rate) + "%"}});
            rows.push_back(row(year, num, 1, "VITE", 1, importo, code));
        }
        makeTable("Q_TABE03", codes);
        makeTable("Q_FATTUR", heads);
        makeTable("Q_RIFATT", rows, "ANNOFAT", "NUM_FAT");
        makeTable("Q_SCARIG");
        testsupport::settleDocuments();
    }

    // A form of rows x cols to draw on, its recording emptied.
    window::Form& canvasForm(int rows, int cols) {
        ui::GForm(std::string_view("Grafico"), rows, cols, std::string_view("C"));
        window::Form& f = *ui::currentForm();
        hl.recording(f).clearCalls();
        return f;
    }
    static std::vector<headless::DrawCall> ofKind(const std::vector<headless::DrawCall>& calls, headless::Op op) {
        std::vector<headless::DrawCall> out;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), [op](const auto& c) { return c.op == op; });
        return out;
    }
    static window::Rgb fillOf(const headless::DrawCall& c) { return c.attrs.fillColor.rgbValue(); }
    static window::Rgb lineOf(const headless::DrawCall& c) { return c.attrs.lineColor.rgbValue(); }
    static double minX(const headless::DrawCall& c) {
        return std::min_element(c.points.begin(), c.points.end(), [](Point a, Point b) { return a.x < b.x; })->x;
    }
    static double minY(const headless::DrawCall& c) {
        return std::min_element(c.points.begin(), c.points.end(), [](Point a, Point b) { return a.y < b.y; })->y;
    }
    static double maxY(const headless::DrawCall& c) {
        return std::max_element(c.points.begin(), c.points.end(), [](Point a, Point b) { return a.y < b.y; })->y;
    }
};
