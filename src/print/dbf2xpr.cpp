#include "print/dbf2xpr.hpp"

#include <algorithm>
#include <cmath>

#include "platform/base/error.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/compile.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "print/print_job.hpp"
#include "print/print_vars.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/toolkit_settings.hpp"

namespace print {
namespace {

std::string plain(double n) { return base::Alltrim(base::Transform(n, "")); }

void colours(int fg, int bg) {
    window::PresSpace* ps = ui::sysOPS();
    if (!ps && ui::currentForm()) ps = &ui::currentForm()->ps();
    if (ps) ps->setColor(window::Color::index(fg), window::Color::index(bg));
}

void say(double row, double col, const std::string& s, int justy, const char* font) {
    ui::SayStyle style;
    style.justy = justy;
    style.sfont = font;
    style.gr = ui::sysAlt();
    ui::GSay(row, col, s, style);
}

} // namespace

bool DBF2XPR(const Dbf2XprArgs& args) {
    table::WorkArea* w = table::current();
    if (!w) throw base::RuntimeError("Nessun archivio in uso", "DBF2XPR");
    const int N = static_cast<int>(num("prn_maxrow")) - 5;
    const bool fill = logical("prn_fill");
    const std::uint32_t recno = w->recNo();

    std::vector<std::string> fields = args.aCampi;
    if (fields.empty())
        for (int i = 1; i <= w->fieldCount(); ++i) fields.push_back(w->field(i).name);
    std::vector<std::string> heads = args.aTesta.empty() ? fields : args.aTesta;
    heads.resize(fields.size());
    std::vector<macro::Expression> exprs;
    for (const std::string& f : fields) {
        macro::CompileResult r = macro::compile(f);
        if (!r) throw base::RuntimeError("Errore di sintassi", r.error().describe());
        exprs.push_back(r.expression());
    }
    std::vector<double> bound{0};
    for (std::size_t i = 0; i < exprs.size(); ++i) {
        const std::size_t len = std::max(base::Transform(exprs[i].eval(), "").size(), heads[i].size());
        bound.push_back(bound.back() + 2 + static_cast<double>(len));
    }
    const double first = bound.front(), last = bound.back();

    std::vector<std::vector<base::Value>> rows;
    for (w->goTop(); !w->eof() && (!args.bWhile || args.bWhile()); w->skip()) {
        if (args.bFor && !args.bFor()) continue;
        std::vector<base::Value> row;
        row.reserve(exprs.size());
        for (const macro::Expression& e : exprs) row.push_back(e.eval());
        rows.push_back(std::move(row));
    }
    w->goTo(recno);

    const std::string title = args.cTitolo.value_or("Stampa Archivio " + w->alias());
    const int R = static_cast<int>(rows.size());
    const int pages = N > 0 ? (R - 1) / N + 1 : 1;
    const double maxcol = num("prn_maxcol");
    int L = 1;
    bool heading = true;
    for (int n = 1; n <= R; ++n) {
        if (heading) {
            heading = false;
            L = std::min(N - 1, R - n);
            colours(18, 18);
            for (int k = 1; k <= L; k += 2) ui::XBox(3 + k, first, 4 + k, last, 1, fill);
            colours(16, 17);
            ui::XBox(2, first, 3, last, 1, fill);
            ui::XBox(3, first, 4.5 + L, last, 1, false);
            for (double b : bound) ui::XBox(3, b, 4.5 + L, b, 1, false);
            say(1, maxcol / 2, title + "  Pag. " + std::to_string(n / N + 1) + "/" + std::to_string(pages), 0, "Verdana");
            for (std::size_t i = 0; i < heads.size(); ++i) say(2.75, (bound[i] + bound[i + 1]) / 2, heads[i], 0, "Verdana");
        }
        const double row = 4 + (n - 1) % N;
        for (std::size_t k = 0; k < rows[n - 1].size(); ++k) {
            const base::Value& v = rows[n - 1][k];
            if (v.isNumber()) say(row, bound[k + 1] - 1, base::Transform(v, ""), 1, "Lucida Console");
            else say(row, bound[k] + 1, base::Transform(v, ""), -1, "Lucida Console");
        }
        if (n % N == 0 && n < R) {
            say(N + 4.5, maxcol, "segue ->", 1, "Verdana");
            heading = true;
            NewPage();
        }
    }
    colours(16, 17);
    ui::XBox(L + 4.5, first, L + 6, last, 1, fill);
    std::string closing = "Totale item: " + std::to_string(R);
    if (args.nSum > 0 && args.nSum <= static_cast<int>(exprs.size())) {
        double sum = 0;
        for (const auto& row : rows)
            if (row[args.nSum - 1].isNumber()) sum += row[args.nSum - 1].number();
        closing = "Totale " + heads[args.nSum - 1] + " su " + std::to_string(R) + " item: " + plain(sum);
    }
    say(L + 5.5, last - 1, closing, 1, "Verdana");
    return true;
}

} // namespace print
