#include "customers/kesmo/production/piazz.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::production {

using base::Value;

namespace {

constexpr const char* kTitle = "Importazione Piazzamenti";

// The reading of one file, line by line.
class Reader {
public:
    Reader(const std::string& name, base::Date today, MarkerRun& run) : name_(name), today_(today), run_(run) {}

    void line(int no, std::string_view l) {
        no_ = no;
        if (no == 1) {
            if (l.substr(0, 2) != "**") raise(3);
            return;
        }
        if (l == "begin_of_marker") return beginMarker();
        if (l == "end_of_marker") return endMarker();
        if (l == "begin_of_model") {
            if (!inside_ || counting_) return raise(2);
            counting_ = true;
            return;
        }
        if (l == "end_of_model") {
            if (!inside_) return raise(2);
            counting_ = false;
            return;
        }
        MarkerRow* row = inside_ && !f_.rows.empty() ? &f_.rows.back() : nullptr;
        if (key(l, "marker_name")) {
            if (!row) return;
            const std::string v = value(l, 13);
            row->cod = base::Padr(v, 20);
            row->drop = v.substr(0, std::min<std::size_t>(1, v.size()));
            row->type = v.size() >= 2 ? v.substr(1, 1) : std::string();
            row->codTag = std::string(l.substr(l.size() >= 2 ? l.size() - 2 : 0));
            row->file = name_;
        } else if (key(l, "width_value")) {
            if (row) row->width = base::Val(value(l, 13));
        } else if (key(l, "marker_length")) {
            if (row) row->length = base::Val(value(l, 15));
        } else if (key(l, "marker_efficiency")) {
            if (row) row->effic = base::Val(value(l, 19));
        } else if (key(l, "marker_last_modification_date")) {
            if (row) row->modified = dateOf(l.substr(l.size() >= 8 ? l.size() - 8 : 0));
        } else if (key(l, "model_variant")) {
            const std::string v = value(l, 15);
            if (run_.firstVariant.empty()) {
                run_.firstVariant = v;
                counting_ = true;
            } else {
                counting_ = run_.firstVariant.compare(0, v.size(), v) == 0;
            }
        } else if (key(l, "model_size")) {
            if (counting_) run_.size = "_" + base::Strtran(value(l, 12), ":");
        } else if (key(l, "model_quantity")) {
            // Sizes count only inside a marker, once a size has been named.
            if (!counting_ || !row || !run_.size) return;
            const double n = base::Val(value(l, 16));
            for (int i = 0; i < n; ++i) row->size += *run_.size;
        }
    }

