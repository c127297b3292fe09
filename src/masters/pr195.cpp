// The article and customer import pr195 from outside tables of fixed layouts.
#include "masters/pr195.hpp"

#include <functional>
#include <utility>

#include "masters/article.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/functions.hpp"
#include "platform/table/workspace.hpp"
#include "shell/menu_rights.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace masters {
namespace {

using Fields = std::vector<std::pair<const char*, base::Value>>;

// What one source record gives: the target key (nullopt: the record is passed
// over), the fields to write, and the three progress texts.
struct Mapped {
    // No key with fields filled means a code that cannot be stored, which still appears in the
    // progress display. No key and no fields is how layout B marks a blank source code.
    std::optional<std::string> key;
    Fields fields;
    std::string code, description, shown;
};

// One import format: the letter the user picks, the tables read and written, the source fields
// that must exist, and the function that turns a source record into target fields.
struct Layout {
    char letter;
    const char* source;
    const char* target;
    std::vector<const char*> sourceFields;
    std::function<Mapped(const table::WorkArea&)> map;
};

std::string text(const table::WorkArea& s, const char* field) {
    const base::Value v = s.fieldGet(field);
    return v.isText() ? v.text() : std::string();
}
// A field that holds no number counts as 0, so one bad price does not stop the import.
double number(const table::WorkArea& s, const char* field) {
    const base::Value v = s.fieldGet(field);
    return v.isNumber() ? v.number() : 0;
}
std::string upper(const table::WorkArea& s, const char* field) { return base::Upper(text(s, field)); }

// An article code that fits COD_ART, padded to it; nullopt when it does not.
std::optional<std::string> articleKey(const std::string& code) {
    const std::string t = base::Trim(code);
    // Refused rather than cut, since two long codes with the same beginning would otherwise land
    // on one article. The padding makes the seek compare the full width.
    if (static_cast<int>(t.size()) > kArticleCodeWidth) return std::nullopt;
    return base::Padr(t, kArticleCodeWidth);
}

// Common end of the article layouts. The code is taken from the key, so an unfit one is shown as
// empty; its fields are never written because the key is missing. `more` carries what differs
// between layouts.
Mapped article(std::optional<std::string> key, const std::string& descr, const std::string& unit, double price,
               Fields more) {
    Mapped m;
    m.key = std::move(key);
    m.code = m.key.value_or("");
    m.description = descr;
    m.shown = base::Str(price, 14, 4);
    m.fields = {{"COD_ART", m.code}, {"DESCRIZ", descr}, {"UNIMIS", unit}, {"PREZZO", price}};
    for (auto& f : more) m.fields.push_back(std::move(f));
    return m;
}

// Built once and kept for the life of the program, so pr195Import() may hold a pointer to an
// entry.
const std::vector<Layout>& layouts() {
    static const std::vector<Layout> all = {
        {'C', "ACCOUNT", "Q_CLIENT",
         {"ACCOUNT_NO", "MAIL_NAME", "MAIL_ADDRE", "MAIL_CITY", "PROVINCIA", "SHIP_NAME", "SHIP_ADDRE", "SHIP_CITY",
          "SHIP_PHONE", "FAX__", "P__IVA", "RESP___"},
         [](const table::WorkArea& s) {
             Mapped m;
             const double n = number(s, "ACCOUNT_NO");
             m.code = "01" + base::StrZero(n, 6, 0);
             // Account 123 gives code "01000123" and key "C01000123". A number outside six digits
             // gets no key, so the customer is passed over but still displayed.
             if (n >= 0 && n <= 999999) m.key = "C" + m.code;
             m.description = upper(s, "MAIL_NAME");
             m.shown = upper(s, "MAIL_ADDRE");
             // The one source province fills both the customer's and the delivery address, and the
             // tax number goes into COD_FIS.
             m.fields = {{"TIPO", "C"},
                         {"CODICE", m.code},
                         {"RAG_SOC", m.description},
                         {"INDIRIZ", m.shown},
                         {"LOCALIT", upper(s, "MAIL_CITY")},
                         {"PROVINC", upper(s, "PROVINCIA")},
                         {"TELEFON", upper(s, "SHIP_PHONE")},
                         {"FAX", upper(s, "FAX__")},
                         {"COD_FIS", upper(s, "P__IVA")},
                         {"COD_IVA", "20 "},
                         {"DESTINA", upper(s, "SHIP_NAME")},
                         {"DESINDI", upper(s, "SHIP_ADDRE")},
                         {"DESLOCA", upper(s, "SHIP_CITY")},
                         {"DESPROV", upper(s, "PROVINCIA")},
                         {"INTERLO", upper(s, "RESP___")},
                         {"BILANC", "A"}};
             return m;
         }},
        {'B', "LISTINO", "Q_ARTICO", {"CODICE", "DESCRI", "PREZZO", "COSTO"},
         [](const table::WorkArea& s) {
             const std::string code = upper(s, "CODICE");
             if (base::Alltrim(code).empty()) return Mapped{};
             return article(articleKey(code), upper(s, "DESCRI"), "PZ", number(s, "PREZZO"),
                            {{"COD_IVA", "20 "}, {"COSTO", number(s, "COSTO")}});
         }},
        {'A', "IMPORT", "Q_ARTICO", {"CODICE", "DESCRI", "UM", "PREZZO"},
         [](const table::WorkArea& s) {
             // The price is text without a decimal point, six whole digits and then two decimals:
             // "00012345" is read as 123.45.
             const std::string p = text(s, "PREZZO");
             return article(articleKey(text(s, "CODICE")), text(s, "DESCRI"), text(s, "UM"),
                            base::Val(base::Substr(p, 1, 6) + "." + base::Substr(p, 7, 2)), {{"COD_IVA", "20 "}});
         }},
        {'D', "IMPORT1", "Q_ARTICO", {"CODICE", "DESCRI", "UM", "PREZZO"},
         [](const table::WorkArea& s) {
             // Here eight whole digits are followed by one separator character, which is skipped,
             // and two decimals: "00000123,45" gives 123.45. No VAT code is passed, so an existing
             // article keeps its own.
             const std::string p = text(s, "PREZZO");
             return article(articleKey(text(s, "CODICE")), text(s, "DESCRI"), text(s, "UM"),
                            base::Val(base::Substr(p, 1, 8) + "." + base::Substr(p, 10, 2)), {});
         }},
        {'N', "QUORID", "Q_ARTICO", {"CODICE", "DESCR", "PREZZO", "DECIMALI", "CODALT"},
         [](const table::WorkArea& s) {
             // The letter put before the code counts towards the allowed width and keeps these
             // articles apart from those of layout H. Whole part and decimals come in two fields:
             // "12" and "50" give 12.50.
             return article(articleKey("I" + base::Trim(text(s, "CODICE"))), text(s, "DESCR"), "NR",
                            base::Val(base::Trim(text(s, "PREZZO")) + "." + base::Trim(text(s, "DECIMALI"))),
                            {{"COD_ALT", text(s, "CODALT")}, {"COD_IVA", "20 "}, {"CATEGOR", "QU "}});
         }},
        {'H', "ZELBO", "Q_ARTICO", {"PART1", "DESC1", "RETPR1", "SSPAR1"},
         [](const table::WorkArea& s) {
             // Six whole digits and three decimals: "000012345" is read as 12.345.
             const std::string p = text(s, "RETPR1");
             return article(articleKey("H" + base::Trim(text(s, "PART1"))), text(s, "DESC1"), "NR",
                            base::Val(base::Substr(p, 1, 6) + "." + base::Substr(p, 7, 3)),
                            {{"NOTE", text(s, "SSPAR1")}, {"COD_IVA", "20 "}, {"CATEGOR", "ZE "}});
         }},
    };
    return all;
}

} // namespace

