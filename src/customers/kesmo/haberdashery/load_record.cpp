#include "customers/kesmo/haberdashery/load_record.hpp"

#include <algorithm>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "stock/ricagia.hpp"
#include "shell/intent_record.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace kesmo::haberdashery {

using base::Value;

namespace {

std::string number(double v) { return base::Alltrim(base::Str(v, 15, 3)); }

bool has(const documents::IntentLines& lines, const std::string& name, const std::string& value) {
    return std::find(lines.begin(), lines.end(), std::pair{name, value}) != lines.end();
}

bool hasLine(const documents::IntentLines& lines, const std::string& name) {
    return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.first == name; });
}

// An order row as its movement names it: the order's number, the row's item
// and the article.
std::string rowKey(const std::string& order, double item, const std::string& art) {
    return base::Trim(order) + "|" + number(item) + "|" + base::Trim(art);
}

// Takes a load back from its record; false (a later run) when a table it
// changes is held elsewhere.
bool takeBack(const documents::IntentLines& lines, const std::string& host, bool tell, const char* what) {
    table::KeepArea keep;
    for (const char* t : {"ORDRIG", "ORDFOR", "Q_MOVMAG", "Q_ARTICO"})
        if (!ui::GSelect(t)) return false;
    table::WorkArea& rows = *table::area("ORDRIG");
    table::WorkArea& headers = *table::area("ORDFOR");
    table::WorkArea& moves = *table::area("Q_MOVMAG");
    if (!rows.flock()) return false;
    if (!headers.flock() || !moves.flock()) {
        rows.unlock();
        headers.unlock();
        return false;
    }
    std::vector<std::string> articles;
    for (const auto& [name, value] : lines)
        if (name == "articolo") articles.push_back(value);
    const auto ofArticles = [&](const std::string& art) {
        return std::any_of(articles.begin(), articles.end(), [&](const std::string& a) { return base::Trim(a) == base::Trim(art); });
    };
    // A load that posts movements lowers a row only once the row's movement
    // is whole: a row without one was never written by it, whatever it holds
    // now. The rows the load's live movements served, by order, item and
    // article, read before any of them goes.
    const bool marked = hasLine(lines, "causale") && !base::Trim(shell::lineOf(lines, "causale")).empty();
    std::vector<std::string> served;
    for (const auto& [name, value] : lines) {
        if (name != "movimento") continue;
        const auto rec = static_cast<std::uint32_t>(base::Val(value));
        if (rec == 0 || rec > moves.recCount()) continue;
        moves.goTo(rec);
        if (!moves.deleted() && ofArticles(moves.fieldGet("COD_ART").text()) && !base::Trim(moves.fieldGet("COD_VEN").text()).empty())
            served.push_back(rowKey(moves.fieldGet("NUM_BOL").text(), moves.fieldGet("ITEM").number(), moves.fieldGet("COD_ART").text()));
    }
    // What the load wrote goes back while it holds what the load left there
    // (or still what it held before): one changed since at another
    // workstation stays as it is, and is named. The rows and headers first,
    // on the disk before any movement goes: the movements are what tells
    // which rows the load lowered, so a take-back cut short leaves them for
    // the next one to read.
    shell::LaterChanges later;
    for (const auto& [name, value] : lines) {
        const std::vector<std::string> part = shell::partsOf(value, '|');
        const auto rec = static_cast<std::uint32_t>(base::Val(part[0]));
        if (rec == 0) continue;
        if (name == "riga" && rec <= rows.recCount() && part.size() >= 2) {
            rows.goTo(rec);
            if (marked && std::find(served.begin(), served.end(),
                                    rowKey(rows.fieldGet("ORDFOR").text(), rows.fieldGet("ITEM").number(),
                                           rows.fieldGet("COD_ART").text())) == served.end())
                continue;  // its movement never whole: the load never lowered it
            const Value qta(base::Val(part[1]));
            const Value status(part.size() > 2 ? part[2] : std::string(" "));
            if (part.size() > 3) {
                // The load's own: a quantity it left (one a time it served
                // the row), and the state that follows from it.
                const double quantit = rows.fieldGet("QUANTIT").number();
                const bool before = shell::stores(rows, "QTAORD", qta) && shell::stores(rows, "STATUS", status);
                const bool after = std::any_of(part.begin() + 3, part.end(), [&](const std::string& t) {
                    const double left = base::Val(t);
                    const Value state(std::string(left == quantit ? " " : left > 0 ? "I" : "E"));
                    return shell::stores(rows, "QTAORD", Value(left)) &&
                           (shell::stores(rows, "STATUS", state) || shell::stores(rows, "STATUS", status));
                });
                if (before) continue;
                if (!after) {
                    later.add(rows.alias(), rec);
                    continue;
                }
            }
            rows.fieldPut("QTAORD", qta);
            rows.fieldPut("STATUS", status);
        } else if (name == "ordine" && rec <= headers.recCount() && part.size() >= 2) {
            headers.goTo(rec);
            const Value status(part[1]);
            if (shell::stores(headers, "STATUS", status)) continue;
            if (!shell::stores(headers, "STATUS", Value(std::string("E")))) {
                later.add(headers.alias(), rec);
                continue;
            }
            headers.fieldPut("STATUS", status);
        }
    }
    rows.commit();
    headers.commit();
    for (const auto& [name, value] : lines) {
        const auto rec = static_cast<std::uint32_t>(base::Val(shell::partsOf(value, '|')[0]));
        if (name == "movimenti") {
            // A movement appended after the load began and left without its
            // fields (a kill before the record named it) goes too: under the
            // file lock no other workstation is half-way through one.
            for (std::uint32_t r = rec + 1; r <= moves.recCount(); ++r) {
                moves.goTo(r);
                if (!moves.deleted() && base::Trim(moves.fieldGet("COD_ART").text()).empty() &&
                    base::Trim(moves.fieldGet("ZZ").text()).empty() && base::Trim(moves.fieldGet("COD_VEN").text()).empty())
                    moves.deleteRecord();
            }
        } else if (name == "movimento" && rec != 0 && rec <= moves.recCount()) {
            moves.goTo(rec);
            if (moves.deleted()) continue;
            const std::string art = moves.fieldGet("COD_ART").text();
            if (base::Trim(art).empty() || ofArticles(art)) moves.deleteRecord();
            else later.add(moves.alias(), rec);
        }
    }
    moves.commit();
    rows.unlock();
    headers.unlock();
    moves.unlock();
    bool summed = true;
    for (const std::string& a : articles) summed = stock::Ricagia(a, false) && summed;
    if (!summed) return false;  // the rows are back; the record stays until the articles are summed
    if (tell)
        ui::Msg(what,
                std::string(what) + " di " + (articles.empty() ? std::string() : base::Trim(articles.front())) +
                    ";era stato interrotto" + (host.empty() ? std::string() : " sulla postazione " + host) +
                    ".;;Righe d'ordine e movimenti sono tornati come prima:;va registrato di nuovo." + later.told(),
                "K", "!");
    return true;
}

} // namespace

