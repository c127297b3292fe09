// The party lists and address labels, run from the customer form's key.
#include <optional>
#include <string>
#include <vector>

#include "masters/master_table.hpp"
#include "parties/layout.hpp"
#include "parties/party.hpp"
#include "parties/programs.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/heading.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "ui/cmd_list.hpp"
#include "ui/dbf2htm.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/proc_loop.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/stinc.hpp"

namespace parties {
namespace {

using base::Value;

constexpr int kRule = 130;

std::string field(const table::WorkArea& w, const char* name) {
    const Value v = w.fieldGet(name);
    if (v.isNumber()) return base::Str(v.number(), 6, 2);
    return v.isText() ? v.text() : std::string();
}

struct Options {
    std::string tipo, codice1, codice2, prov1, ord, catst1, catst2, etic;

    static Options read() {
        return {var("tipo"), var("codice1"), var("codice2"), var("prov1"),
                var("ord"),  var("catst1"),  var("catst2"),  var("etic")};
    }
    bool takes(const table::WorkArea& w) const {
        const std::string code = field(w, "CODICE");
        if (field(w, "TIPO") != tipo || code < codice1 || code > codice2) return false;
        const std::pair<const std::string*, const char*> filters[] = {
            {&prov1, "PROVINC"}, {&catst1, "CATST1"}, {&catst2, "CATST2"}};
        for (const auto& [value, name] : filters)
            if (!base::Trim(*value).empty() && field(w, name) != *value) return false;
        return true;
    }
};

// One line of the list: values one blank apart.
void line(const std::string& first, const std::vector<std::string>& rest) {
    print::NextLine(1, first);
    for (const std::string& v : rest) print::SameLine(1, v);
}

void block(const table::WorkArea& w) {
    auto f = [&w](const char* name) { return field(w, name); };
    const std::string bar = std::string(9, ' ') + "|";
    line(f("CODICE"), {"|", f("TIPO"), f("RAG_SOC"), f("INDIRIZ")});
    line(bar, {f("LOCALIT"), f("PROVINC"), f("TELEFON"), f("TELEFO1"), f("HTTP")});
    line(bar, {f("COD_FIS"), f("COD_FIX"), f("SCONTO"), f("SCONTO1"), f("SCONTO2")});
    line(bar, {f("COD_IVA"), f("COD_PAG"), f("COD_AGE"), f("COD_CCP"), f("BANCA"), f("ABI"), f("CAB"), f("CIN"),
               f("IBAN"), f("COD_VAL")});
    line(bar, {f("DESTINA"), f("DESINDI"), f("DESLOCA"), f("DESPROV")});
    line(bar, {f("COD_VET"), f("VETTORE"), f("RESA")});
    line(bar, {f("INTERLO"), f("CATST1"), f("CATST2")});
    print::NextLine(1, std::string(kRule, '-'));
}

void label(const table::WorkArea& w) {
    print::NextLine(1, std::string("Spett.le"));
    print::NextLine(1, field(w, "RAG_SOC"));
    print::NextLine(1, "C.A. " + field(w, "INTERLO"));
    print::NextLine(1, field(w, "INDIRIZ"));
    print::NextLine(1, field(w, "LOCALIT"));
    print::SameLine(1, field(w, "PROVINC"));
    print::NextLine(1, "Magazine : " + field(w, "CATST1"));
    print::NextLine(3);
}

void printText(table::WorkArea& w, const Options& o, macro::PrivateScope& scope) {
    ui::StincON();
    print::openPrintOutput();
    print::PgHd_Init();
    const bool labels = o.etic == "S";
    base::Array header;
    if (labels) header = {std::string()};
    else header = {std::string(10, ' ') + "Stampa Anagrafica", masters::pageLine(85), std::string(kRule, '-')};
    scope.declare("header_", Value(header));
    if (!labels) print::Cond_ON();
    print::PageHead();
    for (w.goTop(); !w.eof(); w.skip(1)) {
        if (escPressed()) break;
        if (!o.takes(w)) continue;
        if (labels) {
            label(w);
            continue;
        }
        block(w);
        if (print::num("prn_line") + 12 + print::num("prn_bmar") > print::num("prn_plen")) {
            print::put("prn_line", 9999);
            header[1] = Value(masters::pageLine(85));
            macro::assignVariable("header_", Value(header));
            print::PageHead();
        }
    }
    print::PrnEject();
    print::PrintOff();
    print::Cond_OFF();
    print::closePrintOutput();
    w.setOrder(kByTypeCode);
    ui::StincOFF();
}

// The HTML page: type and code in the range, nothing else selected.
class HtmlFilter : public base::CodeBlock {
public:
    explicit HtmlFilter(const Options& o) : lo_(o.tipo + o.codice1), hi_(o.tipo + o.codice2) {}
    Value eval(std::span<const Value>) const override {
        const table::WorkArea* w = table::current();
        if (!w) return false;
        const std::string key = field(*w, "TIPO") + field(*w, "CODICE");
        return Value(key >= lo_ && key <= hi_);
    }
    const std::string& text() const override { return text_; }

private:
    std::string lo_, hi_;
    std::string text_ = "TIPO+CODICE >= m->tipo+m->codice1 .and. TIPO+CODICE <= m->tipo+m->codice2";
};

void printHtml(table::WorkArea& w, const Options& o) {
    w.setFilter(std::make_shared<HtmlFilter>(o));
    w.goTop();
    const std::string page = "file" + print::userNumber() + ".htm";
    ui::dbf2htm(page, std::string("Anagrafica Clienti"),
                std::vector<std::string>{"TIPO", "CODICE", "RAG_SOC", "INDIRIZ", "LOCALIT", "PROVINC", "COD_PAG"},
                std::vector<std::string>{"T", "Codice", "Ragione Sociale", "Indirizzo", "Localit.", "Prov", "Pag."});
    w.setFilter(nullptr);
    w.setOrder(kByTypeCode);
    print::openHtml(page);
}

void buildOptions(get::GetList& list) {
    Layout p(list);
    p.label(1, 12, "Tipo").field("tipo", "!");
    p.label(3, 12, "Dal codice").field("codice1", "@!");
    p.kind("...");
    p.label(5, 12, "Al codice").field("codice2", "@!");
    p.kind("...");
    p.label(7, 12, "Provincia").field("prov1", "!!");
    p.label(9, 12, "Ordine").field("ord", "!");
    ui::GSay(9, p.endOfLast() + 1, std::string("(1=Cod. 2=Rag. Soc.)"));
    p.label(11, 28, "Categoria Statistica 1").field("catst1");
    p.label(12, 28, "Categoria Statistica 2").field("catst2");
    p.label(14, 28, "Stampa etichette (S/N)").field("etic", "!").postBlock = oneOf("SN");
    ui::PBUTT("ok");
    ui::PBUTT("esci");
    ui::PBUTT("match");
}

} // namespace

bool stampa21() {
    macro::RunningProgram running("stampa21");
    if (ui::ProcLoop("stampa21")) return false;
    table::WorkArea* current = table::current();
    if (!current) return false;
    table::WorkArea& w = *current;
    macro::PrivateScope scope;
    if (!macro::findVariable("tipo")) scope.declare("tipo", std::string(" "));
    std::string first(kCodeWidth, ' '), last(kCodeWidth, '9');
    w.goBottom();
    if (!w.eof()) last = field(w, "CODICE");
    w.goTop();
    if (!w.eof()) first = field(w, "CODICE");
    scope.declare("codice1", first);
    scope.declare("codice2", last);
    scope.declare("prov1", std::string(2, ' '));
    scope.declare("ord", std::string("1"));
    scope.declare("catst1", std::string(3, ' '));
    scope.declare("catst2", std::string(4, ' '));
    scope.declare("etic", std::string("N"));
    scope.declare("sys_model", std::string());
    scope.declare("sys_prn", std::string());

    ui::GForm("Stampa Anagrafica Clienti/Fornitori", 20, 60, "C");
    ui::GInfo("pr21", "Stampa Anagrafica Clienti/Fornitori");
    bool result = false;
    for (;;) {
        ui::Puli("DN");
        get::GetList list;
        buildOptions(list);
        ui::Getframe(list);
        ui::READMODAL(list);
        list.clear();
        table::select(w.alias());
        const int key = lastKey();
        if (key == event::K_ESC) {
            event::PostAppEvent(event::K_UP);
            break;
        }
        if (key != event::K_PGDN) continue;
        const Options o = Options::read();
        if (o.codice2 < o.codice1) continue;
        macro::assignVariable("sys_model", std::string("printer"));
        macro::assignVariable("sys_prn", std::string("lpt1"));
        if (!print::sel_prn(base::Val(print::userNumber())) || !print::controlla()) {
            table::select(w.alias());
            w.setOrder(kByTypeCode);
            continue;
        }
        table::select(w.alias());
        w.setOrder(o.ord == "2" ? kByTypeName : kByTypeCode);
        w.goTop();
        if (base::Trim(print::text("sys_prn")) == "HTML") {
            printHtml(w, o);
            result = true;
            break;
        }
        printText(w, o, scope);
        table::select(w.alias());
    }
    w.setOrder(kByTypeCode);
    table::select(w.alias());
    ui::GForm();
    return result;
}

} // namespace parties
