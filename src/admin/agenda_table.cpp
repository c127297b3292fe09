#include "admin/agenda_table.hpp"

#include <cctype>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "admin/agenda.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"

namespace admin {

namespace {

bool blank(const std::string& s) { return base::Trim(s).empty(); }

class VisibilityFilter : public base::CodeBlock {
public:
    explicit VisibilityFilter(std::string utnr) : utnr_(std::move(utnr)) {}
    base::Value eval(std::span<const base::Value>) const override {
        const table::WorkArea* w = table::current();
        if (!w) return false;
        Entry e;
        e.utn_da = fieldText(*w, "UTN_DA");
        e.utn_a = fieldText(*w, "UTN_A");
        return visibleTo(e, utnr_);
    }
    const std::string& text() const override { return kVisibleFilter; }

private:
    std::string utnr_;
};

} // namespace

std::string fieldText(const table::WorkArea& w, const char* name) {
    const base::Value v = w.fieldGet(name);
    return v.isText() ? v.text() : std::string();
}

Entry readEntry(const table::WorkArea& w) {
    Entry e;
    e.n_evento = fieldText(w, "N_EVENTO");
    e.ora = fieldText(w, "ORA");
    e.utn_da = fieldText(w, "UTN_DA");
    e.utn_a = fieldText(w, "UTN_A");
    e.descriz = fieldText(w, "DESCRIZ");
    e.stato = fieldText(w, "STATO");
    e.codice = fieldText(w, "CODICE");
    e.cod_age = fieldText(w, "COD_AGE");
    e.interlo = fieldText(w, "INTERLO");
    const base::Value d = w.fieldGet("DATA");
    if (d.isDate()) e.data = d.date();
    return e;
}

bool visibleTo(const Entry& e, const std::string& utnr) {
    return e.utn_a == utnr || e.utn_a == "   " || e.utn_da == utnr;
}

base::BlockPtr visibilityFilter(std::string utnr) { return std::make_shared<VisibilityFilter>(std::move(utnr)); }

bool mayOpen(const Entry& e, const std::string& utnr, int liv) {
    return liv == 1 || e.utn_da == utnr || e.utn_a == utnr || blank(e.utn_a);
}

bool mayChange(const Entry& e, const std::string& utnr, int liv) {
    return liv == 1 || e.utn_da == utnr || e.utn_a == utnr;
}

std::string slashDate(base::Date d) {
    if (d.empty()) return "  /  /    ";
    return base::StrZero(d.day(), 2) + "/" + base::StrZero(d.month(), 2) + "/" + base::StrZero(d.year(), 4);
}

std::vector<std::pair<int, int>> parseTimeSlots(const std::string& s) {
    // Only braces, commas, blanks and whole numbers: the setting is read as
    // data, never run as an expression.
    std::vector<std::pair<int, int>> out;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < s.size() && s[i] == ' ') ++i;
    };
    auto expect = [&](char c) {
        skipBlanks();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    auto number = [&](int& v) {
        skipBlanks();
        const std::size_t b = i;
        v = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i - b < 4) v = v * 10 + (s[i++] - '0');
        return i > b && (i == s.size() || !std::isdigit(static_cast<unsigned char>(s[i])));
    };
    skipBlanks();
    if (i == s.size()) return {};
    for (;;) {
        std::pair<int, int> slot;
        if (!expect('{') || !number(slot.first) || !expect(',') || !number(slot.second) || !expect('}')) return {};
        out.push_back(slot);
        skipBlanks();
        if (i == s.size()) return out;
        if (!expect(',')) return {};
    }
}

std::vector<std::pair<int, int>> defaultTimeSlots() { return {{0, 7}, {7, 13}, {13, 19}, {19, 24}}; }

int slotOf(const std::vector<std::pair<int, int>>& slots, const std::string& ora) {
    const int hour = static_cast<int>(base::Val(ora.substr(0, 2)));
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].first <= hour && slots[i].second > hour) return static_cast<int>(i) + 1;
    return 0;
}

} // namespace admin
