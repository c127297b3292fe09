// The technical sheet of articles pr23_tech: the master-table pattern over
// Q_ARTICO with the article's technical data, its picture and its movements.
#include "masters/pr23_tech.hpp"

#include "masters/article.hpp"
#include "masters/article_picture.hpp"
#include "masters/company.hpp"
#include "masters/form_parts.hpp"
#include "masters/master_table.hpp"
#include "masters/stock_recompute.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "print/print_job.hpp"
#include "shell/log_add.hpp"
#include "shell/menu_rights.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"
#include "masters/new_code.hpp"

namespace masters {
namespace {

using base::Value;

constexpr int kMovementsByArticle = 3;  // Q_MOVMK3, COD_ART+ANNOMAG+NUM_MAG

// Alternates between a key phase, which reads a code, and an edit phase on that article's record.
// cod_art_ carries the code from one to the other, and the movements table is narrowed to it for
// the length of the edit phase.
class TechnicalSheet {
public:
    void run() {
        ui::GSelect("Q_TABE01");
        table::current()->goTop();
        pricePicture_ = priceEditPicture(company().ndecim);
        if (ui::GSelect("Q_MOVMAG")) {
            table::current()->setOrder(kMovementsByArticle);
            table::current()->goTop();
        }
        articles().goTop();
        ui::GForm("- Scheda Tecnica Articolo", 41, 102, "L");
        ui::GInfo("pr23_tech", "Scheda tecnica Articolo");
        while (keyPhase()) {
        }
        ui::GForm();
    }

private:
    // Also called for its effect alone: it makes Q_ARTICO current again, in code order, after
    // steps that may have selected another table.
    static table::WorkArea& articles() {
        ui::GSelect("Q_ARTICO");
        table::current()->setOrder(kArticleByCode);
        return *table::current();
    }

    // One key phase and what it opens; false when the program ends.
    bool keyPhase() {
        // False only for Esc. A print, an unhandled key, an article that was not opened and a
        // finished edit all return true and lead to a new, blank key phase.
        Value code(std::string(kArticleCodeWidth, ' '));
        int key = 0;
        {
            ui::Puli("UP_DN");
            get::GetList list;
            labelTo(1, 16, "Codice Articolo", true);
            get::addGetAtCursor(list, get::varOf(code), "M->COD_ART", "@K!");
            pastLast(list);
            ui::GetSet("...", list);
            for (const char* b : {"ok", "exit", "stampa"}) ui::PBUTT(b);
            // Both bindings and the field list end with this block, so F4 and F9 have these
            // meanings only while the code is being read. F9 ends the read and is then recognised
            // by the returned key.
            ScopedBinding f4(event::boundEvents(), event::K_F4, f4CliArt);
            ScopedBinding f9(event::boundEvents(), event::K_F9, ui::endReadAction);
            key = ui::GRead(list, 0);
        }
        if (key == event::K_ESC) return false;
        if (key == event::K_F9) {
            print::GStampa("pr23_tech_st", 1, 1, 1, 1, 3);
            return true;
        }
        if (key != event::K_PGDN) return true;
        cod_art_ = base::Padr(code.text(), kArticleCodeWidth);
        articles();
        // Levels from 3 up only look; creation is allowed up to 2, so no level can both create and
        // be view-only.
        const bool viewOnly = ui::sysLiv() >= 3;
        OpenRecord r = openCode(cod_art_, "COD_ART");
        r.record.tag = kArticleByCode;
        r.mayCreate = createUpTo(2, "PR23_TECH", "Inserimento nuova voce:;Privilegi insufficienti.");
        // A found article's stock is brought up to date before it is shown.
        r.beforeLock = [this] { recomputeStock("A", cod_art_, true); };
        r.logNew = "Nuovo COD_ART: ";
        r.logEdit = "Edit  COD_ART: ";
        // Three outcomes: empty means the article was not opened, true that its record is new,
        // false that it existed already.
        const std::optional<bool> opened = openRecord(r);
        if (!opened) return true;
        const bool isNew = *opened;
        table::WorkArea* moves = table::area("Q_MOVMAG");
        if (moves) {
            moves->setOrder(kMovementsByArticle);
            // The index begins with COD_ART, so the same code as both ends leaves just this
            // article's movements for the browse. The order has to be set first.
            moves->setScope(Value(cod_art_), Value(cod_art_));
            moves->goTop();
        }
        articles();
        editPhase(isNew, viewOnly);
        // The table is looked up again instead of trusting the earlier pointer across the edit
        // phase. Clearing the scope makes the other articles' movements reachable again.
        if ((moves = table::area("Q_MOVMAG"))) {
            moves->setOrder(kMovementsByArticle);
            moves->setScope(std::nullopt, std::nullopt);
            moves->goTop();
        }
        articles().unlock();
        settleNewCodes();
        return true;
    }