LoadRecord::LoadRecord(const std::string& program, const std::vector<std::string>& articles,
                       const std::optional<std::string>& causal) {
    for (const std::string& a : articles) lines_.emplace_back("articolo", a);
    if (causal) lines_.emplace_back("causale", *causal);
    // The movements on file before the first append: what a kill leaves
    // blank past them is the load's.
    if (table::WorkArea* m = table::area("Q_MOVMAG")) lines_.emplace_back("movimenti", std::to_string(m->recCount()));
    intent_.begin(program, lines_);
}

void LoadRecord::beforeRow(table::WorkArea& rows, double served) {
    const std::string row = std::to_string(rows.recNo());
    const auto line = std::find_if(lines_.begin(), lines_.end(),
                                   [&](const auto& l) { return l.first == "riga" && l.second.rfind(row + "|", 0) == 0; });
    if (line == lines_.end()) {
        const double qta = rows.fieldGet("QTAORD").number();
        lines_.emplace_back("riga", row + "|" + number(qta) + "|" + base::Padr(rows.fieldGet("STATUS").text(), 1) +
                                        "|" + number(qta - served));
    } else {
        // Served again: less left after it, each quantity it goes through noted.
        const std::size_t last = line->second.rfind('|');
        if (std::count(line->second.begin(), line->second.end(), '|') < 3) return;
        line->second += "|" + number(base::Val(line->second.substr(last + 1)) - served);
    }
    intent_.lines(lines_);
}

void LoadRecord::beforeHeader(table::WorkArea& header) {
    const std::string rec = std::to_string(header.recNo());
    if (std::any_of(lines_.begin(), lines_.end(), [&](const auto& l) { return l.first == "ordine" && l.second.rfind(rec + "|", 0) == 0; }))
        return;
    lines_.emplace_back("ordine", rec + "|" + base::Padr(header.fieldGet("STATUS").text(), 1));
    intent_.lines(lines_);
}

void LoadRecord::movement(std::uint32_t rec) {
    if (has(lines_, "movimento", std::to_string(rec))) return;
    lines_.emplace_back("movimento", std::to_string(rec));
    intent_.lines(lines_);
}

void LoadRecord::done() { intent_.end(); }
void LoadRecord::keep() { intent_.keep(); }

void registerLoadRecoveries() {
    using shell::numberLine, shell::recordLine, shell::textLine;
    const shell::IntentLine quantity = numberLine("quantita'", -1e12, 1e12);
    const shell::IntentLineRules lines{
        textLine("articolo"), textLine("causale", 2), recordLine("movimenti"), recordLine("movimento"),
        shell::partsLine("riga", '|', {recordLine("record"), quantity, textLine("stato", 1), shell::listLine("resti", '|', quantity)}),
        shell::partsLine("ordine", '|', {recordLine("record"), textLine("stato", 1)})};
    documents::registerIntentRecovery("Ord_f_car", lines, [](const documents::IntentLines& l, const std::string& host,
                                                             bool tell) { return takeBack(l, host, tell, "Il carico merce"); });
    documents::registerIntentRecovery("art_scambio", lines, [](const documents::IntentLines& l, const std::string& host,
                                                               bool tell) { return takeBack(l, host, tell, "Lo scambio"); });
}

} // namespace kesmo::haberdashery
