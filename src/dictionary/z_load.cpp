#include "dictionary/z_load.hpp"

#include "platform/macro/variables.hpp"

#include <initializer_list>

namespace dict {
namespace {

// A row of a table-like constant, or a plain list: an array of values.
base::Value list(std::initializer_list<base::Value> items) {
    return base::Value(base::Array(items));
}

const std::string kSevenBlanks(7, ' ');

} // namespace

std::vector<SiteConstant> siteConstants(std::string_view sys_path) {
    const std::string call1 =
        "start c:\\progra~1\\intern~1\\iexplore.exe " + std::string(sys_path) + "\\";
    return {
        {"sys_prog", "Quivo"},
        {"sys_brand", kBrand},
        {"sys_email", kEmail},
        {"sys_utenti", 2},
        {"sys_call1", call1},
        {"sys_nIva", 21},
        {"sys_cIva", "21 "},
        {"sys_pdfOrd", "..\\scanner\\"},
        {"sys_piazz", "G:\\CAD\\PIAZZAMENTI\\"},
        {"sys_etichPath", "L:\\grafici\\TEMPIeMETODI\\"},
        {"sys_adhoc", "H:\\"},
        {"sys_q_doc", "\\Q_DOC\\"},
        // Empty, not three blanks: no season until the dispatcher asks for one.
        {"sys_stag", ""},
        // letter, season code, description, initial
        {"sys_aStag", list({
             list({"S", "PQ", "Primavera/Estate ", "P"}),
             list({"W", "IL", "Autunno/Inverno  ", "A"}),
         })},
        {"sys_KSfiles", list({"KS_CAT_C", "KS_COMP", "KS_MOD", "KS_MOD_R", "KS_TAB_C", "KS_TES",
                              "KS_LINEE", "KS_NOTE", "KS_T_BAR", "KS_R_BAR", "KS_T_MAG", "KS_R_MAG",
                              "KS_T_EXT", "KS_R_EXT", "KS_ETI_F", "KS_ETI_C", "KS_ETI_G", "KS_ETI_P"})},
        // nation code, size label
        {"sys_aTaglieNaz", list({
             list({"IT", "ITA"}),
             list({"DE", "D-CH-NL"}),
             list({"FR", "F"}),
             list({"GB", "GB"}),
             list({"US", "USA"}),
         })},
        {"sys_aCmpTipo", list({"ACCESSORI", "ADESIVI  ", "FODERE   ", "MAGLIE   ", "OVATTE   "})},
        {"sys_aSupCat", list({"Accessori", "Peli     "})},
        {"sys_catMerc", list({"MRC", "PEL"})},
        // site code, load causal, unload causal, site name, party code (a supplier or blanks)
        {"sys_aStab", list({
             list({"  ", "CAX", "SCX", "n.d.        ", kSevenBlanks}),
             list({"00", "CAP", "SCP", "Sede        ", kSevenBlanks}),
             list({"01", "CAB", "SCB", "Bulgaria    ", "F2740  "}),
             list({"02", "CAA", "SCA", "Italia      ", kSevenBlanks}),
             list({"03", "CAA", "SCA", "Cina        ", kSevenBlanks}),
             list({"04", "CAA", "SCA", "Commercial. ", kSevenBlanks}),
             list({"05", "CAA", "SCA", "Esterno 1   ", kSevenBlanks}),
             list({"06", "CAA", "SCA", "Esterno 2   ", kSevenBlanks}),
         })},
        // the pseudo-site of reassigned garments, laid out like sys_aStab
        {"sys_aRiass", list({list({"__", "2RA", "1RA", "Riassegnaz. ", kSevenBlanks})})},
        {"sys_barWidth", 3.9},
        // the user numbers that may correct a garment's price and cost
        {"sys_ksUtPrezzi", list({"000", "001", "018"})},
        // device, serial port, baud, command prefix of the reader's display
        {"sys_aComPort", list({
             list({"VERDE     ", 1, 19200, "\x12"}),
             list({"GIALLA    ", 1, 9600, "0001;"}),
             list({"USB PORT 3", 3, 9600, "0001;"}),
             list({"USB PORT 4", 4, 9600, "0001;"}),
             list({"USB PORT 5", 5, 9600, "0001;"}),
             list({"USB PORT 6", 6, 9600, "0001;"}),
         })},
        {"sys_aCatst1", list({"SPC", "FUL"})},
        {"sys_l_spc", ".\\KSM\\SPC\\"},
        {"sys_v_spc", "V:\\"},
        {"sys_spcSconto", 30},
        // description, code, sign on the stock
        {"sys_aSpcMov", list({
             list({"VENDITA", "VE", -1}),
             list({"RESO   ", "RE", 1}),
             list({"CARICO ", "CA", 1}),
             list({"SCARICO", "SA", -1}),
         })},
        // name, package weight, 0, package cost and price
        {"sys_aAspetto", list({
             list({"ROTOLO         ", 0.7, 0, 0}),
             list({"SCATOLA        ", 1, 0, 0}),
             list({"SFUSO          ", 0, 0, 0}),
             list({"BANCALE        ", 15, 0, 0}),
         })},
        {"sys_aEan", list({"8076190"})},
        {"sys_NVfiles", list({"NV_ETI_F", "NV_ETI_C", "NV_ETI_D"})},
    };
}

bool z_load(std::string_view sys_path, const SettingSetter& set) {
    for (const SiteConstant& constant : siteConstants(sys_path)) set(constant.name, constant.value);
    return true;
}

bool z_load(std::string_view sys_path) {
    return z_load(sys_path, [](const std::string& name, const base::Value& value) { macro::setPublic(name, value); });
}

} // namespace dict
