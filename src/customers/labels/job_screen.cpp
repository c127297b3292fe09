/*
 * Drives a label job screen: runJobLoop reads the fields, carries out the key that ended the read
 * and reads again until the user leaves. The programs started by the buttons change the job table,
 * so the loop selects it again, recounts and redraws the list after each of them. The status
 * caption and the browse are reached through the single record of openJob, which is how countJob
 * and refreshJobBrowse find them without being passed a screen. The counts themselves travel in
 * the variables nEtichMax, nEtichUsed and nEtichLeft.
 */
#include "customers/labels/job_screen.hpp"

#include "customers/labels/job_settings.hpp"
#include "customers/labels/label_codes.hpp"

#include <algorithm>
#include <array>

#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/static_text.hpp"
#include "print/print_job.hpp"
#include "ui/gread.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace labels {

using base::Value;

// One record serves the whole program, and its pointers do not own what they point to. They must
// be null whenever their window objects are gone, because the null test is the sole check made
// before they are used.
JobScreen& openJob() {
    static JobScreen j;
    return j;
}

ui::TableBrowse* jobBrowse() { return openJob().browse; }

void refreshJobBrowse() {
    if (ui::TableBrowse* b = openJob().browse) {
        b->forceStable();
        b->refreshAll();
        b->setHilite(false);
    }
}

void tellPrintedFile(const char* title) {
    if (const std::string& file = print::printedFile(); !file.empty())
        ui::Msg(title, "Etichette salvate nel file;" + file, "K", "I");
}

// The zap works on the current table, so the job table has to be selected first. An answer other
// than "S" leaves the rows alone; the recount comes before the redraw so that the caption follows
// the emptied table.
void emptyJob(const char* job, bool (*recount)()) {
    ui::GSelect(job);
    if (ui::Msg("Etichette", "Confermi cancellazione?", "SN", "!", 2) != "S") return;
    table::current()->zap();
    recount();
    refreshJobBrowse();
}

void lastRowFirstColumn(ui::TableBrowse& b) {
    b.goBottom();
    b.pan(window::PAN_LEFT_EDGE);
    b.setColPos(1);
}

window::StaticText* addStatusCaption(window::Form& f, double row, double col) {
    const double cw = f.cellWidth(), ch = f.cellHeight();
    // Rows count from the top while the window's vertical coordinate is taken from the bottom,
    // hence MaxRow minus row.
    auto* t = f.add<window::StaticText>(window::Rect{col * cw, (f.MaxRow() - row) * ch, 35 * cw, ch});
    // DEF_DESCRIZ_PP: 2 the text colour, 15 the compound font.
    window::Color fg = window::Color::black();
    std::string font = ui::defCompHead();
    // The variable is a list of pairs, attribute number and value; entries of another shape are
    // passed over, and black and the default font stand where no pair replaces them.
    if (const Value* pp = macro::findVariable("DEF_DESCRIZ_PP"); pp && pp->isArray())
        for (const Value& e : pp->array()) {
            if (!e.isArray() || e.array().size() < 2) continue;
            const Value& k = e.array()[0];
            const Value& v = e.array()[1];
            if (k.isNumber() && k.number() == 2 && v.isNumber())
                fg = window::Color::index(static_cast<int>(v.number()));
            if (k.isNumber() && k.number() == 15 && v.isText()) font = v.text();
        }
    t->setFont(window::parseCompoundFont(font));
    t->setColors(fg, ui::defClrBg());
    return t;
}

std::string jobStatusCaption(double left, int excessWidth) {
    if (left > 0) return "mancano ancora " + countText(left, 3);
    if (left == 0) return "*** COMPLETO ***";
    return "!!! ERRORE: " + countText(-left, excessWidth) + " IN PIU' !!!";
}

bool jobCodeCellValid() {
    if (labelCodeValid()) return true;
    // The value is put back when the get is about to be left. The variable is restored first
    // because the buffer is then refilled from it; false still keeps the cursor in the cell.
    if (const get::GetPtr g = get::GETACTIVE(); g && g->exitState != get::GE_NOEXIT) {
        g->varPut(g->original());
        g->updateBuffer();
    }
    return false;
}

double jobNumber(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isNumber() ? v->number() : 0;
}

