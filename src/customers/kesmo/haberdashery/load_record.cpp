#include "customers/kesmo/haberdashery/load_record.hpp"

#include <algorithm>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "stock/ricagia.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace kesmo::haberdashery {

using base::Value;

namespace {

std::string number(double v) { return base::Alltrim(base::Str(v, 15, 3)); }

bool has(const documents::IntentLines& lines, const std::string& name, const std::string& value) {
    return std::find(lines.begin(), lines.end(), std::pair{name, value}) != lines.end();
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
    for (const auto& [name, value] : lines) {
        const std::size_t bar = value.find('|');
        const auto rec = static_cast<std::uint32_t>(base::Val(value.substr(0, bar)));
        if (name == "articolo") articles.push_back(value);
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
            continue;
        }
        if (rec == 0) continue;
        if (name == "riga" && rec <= rows.recCount() && bar != std::string::npos) {
            const std::size_t bar2 = value.find('|', bar + 1);
            rows.goTo(rec);
            rows.fieldPut("QTAORD", Value(base::Val(value.substr(bar + 1, bar2 - bar - 1))));
            rows.fieldPut("STATUS", Value(bar2 == std::string::npos ? std::string(" ") : value.substr(bar2 + 1)));
        } else if (name == "ordine" && rec <= headers.recCount() && bar != std::string::npos) {
            headers.goTo(rec);
            headers.fieldPut("STATUS", Value(value.substr(bar + 1)));
        } else if (name == "movimento" && rec <= moves.recCount()) {
            moves.goTo(rec);
            if (!moves.deleted()) moves.deleteRecord();
        }
    }
    rows.commit();
    headers.commit();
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
                    ".;;Righe d'ordine e movimenti sono tornati come prima:;va registrato di nuovo.",
                "K", "!");
    return true;
}

} // namespace

LoadRecord::LoadRecord(const std::string& program, const std::vector<std::string>& articles) {
    for (const std::string& a : articles) lines_.emplace_back("articolo", a);
    // The movements on file before the first append: what a kill leaves
    // blank past them is the load's.
    if (table::WorkArea* m = table::area("Q_MOVMAG")) lines_.emplace_back("movimenti", std::to_string(m->recCount()));
    intent_.begin(program, lines_);
}

void LoadRecord::beforeRow(table::WorkArea& rows, table::WorkArea* header) {
    const std::string row = std::to_string(rows.recNo());
    bool added = false;
    if (std::none_of(lines_.begin(), lines_.end(),
                     [&](const auto& l) { return l.first == "riga" && l.second.rfind(row + "|", 0) == 0; })) {
        lines_.emplace_back("riga", row + "|" + number(rows.fieldGet("QTAORD").number()) + "|" +
                                        base::Padr(rows.fieldGet("STATUS").text(), 1));
        added = true;
    }
    if (header && !header->eof()) {
        const std::string rec = std::to_string(header->recNo());
        if (std::none_of(lines_.begin(), lines_.end(),
                         [&](const auto& l) { return l.first == "ordine" && l.second.rfind(rec + "|", 0) == 0; })) {
            lines_.emplace_back("ordine", rec + "|" + base::Padr(header->fieldGet("STATUS").text(), 1));
            added = true;
        }
    }
    if (added) intent_.lines(lines_);
}

void LoadRecord::movement(std::uint32_t rec) {
    if (has(lines_, "movimento", std::to_string(rec))) return;
    lines_.emplace_back("movimento", std::to_string(rec));
    intent_.lines(lines_);
}

void LoadRecord::done() { intent_.end(); }
void LoadRecord::keep() { intent_.keep(); }

void registerLoadRecoveries() {
    documents::registerIntentRecovery("Ord_f_car", [](const documents::IntentLines& l, const std::string& host,
                                                      bool tell) { return takeBack(l, host, tell, "Il carico merce"); });
    documents::registerIntentRecovery("art_scambio", [](const documents::IntentLines& l, const std::string& host,
                                                        bool tell) { return takeBack(l, host, tell, "Lo scambio"); });
}

} // namespace kesmo::haberdashery
