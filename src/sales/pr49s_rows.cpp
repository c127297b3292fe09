// The rows of a till receipt: the article entry of the receipt form
// (Pr49S_art) and the row editor of its browse (pr49s_r).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "documents/numbering.hpp"
#include "masters/article.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "sales/pr49s.hpp"
#include "sales/pr49s_rows.hpp"
#include "sales/profiles.hpp"
#include "shell/session_settings.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"

namespace sales {
namespace {

using base::Value;

double number(const Value& v) { return v.isNumber() ? v.number() : 0; }

// The values of the row being appended.
struct NewRow {
    int item = 0;
    masters::Article article;
    double prezzo = 0, quantit = 0, sconto = 0, sconto1 = 0;
    std::string cod_iva, cod_ven;
};

void fillRow(const TillReceipt& r, const NewRow& n, table::WorkArea& w) {
    w.fieldPut("ANNOSCO", Value(r.year()));
    w.fieldPut("NUM_SCO", Value(r.number()));
    w.fieldPut("DAT_SCO", r.dat_sco);
    w.fieldPut("CODICE", Value(base::Padr(r.codice.isText() ? r.codice.text() : "", 8)));
    w.fieldPut("ITEM", n.item);
    w.fieldPut("TIPOREG", Value(std::string("A")));
    w.fieldPut("COD_ART", Value(n.article.cod_art));
    w.fieldPut("DESCRIZ", Value(n.article.descriz));
    w.fieldPut("UNIMIS", Value(n.article.unimis));
    w.fieldPut("PREZZO", n.prezzo);
    w.fieldPut("QUANTIT", n.quantit);
    // From the two values as stored.
    const double prezzo = w.fieldGet("PREZZO").number(), quantit = w.fieldGet("QUANTIT").number();
    w.fieldPut("INCASSO", base::Round(prezzo * quantit * (1 - n.sconto / 100) * (1 - n.sconto1 / 100), 2));
    w.fieldPut("COD_IVA", Value(n.cod_iva));
    w.fieldPut("COD_VEN", Value(n.cod_ven));
    w.fieldPut("SCONTO", n.sconto);
    w.fieldPut("SCONTO1", n.sconto1);
}

// Appends the row. The receipt's first row takes the number under the
// numbering lock (moving on when another till took it meanwhile); the
// others are plain appends. False when nothing was appended.
bool appendRow(TillReceipt& r, NewRow n) {
    table::WorkArea& s = receipts();
    if (r.owned) {
        if (!ui::NetFunz("APPEND BLANK")) return false;
        fillRow(r, n, s);
        s.goTo(s.recNo());
        s.unlock(s.recNo());
        return true;
    }
    r.syncKey();
    s.setScope(std::nullopt, std::nullopt);
    n.item = 1;
    const documents::NewHeader got = documents::appendHeader(
        tillReceiptProfile(), r, documents::NumberOrigin::Proposed, [&](table::WorkArea& w) {
            r.num_sco = Value(base::Padr(r.num_fat, 6));
            fillRow(r, n, w);
        });
    receipts();
    s.setScope(Value(r.typedKey()), Value(r.typedKey()));
    if (got != documents::NewHeader::Appended) {
        s.goTop();
        return false;
    }
    const std::uint32_t rec = s.recNo();
    s.goTo(rec);
    s.unlock(rec);
    r.owned = true;
    return true;
}

void showEnd(ui::TableBrowse* b) {
    if (!b) return;
    for (bool top : {true, false}) {
        if (top) b->goTop();
        else b->goBottom();
        b->forceStable();
        b->refreshAll();
        b->setHilite(false);
    }
}

} // namespace

table::WorkArea& receipts() {
    ui::GSelect("SCONTRI");
    return *table::current();
}

double vatRate(const std::string& code) {
    const table::KeepArea keep;
    double rate = 0;
    if (ui::GSelect("Q_TABE03")) {
        table::WorkArea& v = *table::current();
        if (v.seekIn(1, Value(base::Padr(code, 3)), false)) rate = v.fieldGet("ALI_IVA").number();
    }
    return rate;
}

double fullAmount(const table::WorkArea& w) {
    const double m = w.fieldGet("PREZZO").number() * (1 - w.fieldGet("SCONTO").number() / 100) *
                     std::fabs(w.fieldGet("QUANTIT").number());
    return m == 0 ? 1 : m;
}

void redisplayFields() {
    for (const get::GetPtr& g : ui::Getlist()) {
        if (!g) continue;
        if (g->hasFocus()) g->reset();
        else g->updateBuffer();
        g->display();
    }
}

double secondDiscount(double m, double incasso) { return base::Round((m - incasso) * 100 / m, 2); }

bool Pr49S_art(TillReceipt& r, ui::TableBrowse* oScBrowse) {
    const std::string code = r.cod_art.isText() ? r.cod_art.text() : std::string();
    if (event::LastAppEvent().code != event::K_ENTER || base::Trim(code).empty()) return true;
    table::WorkArea& s = receipts();
    const std::uint32_t rec = s.recNo();
    const double discountField = number(r.sconto);

    const std::optional<masters::Article> a = masters::readArticle(code);
    receipts();
    if (!a) {
        ui::Msg("Scontrini", "Articolo Inesistente!", "K", "X");
        s.goTo(rec);
    } else {
        NewRow n;
        n.article = *a;
        n.sconto = std::max(a->sconto, discountField);
        n.sconto1 = r.sconto1;
        const double q = number(r.quantit) == 0 ? 1 : number(r.quantit);
        const bool sale = r.xReso.isText() && r.xReso.text() == " ";
        n.quantit = sale ? q : -q;
        n.cod_ven = sale ? "VE" : "RE";
        double ali_iva;
        if (!base::Trim(r.cl_cod_iva).empty()) {  // a blank code is none: the article's
            n.cod_iva = r.cl_cod_iva;
            ali_iva = r.cl_ali_iva;
        } else {
            n.cod_iva = a->cod_iva;
            ali_iva = vatRate(a->cod_iva);
        }
        n.prezzo = a->prezzo + a->prezzo * ali_iva / 100;
        s.goBottom();
        n.item = s.eof() ? 1 : static_cast<int>(s.fieldGet("ITEM").number()) + 1;
        if (!appendRow(r, n)) s.goTo(rec);
    }

    r.quantit = Value(1.0);
    r.cod_art = Value(std::string(20, ' '));
    r.sconto = Value(discountField);
    r.xReso = Value(std::string(" "));
    redisplayFields();

    if (window::Form* f = ui::currentForm()) ui::Ubarra(f->MaxRow() - 6.5, 2, f->MaxRow() - 3, f->MaxCol() - 2, true);
    pr49s_calc(r);
    receipts();
    showEnd(oScBrowse);
    receipts();
    return false;
}

bool pr49s_r(TillReceipt& r, ui::TableBrowse* oScBrowse) {
    table::WorkArea& s = receipts();
    if (!ui::IsRecord() || !ui::NetFunz("RLOCK")) return false;
    const double before = s.fieldGet("INCASSO").number();

    ui::GForm("Edit Riga", 10, 50, "C");
    ui::Puli("DN");
    receipts();
    get::GetList list;
    ui::GSay(1, 12, Value(std::string("Articolo")), {.justy = 1});
    ui::GSay(1, 13, s.fieldGet("COD_ART"), {.sfont = shell::sysText("sys_font")});
    ui::GSay(2, 12, Value(std::string("Descrizione")), {.justy = 1});
    get::addGet(list, 2, 13, get::fieldVar("SCONTRI", "DESCRIZ"), "DESCRIZ", "@K!");
    ui::GSay(4, 12, Value(std::string("Prezzo")), {.justy = 1});
    get::addGet(list, 4, 13, get::fieldVar("SCONTRI", "INCASSO"), "INCASSO", "@K 999999999.99");
    for (const char* b : {"ok", "exit", "canc"}) ui::PBUTT(b);
    receipts();
    int key = ui::GRead(list, 1);
    if (key == event::E_CLOSE) key = event::K_ESC;
    ui::GForm();
    receipts();

    if (key == event::K_PGUP) {
        s.deleteRecord();
        s.goTop();
        s.goBottom();
        if (oScBrowse) ui::IBrowseUDF(*oScBrowse, "REORDER");
        receipts();
        s.goTop();
        if (s.eof()) r.owned = false;
    } else if (key != event::K_ESC && s.fieldGet("INCASSO").number() != before) {
        const double incasso = s.fieldGet("INCASSO").number();
        const double m = fullAmount(s);
        if (incasso >= 0 && incasso <= m) {
            s.fieldPut("SCONTO1", secondDiscount(m, incasso));
        } else {
            const double q = s.fieldGet("QUANTIT").number();
            s.fieldPut("PREZZO", incasso / (q == 0 ? 1 : q));
            s.fieldPut("SCONTO", 0.0);
            s.fieldPut("SCONTO1", 0.0);
        }
    }
    if (!s.eof()) s.goTo(s.recNo());
    s.unlock();
    pr49s_calc(r);
    receipts();
    if (oScBrowse) {
        oScBrowse->forceStable();
        oScBrowse->refreshAll();
        oScBrowse->setHilite(true);
    }
    receipts();
    return true;
}

} // namespace sales
