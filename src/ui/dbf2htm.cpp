#include "ui/dbf2htm.hpp"

#include <filesystem>
#include <utility>

#include "platform/base/code_page.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/date.hpp"
#include "platform/base/error.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/macro/compile.hpp"
#include "platform/table/workspace.hpp"
#include "ui/html_list.hpp"

namespace ui {
namespace {

// One column: a field of the area read directly, or an expression compiled once.
struct Column {
    int field = 0;   // 1-based field position, 0 for an expression
    macro::Expression expr;
};

std::vector<Column> columns(const table::WorkArea& wa, const std::vector<std::string>& aFields) {
    std::vector<Column> cols;
    for (const auto& f : aFields) {
        Column c;
        c.field = wa.fieldPos(base::Alltrim(f));
        if (c.field == 0) {
            auto r = macro::compile(f);
            if (!r)
                throw base::RuntimeError("Errore di sintassi", r.error().describe());
            c.expr = r.expression();
        }
        cols.push_back(std::move(c));
    }
    return cols;
}

base::Value valueOf(const table::WorkArea& wa, const Column& c) {
    return c.field ? wa.fieldGet(c.field) : c.expr.eval();
}

std::string cellText(const table::WorkArea& wa, const Column& c) {
    const base::Value v = valueOf(wa, c);
    switch (v.type()) {
    case base::Type::Text: return v.text();
    case base::Type::Number:
        if (c.field) {
            const auto& def = wa.field(c.field);
            return base::Str(v.number(), def.length, def.decimals);
        }
        return base::Str(v.number());
    case base::Type::Logical: return v.logical() ? "S" : "N";
    case base::Type::Date: return base::Dtoc(v.date());
    default: return {};
    }
}

std::string cells(const table::WorkArea& wa, const std::vector<Column>& cols) {
    std::string out;
    for (const auto& c : cols)
        out += htmlCell(cellText(wa, c));
    return out;
}

// The page is composed whole, then written as one file: a cut write leaves
// the previous page, never half of the new one.
class PageWriter {
public:
    explicit PageWriter(std::filesystem::path path) : path_(std::move(path)) {}
    void line(std::string_view text) {
        text_ += kHtmlLineBreak;
        text_ += base::cp858ToUtf8(text);
    }
    bool close() const { return base::writeWholeFile(path_, text_); }

private:
    std::filesystem::path path_;
    std::string text_;
};

} // namespace

std::string TransFld(const std::vector<std::string>& aFields) {
    const table::WorkArea* wa = table::current();
    return wa ? cells(*wa, columns(*wa, aFields)) : std::string();
}

bool dbf2htm(std::optional<std::string_view> out, std::optional<std::string_view> titolo,
             std::optional<std::vector<std::string>> aFields, std::optional<std::vector<std::string>> aHeads) {
    table::WorkArea* wa = table::current();
    if (!wa)
        return false;
    std::vector<std::string> names;
    for (int n = 1; n <= wa->fieldCount(); ++n)
        names.push_back(wa->field(n).name);

    std::string title;
    if (titolo) {
        title = std::string(*titolo);
    } else {
        title = "Elenco archivio " + wa->alias();
        if (wa->order() > 0)
            title += " ordinato per " + wa->orderKey(wa->order());
        if (wa->filter())
            title += " filtrato per " + wa->filterText();
    }
    const std::vector<std::string> fields = aFields ? *aFields : names;
    const std::vector<std::string> heads = aHeads ? *aHeads : fields;
    const std::vector<Column> cols = columns(*wa, fields);

    PageWriter page(base::resolveOutsidePath(out ? *out : "STAMPA.HTM"));
    wa->goTop();
    std::vector<std::string> aligns;
    for (const auto& c : cols)
        aligns.push_back(htmlColumnAlign(valueOf(*wa, c)));
    for (const auto& l : htmlListHead(title, aligns, heads))
        page.line(l);
    for (long n = 1; !wa->eof(); ++n, wa->skip(1))
        page.line(htmlListRow(n, cells(*wa, cols)));
    for (const auto& l : htmlListFoot(base::Dtoc(base::Date::today())))
        page.line(l);
    return page.close();
}

} // namespace ui
