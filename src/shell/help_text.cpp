#include "shell/help.hpp"

#include <algorithm>

#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "shell/session_settings.hpp"
#include "ui/memo_rows.hpp"
#include "ui/table_access.hpp"

namespace shell {
namespace {

constexpr int kKeyWidth = 10;
constexpr int kTitleWidth = 69;

void scopeTo(table::WorkArea& wa, const std::string& key) {
    wa.setScope(base::Value(key), base::Value(key));
    wa.goTop();
}

} // namespace

std::string helpTableName() {
    const std::string name = base::Trim(sysText("sys_help"));
    return name.empty() ? std::string("Z_HELP") : name;
}

table::WorkArea* selectHelp() {
    if (!ui::GSelect(helpTableName())) return nullptr;
    table::WorkArea* wa = table::current();
    wa->setOrder(1);
    wa->setScope(std::nullopt, std::nullopt);
    return wa;
}

void scopeHelp(table::WorkArea& wa, const std::string& key) { scopeTo(wa, key); }

std::string helpTitle(std::string_view firstRow) {
    const std::string row = base::Alltrim(firstRow);
    const std::size_t cr = row.find('\r');
    if (cr == std::string::npos) return row;
    return base::Padr(row.substr(0, cr), kTitleWidth);
}

std::vector<HelpChapter> helpChapters() {
    std::vector<HelpChapter> list;
    table::WorkArea* wa = selectHelp();
    if (!wa) return list;
    for (wa->goTop(); !wa->eof();) {
        const std::string key = wa->fieldGet("FILTRO").text();
        list.push_back({key, helpTitle(wa->fieldGet("TEXT").text())});
        ui::GSeek(key, false, 1, true);
        wa->skip();
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const HelpChapter& a, const HelpChapter& b) { return a.title < b.title; });
    return list;
}

std::string helpText(std::string_view key, std::string* shownKey) {
    table::WorkArea* wa = selectHelp();
    if (!wa) return {};
    std::string k = base::Upper(base::Padr(key, kKeyWidth));
    scopeTo(*wa, k);
    if (wa->eof()) {
        k = base::Padr("INDEX", kKeyWidth);
        scopeTo(*wa, k);
    }
    if (shownKey) *shownKey = k;
    std::string text = wa->eof() ? std::string() : ui::Dbf2Memo();
    if (table::WorkArea* help = table::area(helpTableName())) help->setScope(std::nullopt, std::nullopt);
    return text;
}

} // namespace shell
