/*
 * Edits the season's notes, one text per language, and saves them without losing what another
 * workstation wrote meanwhile. In KS_NOTE a text is a run of records sharing one key, each holding
 * a slice as wide as the TEXT field, numbered by ITEM. ord_conf_note() keeps the texts as loaded
 * beside the edited ones and passes both to saveNotes(), which compares them with what is stored
 * under record locks before writing. On a conflict the edits stay on the pages and the user
 * confirms again.
 */
#include "customers/kesmo/transfer/conf_notes.hpp"

#include <cstdint>

#include "ui/tab_form.hpp"
#include "customers/kesmo/base/season.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/memo_text.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"

namespace kesmo::transfer {

using base::Value;

namespace {

// KS_NOTE on order 1, its scope and record put back at the end.
class NoteTable {
public:
    // When KS_NOTE cannot be selected the pointer stays null, area() returns null and the
    // destructor does nothing, so callers test area() first. The scope is saved after the switch
    // to order 1 because it is that order's scope.
    NoteTable() {
        if (!ui::GSelect("KS_NOTE")) return;
        w_ = table::current();
        order_ = w_->order();
        rec_ = w_->recNo();
        w_->setOrder(1);
        top_ = w_->scopeTop();
        bottom_ = w_->scopeBottom();
    }
    ~NoteTable() {
        if (!w_) return;
        // Undone in reverse: the scope goes back while order 1 is still in force, then the order,
        // then the record.
        w_->setScope(top_, bottom_);
        w_->setOrder(order_);
        w_->goTo(rec_);
    }
    NoteTable(const NoteTable&) = delete;
    NoteTable& operator=(const NoteTable&) = delete;

