// The group rights screen "Gestione Gruppi".
#include <deque>

#include "platform/base/strings.hpp"
#include "platform/get/get.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "shell/groups.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace shell {
namespace {

// A heading over the form's width, in the text colour of every other form's
// headings (the default one), bold, half as large again as the labels.
void heading(window::Form& f, double row, const char* text) {
    ui::SayStyle s;
    s.justy = 0;
    s.cType = "B";
    s.gr = ui::defFontHeight() * 1.5;
    ui::GSay(row, f.MaxCol() / 2.0, std::string(text), s);
}

} // namespace

bool Gruppi_lista() {
    std::deque<base::Value> names, labels;
    for (const std::string& n : groupNames()) names.emplace_back(n);
    for (int k = 0; k <= 9; ++k) labels.emplace_back(std::to_string(k) + ") ");
    if (ui::GSelect("Z_GRUPPI")) {
        table::current()->setOrder(1);
        table::current()->goTop();
    }
    ui::GForm(std::string_view("Gestione Gruppi"), std::nullopt, 72);
    ui::Puli("DN");
    ui::GInfo(std::string_view("impostaz\\gruppi"), std::string_view("Configurazione Gruppi"));
    window::Form& f = *ui::currentForm();
    heading(f, 1, "Lista Gruppi Utenti");
    get::GetList list;
    ui::SayStyle right;
    right.justy = 1;
    for (int k = 0; k <= 9; ++k) {
        ui::GSay(k % 5 + 3, (k / 5) * 35 + 10, std::string("Gruppo "), right);
        get::Get& label = get::addGetAtCursor(list, get::varOf(labels[k]), "cLabel" + std::to_string(k));
        label.colorSet = "B/W*,B/W*";
        ui::GetSet("false", list, {}, false);
        get::Get& name = get::addGet(list, label.row(), label.col() + 3, get::varOf(names[k]),
                                     "cNome" + std::to_string(k), "@K");
        (void)name;
        if (k < 2) ui::GetSet("false", list, {}, false);
    }
    ui::Ubarra(9, 1, 9, f.MaxCol() - 1);
    heading(f, 10, "Livelli Accesso per Gruppo");
    if (ui::TableBrowse* b = ui::GetBrowse(list, 12, 2, {}, {}, std::string("z_gruppi"), std::string("C"))) {
        const auto red = [] { return std::pair{window::Color::index(2), ui::defClrBg()}; };
        const auto pink = [] { return std::pair{window::Color::index(3), ui::defClrBg()}; };
        b->setColumnColors(1, red);
        if (b->columns().size() >= 3) {
            b->setColumnColors(2, pink);
            b->setColumnColors(3, pink);
        }
        b->refreshAll();
    }
    ui::PBUTT("exit");
    ui::GRead(list);
    std::vector<std::string> stored;
    for (const base::Value& n : names) stored.push_back(n.text());
    saveGroupNames(stored);
    ui::GForm();
    return true;
}

} // namespace shell