// Without a current table the used count is 0 and nothing is taken from the maximum. With
// nEtichMax 50 and rows of 20 and 33, used is 53 and left is -3, which the caption shows as an
// excess of 3.
void countJob(int excessWidth) {
    table::WorkArea* w = table::current();
    double used = 0;
    if (w) {
        // The scan moves the record pointer of the table the list is shown from, so the position
        // is kept and restored.
        const std::uint32_t rec = w->recNo();
        for (w->goTop(); !w->eof(); w->skip(1))
            if (!w->deleted()) {
                const Value q = w->fieldGet("QTA");
                used += q.isNumber() ? q.number() : 0;
            }
        w->goTo(rec);
    }
    const double left = jobNumber("nEtichMax") - used;
    // The two counters are assigned where they already exist; this function does not create them.
    if (macro::variableExists("nEtichUsed")) macro::assignVariable("nEtichUsed", Value(used));
    if (macro::variableExists("nEtichLeft")) macro::assignVariable("nEtichLeft", Value(left));
    if (window::StaticText* s = openJob().status) {
        s->setCaption("( " + jobStatusCaption(left, excessWidth) + ")");
        s->show();
    }
}

void placeJobButton(window::Form& f, double row, const JobButton& b) {
    const double fw = ui::defFontWidth(), fh = ui::defFontHeight();
    // The key code is worked out now and copied into the action, which therefore does not depend
    // on b still existing when the button is pressed.
    const int code = event::altLetter(b.letter);
    std::array<double, 2> at{row, double(f.MaxCol() - 13)};
    ui::PushButton(at, {12.5 * fw, 2 * fh}, std::string(b.caption),
                   [code] { event::PostAppEvent(code); });
}

const JobButton* jobButtonOf(const std::vector<JobButton>& buttons, int key) {
    for (const JobButton& b : buttons)
        if (event::altLetter(b.letter) == key) return &b;
    return nullptr;
}

// The bindings last as long as the returned vector, so the caller must hold it for the whole read.
std::vector<std::unique_ptr<event::ScopedBinding>> bindReadEnds(const std::vector<int>& codes) {
    std::vector<std::unique_ptr<event::ScopedBinding>> out;
    for (int k : codes) out.push_back(std::make_unique<event::ScopedBinding>(k, ui::endReadAction));
    return out;
}

// The list must keep its size and order during the loop, since the opening values are matched to
// the fields by index.
void runJobLoop(get::GetList& list, bool edit, const JobLoop& loop) {
    // What the fields held when the screen opened, for a leave without
    // saving; whether the clerk changed one in any pass of the read.
    std::vector<Value> opening;
    // An empty pointer still gets a placeholder value, which keeps both lists in step.
    for (const get::GetPtr& g : list) opening.push_back(g ? g->varGet() : Value());
    bool changed = false;
    for (;;) {
        std::vector<int> codes;
        for (const JobButton& b : loop.buttons)
            if (b.allUsers || edit) codes.push_back(event::altLetter(b.letter));
        if (edit) codes.push_back(event::K_PGUP);
        int key;
        {
            // The bindings end with this block, before a button's program runs; otherwise the same
            // keys would still end reads inside that program.
            const auto bound = bindReadEnds(codes);
            ui::GSelect(loop.job);
            key = ui::GRead(list, edit ? 0 : -1);
            // Once set, the flag stays set: a change made before pressing a button still leads to
            // the question at Esc several reads later.
            changed = changed || (edit && get::UPDATED());
        }
        event::ClearTypeahead();
        ui::GSelect(loop.job);
        if (kesmo::haberdashery::isEsc(key)) {
            // Left with its values changed, the screen asks as a form does:
            // "No" puts back what they were, so that what is kept of them
            // stays as it was; the rows are the list's, kept as typed.
            if (!changed) break;
            const std::string answer = ui::askSaveChanges();
            if (answer == "N") {
                for (std::size_t i = 0; i < list.size(); ++i)
                    if (list[i] && list[i]->varGet() != opening[i]) list[i]->varPut(opening[i]);
                break;
            }
            if (answer == "S") break;
            // An answer other than "N" or "S" goes back to the fields with nothing restored.
            continue;
        }
        if (key == event::K_PGUP && edit) {
            // The edit right is tested again here, so a key that ends the read by another route
            // cannot run a program reserved for editors.
            emptyJob(loop.job, loop.recount);
        } else if (const JobButton* b = jobButtonOf(loop.buttons, key); b && (b->allUsers || edit)) {
            macro::callFunction(b->program);
            // The program may leave another table selected, and the recount works on the current
            // one.
            ui::GSelect(loop.job);
            loop.recount();
            refreshJobBrowse();
            if (loop.redrawGets)
                for (const get::GetPtr& g : list)
                    if (g) {
                        g->updateBuffer();
                        g->display();
                    }
        } else if (key == event::K_PGDN && edit) {
            print::GStampa(loop.printRoutine, 1, 2, 1, 1, loop.charSize);
            ui::GSelect(loop.job);
        }
    }
}

} // namespace labels