    // Binds the input straight to the field of the article record, so what is typed needs no
    // separate copy back into the table.
    get::Get& field(get::GetList& list, int row, double labelEnd, const char* label, const char* name,
                    const char* picture) {
        labelTo(row, labelEnd, label);
        return get::addGetAtCursor(list, get::fieldVar("Q_ARTICO", name), name, picture);
    }

    // Builds the whole form, runs one read and then decides whether the record stays. Needs the
    // record opened by keyPhase() and the movements already limited to the article.
    void editPhase(bool isNew, bool viewOnly) {
        ui::Puli(std::string("UP_DN_") + (isNew ? "NEW" : viewOnly ? "VIEW" : "EDIT"));
        window::Form* f = ui::currentForm();
        // The fallbacks are the last row and column of the 41 by 102 form opened in run().
        const int lastRow = f ? f->MaxRow() : 40, lastCol = f ? f->MaxCol() : 101;
        get::GetList list;
        labelTo(1, 16, "Codice Articolo", true);
        get::addGetAtCursor(list, get::fieldVar("Q_ARTICO", "COD_ART"), "COD_ART", "");
        ui::GetSet("false", list, {}, false);
        field(list, 1, 53, "Giacenza", "GIACENZ", "");
        ui::GetSet("false", list, {}, false);
        field(list, 5, 16, "Descrizione", "DESCRIZ", "@K!");
        get::addGet(list, 6, 17, get::fieldVar("Q_ARTICO", "DESCRI2"), "DESCRI2", "@k");
        field(list, 8, 16, "Categ. statistica", "CATEGOR", "@K!");
        pastLast(list);
        ui::GetSet("...", list);
        ui::Descriz(list, "DESCRIZ", 20, false, true);
        field(list, 10, 16, "Marca", "MARCA", "@K!");
        field(list, 10, 46, "Modello", "MODELLO", "@K");
        field(list, 12, 16, "Targa", "TARGA", "@K!");
        field(list, 12, 36, "serial", "SERIAL", "@K!");
        field(list, 14, 16, "Anno", "ANNO", "@K 9999");
        field(list, 14, 36, "Ore", "ORE", "@K 99999");
        field(list, 14, 53, "Peso Kg.", "PESO", "@K 999999999.999");
        field(list, 19, 16, "Costo", "COSTO", pricePicture_.c_str());
        field(list, 19, 46, "Prezzo", "PREZZO", pricePicture_.c_str());
        field(list, 22, 16, "note", "NOTE", "");
        get::addGet(list, 23, 17, get::fieldVar("Q_ARTICO", "NOTE1"), "NOTE1", "");

        ui::GSay(lastRow - 10, 2, std::string("Movimenti"));
        ui::GetBrowse(list, 25, 2, lastRow - 3, lastCol - 4, std::string("pr23_tech"), std::string("N"));
        // Selects the articles again once the movements browse has been set up.
        articles();

        ui::Ubarra(4.5, lastCol - 33, 24, lastCol - 2);
        // Written before the picture and in the same place: a loaded picture covers the text,
        // otherwise the text stays visible.
        ui::GSay(14, lastCol - 17, std::string("IMMAGINE NON TROVATA"), {.justy = 0});
        GDraw(GLoadArt(cod_art_), 5, lastCol - 32, 23, lastCol - 3);

        ui::PBUTT("exit");
        if (!viewOnly) {
            ui::PBUTT("ok");
            ui::PBUTT("canc");
        }
        const int key = ui::GRead(list, viewOnly ? -1 : 1);
        table::WorkArea& w = articles();
        // Leaves before the deletion below, so a view-only level cannot reach it whatever key
        // ended the read.
        if (viewOnly) return;
        // A new record already exists in the table while it is being edited, so leaving it with
        // Esc has to delete it again. Esc on an existing article does not delete.
        if (key == event::K_PGUP || (key == event::K_ESC && isNew)) {
            shell::LogAdd(Value("Canc. COD_ART: " + cod_art_));
            w.deleteRecord();
            // Moves off the deleted record to the next one, or to the last one when there is no
            // next.
            w.skip(1);
            if (w.eof()) w.goBottom();
        }
    }

    std::string cod_art_;
    // Set once in run() and handed on as c_str(); being a member, it keeps that pointer valid
    // through the edit phase.
    std::string pricePicture_;
};

} // namespace

bool pr23_tech() {
    macro::RunningProgram running("pr23_tech");
    TechnicalSheet().run();
    return true;
}

} // namespace masters
