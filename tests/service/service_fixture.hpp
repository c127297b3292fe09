#pragma once
// The customer-service programs over a fresh data folder: customers with
// their rates, technicians, the service reports of the year stored out of
// their day order, registered by name as the start-up registers them; user
// 007 on the working date 19/12/2026.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "masters/master_fixture.hpp"
#include "modules/modules.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/headless/print_recorder.hpp"
#include "platform/macro/functions.hpp"
#include "service/tovq_cli.hpp"
#include "shell/programs.hpp"
#include "ui/form_stack.hpp"

class ServiceTest : public MasterTableTest {
protected:
    static constexpr int kProbe = 1049000;

    void SetUp() override {
        MasterTableTest::SetUp();
        shell::registerPrograms();
        modules::registerPrograms();
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "ROSSI"}, {"RAG_SOC", "Rossi Impianti Srl"}, {"LORA", 40}, {"LKM", 1}},
                               {{"TIPO", "C"}, {"CODICE", "VERDI"}, {"RAG_SOC", "Verdi Snc"}, {"LORA", 30}},
                               {{"TIPO", "F"}, {"CODICE", "ROSSI"}, {"RAG_SOC", "Rossi Forniture"}}});
        makeTable("Q_AGENTE", {{{"COD_AGE", "001"}, {"DES_AGE", "Mario Bianchi"}},
                               {{"COD_AGE", "002"}, {"DES_AGE", "Luca Neri"}}});
        makeTable("Q_TABE01", {{{"DES_DIT", "Studio Tecnico Srl"}}});
        makeTable("APPARECC");
        makeTable("Q_ARTICO");
        makeTable("RAPPO", reportRows());
    }
    void TearDown() override {
        event::boundEvents().unbind(kProbe);
        MasterTableTest::TearDown();
    }

    static base::Date day(int d, int m, int y = 2026) { return base::Date::fromYmd(y, m, d); }
    static Row report(const char* tipo, const char* codice, base::Date d, const char* dalle, double ore, double hv,
                      double km, double spese, double autoSpese, const char* fattsn, const char* age = "001",
                      const char* articoli = "") {
        return {{"TIPO", tipo},     {"CODICE", codice}, {"DATA", d},       {"DALLE", dalle},
                {"ALLE", "12:00"},  {"ORE", ore},       {"HVIAGGIO", hv},  {"KM", km},
                {"SPESE", spese},   {"AUTO", autoSpese}, {"FATTSN", fattsn}, {"COD_AGE", age},
                {"ARTICOLI", articoli}, {"DESCRIZ", "Intervento " + base::Dtoc(d)}};
    }
    // Stored out of day order, as entry and imports leave them.
    static std::vector<Row> reportRows() {
        return {report("C", "ROSSI", day(10, 3), "09:00", 2, 1, 30, 0, 0, " ", "002", "Cavo 3x1.5"),
                report("C", "VERDI", day(5, 3), "08:00", 4, 0, 10, 0, 0, " ", "002"),
                report("C", "ROSSI", day(3, 3), "08:00", 3, 1, 30, 10, 5, " "),
                report("C", "ROSSI", day(12, 3), "14:00", 5, 2, 50, 20, 0, "A"),
                report("C", "ROSSI", day(20, 12, 2025), "08:00", 1, 0, 0, 0, 0, " "),
                report("F", "ROSSI", day(1, 4), "08:00", 1, 0, 0, 0, 0, "*"),
                report("C", "VERDI", day(20, 3), "10:00", 1.5, 0.5, 0, 0, 0, "*", "003")};
    }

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
    // A button pressed: the key it posts reaches the read whatever part
    // holds the keyboard (a read-only text does).
    void button(int key) {
        probe([key] { event::PostAppEvent(key); });
    }
    // Runs a menu program with its keys scripted before: every key read,
    // every form closed.
    void runProgram(const char* name) {
        macro::callFunction(name);
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    // An A4 printer "Ufficio" and the settings of a plain graphic job.
    void graphicPrinter() {
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        setPublic("prn_pdf", "");
        prn::PaperInfo paper{{2100, 2970}, 50, 50, 2050, 2920};
        hl.prints().addPrinter("Ufficio", paper);
    }
    // The texts of page `page` of print job `job`, in drawing order.
    std::vector<std::string> printedTexts(std::size_t job, std::size_t page) {
        std::vector<std::string> out;
        const auto& jobs = hl.prints().jobs();
        if (job >= jobs.size() || page >= jobs[job]->pages.size()) return out;
        for (const headless::DrawCall& c : jobs[job]->pages[page])
            if (c.op == headless::Op::Text) out.push_back(c.text);
        return out;
    }
    static bool has(const std::vector<std::string>& texts, const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : hl.messageBoxes()) out.push_back(b.title + ": " + b.text);
        return out;
    }
    // FATTSN of the reports in day order.
    std::vector<std::string> marks() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("RAPPO", {"TIPO", "CODICE", "DATA", "FATTSN"}))
            out.push_back(r.at("DATA").date().dtos() + " " + r.at("TIPO").text() + base::Trim(r.at("CODICE").text()) +
                          " [" + r.at("FATTSN").text() + "]");
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::vector<std::function<void()>> probes_;
};
