/*
 * Shows a form with a code field and a list of tools, then runs the one tool whose caption equals
 * the text left in the list field. One table, tools(), feeds both the captions and the dispatch,
 * so a caption's position in testChoices() is also its tool's position. Control passes from the
 * rights level to the choice of a code, when one is needed, and then to the form; the typed code
 * is checked only after the confirm key. The choosing step, the check and setTestCode share one
 * row of the settings store.
 */
#include "customers/kesmo/repair/ks_test.hpp"

#include <optional>

#include "customers/kesmo/repair/bar_giac_err.hpp"
#include "customers/kesmo/repair/del_barcode.hpp"
#include "customers/kesmo/repair/fix_barcode.hpp"
#include "customers/kesmo/repair/small_repairs.hpp"
#include "dictionary/z_menu.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "shell/session_settings.hpp"
#include "shell/screen_password.hpp"
#include "shell/settings_store.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::repair {

using base::Value;

namespace {

constexpr const char* kTitle = "Test Oxa";

// A tool of another group, run by its registered name.
void runByName(const char* program) {
    // The name is tested before the call, so a program that is not built leads to the dictionary's
    // notice for that name instead.
    if (shell::programBuilt(program)) macro::callFunction(program);
    else dict::notAvailableProgram(program)({});
}

// One row of the menu. The action is a plain function pointer, so the lambdas in the table cannot
// capture anything.
struct Tool {
    const char* caption;
    void (*run)();
};

// The number in a caption is only text: a row that is moved or inserted needs its caption, and
// those after it, renumbered by hand.
const std::vector<Tool>& tools() {
    static const std::vector<Tool> t{
        {"1) CHECK DBF (CREA ARRAY)", [] { runByName("checkdbf_crea"); }},
        {"2) DEL BARCODE", [] { DelBarCode(); }},
        {"3) FIX DESCR SCONTRI", [] { FIX_DESCRIZ(); }},
        {"4) ERRORI BARCODE", [] { bar_giac_err(); }},
        {"5) CheckBrowse", [] { checkbrowse(); }},
        {"6) BARCODE ASS -> ANN.", [] { fix_barcode(); }},
        {"7) LISTA MOVIM STOCK", [] { runByName("movstock_lista"); }},
        {"8) UN-DUPLICA PIAZZAMENTI", [] { undupl_piazz(); }},
    };
    return t;
}

// A code to choose before the form: the administrator's when none was ever
// set or the one chosen was blanked since; anyone else is told to ask for it
// when it was blanked. nullopt when the form is to be shown.
std::optional<bool> chooseCodeFirst() {
    const shell::PasswordState state = shell::passwordState(kTestCode);
    // Unset is also the state of a row still holding a code in clear, so the row itself is read
    // too. Such a code must go on to the form, where testCodeAccepted converts it.
    const bool unset = state == shell::PasswordState::Unset &&
                       base::Trim(shell::ReadIni(kTestCode.category, kTestCode.key)).empty();
    if (state != shell::PasswordState::Lost && !unset) return std::nullopt;
    if (!shell::administratorLoggedIn()) {
        if (unset) return std::nullopt;  // no code: the form refuses every entry
        ui::Msg(kTitle, shell::lostPasswordText("Il codice di accesso e' stato cancellato"), "K", "X");
        return false;
    }
    return shell::chooseScreenPassword(
        kTitle, unset ? "Nessun codice di accesso: sceglierne uno." : "Codice cancellato: sceglierne uno nuovo.", 8,
        [](const std::string& code) {
            if (code.empty()) {
                ui::Msg(kTitle, "Il codice non puo' essere vuoto.", "K", "!");
                return false;
            }
            return setTestCode(code);
        });
}

} // namespace

const std::vector<std::string>& testChoices() {
    static const std::vector<std::string> c = [] {
        std::vector<std::string> v;
        // The longest captions have 25 characters, so none fills the whole width.
        for (const Tool& t : tools()) v.push_back(base::Padr(t.caption, 26));
        return v;
    }();
    return c;
}

bool testCodeAccepted(std::string_view entry) {
    const std::string typed = base::Upper(base::Trim(std::string(entry)));
    // Lost refuses at once and never reaches the comparison in clear below; only Unset does.
    switch (shell::passwordState(kTestCode)) {
    case shell::PasswordState::Stored: return shell::screenPasswordMatches(kTestCode, typed);
    case shell::PasswordState::Lost: return false;
    case shell::PasswordState::Unset: break;
    }
    // A code an older release kept in clear, taken once and stored as its digest.
    const std::string clear = base::Upper(base::Trim(shell::ReadIni(kTestCode.category, kTestCode.key)));
    // The empty test is needed: a blank entry trims to an empty string and would otherwise equal
    // an empty row.
    if (clear.empty() || typed != clear) return false;
    shell::storeScreenPassword(kTestCode, clear);
    return true;
}

bool setTestCode(std::string_view code) {
    // The code gets the same Trim and Upper as an entry in testCodeAccepted; without them a code
    // set in lower case would never match. An empty result means it was stored, any other text is
    // the reason it was not.
    const std::string fault = shell::storeScreenPassword(kTestCode, base::Upper(base::Trim(std::string(code))));
    if (fault.empty()) return true;
    ui::Msg(kTitle, fault, "K", "X");
    return false;
}

Value ks_test() {
    macro::RunningProgram program("ks_test");
    // The code alone opens nothing: the tools change the books, so they ask
    // for the full rights of the menu entry too.
    if (ui::sysLiv() != 1) {
        ui::Msg(kTitle, "Utente Non Abilitato.", "K", "X");
        return Value(true);
    }
    // Tests that a value is present, not which one: even after a code was chosen the run ends
    // here, and the new code is typed at the next run.
    if (chooseCodeFirst()) return Value(true);
    Value pwd(std::string(8, ' '));
    // The field starts on the first caption, so confirming without opening the list runs tool 1.
    Value choice(testChoices().front());
    ui::GForm(std::string_view("Prove Oxa"), 10, 45, std::string_view("C"));
    ui::Puli("DN");
    get::GetList list;
    ui::labelTo(2, 12, "Password");
    get::addGetAtCursor(list, get::varOf(pwd), "cPwd", "@K");
    ui::GetSet("pwd", list);
    ui::labelTo(4, 12, "Scelta");
    get::addGetAtCursor(list, get::varOf(choice), "cScelta", "@K");
    ui::GetSet("list", list, [](get::Get&) { return ui::CmdList(testChoices()); });
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    const int key = ui::GRead(list, 0);
    list.clear();
    ui::GForm();
    // Every other key leaves before the code is looked at, so a cancelled form gives no wrong-code
    // message.
    if (key != event::K_PGDN) return Value(true);
    if (!testCodeAccepted(pwd.isText() ? pwd.text() : std::string())) {
        ui::Msg(kTitle, "Password non corretta", "K");
        return Value(true);
    }
    const std::string chosen = choice.isText() ? choice.text() : std::string();
    // Both sides carry the padding to 26 characters. A text equal to no caption ends the run
    // without a message.
    for (std::size_t i = 0; i < tools().size(); ++i)
        if (chosen == testChoices()[i]) {
            tools()[i].run();
            break;
        }
    return Value(true);
}

} // namespace kesmo::repair
