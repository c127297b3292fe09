// pr69, the labels of the exploded standing orders: one label per customer
// with its name, address and a line per ordered article, three across.
#include <string>
#include <utility>
#include <vector>

#include "orders/standing_orders.hpp"
#include "orders/standing_parts.hpp"
#include "parties/layout.hpp"
#include "platform/base/numbers.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "documents/graphic_page.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"

namespace orders {

using base::Value;
using namespace standing;

namespace {

constexpr const char* kTitle = "Stampa Etichette pianificazione ordini clienti";
constexpr int kLinesPerLabel = 10;  // article lines under the name and address
constexpr int kPitchCols = 49, kPitchRows = 12, kLastLabelRow = 90;

void say(int riga, int colonna, const std::string& s) {
    documents::page::say(riga, colonna, s, "Courier new", 32);
}

// Where the next label goes; a new page is begun only when a label is drawn
// on it.
struct LabelGrid {
    documents::page::GraphicJob& job;
    int riga = 8, colonna = 1;
    bool pageDue = false;

    void draw(const std::string& name, const std::string& address,
              const std::vector<std::pair<std::string, double>>& lines, std::size_t from, std::size_t to) {
        if (pageDue) {
            job.newPage();
            riga = 1;
            pageDue = false;
        }
        say(riga, colonna, name);
        say(riga + 1, colonna, address);
        for (std::size_t i = from; i < to; ++i) {
            const int r = riga + 2 + static_cast<int>(i - from);
            say(r, colonna, lines[i].first);
            say(r, colonna + 24, base::Str(lines[i].second, 7, 2));
        }
        colonna += kPitchCols;
        if (colonna > 100) {
            colonna = 1;
            riga += kPitchRows;
        }
        if (riga > kLastLabelRow) pageDue = true;
    }
};

} // namespace

bool pr69() {
    macro::RunningProgram running("pr69");
    macro::PrivateScope scope;
    scope.declare("tasto", 0.0);
    if (!ui::GSelect("Q_CLIENT") || !ui::GSelect(kExploded)) return false;
    std::optional<PrintRun> run = startPrint(kTitle, "M", false);
    if (!run) return true;
    table::WorkArea& w = *table::current();
    LabelGrid grid{*run->job};
    while (run->inCodes(w)) {
        if (parties::escPressed()) break;
        if (!run->inDates(w)) {
            w.skip(1);
            continue;
        }
        const std::string code = w.fieldGet("CODICE").text();
        std::vector<std::pair<std::string, double>> lines;
        for (; !w.eof() && w.fieldGet("TIPO").text() == "C" && w.fieldGet("CODICE").text() == code; w.skip(1))
            if (run->inDates(w)) lines.emplace_back(w.fieldGet("DESCRIZ").text().substr(0, 20), w.fieldGet("QTA").number());
        ui::GSelect("Q_CLIENT");
        const bool known = ui::GSeek(Value("C" + code), false, 1);
        const std::string name = known ? table::current()->fieldGet("RAG_SOC").text() : std::string();
        const std::string address = known ? table::current()->fieldGet("INDIRIZ").text() : std::string();
        ui::GSelect(kExploded);
        // More than ten lines go on to the next label, under the name again.
        for (std::size_t at = 0; at < lines.size(); at += kLinesPerLabel)
            grid.draw(name, address, lines, at, std::min(lines.size(), at + kLinesPerLabel));
    }
    run->job->end();
    run->job.reset();
    ui::GForm();
    return true;
}

} // namespace orders