    MarkerFile finish() {
        // A marker the file leaves open is not a complete marker.
        if (inside_) raise(2);
        return std::move(f_);
    }

private:
    static bool key(std::string_view l, std::string_view k) { return l.substr(0, k.size()) == k; }
    static std::string value(std::string_view l, std::size_t from) {
        return from - 1 < l.size() ? std::string(l.substr(from - 1)) : std::string();
    }
    static base::Date dateOf(std::string_view eight) {
        if (eight.size() != 8 || !std::all_of(eight.begin(), eight.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return {};
        const std::string t = std::string(eight.substr(0, 2)) + "-" + std::string(eight.substr(2, 2)) + "-" +
                              std::string(eight.substr(4));
        return base::Ctod(t);
    }
    void raise(int level) {
        if (level > f_.level) {
            f_.level = level;
            f_.line = no_;
        }
    }
    void beginMarker() {
        if (inside_) return raise(2);
        inside_ = true;
        run_.firstVariant.clear();
        MarkerRow r;
        r.modified = today_;
        f_.rows.push_back(r);
    }
    void endMarker() {
        if (!inside_) return raise(2);
        inside_ = false;
        MarkerRow& r = f_.rows.back();
        if (base::Trim(r.cod).empty() || r.size.empty()) raise(1);
        else r.size.erase(0, 1);
    }

    std::string name_;
    base::Date today_;
    MarkerRun& run_;
    MarkerFile f_;
    int no_ = 0;
    bool inside_ = false, counting_ = false;
};

// The marker files of `folder`, by name; nullopt when the folder is missing.
std::optional<std::vector<std::string>> markerFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string n = e.path().filename().string();
        if (n.size() > 4 && base::iequals(n.substr(n.size() - 4), ".mkx") && !e.is_directory(ec)) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void writeRows(table::WorkArea& w, const std::vector<MarkerRow>& rows) {
    for (const MarkerRow& r : rows) {
        if (!w.seek(Value(r.cod), false) && !ui::NetFunz("APPEND")) continue;
        const Value values[] = {Value(r.cod),         Value(r.drop),  Value(r.type),   Value(r.codTag),
                                Value(base::Padr(r.size, 30)), Value(r.effic), Value(r.width), Value(r.length),
                                Value(r.file),        Value(r.modified)};
        for (int i = 0; i < 10 && i < w.fieldCount(); ++i) w.fieldPut(i + 1, values[i]);
        w.commit();
    }
}

} // namespace

MarkerFile readMarkers(std::string_view text, const std::string& name, base::Date today, MarkerRun& run) {
    Reader r(name, today, run);
    int no = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        r.line(++no, text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) break;
        at = end + 2;
    }
    // An empty file has no first line beginning with "**".
    if (no == 0) r.line(1, {});
    return r.finish();
}

std::string markerResult(const std::string& name, const MarkerFile& f, bool readable) {
    if (!readable) return name + " non leggibile.";
    const std::string where = " (riga " + std::to_string(f.line) + ")";
    switch (f.level) {
    case 3: return name + " non compatibile" + where;
    case 2: return name + " con struttura errata." + where;
    case 1: return name + " con dati mancanti." + where;
    default: return name + " IMPORTATO";
    }
}

Value Piazz_imp() {
    macro::RunningProgram program("Piazz_imp");
    table::KeepArea keep;
    std::string log = base::Padc("--- Importazione Piazzamenti ---", 72) + "\r\n";
    const std::string folderName = haberdashery::variableText("sys_piazz", 0);
    const std::filesystem::path folder = base::resolveOutsidePath(folderName);
    const std::optional<std::vector<std::string>> files = markerFiles(folder);
    if (!files) {
        ui::Msg(kTitle, "Cartella scambio piazzamenti non trovata!;Contattare l'amministratore del sistema.", "K", "X");
        return Value(false);
    }
    if (files->empty()) {
        ui::Msg(kTitle, "La cartella " + folderName + ";non contiene Piazzamenti.", "K", "X");
        return Value(false);
    }
    if (ui::Msg(kTitle, "Confermi l'importazione dei Piazzamenti?", "KA", "?", 2) != "K") return Value(false);
    if (!ui::GSelect("KS_PIAZZ")) return Value(false);
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    w.goTop();
    if (!ui::NetFunz("FLOCK")) return Value(false);
    ui::GForm(std::string_view(kTitle), 30, 80, std::string_view("C"));
    ui::Puli("DN");
    window::Form& f = *ui::currentForm();
    get::GetList list;
    window::Mle* area = ui::GetMemo(list, 1, 2, f.MaxRow() - 5, f.MaxCol() - 2, log, "N");
    MarkerRun run;
    for (const std::string& name : *files) {
        const std::optional<std::string> text = base::readWholeFile(folder / name);
        const MarkerFile read = readMarkers(text ? *text : std::string(), name, ui::sysData(), run);
        log += markerResult(name, read, text.has_value()) + "\r\n";
        if (text && read.level == 0) {
            ui::GSelect("KS_PIAZZ");
            writeRows(w, read.rows);
        }
        if (area) area->setText(log);
    }
    w.unlock();
    ui::PBUTT("exit");
    ui::GRead(list, 0);
    ui::GForm();
    return Value(true);
}

namespace {

ui::TableBrowse* gBrowse = nullptr;

} // namespace

Value Piazz_L1() {
    get::GetPtr g = get::readStatus().activeGet;
    if (g && ui::fieldChanged(*g)) {
        ui::GSeek(g->varGet(), true);
    }
    if (gBrowse) {
        gBrowse->forceStable();
        gBrowse->refreshAll();
        gBrowse->setHilite(false);
    }
    return Value(true);
}

Value Piazz_view() {
    macro::RunningProgram program("Piazz_view");
    table::KeepArea keep;
    Value search(std::string(20, ' '));
    if (!ui::GSelect("KS_PIAZZ")) return Value(true);
    table::current()->setOrder(1);
    table::current()->goTop();
    ui::GForm(std::string_view("DB Piazzamenti"), {}, {}, std::string_view("C"));
    ui::Puli("DN");
    window::Form& f = *ui::currentForm();
    get::GetList list;
    ui::GSay(1, 1, Value(std::string("Ricerca Codice")));
    get::addGetAtCursor(list, get::varOf(search), "cRicerca", "@K!", [](get::Get&) { return Piazz_L1().logical(); });
    ui::TableBrowse* before = gBrowse;
    gBrowse = ui::GetBrowse(list, 4, 1, f.MaxRow() - 3, f.MaxCol() - 2, Value(), Value(std::string("N")));
    ui::PBUTT("exit");
    ui::GRead(list, 0);
    gBrowse = before;
    ui::GForm();
    return Value(true);
}

} // namespace kesmo::production