// The first character of each choice is the layout letter that pr195() passes on, so it must match
// an entry in layouts().
const std::vector<std::string>& pr195Choices() {
    static const std::vector<std::string> choices = {
        "C - CLIENTI BRENDMOOR          ", "B - ARTICOLI BRENDMOOR         ", "A - ARTICOLI MORLINDA          ",
        "D - ARTICOLI FORN. ABC MORLINDA", "N - NAUTICA QUORIDESTEL        ", "H - NAUTICA ZELBO              "};
    return choices;
}

// Reads the source table once and updates or appends one target record for each usable key. False
// means that a table could not be selected or a field is missing; an unknown letter does nothing
// and returns true.
bool pr195Import(char letter) {
    const Layout* layout = nullptr;
    for (const Layout& l : layouts())
        if (l.letter == letter) layout = &l;
    if (!layout) return true;

    if (!ui::GSelect(layout->target)) return false;
    table::WorkArea& dst = *table::current();
    dst.setOrder(1);
    // Selected after the target on purpose: the field checks and the loop start with the source as
    // the current table.
    if (!ui::GSelect(layout->source)) return false;
    table::WorkArea& src = *table::current();
    // All the fields are checked before the first write, so a table of the wrong layout is refused
    // with the target untouched.
    for (const char* f : layout->sourceFields)
        if (src.fieldPos(f) == 0) {
            ui::Msg("Importazione Articoli/Clienti",
                    std::string("L'archivio ") + layout->source + " non contiene il campo " + f + ".;Importazione annullata.",
                    "K", "X");
            return false;
        }
    src.goBottom();
    // The number of the last record, not a count; it serves only as the right-hand figure of the
    // progress display.
    const std::uint32_t total = src.eof() ? 0 : src.recNo();
    for (src.goTop(); !src.eof(); src.skip(1)) {
        Mapped m = layout->map(src);
        if (!m.key) {
            if (letter == 'B' && m.fields.empty()) continue;  // blank code: passed over at once
        } else {
            // NetFunz locks or appends in the selected table, so the target is selected for this
            // block and the source again after it.
            table::select(layout->target);
            const bool found = dst.seek(*m.key, false);
            // An existing record is locked and a missing one appended. If that is refused, the
            // record is not written and the import goes on with the next.
            const bool ok = found ? ui::NetFunz("RLOCK") : ui::NetFunz("APPEND");
            if (ok) {
                ui::GSay(1, 30, std::string(found ? "Modifica  ****" : "Creazione ****"));
                // Only the mapped fields are written, so the others of an existing record keep
                // their values.
                for (const auto& [name, value] : m.fields) dst.fieldPut(name, value);
            }
            table::select(layout->source);
        }
        ui::GSay(1, 2, base::StrZero(src.recNo(), 8, 0) + "/" + base::StrZero(total, 8, 0));
        ui::GSay(3, 2, m.code);
        ui::GSay(5, 2, m.description);
        ui::GSay(7, 2, m.shown);
    }
    return true;
}

void pr195() {
    if (ui::sysLiv() >= 3) {
        ui::Msg("Importazione Articoli/Clienti", "Privilegi insufficienti.", "K", "!");
        return;
    }
    const std::vector<std::string>& choices = pr195Choices();
    base::Value choice(choices.front());
    ui::GForm("Importazione articoli", 12, 80, "L");
    ui::Puli("DN");
    get::GetList list;
    ui::GSay(2, 16, std::string("Importazione"), {.justy = 1});
    get::addGetAtCursor(list, get::varOf(choice), "cScelta", "@K!");
    ui::GetSet("list", list, [&choices](get::Get&) { return ui::CmdList(choices); });
    ui::PBUTT("esci");
    ui::PBUTT("ok");
    const int tasto = ui::GRead(list);
    // Only PgDn followed by S starts the import; every other way out just closes the form.
    if (tasto == event::K_PGDN &&
        ui::Msg("Importazione Articoli/Clienti", "Confermi?", "SN", "?", 2) == "S") {
        const std::string chosen = choice.isText() ? choice.text() : std::string();
        if (!chosen.empty()) pr195Import(chosen[0]);
    }
    ui::GForm();
}

} // namespace masters
