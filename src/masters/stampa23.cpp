// The article list stampa23, run from the article form.
#include "masters/stampa23.hpp"

#include <optional>

#include "masters/article.hpp"
#include "masters/company.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "print/heading.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "ui/cmd_list.hpp"
#include "ui/dbf2htm.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/proc_loop.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/stinc.hpp"
#include "ui/table_access.hpp"

namespace masters {
namespace {

constexpr int kRule = 118;
constexpr int kMaxLevel = 4;

std::string fieldText(const table::WorkArea& w, const char* f) {
    const base::Value v = w.fieldGet(f);
    return v.isText() ? v.text() : std::string();
}
double fieldNumber(const table::WorkArea& w, const char* f) {
    const base::Value v = w.fieldGet(f);
    return v.isNumber() ? v.number() : 0;
}

// The running state of one text list.
class TextList {
public:
    explicit TextList(const Stampa23Options& o) : o_(o), pic_(pricePrintPicture(company().ndecim)) {}

    void run(table::WorkArea& a) {
        print::openPrintOutput();
        print::PgHd_Init();
        macro::PrivateScope scope;
        header_ = {std::string(10, ' ') + (o_.lav == "S" ? "Stampa Distinta Base" : "Stampa Anagrafica Articoli"),
                   pageLine(),
                   std::string(" Codice       Descrizione                       Cat  UM  Prezzo imp. C.iva      Costo "
                               "    Giacenza Lista di carico"),
                   std::string(kRule, '-')};
        scope.declare("header_", header_);
        ui::StincON();
        print::Cond_ON();
        print::PageHead();
        for (a.goTop(); !a.eof(); a.skip(1)) {
            if (escWaiting()) break;
            const std::string code = fieldText(a, "COD_ART");
            if (code < o_.cod_art1 || code > o_.cod_art2) continue;
            if (!base::Alltrim(o_.categor).empty() && fieldText(a, "CATEGOR") != o_.categor) continue;
            const double giacenz = fieldNumber(a, "GIACENZ");
            if (o_.lav1 == "S" && giacenz >= fieldNumber(a, "SCOMIN")) continue;
            if (o_.giac0 == "S" && giacenz == 0) continue;
            articleLine(a, giacenz);
            if (o_.lav == "S") {
                // Reading a component seeks the articles by code: the walk
                // goes on from this article in the list's order.
                {
                    table::KeepArea keep;
                    keep.position(a);
                    bill(a, code, 2);
                }
                newPage();
            }
            pageCheck();
        }
        print::NextLine(1, print::Cond(std::string(kRule, '=')));
        print::NextLine(1, std::string("    Giacenza totale :"));
        print::SameLine(1, base::Transform(tot_, "@E 9999999.999"));
        print::SameLine(1, std::string("    Totale Dist.Base:"));
        print::SameLine(1, base::Transform(discos_, "@E 999999999.999"));
        print::Cond_OFF();
        print::PrnEject();
        print::PrintOff();
        print::closePrintOutput();
        ui::StincOFF();
    }

private:
    static bool escWaiting() {
        const std::optional<event::Event> e = event::NextAppEvent();
        if (!e || e->code != event::K_ESC) return false;
        event::AppEvent(0.0);
        return true;
    }
    static std::string pageLine() {
        const base::Value* d = macro::findVariable("sys_data");
        const base::Date date = d && d->isDate() ? d->date() : base::Date::today();
        return std::string(70, ' ') + "pag." + base::StrZero(print::num("prn_page") + 1, 4, 0) + " Data " +
               base::Dtoc(date);
    }
    std::string price(double v) const { return base::Transform(v, pic_); }

    void articleLine(const table::WorkArea& a, double giacenz) {
        print::NextLine(1, base::Left(fieldText(a, "COD_ART"), 13));
        print::SameLine(1, base::Left(fieldText(a, "DESCRIZ"), 34));
        print::SameLine(1, fieldText(a, "CATEGOR"));
        print::SameLine(1, fieldText(a, "UNIMIS"));
        print::SameLine(1, price(fieldNumber(a, "PREZZO")));
        print::SameLine(1, fieldText(a, "COD_IVA"));
        print::SameLine(1, price(fieldNumber(a, "COSTO")));
        print::SameLine(0, base::Str(giacenz, 13, 3));
        print::SameLine(1, fieldText(a, "COD_ALT"));
        tot_ += giacenz;
        for (const char* f : {"DESCRI2", "NOTE", "NOTE1"}) {
            const std::string t = fieldText(a, f);
            if (!base::Alltrim(t).empty()) print::NextLine(1, std::string(14, ' ') + t);
        }
    }

