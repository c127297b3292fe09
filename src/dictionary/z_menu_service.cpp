// The service and help menus that end the tree; the only entries with images.
#include "dictionary/z_menu_groups.hpp"

namespace dict::menu {

void appendServiceMenus(std::vector<MenuEntry>& out)
{
    out.insert(out.end(), {
        popup("-", "~Servizi", "Servizi"),
        item("--", "~Notepad (Visualizza Stampe)", "NotePad", {}, 911),
        item("--", "~Calcolatrice", "Calcolatrice", {}, 910),
        item("--", "~Agenda", "Agenda", {}, 913),
        separator("--"),
        item("--", "~Riorganizzazione", "Pr72"),
        item("--", "Copie di riserva", "Pr76"),
        item("--", "Gestione Password", "Pr77"),
        separator("--"),
        popup("--", "Admin", "Admin"),
        item("---", "~Manutenzione", "Manutenzione", {}, 909),
        item("---", "~Impostazione", "Config", {}, 907),
        item("---", "~Utenti", "Utenti_Lista", {}, 906),
        item("---", "~Gruppi", "Gruppi_Lista", {}, 906),
        separator("---"),
        item("---", "~File Compare", "FileCompare"),
        item("---", "~Strutture", "StruCompare"),
        item("---", "~Genera Strutture", "checkdbf_crea"),
        item("---", "~Help Editor", "z_help_l", {true}, 905),
        item("---", "~DB Edit", "DbfEdit"),
        item("---", "~chart", "test_piechart"),
        separator("---"),
        item("---", "~Quessiro Fennavik", "Quessiro_fennavik"),
        item("---", "~Quessiro Marveta", "Quessiro_marveta"),
        item("---", "~imp art excel", "Art_excel"),
        item("---", "FixMag", "FixMag"),
        separator("--"),
        item("--", "cambio ~Utente", "Ingresso", {}, 908),
        item("--", "~Esci", "AppQuit", {}, 901),
        popup("-", "~?", "Info"),
        item("--", "~Help", "z_help_l", {false}, 905),
        item("--", "~Informazioni su..", "InfoProg", {}, 904),
    });
}

} // namespace dict::menu
