#pragma once
// An outlet terminal (company warehouse 12) over a fresh data folder: the
// exchange folder "\SPC\" with its link marker and its "OLD" sub-folder, the
// working date 29/12/2026, SCONTRI empty, and garments that head office
// shipped, written as its shipment files are.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "customers/kesmo/garments/exchange_lines.hpp"
#include "customers/kesmo/kesmo_fixture.hpp"
#include "customers/kesmo/outlets/outlet_rows.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/headless/print_recorder.hpp"
#include "print/print_job.hpp"
#include "shell/computer_time.hpp"
#include "support/temp_dir.hpp"
#include "ui/form_stack.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/headless/form_view.hpp"
#include <functional>

class OutletTest : public KesmoTest {
protected:
    void SetUp() override {
        KesmoTest::SetUp();
        makeTable("Q_TABE01", {{{"COD_DIT", "001"}, {"NMAG", "12"}, {"DES_DIT", "Kesmo Outlet Riva"},
                                {"VIA", "Via del Porto 4"}, {"COMUNE", "38066 Riva"}, {"PIVA", "01234567890"}}});
        makeTable("SCONTRI");
        setPublic("sys_data", base::Value(day));
        setPublic("sys_v_spc", base::Value(std::string("\\SPC\\")));
        std::filesystem::create_directories(spc() / "OLD");
        put("VPN.TXT", "");
        shell::setComputerTime("18:05:00");
    }
    void TearDown() override {
        shell::setComputerTime("");
        KesmoTest::TearDown();
    }

    std::filesystem::path spc() const { return base::dataFolder() / "SPC"; }
    void put(const std::string& name, const std::string& bytes) {
        std::ofstream(spc() / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string spcFile(const std::string& name) const { return testsupport::readFile(spc() / name); }
    bool inSpc(const std::string& name) const { return std::filesystem::exists(spc() / name); }

    // A garment of a shipment: code, barcode, article, price, cost, size.
    static kesmo::ShipmentLine garment(const std::string& code, const std::string& barcode, const std::string& art,
                                       double price, double cost = 40, const std::string& size = "46") {
        kesmo::ShipmentLine l;
        l.movementCode = code;
        l.date = base::Date::fromYmd(2026, 12, 28);
        l.documentNumber = "00000123";
        l.season = "W26";
        l.barcode = barcode;
        l.drop = "6";
        l.size = size;
        l.article = art;
        l.description = "Giacca " + art;
        l.cost = cost;
        l.price = price;
        return l;
    }
    // The shipment file `name` as head office writes it.
    void shipment(const std::string& name, const std::vector<kesmo::ShipmentLine>& lines) {
        std::string bytes;
        for (const kesmo::ShipmentLine& l : lines) bytes += kesmo::formatShipmentLine(l);
        put(name, bytes);
    }
    // Load rows stored straight into SCONTRI (movement 2026/000001): one per
    // barcode, price 100, cost 40.
    void loaded(const std::vector<std::string>& barcodes, double price = 100) {
        std::vector<Row> rows;
        int item = 0;
        for (const std::string& b : barcodes)
            rows.push_back({{"ANNOSCO", "2026"}, {"NUM_SCO", "000001"}, {"ITEM", ++item},
                            {"DAT_SCO", base::Date::fromYmd(2026, 12, 28)}, {"TIPOREG", "A"},
                            {"COD_ART", "GIA" + b.substr(8)}, {"DESCRIZ", "Giacca " + b.substr(8)}, {"UNIMIS", "PZ"},
                            {"QUANTIT", 1}, {"PREZZO", price}, {"COSTO", 40}, {"COD_IVA", "21 "}, {"COD_VEN", "CA"},
                            {"BARCODE", b}, {"DROP", "6"}, {"TAGLIA", "46"}, {"STAG", "W26"}});
        appendRows("SCONTRI", rows);
    }

    // The rows of SCONTRI by key, as "year/number item code quantity takings
    // sconto sconto1 barcode export-mark".
    std::vector<std::string> storedRows() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("SCONTRI", {"ANNOSCO", "NUM_SCO", "ITEM", "COD_VEN", "QUANTIT", "INCASSO",
                                               "SCONTO", "SCONTO1", "BARCODE", "F_EXP"})) {
            const std::string mark = base::Trim(r.at("F_EXP").text());
            out.push_back(r.at("ANNOSCO").text() + "/" + r.at("NUM_SCO").text() + " " + num(r.at("ITEM")) + " " +
                          r.at("COD_VEN").text() + " " + num(r.at("QUANTIT")) + " " + num(r.at("INCASSO")) + " " +
                          num(r.at("SCONTO")) + " " + num(r.at("SCONTO1")) + " " + base::Trim(r.at("BARCODE").text()) +
                          (mark.empty() ? "" : " " + mark));
        }
        return out;
    }
    // A number as few characters as it needs: 70, -1, 14.29.
    static std::string num(const base::Value& v) {
        std::string s = base::Alltrim(base::Str(v.isNumber() ? v.number() : 0, 20, 2));
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s;
    }
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const auto& b : hl.messageBoxes()) out.push_back(b.title + ": " + b.text);
        return out;
    }
    // A graphic printer for the receipt, chosen in the next print dialog.
    void receiptPrinter() {
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        setPublic("prn_pdf", "");
        hl.prints().addPrinter("Cassa", prn::PaperInfo{{800, 2970}, 30, 30, 770, 2940});
    }
    // Runs a program by name, every key read and every form closed after.
    void runProgram(const char* name) {
        macro::callFunction(name);
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }

    // Runs `check` once the keys scripted before it have been read.
    void probe(std::function<void()> check) {
        probes_.push_back(std::move(check));
        event::boundEvents().bind(kProbe, [this](const base::Value&, const base::Value&, event::EventTarget*) {
            auto f = std::move(probes_.front());
            probes_.erase(probes_.begin());
            f();
            return base::Value();
        });
        hl.script(kProbe);
    }
    // What the top form shows now.
    static std::string screen() {
        window::Form* f = ui::topForm();
        return f ? headless::FormView(*f).dump() : std::string("(no form)");
    }
    // The texts of the first page of print job `n` as "row column alignment
    // font|text|" lines, rows and columns in print cells of size 1.
    std::string printedPage(std::size_t n = 0) {
        std::string page;
        if (hl.prints().jobs().size() <= n || hl.prints().jobs()[n]->pages.empty()) return "(no page)";
        const headless::PrintedJob& job = *hl.prints().jobs()[n];
        const print::CellSize& cell = print::sizeRow(1);
        const double height = job.surface->pageSize().h;
        for (const headless::DrawCall& c : job.pages[0]) {
            if (c.op != headless::Op::Text) continue;
            const char* align = c.attrs.halign == window::HAlign::Left     ? "L"
                                : c.attrs.halign == window::HAlign::Center ? "C"
                                                                           : "R";
            page += num(base::Value((height - c.points[0].y) / cell.height)) + " " +
                    num(base::Value(c.points[0].x / cell.width)) + " " + align + " " + c.attrs.font.family +
                    (c.attrs.font.bold ? " B" : "") + "|" + c.text + "|\n";
        }
        return page;
    }

    static constexpr int kProbe = event::E_FIRST + 983;
    std::vector<std::function<void()>> probes_;
    const base::Date day = base::Date::fromYmd(2026, 12, 29);
};
