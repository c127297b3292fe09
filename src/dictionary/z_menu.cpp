#include "dictionary/z_menu.hpp"

#include "platform/macro/functions.hpp"

#include <iostream>
#include <mutex>
#include <utility>

#include "dictionary/z_menu_groups.hpp"
#include "platform/base/strings.hpp"

namespace dict {

namespace menu {

namespace {

// The call as the tree writes it: texts in double quotes, logicals as .T./.F.,
// arguments separated by a comma alone.
std::string callText(std::string_view program, const std::vector<base::Value>& args)
{
    std::string text(program);
    text += '(';
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) text += ',';
        const base::Value& a = args[i];
        if (a.isLogical())
            text += a.logical() ? ".T." : ".F.";
        else
            text += '"' + a.text() + '"';
    }
    text += ')';
    return text;
}

} // namespace

MenuEntry separator(std::string_view level)
{
    MenuEntry e;
    e.level = level;
    e.caption = "-";
    return e;
}

MenuEntry popup(std::string_view level, std::string_view caption, std::string_view barText)
{
    MenuEntry e;
    e.level = level;
    e.caption = caption;
    e.barText = barText;
    return e;
}

MenuEntry item(std::string_view level, std::string_view caption, std::string_view program,
               std::initializer_list<base::Value> args, int image)
{
    MenuEntry e;
    e.level = level;
    e.caption = caption;
    e.image = image;
    MenuCall call{std::string(program), std::vector<base::Value>(args), {}};
    call.text = callText(call.program, call.args);
    e.action = std::move(call);
    return e;
}

} // namespace menu

MenuKind MenuEntry::kind() const
{
    if (caption == "-") return MenuKind::Separator;
    return action ? MenuKind::Item : MenuKind::Popup;
}

std::vector<MenuEntry> z_menu()
{
    std::vector<MenuEntry> entries;
    entries.reserve(262);
    menu::appendStandardMenus(entries);
    menu::appendKesmoMenus(entries);
    menu::appendServiceMenus(entries);
    return entries;
}

const std::vector<MenuEntry>& sys_zMenu()
{
    static const std::vector<MenuEntry> tree = z_menu();
    return tree;
}

bool menuActionWrites(const MenuCall& call)
{
    static const char* const writers[] = {
        "pr99",          // ricalcola Giacenza di magazzino: rewrites the stock of every article
        "pr72",          // Riorganizzazione: rebuilds every table
        "ord_conf_note", // Note Conferme d'Ordine: rewrites the notes
        "ord s2q",       // Trasferim. Sigla >> Quivo: rewrites the orders, adds headers, customers, articles
        "pr394",         // Contabilizzazione Fatture: posts the invoices
        "pr67",          // Esplosione Ordini pianificati: writes the orders
        "pr90",          // Duplica distinta base: replaces a bill of materials
        "pr98",          // cancellazione esplosione: deletes a production posting
        "ril_imp",       // Importa Rilasci
        "tovq_cli_imp",  // Importazione Rapportini
        "quessiro_fennavik", "quessiro_marveta",  // the customer's loads
        "checkdbf_crea", // Genera Strutture: makes the tables
        "config",        // Impostazione: the company's settings (Gestione Password, pr77, is not
                         // here: a user who may only look changes the own password there)
        "gruppi_lista",  // Gruppi: the groups and their rights
        "stock_web",     // Stock WEB: the stock to and from the web, its settings
    };
    std::string program = base::Lower(call.program);
    if ((program == "fpr_kesmo" || program == "fpr_nvr") && !call.args.empty() && call.args[0].isText())
        program = base::Lower(base::Trim(call.args[0].text()));
    for (const char* w : writers)
        if (program == w) return true;
    return false;
}

std::size_t popupEnd(const std::vector<MenuEntry>& entries, std::size_t popup)
{
    std::size_t end = popup + 1;
    if (!entries[popup].isPopup()) return end;
    const int depth = entries[popup].depth();
    while (end < entries.size() && entries[end].depth() > depth) ++end;
    return end;
}

namespace {

// The bar builder's walk: fills `into` from `pos` on with every entry at least
// `depth` deep; returns the position of the first entry it did not take.
std::size_t fill(const std::vector<MenuEntry>& entries, std::size_t pos, int depth,
                 std::vector<MenuNode>& into)
{
    while (pos < entries.size() && entries[pos].depth() >= depth) {
        MenuNode node{pos, {}};
        if (entries[pos].isPopup())
            pos = fill(entries, pos + 1, entries[pos].depth() + 1, node.children);
        else
            ++pos;
        into.push_back(std::move(node));
    }
    return pos;
}

} // namespace

std::vector<MenuNode> menuTree(const std::vector<MenuEntry>& entries)
{
    std::vector<MenuNode> bar;
    fill(entries, 0, 1, bar);
    return bar;
}

const MenuEntry* findMenuEntry(const std::vector<MenuEntry>& entries, std::string_view caption)
{
    for (const MenuEntry& e : entries)
        if (e.caption == caption) return &e;
    return nullptr;
}

std::vector<std::string> menuProgramNames(const std::vector<MenuEntry>& entries)
{
    std::vector<std::string> names;
    for (const MenuEntry& e : entries) {
        if (!e.isItem()) continue;
        const std::string& program = e.action->program;
        bool seen = false;
        for (const std::string& n : names)
            if (base::iequals(n, program)) { seen = true; break; }
        if (!seen) names.push_back(program);
    }
    return names;
}

// ---------------------------------------------------------------------------

namespace {

std::mutex noticeMutex;
std::function<void(const std::string&)> notice;

} // namespace

std::string notAvailableText()
{
    return "In costruzione;;Questa voce non e' ancora disponibile.";
}

void setNotAvailableNotice(std::function<void(const std::string&)> fn)
{
    std::lock_guard lock(noticeMutex);
    notice = std::move(fn);
}

MenuProgram notAvailableProgram(std::string program)
{
    return [program = std::move(program)](std::span<const base::Value>) {
        const std::string text = notAvailableText();
        std::function<void(const std::string&)> show;
        {
            std::lock_guard lock(noticeMutex);
            show = notice;
        }
        if (show)
            show(text);
        else
            std::cerr << text << '\n';  // STAND-IN until the shell sets the message box
        return base::Value();
    };
}

std::size_t registerMenuStandIns(const std::vector<MenuEntry>& entries,
                                 const std::function<bool(const std::string&)>& known,
                                 const std::function<void(const std::string&, MenuProgram)>& add)
{
    std::size_t added = 0;
    for (const std::string& name : menuProgramNames(entries)) {
        if (known(name)) continue;
        add(name, notAvailableProgram(name));
        ++added;
    }
    return added;
}

std::size_t registerMenuStandIns(const std::vector<MenuEntry>& entries)
{
    return registerMenuStandIns(
        entries, [](const std::string& name) { return macro::functionExists(name); },
        [](const std::string& name, MenuProgram program) { macro::registerFunction(name, std::move(program)); });
}

} // namespace dict