    // The rows of `parent` in Q_DIBASE at `level` (2 to 4); composite rows
    // are opened down to level 4 only, so stored cycles end there too.
    void bill(table::WorkArea& a, const std::string& parent, int level) {
        if (!ui::GSelect("Q_DIBASE")) return;
        table::WorkArea& d = *table::current();
        d.setOrder(1);
        const std::string key = base::Padr(parent, kArticleCodeWidth);
        d.seek(key, true);
        while (!d.eof() && fieldText(d, "COD_ART") == key) {
            const std::string component = fieldText(d, "COD_ART1");
            const std::string composit = fieldText(d, "COMPOSIT");
            const double consum = fieldNumber(d, "CONSUM");
            const std::optional<Article> c = readArticle(component);
            const double costo = c ? c->costo : 0, amount = costo * consum;
            static const char* const marks[] = {".2...", "..3..", "...4."};
            print::NextLine(1, marks[level - 2] + component);
            print::SameLine(1, base::Padr(c ? base::Left(c->descriz, 34) : std::string(), 34));
            print::SameLine(1, base::Str(c ? c->giacenz : 0, 13, 3));
            print::SameLine(1, price(costo));
            print::SameLine(1, composit);
            print::SameLine(1, base::Str(consum, 7, 3));
            print::SameLine(1, std::string("="));
            print::SameLine(1, price(amount));
            discos_ += amount;
            const std::uint32_t row = d.recNo();
            if (composit == "C" && level < kMaxLevel) {
                bill(a, component, level + 1);
                table::select("Q_DIBASE");
                d.setOrder(1);
                d.goTo(row);
            }
            d.skip(1);
            pageCheck();
        }
        table::select(a.alias());
    }

    void newPage() {
        print::put("prn_line", 9999);
        if (o_.cod_art1 != o_.cod_art2) {
            header_[1] = pageLine();
            macro::assignVariable("header_", header_);
            print::PageHead();
        }
    }
    void pageCheck() {
        if (print::num("prn_line") + 8 + print::num("prn_bmar") > print::num("prn_plen")) newPage();
    }