    table::WorkArea* area() { return w_; }
    // The records of one text in ITEM order.
    std::vector<std::uint32_t> rows(const std::string& key) {
        w_->setScope(Value(key), Value(key));
        std::vector<std::uint32_t> out;
        for (w_->goTop(); !w_->eof(); w_->skip(1)) out.push_back(w_->recNo());
        return out;
    }
    std::string text(const std::vector<std::uint32_t>& rows) {
        std::string t;
        for (std::uint32_t r : rows) {
            w_->goTo(r);
            // Slices are joined untrimmed, as blanks at the end of one may lie in the middle of
            // the text; only the whole is trimmed.
            t += w_->fieldGet("TEXT").text();
        }
        return base::Trim(t);
    }

private:
    // Declared first, so it is constructed before the constructor body selects KS_NOTE and
    // destroyed after the destructor body has put the table back.
    table::KeepArea keep_;
    table::WorkArea* w_ = nullptr;
    int order_ = 0;
    std::uint32_t rec_ = 0;
    std::optional<Value> top_, bottom_;
};

std::string joined(const std::vector<std::string>& langs) {
    std::string out;
    for (const std::string& l : langs) out += (out.empty() ? "" : ", ") + l;
    return out;
}

} // namespace

// Fixed widths give each part its place: season "S16" and language "IT" make "S16CONF_IT".
std::string noteKey(const std::string& stag, const std::string& lang) {
    return base::Padr(stag, 3) + "CONF_" + base::Padr(lang, 2);
}

NoteTexts loadNotes(const std::string& stag) {
    NoteTexts texts;
    NoteTable t;
    if (!t.area()) return texts;
    for (std::size_t k = 0; k < kNoteLanguages.size(); ++k) texts[k] = t.text(t.rows(noteKey(stag, kNoteLanguages[k])));
    return texts;
}

// A three-way comparison per language. Loaded "A", edited "B", stored "A": "B" is written. Stored
// "C" instead: a conflict, and nothing is written for any language. Loaded and edited "A", stored
// "C": the other workstation's "C" is kept.
NotesSave saveNotes(const std::string& stag, const NoteTexts& texts, const NoteTexts& loaded) {
    NotesSave out;
    NoteTable t;
    table::WorkArea* w = t.area();
    if (!w) return {NotesSaved::GivenUp, {}, {}};
    const std::size_t n = kNoteLanguages.size();
    // Sized for four languages, like the slices below; another language also needs its caption and
    // its key in ord_conf_note().
    std::array<std::vector<std::uint32_t>, 4> rows;
    // Every row of the four texts locked; a row another workstation appended
    // between the look and the locks means looking again.
    for (bool settled = false; !settled;) {
        for (std::size_t k = 0; k < n; ++k) rows[k] = t.rows(noteKey(stag, kNoteLanguages[k]));
        w->setScope(std::nullopt, std::nullopt);
        for (const auto& text : rows)
            for (std::uint32_t r : text) {
                w->goTo(r);
                if (!ui::NetFunz("RLOCK")) {
                    w->unlock();
                    return {NotesSaved::GivenUp, {}, {}};
                }
            }
        settled = true;
        // The look is repeated with the locks held. Differing record lists mean the locks do not
        // cover the texts as they now stand, so they are released and the loop starts over.
        for (std::size_t k = 0; k < n && settled; ++k) settled = t.rows(noteKey(stag, kNoteLanguages[k])) == rows[k];
        if (!settled) w->unlock();
    }
    // The last rows() call left the scope on one language, while the steps below visit all of them
    // and append rows that have no key yet.
    w->setScope(std::nullopt, std::nullopt);
    NoteTexts target;
    for (std::size_t k = 0; k < n; ++k) {
        // Read under the locks, so this is the text the write below replaces, not an earlier
        // state.
        out.stored[k] = t.text(rows[k]);
        // Texts are compared as they are stored, without trailing blanks.
        const std::string text = base::Trim(texts[k]), was = base::Trim(loaded[k]);
        const bool mine = text != was;
        // The same text entered on both workstations is no conflict.
        if (mine && out.stored[k] != was && out.stored[k] != text) out.changedElsewhere.push_back(kNoteLanguages[k]);
        // An unedited language takes the stored text rather than the loaded one, which may be out
        // of date.
        target[k] = mine ? text : out.stored[k];
    }
    if (!out.changedElsewhere.empty()) {
        w->unlock();
        out.result = NotesSaved::Changed;
        return out;
    }
    const int width = w->field(w->fieldPos("TEXT")).length;
    std::array<std::vector<std::string>, 4> slices;
    std::vector<std::uint32_t> appended;
    bool ready = true;
    for (std::size_t k = 0; k < n; ++k) {
        slices[k] = ui::memoSlices(target[k], width);
        // All the rows needed are appended before a single text is written, so a failed append
        // leaves only blank rows to remove. Three slices over two existing rows append one;
        // `ready` stops further appends after the first failure.
        for (std::size_t i = rows[k].size(); ready && i < slices[k].size(); ++i) {
            ready = ui::NetFunz("APPEND");
            if (ready) rows[k].push_back(w->recNo()), appended.push_back(w->recNo());
        }
    }
    if (!ready) {
        // Only the blank rows appended so far go again: the texts are as they were.
        for (std::uint32_t r : appended) {
            w->goTo(r);
            w->deleteRecord();
        }
        w->unlock();
        return {NotesSaved::GivenUp, {}, {}};
    }
    for (std::size_t k = 0; k < n; ++k) {
        const Value key(noteKey(stag, kNoteLanguages[k]));
        for (std::size_t i = 0; i < rows[k].size(); ++i) {
            w->goTo(rows[k][i]);
            // The text has become shorter: with one slice and two rows, the second row is deleted.
            if (i >= slices[k].size()) {
                w->deleteRecord();
                continue;
            }
            w->fieldPut("FILTRO", key);
            // ITEM counts from 1 in slice order, the order in which rows() reads the text back.
            // Going by record number keeps the walk steady while key fields change.
            w->fieldPut("ITEM", static_cast<double>(i + 1));
            w->fieldPut("TEXT", Value(slices[k][i]));
        }
    }
    // Written out before the locks go, so that the next workstation to get them finds the new
    // texts.
    w->commit();
    w->unlock();
    return out;
}

// Each turn of the loop rebuilds the page in front, reads it, stores its text and then acts on the
// key that ended the read. It returns true whether or not anything was saved.
Value ord_conf_note() {
    macro::RunningProgram program("ord_conf_note");
    const std::string stag = base::Padr(currentSeason(), 3);
    NoteTexts loaded = loadNotes(stag);
    NoteTexts texts = loaded;
    // Captions, direct keys and texts share one index, page 1 being element 0, so their order must
    // agree with kNoteLanguages.
    const std::vector<std::string> captions{"~IT", "~DE", "~GB", "~US"};
    const int pages = static_cast<int>(captions.size());
    const std::vector<int> direct{event::altLetter('I'), event::altLetter('D'), event::altLetter('E'),
                                  event::altLetter('U')};
    bool changed = false;
    int page = 1;
    ui::GForm(std::string_view(stag + " - Avvertenze Conferme d'ordine"), 27, 111, std::string_view("C"));
    ui::GInfo(std::string_view("ord\\ord_note"),
              std::string_view("Inserimento Avvertenze multilingue Conferme ordini."));
    for (bool leave = false; !leave;) {
        ui::Puli("DN");
        const window::Form& form = *ui::currentForm();
        get::GetList list;
        const std::vector<window::TabPage*> tabs =
            ui::Creatab(2, 1, form.MaxRow() - 3, form.MaxCol() - 2, captions, page, &list);
        ui::GSay(3, 4, Value(std::string("Avvertenze")));
        window::Mle* memo = ui::GetMemo(list, 4, 4, 20, 106, texts[static_cast<std::size_t>(page - 1)], "Y");
        ui::PBUTT("exit");
        ui::PBUTT("ok");
        int key = 0;
        {
            // The extra ending keys hold only within this block; the end key is fetched before it
            // closes.
            ui::ReadEndingKeys keys({direct[0], direct[1], direct[2], direct[3], event::K_ALT_PGUP,
                                        event::K_ALT_PGDN});
            ui::Getframe(list);
            ui::READMODAL(list);
            list.clear();
            key = ui::readEndKey();
        }
        if (key == event::K_PGUP) key = event::K_PGDN;
        // Only the page in front has a memo, so its text is taken over before the key is acted on;
        // otherwise a change of page would lose it.
        if (memo && memo->changedFlag()) {
            texts[static_cast<std::size_t>(page - 1)] = memo->text();
            changed = true;
        }
        if (key == event::K_ESC) {
            // With nothing changed Esc leaves at once. "S" goes on to the save, while an answer
            // other than "S" or "N" stays in the loop with the edits kept.
            const std::string answer = changed ? ui::Msg("", "Salvo le modifiche effettuate?", "SNA", "?", 3) : "N";
            if (answer == "N") break;
            if (answer == "S") key = event::K_PGDN;
        }
        if (key == event::K_PGDN) {
            if (!changed) break;
            // A save that was given up ends neither the loop nor the edits: the pages come up
            // again and can be confirmed once more.
            const NotesSave s = saveNotes(stag, texts, loaded);
            if (s.result == NotesSaved::Saved) break;
            if (s.result == NotesSaved::Changed) {
                // The other workstation's texts become the ones read; this
                // one's edits stay on the pages, to be confirmed again.
                ui::Msg("Avvertenze Conferme d'ordine",
                        "Le avvertenze " + joined(s.changedElsewhere) +
                            " sono state modificate nel frattempo da un'altra postazione.;"
                            "Le modifiche NON sono state salvate: verificare e confermare di nuovo.",
                        "K", "!");
                for (std::size_t k = 0; k < texts.size(); ++k) {
                    // Must come before loaded[k] is replaced, since equality is what marks a page
                    // as unedited. Loaded "A", stored "C": an untouched page shows "C", an edited
                    // "B" stays, and the next confirmation compares with "C" and writes "B".
                    if (texts[k] == loaded[k]) texts[k] = s.stored[k];
                    loaded[k] = s.stored[k];
                }
            }
            continue;
        }
        if (const int to = ui::pageForKey(key, page, pages, direct)) ui::SwitchTab(tabs, to);
        // Read back from the tabs, so the next turn rebuilds the form on the page now in front.
        page = ui::frontPage(tabs);
    }
    ui::GForm();
    return Value(true);
}

} // namespace kesmo::transfer
