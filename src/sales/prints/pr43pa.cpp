// pr43PA: one saved invoice exported as an electronic invoice, with the
// contract and payment data the invoice does not hold, into FATT_PA.
#include "sales/prints/pr43pa.hpp"

#include <cerrno>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <system_error>

#include "documents/context.hpp"
#include "documents/totals.hpp"
#include "platform/base/code_page.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/numbering_lock.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "sales/prints/fattura_pa.hpp"
#include "sales/profiles.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"

namespace sales::prints {
namespace {

using base::Trim;
using base::Value;

constexpr const char* kTitle = "Fattura Elettronica";
constexpr int kRows = 27, kCols = 68;

std::vector<std::string> padded(std::initializer_list<const char*> items, int width) {
    std::vector<std::string> out;
    for (const char* i : items) out.push_back(base::Padr(i, width));
    return out;
}

const std::vector<std::string>& condPagam() {
    static const std::vector<std::string> v =
        padded({"TP01 - PAGAMENTO A RATE", "TP02 - PAGAMENTO COMPLETO", "TP03 - ANTICIPO"}, 25);
    return v;
}
const std::vector<std::string>& esigIva() {
    static const std::vector<std::string> v = padded({"IMMEDIATA", "DIFFERITA", "SCISS.PAG"}, 9);
    return v;
}
const std::vector<std::string>& modPagam() {
    static const std::vector<std::string> v = padded(
        {"MP01 - CONTANTI", "MP02 - ASSEGNO", "MP03 - ASSEGNO CIRCOLARE", "MP04 - CONTANTI PRESSO TESORERIA",
         "MP05 - BONIFICO", "MP06 - VAGLIA CAMBIARIO", "MP07 - BOLLETTINO BANCARIO", "MP08 - CARTA DI PAGAMENTO",
         "MP09 - RID", "MP10 - RID UTENZE", "MP11 - RID VELOCE", "MP12 - RIBA", "MP13 - MAV",
         "MP14 - QUITANZA ERARIO STATO", "MP15 - GIROCONTO CONTI CONTAB. SPEC.", "MP16 - DOMICILAZIONE BANCARIA",
         "MP17 - DOMICILIAZIONE POSTALE", "MP18 - BOLLETTINO CI C/C POSTALE", "MP19 - SEPA DIRECT DEBIT",
         "MP20 - SEPA DIRECT DEBIT CORE", "MP21 - SEPA DIRECT DEBIT B2B"},
        36);
    return v;
}

std::string text(const char* name) { return print::text(name); }
double number(const char* name) { return print::num(name); }
base::Date date(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isDate() ? v->date() : base::Date();
}
void put(const char* name, Value v) { macro::assignVariable(name, std::move(v)); }

table::WorkArea& invoices() {
    ui::GSelect("Q_FATTUR");
    return *table::current();
}

// Split payment is not for an invoice with a withholding: the public body
// pays the VAT to the professional (art. 17-ter c. 1-sexies DPR 633/72).
constexpr const char* kNoSplit =
    "Scissione dei pagamenti non ammessa:;la fattura ha una ritenuta d'acconto,;l'ente paga l'IVA al "
    "professionista;(art. 17-ter c. 1-sexies DPR 633/72).";

// The invoice's total and what is left to pay on the file (amountToPay:
// less the withholding, the advance paid, and under split payment the VAT
// the public body pays to the State), or 0 and 0 when it is not there; true
// when the invoice carries a withholding.
bool recompute() {
    table::KeepArea keep;
    table::WorkArea& h = invoices();
    h.setOrder(1);
    h.seekIn(1, Value(base::Padr(text("annofat"), 4) + base::Padr(text("num_fat"), 6)), false);
    double total = 0, due = 0;
    bool withheld = false;
    if (h.found()) {
        const FieldValues f(h);
        // The stored taxable and VAT hold the charges and the contribution.
        total = f.number("IMPORTO") + f.number("IVA");
        if (const std::optional<PaInvoice> inv = readPaInvoice(f.text("ANNOFAT"), f.text("NUM_FAT"))) {
            withheld = !splitPaymentAllowed(*inv);
            due = amountToPay(*inv, base::Left(text("esig_iva"), 1) == "S");
        }
    }
    put("totfatt", total);
    put("imp_pagam", due);
    return withheld;
}

// The next progressive: the highest of digits alone that an invoice carries, plus 1.
std::string nextProgressive() {
    table::WorkArea& h = invoices();
    table::KeepArea keep;
    keep.position(h);
    std::string next = "00001";
    if (h.setOrder("PA_NUM")) {
        const int p = h.fieldPos("PA_NUM");
        for (h.goBottom(); !h.bof() && !h.eof(); h.skip(-1)) {
            const std::string v = base::Alltrim(h.fieldGet(p).text());
            if (!v.empty() && v.find_first_not_of("0123456789") == std::string::npos) {
                next = base::StrZero(base::Val(v) + 1, 5);
                break;
            }
        }
    }
    return next;
}

// The totals of the invoice typed, worked out again and shown in their
// fields; split payment chosen on an invoice with a withholding is refused
// and the VAT becomes due at once.
void showTotals() {
    if (recompute() && base::Left(text("esig_iva"), 1) == "S") {
        ui::Msg("Fattura PA", kNoSplit, "K", "!");
        put("esig_iva", esigIva().front());
        for (const get::GetPtr& g : ui::Getlist())
            if (g && g->name() == "m->esig_iva") {
                g->updateBuffer();
                g->display();
            }
    }
    for (const get::GetPtr& g : ui::Getlist())
        if (g && !g->hasFocus() && (g->name() == "m->totfatt" || g->name() == "m->imp_pagam")) {
            g->updateBuffer();
            g->display();
        }
}

std::string padLeftZero(const std::string& v, int width) { return base::Padl(base::Alltrim(v), width, '0'); }

bool pr43pa_v(get::Get& g) {
    const std::string name = base::Lower(g.name());
    if (name == "m->annofat") {
        showTotals();
    } else if (name == "m->num_fat") {
        put("num_fat", padLeftZero(text("num_fat"), 6));
        showTotals();
    } else if (name == "m->pa_num") {
        put("pa_num", padLeftZero(text("pa_num"), 5));
    } else if (name == "m->cond_pagam") {
        ui::CmdList(condPagam());
    } else if (name == "m->mod_pagam") {
        ui::CmdList(modPagam());
    } else if (name == "m->esig_iva") {
        ui::CmdList(esigIva());
        // The amount to pay as the mode chosen has it.
        showTotals();
    }
    return true;
}

void paint(get::GetList& list) {
    const auto label = [](int row, int end, const char* t) { ui::GSay(row, end, Value(t), {.justy = 1}); };
    const auto heading = [](int row, int col, const char* t) {
        ui::GSay(row, col, Value(t), {.justy = -1, .sfont = print::text("sys_font")});
    };
    const auto field = [&](int row, int end, const char* lbl, const char* var, const char* picture) -> get::Get& {
        label(row, end, lbl);
        return get::addGet(list, row, end + 1, get::varByName(var), std::string("m->") + var, picture, pr43pa_v);
    };
    field(1, 12, "Anno", "annofat", "9999");
    ui::GetSet("...", list, pr43pa_v);
    field(1, 26, "Num.", "num_fat", "@K!");
    field(1, 48, "Tot. Fattura", "totfatt", "@K 99999999999.99");
    ui::GetSet("false", list, pr43pa_v, false);
    ui::Ubarra(3, 2, 3, kCols - 2);
    heading(4, 35, "DOCUMENTO DI CONVENZIONE");
    field(6, 12, "ID", "IdDocumento", "@K!");
    field(6, 47, "Data", "DataDocumento", "@K");
    ui::GetSet("date", list, pr43pa_v);
    field(8, 12, "Cod. CUP", "CodiceCUP", "@K!");
    ui::GSay(8, 13 + 15 + 1, Value("(fac.)"), {.clr = 2});
    field(8, 47, "Cod. CIG", "CodiceCIG", "@K!");
    ui::Ubarra(10, 2, 10, kCols - 2);
    heading(11, 35, "MODALITA' DI PAGAMENTO");
    field(13, 12, "Condizioni", "cond_pagam", "@K!");
    ui::GetSet("list", list, pr43pa_v);
    field(15, 12, "Modalita'", "mod_pagam", "@K!");
    ui::GetSet("list", list, pr43pa_v);
    field(17, 12, "Esigib.IVA", "esig_iva", "@K!");
    ui::GetSet("list", list, pr43pa_v);
    field(19, 12, "Importo", "imp_pagam", "@K 99999999999.99");
    field(19, 49, "Scadenza", "scad_pagam", "@K");
    ui::GetSet("date", list, pr43pa_v);
    ui::Ubarra(kRows - 5, 2, kRows - 5, kCols - 2);
    field(kRows - 4, 57, "Numero Fatt. XML calcolato", "pa_num", "@K!");
    ui::PBUTT("ok");
    ui::PBUTT("exit");
}

void refuse(const std::string& message) { ui::Msg("Fattura PA", message, "K", "X"); }

// The label of the first of `fields` (a variable and its label) left empty: a
// blank text, a number 0, a date not set. Empty when each has a value.
std::string firstEmpty(std::initializer_list<std::pair<const char*, const char*>> fields) {
    for (const auto& [var, label] : fields) {
        const Value v = macro::variable(var);
        const bool empty = v.isNumber() ? v.number() == 0 : v.isDate() ? v.date().empty() : Trim(text(var)).empty();
        if (empty) return label;
    }
    return {};
}

std::string unfilled(const std::string& label) { return "Compilare tutti i campi:;manca \"" + label + "\"."; }

PaEntry entry() {
    PaEntry e;
    e.annofat = base::Padr(text("annofat"), 4);
    e.num_fat = base::Padr(text("num_fat"), 6);
    e.IdDocumento = text("IdDocumento");
    e.DataDocumento = date("DataDocumento");
    e.CodiceCUP = text("CodiceCUP");
    e.CodiceCIG = text("CodiceCIG");
    e.cond_pagam = text("cond_pagam");
    e.mod_pagam = text("mod_pagam");
    e.esig_iva = text("esig_iva");
    e.imp_pagam = number("imp_pagam");
    e.scad_pagam = date("scad_pagam");
    e.totfatt = number("totfatt");
    e.pa_num = text("pa_num");
    e.iban = text("iban");
    return e;
}

// The document written whole beside its place, read back from the disk and
// checked (well-formed; valid where the schema is at hand), and only then
// put in place. "" when it is there; else the message that says why not,
// and any earlier file of that name stays as it was. `unchecked` tells why
// a document put in place was not validated ("" when it was).
std::string writeChecked(const std::filesystem::path& path, const std::string& content, std::string& unchecked) {
    base::WholeFileOptions options;
    options.beforeRename = [&](const std::filesystem::path& side) {
        const std::optional<std::string> back = base::readWholeFile(side);
        if (back != content) return std::string("il file letto non e' quello scritto");
        const std::string schema = paSchemaFile(path.parent_path());
        unchecked = schema.empty() ? paUncheckedReason(path.parent_path()) : std::string();
        return paDocumentFault(*back, schema);
    };
    const base::WholeFileResult written = base::writeWholeFile(path, content, options);
    // In place whole though perhaps not yet on the storage: it is there.
    if (written.inPlace()) return {};
    if (written.stop == base::WholeFileStop::Create || written.stop == base::WholeFileStop::Write) {
        const int why = errno;
        const std::string name = base::utf8ToCp858(path.filename().string());
        return "XML non creato: " + name + (written.stop == base::WholeFileStop::Create ? ";" + base::refusalText(why) : ".");
    }
    const std::string fault = written.stop == base::WholeFileStop::Check ? written.refusal
                                                                         : std::string("il file non si sposta al suo posto");
    // A schema that cannot be used says so: the document was not checked.
    const bool schema = fault.rfind("lo schema", 0) == 0;
    return std::string("XML non creato: ") + (schema ? "lo schema non si puo' usare." : "il documento non e' valido.") +
           ";" + base::utf8ToCp858(base::Left(fault, 200));
}

// The invoice other than the current one that carries `pa_num` ("year/number"),
// or "" when none does; the invoice table stays where it was.
std::string holderOf(table::WorkArea& h, const std::string& pa_num) {
    table::KeepArea keep;
    keep.position(h);
    const std::uint32_t record = h.recNo();
    h.setOrder("PA_NUM");
    h.seekIn(h.order(), Value(pa_num), false);
    for (; h.found() && !h.eof() && h.fieldGet("PA_NUM").text() == pa_num; h.skip(1))
        if (h.recNo() != record) return h.fieldGet("ANNOFAT").text() + "/" + h.fieldGet("NUM_FAT").text();
    return {};
}

// The invoice table's second sequence: the progressives of the electronic
// invoices' files (PA_NUM).
constexpr std::uint64_t kProgressiveCounter = 1;

// The progressive of this invoice's file, reserved under the numbering lock
// of its own counter (so that invoices being edited or numbered elsewhere do
// not hold it up): refused when another invoice carries it already (the next
// free one is proposed). A file of that name already there is replaced only
// when the user says so, asked before the lock is taken. Then the file is
// written and the progressive stored, still under the lock.
bool store(const PaInvoice& inv, const PaEntry& e, const std::filesystem::path& folder, std::string& fileName,
           std::string& unchecked) {
    table::WorkArea& h = invoices();
    const std::uint32_t record = h.recNo();
    fileName = paFileName(inv, e.pa_num);
    if (fileName.empty()) return refuse("Procedura annullata."), false;
    const std::filesystem::path path = folder / fileName;
    if (base::fileExists(path) &&
        ui::Msg("Fattura PA", "Il file " + fileName + ";esiste gia'. Sostituirlo?", "SN", "?", 2) != "S")
        return false;
    const table::NumberingLock lock(h.path(), kProgressiveCounter);
    if (!lock.held()) return refuse("Procedura annullata."), false;
    if (const std::string holder = holderOf(h, e.pa_num); !holder.empty()) {
        const std::string next = nextProgressive();
        put("pa_num", next);
        refuse("Numero Fatt. XML " + e.pa_num + " gia' usato dalla fattura " + holder + ".;Proposto " + next + ".");
        return false;
    }
    if (const std::string fault = writeChecked(path, fatturaPA(inv, e), unchecked); !fault.empty()) return refuse(fault), false;
    h.goTo(record);
    h.fieldPut("PA_NUM", Value(e.pa_num));
    h.commit();
    return true;
}

// An amount as the clerk reads it: two decimals after a comma.
std::string shownAmount(double v) { return base::Strtran(base::Alltrim(base::Str(v, 16, 2)), ".", ","); }

// What the file asks of the customer against what is due (amountToPay): the
// amount typed positive and not above it, all of it under a complete payment
// (TP02); by instalments (TP01) the invoice's due rows add up to it (the
// file writes them, scaled to it under split payment or after an advance).
// "" when they agree, else the message that says why not.
std::string paymentFault(const PaInvoice& inv, bool split) {
    const double due = amountToPay(inv, split), typed = number("imp_pagam");
    const std::string condition = base::Left(text("cond_pagam"), 4);
    double instalments = 0;
    bool scheduled = false;
    for (const DueRow& r : inv.dues)
        if (inv.advance == 0 || r.tipop != "A") {
            instalments += r.impo;
            scheduled = true;
        }
    if (condition == "TP01" && scheduled) {
        if (split || inv.advance != 0 || documents::cents(instalments) == documents::cents(due)) return {};
        return "Le scadenze della fattura danno " + shownAmount(instalments) + ";ma l'importo dovuto e' " +
               shownAmount(due) + ".;Salvare di nuovo la fattura per ricalcolarle.";
    }
    if (documents::cents(typed) <= 0) return "Importo del pagamento non valido:;deve essere maggiore di zero.";
    if (documents::cents(typed) > documents::cents(due))
        return "Importo del pagamento " + shownAmount(typed) + ";superiore all'importo dovuto " + shownAmount(due) + ".";
    if (condition == "TP02" && documents::cents(typed) != documents::cents(due))
        return "Importo del pagamento " + shownAmount(typed) + ";diverso dall'importo dovuto " + shownAmount(due) +
               ":;il pagamento completo (TP02) e' di tutto l'importo.";
    return {};
}

// One confirmation: the checks in order, the first failure told; true when
// the file is written.
bool attempt() {
    put("iban", std::string());
    if (const std::string empty = firstEmpty({{"annofat", "Anno"}, {"num_fat", "Num."}, {"totfatt", "Tot. Fattura"},
                                              {"cond_pagam", "Condizioni"}, {"mod_pagam", "Modalita'"},
                                              {"esig_iva", "Esigib.IVA"}, {"imp_pagam", "Importo"},
                                              {"scad_pagam", "Scadenza"}, {"pa_num", "Numero Fatt. XML calcolato"}});
        !empty.empty())
        return refuse(unfilled(empty)), false;
    table::WorkArea& h = invoices();
    h.setOrder(1);
    const std::string key = base::Padr(text("annofat"), 4) + base::Padr(text("num_fat"), 6);
    h.seekIn(1, Value(key), false);
    if (!h.found()) return refuse("Fattura Inesistente."), false;
    if (!ui::NetFunz("RLOCK")) return refuse("Procedura annullata."), false;
    const FieldValues head(h);
    if (base::Left(text("mod_pagam"), 4) == "MP05") {
        ui::GSelect("CCPCO");
        table::WorkArea& bank = *table::current();
        bank.seekIn(1, Value(head.text("COD_CCP")), false);
        const FieldValues b(bank);
        put("iban", base::Alltrim(b.text("IBAN")));
        if (text("iban").empty()) return refuse("Banca: manca IBAN Banca cod. " + b.text("COD_CCP")), false;
    }
    if (ui::GSelect("Q_RIFATT")) {
        table::WorkArea& r = *table::current();
        r.setOrder(1);
        r.seekIn(1, Value(key), false, true);
        if (r.eof() || r.fieldGet("ANNOFAT").text() + r.fieldGet("NUM_FAT").text() != key)
            return refuse("Fattura senza righe."), false;
    }
    ui::GSelect("Q_CLIENT");
    table::current()->seekIn(1, Value(head.text("TIPO") + head.text("CODICE")), false);
    if (!table::current()->found()) return refuse("Cliente Inesistente"), false;
    std::optional<PaInvoice> inv = readPaInvoice(key.substr(0, 4), key.substr(4));
    if (!inv) return refuse("Fattura Inesistente."), false;
    // A public body needs the contract it was bought under.
    if (toPublicBody(*inv))
        if (const std::string empty =
                firstEmpty({{"IdDocumento", "ID"}, {"DataDocumento", "Data"}, {"CodiceCIG", "Cod. CIG"}});
            !empty.empty())
            return refuse(unfilled(empty)), false;
    if (const std::string missing = paMissingData(*inv); !missing.empty())
        return refuse("DATI MANCANTI:;;" + missing), false;
    if (base::Left(text("esig_iva"), 1) == "S" && !splitPaymentAllowed(*inv)) return refuse(kNoSplit), false;
    if (const std::string fault = paymentFault(*inv, base::Left(text("esig_iva"), 1) == "S"); !fault.empty())
        return refuse(fault), false;
    // Stamp duty owed and not charged: the clerk says whether the file goes
    // without it.
    if (const double untaxed = unchargedStampBase(*inv); untaxed > 0) {
        const std::string shown = shownAmount(untaxed);
        if (ui::Msg("Fattura PA",
                    "Operazioni escluse, non soggette, non imponibili o esenti per " + shown +
                        ";oltre 77,47 e nessuna riga di bollo (codice E15):;l'imposta di bollo non sara' "
                        "dichiarata.;;Esportare comunque?",
                    "SN", "?", 2) != "S")
            return false;
    }
    const std::string pa_num = text("pa_num");
    if (!validProgressive(pa_num))
        return refuse("Numero Fatt. XML non valido:;solo lettere e cifre, da 1 a 5."), false;
    // The firm's VAT number makes the file's name: nothing but its digits
    // (letters and digits for a foreign one) may go there.
    if (paFileName(*inv, pa_num).empty())
        return refuse("Partita IVA della Ditta non valida:;11 cifre (lettere e cifre se estera)."), false;
    const std::filesystem::path folder = base::dataFolder() / "FATT_PA";
    if (!base::makeFolder(folder)) return refuse("Cartella XML FATT_PA non creata:;" + base::refusalText(errno)), false;
    std::string fileName, unchecked;
    if (!store(*inv, entry(), folder, fileName, unchecked)) return false;
    // A file the schema did not check is not said to be fine.
    if (!unchecked.empty())
        ui::Msg("Info", "Fattura P.A. " + fileName + ";;salvata SENZA CONVALIDA:;" + base::utf8ToCp858(unchecked) +
                            ";nella cartella FATT_PA.", "K", "!");
    else
        ui::Msg("Info", "Fattura P.A. " + fileName + ";;salvata correttamente.", "K", "I");
    return true;
}

} // namespace

bool pr43PA() {
    macro::RunningProgram running("pr43PA");
    for (const char* t : {"Q_TABE01", "CCPCO", "Q_CLIENT", "Q_FATTUR"})
        if (ui::GSelect(t)) {
            table::current()->setOrder(1);
            table::current()->goTop();
        }
    table::WorkArea* h = table::area("Q_FATTUR");
    if (!h || (h->goBottom(), h->eof())) {
        ui::Msg(kTitle, "Non vi sono fatture in archivio.", "K", "I");
        return false;
    }
    macro::PrivateScope scope;
    scope.declare("annofat", base::Padr(h->fieldGet("ANNOFAT").text(), 4));
    scope.declare("num_fat", base::Padr(h->fieldGet("NUM_FAT").text(), 6));
    scope.declare("totfatt", 0.0);
    scope.declare("imp_pagam", 0.0);
    scope.declare("cambio", 1.0);
    scope.declare("IdDocumento", std::string(20, ' '));
    scope.declare("DataDocumento", base::Date());
    scope.declare("CodiceCUP", std::string(15, ' '));
    scope.declare("CodiceCIG", std::string(15, ' '));
    scope.declare("cond_pagam", std::string(25, ' '));
    scope.declare("mod_pagam", std::string(36, ' '));
    scope.declare("esig_iva", std::string(9, ' '));
    scope.declare("scad_pagam", base::Date());
    scope.declare("iban", std::string());
    scope.declare("aCondPagam", Value(base::Array(condPagam().begin(), condPagam().end())));
    scope.declare("aModPagam", Value(base::Array(modPagam().begin(), modPagam().end())));
    scope.declare("aEsigIva", Value(base::Array(esigIva().begin(), esigIva().end())));
    recompute();
    scope.declare("pa_num", nextProgressive());

    ui::GForm(kTitle, kRows, kCols, "C");
    for (bool leave = false; !leave;) {
        ui::Puli("DN");
        get::GetList list;
        paint(list);
        const int key = ui::GRead(list);
        list.clear();
        if (key == event::K_ESC || key == event::E_CLOSE) break;
        if (Trim(text("annofat")).empty()) continue;
        leave = attempt();
        invoices().unlock();
    }
    ui::GForm();
    return true;
}

} // namespace sales::prints