    const Stampa23Options& o_;
    std::string pic_;
    base::Array header_;
    double tot_ = 0, discos_ = 0;
};

// The range filter of the HTML list.
class RangeFilter : public base::CodeBlock {
public:
    RangeFilter(const Stampa23Options& o) : o_(o) {
        text_ = "m->cod_art1 <= cod_art .and. m->cod_art2 >= cod_art";
        if (!base::Alltrim(o.categor).empty()) text_ += " .and. m->categor=categor";
    }
    base::Value eval(std::span<const base::Value>) const override {
        const table::WorkArea* w = table::current();
        if (!w) return false;
        const std::string code = fieldText(*w, "COD_ART");
        if (code < o_.cod_art1 || code > o_.cod_art2) return false;
        return base::Alltrim(o_.categor).empty() || fieldText(*w, "CATEGOR") == o_.categor;
    }
    const std::string& text() const override { return text_; }

private:
    Stampa23Options o_;
    std::string text_;
};

} // namespace

Stampa23Options stampa23Defaults() {
    Stampa23Options o;
    table::WorkArea* a = table::current();
    o.cod_art1 = std::string(kArticleCodeWidth, ' ');
    o.cod_art2 = std::string(kArticleCodeWidth, '9');
    if (a) {
        a->goBottom();
        if (!a->eof()) o.cod_art2 = fieldText(*a, "COD_ART");
        a->goTop();
        if (!a->eof()) o.cod_art1 = fieldText(*a, "COD_ART");
    }
    return o;
}

void stampa23Text(const Stampa23Options& o) {
    table::WorkArea* a = table::current();
    if (!a) return;
    const int order = a->order();
    a->setOrder(o.ordx == "2" ? kArticleByDescription : kArticleByCode);
    TextList(o).run(*a);
    table::select(a->alias());
    a->setOrder(order);
}

void stampa23Html(const Stampa23Options& o) {
    table::WorkArea* a = table::current();
    if (!a) return;
    const int order = a->order();
    a->setOrder(o.ordx == "2" ? kArticleByDescription : kArticleByCode);
    a->setFilter(std::make_shared<RangeFilter>(o));
    a->goTop();
    std::vector<std::string> fields{"cod_art", "descriz", "descri2", "unimis", "prezzo", "cod_iva", "prezzoi", "categor"};
    std::vector<std::string> heads{"Codice", "Descrizione", "Seconda riga Descrittiva", "UM", "Prezzo", "C.Iva",
                                   "Prezzo Ivato", "Cat.Stat."};
    if (o.giaclav == "S") {
        fields.emplace_back("giacenz");
        heads.emplace_back("Giacenza");
    }
    const std::string page = "file" + print::userNumber() + ".htm";
    ui::dbf2htm(page, std::string("Anagrafica Articoli"), fields, heads);
    a->setFilter(nullptr);
    print::openHtml(page);
    a->setOrder(order);
}

bool stampa23() {
    if (ui::ProcLoop("stampa23")) return false;
    macro::RunningProgram running("stampa23");
    table::WorkArea* a = table::current();
    if (!a) return false;
    const std::string alias = a->alias();
    const int order = a->order();
    Stampa23Options o = stampa23Defaults();
    base::Value categor(o.categor), cod1(o.cod_art1), cod2(o.cod_art2), giac0(o.giac0), lav(o.lav),
        lav1(o.lav1), ordx(o.ordx), giaclav(o.giaclav);
    const std::vector<std::string> yesNo{"N", "S"}, orders{"1", "2"};
    bool result = false;
    ui::GForm("Stampa Anagrafica Articoli", 16, 50, "C");
    for (;;) {
        ui::Puli("DN");
        get::GetList list;
        struct Row { int row; const char* label; base::Value* var; const char* name; const char* picture;
                     const std::vector<std::string>* choices; };
        const Row rows[] = {{1, "Categoria Statistica", &categor, "categor", "@!", nullptr},
                            {2, "Dal Codice articolo", &cod1, "cod_art1", "@!", nullptr},
                            {3, "Al Codice articolo", &cod2, "cod_art2", "@!", nullptr},
                            {5, "Giacenza diversa da 0", &giac0, "giac0", "!", &yesNo},
                            {6, "Distinta Base", &lav, "lav", "!", &yesNo},
                            {7, "Solo sottoscorta", &lav1, "lav1", "!", &yesNo},
                            {8, "Ordinam.(1=Cod,2=Desc)", &ordx, "ordx", "!", &orders},
                            {9, "Giacenza in HTML", &giaclav, "giaclav", "!", &yesNo}};
        for (const Row& r : rows) {
            ui::GSay(r.row, 22, std::string(r.label), {.justy = 1});
            get::addGetAtCursor(list, get::varOf(*r.var), r.name, r.picture);
            if (r.choices) {
                const auto* choices = r.choices;
                ui::GetSet("list", list, [choices](get::Get&) { return ui::CmdList(*choices); });
            } else {
                ui::GetSet("...", list);
            }
        }
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        ui::PBUTT("match");
        ui::Getframe(list);
        ui::READMODAL(list);
        int key = event::LastAppEvent().code;
        if (key == event::E_CLOSE) key = event::K_ESC;
        if (key == event::K_ESC) break;
        if (key != event::K_PGDN) continue;
        o.categor = categor.text();
        o.cod_art1 = cod1.text();
        o.cod_art2 = cod2.text();
        o.giac0 = giac0.text();
        o.lav = lav.text();
        o.lav1 = lav1.text();
        o.ordx = ordx.text();
        o.giaclav = giaclav.text();
        if (o.cod_art2 < o.cod_art1) continue;
        macro::PrivateScope scope;
        scope.declare("sys_model", "printer");
        scope.declare("sys_prn", "lpt1");
        if (!print::sel_prn(base::Val(print::userNumber())) || !print::controlla()) continue;
        table::select(alias);
        if (print::text("sys_prn") == "HTML") {
            stampa23Html(o);
            result = true;
            break;
        }
        stampa23Text(o);
    }
    if (table::WorkArea* w = table::area(alias)) {
        w->setOrder(order);
        table::select(alias);
    }
    ui::GForm();
    return result;
}

} // namespace masters
