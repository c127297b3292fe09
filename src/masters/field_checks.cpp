/*
 * Validates input fields and explains refusals in a message box. Percentages are tested against a
 * numeric domain that supplies its own wording. For codes, an existing validation is wrapped: when
 * it refuses, the code is looked up in its table, and if it is missing the data-file dictionary
 * gives the program that keeps the table, and the menu gives the path to that program for the
 * message.
 */
#include "masters/field_checks.hpp"

#include <optional>
#include <vector>

#include "dictionary/z_file.hpp"
#include "dictionary/z_menu.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/get/field_domain.hpp"
#include "platform/get/read.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace masters {

using base::Value;

bool percentAccepted(const Value& v, bool markup) {
    // An empty result means the value is accepted; otherwise it carries the title and text of the
    // box.
    const std::optional<get::Refusal> r = get::refusal(markup ? get::discountDomain(0, 2) : get::percentDomain(0, 2), v);
    if (r) ui::Msg(r->title, r->text, "K", "!");
    return !r;
}

get::GetBlock percentCheck(get::GetBlock then, bool markup) {
    return [then = std::move(then), markup](get::Get& g) {
        // The further check runs only on an accepted percentage, so a refused one does not reach
        // it.
        return percentAccepted(g.varGet(), markup) && (!then || then(g));
    };
}

std::string menuPathOf(std::string_view program, std::string_view key) {
    const auto plain = [](const std::string& caption) { return base::Alltrim(base::Strtran(caption, "~", "")); };
    std::vector<std::string> popups;
    for (const dict::MenuEntry& m : dict::sys_zMenu()) {
        const int depth = m.depth();
        if (depth < 1 || m.isSeparator()) continue;
        // Cuts the trail back to the parents of this entry: with popups "Archivi" and "Tabelle"
        // open, an entry of depth 2 leaves only "Archivi".
        popups.resize(static_cast<std::size_t>(depth - 1));
        if (m.isPopup()) {
            popups.push_back(plain(m.caption));
            continue;
        }
        if (!m.isItem() || !base::iequals(m.action->program, program)) continue;
        if (!key.empty()) {
            const std::vector<Value>& args = m.action->args;
            // An entry called without arguments, or with a first one that is not text, cannot
            // match a key and the search goes on.
            if (args.empty() || !args[0].isText() || !base::iequals(args[0].text(), key)) continue;
        }
        std::string path;
        for (const std::string& p : popups) path += p + " > ";
        return path + plain(m.caption);
    }
    return {};
}

std::string keeperPath(std::string_view alias) {
    const dict::FileEntry* f = dict::z_file(alias);
    // An alias unknown to the dictionary gives an empty path too, and the message then leaves out
    // where the code is made.
    return f && !base::Alltrim(f->program).empty() ? menuPathOf(base::Alltrim(f->program)) : std::string();
}

void tellNotOnFile(std::string_view title, std::string_view code, std::string_view alias) {
    tellCodeMissing(title, code, keeperPath(alias));
}

void tellCodeMissing(std::string_view title, std::string_view code, const std::string& where) {
    ui::Msg(title,
            "Codice " + base::Alltrim(code) + " non presente in archivio." +
                (where.empty() ? std::string() : ";Si crea in " + where + ",") +
                ";oppure si sceglie dall'elenco (F2).",
            "K", "!");
}

bool onFile(std::string_view alias, const std::string& key, int tag) {
    table::KeepArea keep;
    if (!ui::GSelect(alias)) return false;
    // The position is noted before the seek moves the table, which a form may be using at that
    // moment.
    keep.position(*table::current());
    return ui::GSeek(Value(key), false, tag);
}

void tellWhenNotOnFile(get::Get& g, std::string title, std::string alias) {
    // The field's present validation is moved into the new one, so it must be set before this
    // call; one assigned afterwards would replace the wrapper and its message.
    g.postBlock = [valid = std::move(g.postBlock), title = std::move(title), alias = std::move(alias)](get::Get& self) {
        if (!valid || valid(self)) return true;
        const Value v = self.varGet();
        const std::string code = v.isText() ? v.text() : std::string();
        // The refusal stands in these cases but without this box: the field is not being left, the
        // code is blank, or it is on file and was refused for another reason.
        if (self.exitState == get::GE_NOEXIT || base::Trim(code).empty() || onFile(alias, code)) return false;
        {
            table::KeepArea keep;
            if (!ui::GSelect(alias)) return false;
            keep.position(*table::current());
            table::current()->goTop();
            if (table::current()->eof()) return false;
        }
        tellNotOnFile(title, code, alias);
        return false;
    };
}

} // namespace masters
