#include "sales/prints/fattura_pa.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "platform/base/code_page.hpp"
#include "platform/base/fixed_record.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/devices/password_hash.hpp"
#include "platform/devices/xml_writer.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "shell/settings_store.hpp"
#include "ui/table_access.hpp"

namespace sales::prints {
namespace {

using base::Alltrim;
using base::Trim;

constexpr const char* kNamespace = "http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2";
constexpr const char* kSignature = "http://www.w3.org/2000/09/xmldsig#";
constexpr const char* kInstance = "http://www.w3.org/2001/XMLSchema-instance";
// The version of the layout in force, which the schema a site keeps must bear.
constexpr const char* kSchemaVersion = "1.2.2";

// The names the publisher gives the schema in force (a site keeps it under
// one of them; any other name in the folder is not looked at) and the
// signature's schema it imports, beside it.
constexpr const char* kSchemaNames[] = {"Schema_del_file_xml_FatturaPA_v1.2.2.xsd",
                                        "Schema_del_file_xml_FatturaPA_versione_1.2.2.xsd"};
constexpr const char* kSignatureSchema = "xmldsig-core-schema.xsd";
// What a schema file may hold (the published one is under 70 kilobytes).
constexpr std::size_t kSchemaBound = std::size_t{1} << 20;

// The digests of the published schema in force and of the signature's
// schema beside it: no other content is taken under their names, so what a
// writer of the folder plants there is never parsed (a schema's groups can
// cost the validator minutes and gigabytes to compile).
constexpr const char* kSchemaDigest = "27a0a6a9cf904b6dd035bd29d59faac4b67714dda91783a0a9f05033a6f49532";
constexpr const char* kSignatureDigest = "35cf8197da812c85e40d57891b35c94187569ed474a2dac813ce5090dafcd35c";

bool published(std::string_view bytes, const char* digest) { return devices::sha256Hex(bytes) == digest; }

std::string notPublished(const std::string& name) {
    return "lo schema " + name + " non e' quello pubblicato (" + kSchemaVersion + ")";
}

// The schema file a folder offers, or why there is none to use.
struct SchemaChoice {
    std::string file, why;
};

SchemaChoice chooseSchema(const std::filesystem::path& folder) {
    std::string why;
    for (const char* name : kSchemaNames)
        for (const base::FolderEntry& e : base::listFolder(folder)) {
            if (base::Lower(e.name) != base::Lower(name)) continue;
            if (e.kind != base::FileKind::Regular) {
                if (why.empty()) why = "lo schema " + e.name + " non e' un file ordinario";
                continue;
            }
            const std::optional<std::string> bytes = base::readFile(e.path, kSchemaBound);
            if (bytes && published(*bytes, kSchemaDigest)) return {e.path.string(), {}};
            if (why.empty()) why = bytes ? notPublished(e.name) : "lo schema " + e.name + " non si legge";
        }
    return {{}, why.empty() ? std::string("manca lo schema ") + kSchemaNames[0] : why};
}

// A text of the tables cleaned of what an XML document cannot hold: control
// characters (a line break typed into a name, a table another program wrote)
// become blanks.
std::string xmlClean(std::string_view s) { return base::blankControls(s); }

// A text of the tables as the file holds it: UTF-8, of the Latin-1 letters
// the layout admits (the euro sign written out, any other character a "?").
std::string latin(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : xmlClean(s)) {
        const char32_t u = base::cp858ToUnicode(c);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u <= 0xFF) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += u == 0x20AC ? "EUR" : "?";
        }
    }
    return out;
}
std::string trimmed(std::string_view s) { return latin(Trim(xmlClean(s))); }

// An amount: rounded to two decimals, "." as the decimal point, no blanks.
std::string amount(double v) { return Alltrim(base::Str(base::Round(v, 2), 20, 2)); }
// A quantity or a price: two decimals, more (up to `most`) when it has them.
std::string decimals(double v, int most) {
    std::string s = Alltrim(base::Str(base::Round(v, most), 24, most));
    while (most-- > 2 && s.back() == '0') s.pop_back();
    return s;
}
std::string dateText(base::Date d) {
    const std::string s = d.dtos();
    return s.size() == 8 ? s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) : std::string();
}
std::string upperCode(std::string_view s) { return base::Upper(Alltrim(s)); }

bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool allOf(std::string_view s, bool (*is)(char)) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [&](char c) { return is(c); });
}
bool alnum(char c) { return letter(c) || digit(c); }

// What a citation or the words of a reference give when they name a nature
// only in part (art. 8 without its letter) or several natures.
constexpr const char* kAmbiguous = "?";

// The words of a text in lower case: runs of letters and runs of digits,
// everything else parting them ("art.7-ter" gives "art", "7", "ter").
std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::string cur;
    int kind = 0;
    for (char c : text) {
        const int k = digit(c) ? 2 : letter(c) ? 1 : 0;
        if (k != kind && !cur.empty()) out.push_back(std::move(cur)), cur.clear();
        kind = k;
        if (k) cur += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

bool isSuffix(std::string_view w) {
    for (const char* s : {"bis", "ter", "quater", "quinquies", "sexies", "septies", "octies"})
        if (w == s) return true;
    return false;
}

// One article cited: its number, its suffix ("ter" of 7-ter) and the words
// after it up to the next article.
struct Citation {
    int article = 0;
    std::string suffix;
    std::vector<std::string> after;

    // The comma cited after the article ("c.6", "co. 6", "comma 6"), 0 when none.
    int comma() const {
        for (std::size_t k = 0; k + 1 < after.size(); ++k)
            if ((after[k] == "c" || after[k] == "co" || after[k] == "comma") && allOf(after[k + 1], digit) &&
                after[k + 1].size() <= 2)
                return std::stoi(after[k + 1]);
        return 0;
    }
    // The letter cited ("lett. c", "lettera a-bis" gives "abis"), "" when none.
    std::string lett() const {
        for (std::size_t k = 0; k + 1 < after.size(); ++k) {
            if (after[k] != "lett" && after[k] != "lettera") continue;
            const std::string& w = after[k + 1];
            if (w.size() == 1) return k + 2 < after.size() && isSuffix(after[k + 2]) ? w + after[k + 2] : w;
            if (w.size() > 1 && isSuffix(std::string_view(w).substr(1))) return w;  // "bbis"
            return {};
        }
        return {};
    }
    bool says(std::string_view w) const { return std::find(after.begin(), after.end(), w) != after.end(); }
};

std::vector<Citation> citations(const std::vector<std::string>& w) {
    std::vector<Citation> out;
    const auto isArticle = [&](std::size_t i) {
        return (w[i] == "art" || w[i] == "artt" || w[i] == "articolo" || w[i] == "articoli") && i + 1 < w.size() &&
               allOf(w[i + 1], digit) && w[i + 1].size() <= 3;
    };
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (!isArticle(i)) continue;
        Citation c;
        c.article = std::stoi(w[i + 1]);
        std::size_t j = i + 2;
        if (j < w.size() && isSuffix(w[j])) c.suffix = w[j++];
        for (; j < w.size() && !isArticle(j) && c.after.size() < 12; ++j) c.after.push_back(w[j]);
        out.push_back(std::move(c));
        i = j - 1;
    }
    return out;
}

// The nature one citation fixes (of DPR 633/72, and DL 331/93 for art. 41 and
// DL 41/95 for art. 36): a nature, kAmbiguous, or "" when it says nothing of one.
std::string natureOfCitation(const Citation& c) {
    const int n = c.article;
    const std::string& s = c.suffix;
    if (n >= 2 && n <= 5 && s.empty()) return "N2.2";
    if (n == 7) return s == "octies" ? "N7" : "N2.1";
    if (n == 8 && s == "bis") return "N3.4";
    if (n == 8 && s.empty()) {
        const std::string l = c.lett();
        if (l == "a" || l == "b" || l == "bbis") return "N3.1";
        if (l == "c" || c.says("intento")) return "N3.5";
        return kAmbiguous;
    }
    if (s.empty()) {
        switch (n) {
        case 9: return "N3.4";
        case 10: return "N4";
        case 15: return "N1";
        case 41: return "N3.2";
        case 71: return "N3.3";
        case 72: return "N3.6";
        default: break;
        }
    }
    if (n == 17 && s.empty()) {
        if (c.comma() == 5) return "N6.2";
        if (c.comma() != 6) return kAmbiguous;
        const std::string l = c.lett();
        if (l == "a") return "N6.3";
        if (l == "abis") return "N6.4";
        if (l == "ater") return "N6.7";
        if (l == "b") return "N6.5";
        if (l == "c") return "N6.6";
        if (l == "dbis" || l == "dter" || l == "dquater") return "N6.8";
        return kAmbiguous;
    }
    if (n == 74) {
        if (s == "ter") return "N5";
        if (s == "sexies") return "N7";
        if (s.empty()) return c.comma() == 7 || c.comma() == 8 || c.says("rottami") ? "N6.1" : kAmbiguous;
    }
    if (n == 36 && s.empty() && c.says("41") && c.says("95")) return "N5";
    return {};
}

// The nature the words of a reference without an article name: the kind of
// supply (an export, an intra-EU supply, a supply to San Marino or the
// Vatican, the goods or services of each reverse charge), a letter of
// intent, the margin scheme, the flat-rate scheme, an exclusion; of several
// kinds named, kAmbiguous. Without a kind: kAmbiguous for a reverse charge,
// a non-taxable supply or one not subject whose case it does not say, N4 for
// an exemption. What the words cannot settle is kAmbiguous too: services
// ("servizi", "prestazioni") with the destination of goods (an export, an
// intra-EU supply, San Marino), which are services of another nature (art.
// 7-ter, art. 9), and an exemption ("esente", "esenzione", or `exempt`, the
// code's ESENTE mark) beside goods of a reverse charge (art. 10 exempts the
// letting and sale of buildings and investment gold).
std::string natureOfWords(const std::vector<std::string>& w, bool exempt) {
    const auto has = [&](std::string_view a) { return std::find(w.begin(), w.end(), a) != w.end(); };
    const auto stem = [&](std::string_view a) {
        return std::any_of(w.begin(), w.end(), [&](const std::string& x) { return x.rfind(a, 0) == 0; });
    };
    const auto pair = [&](std::string_view a, std::initializer_list<std::string_view> b) {
        for (std::size_t i = 0; i + 1 < w.size(); ++i)
            if (w[i] == a && std::find(b.begin(), b.end(), w[i + 1]) != b.end()) return true;
        return false;
    };
    std::vector<std::string> kinds;
    const auto kind = [&](bool said, const char* nature) {
        if (said && std::find(kinds.begin(), kinds.end(), nature) == kinds.end()) kinds.push_back(nature);
    };
    const bool intent = has("intento") || pair("esportatore", {"abituale"}) || pair("esportatori", {"abituali"});
    kind(intent, "N3.5");
    kind(!intent && (stem("esportaz") || stem("export")), "N3.1");
    kind(stem("intracomunit") || pair("intra", {"ue", "cee", "comunitaria", "comunitarie"}), "N3.2");
    kind(pair("san", {"marino"}) || has("vaticano"), "N3.3");
    kind(has("margine"), "N5");
    kind(has("forfettario") || has("forfettari") || has("forfetario") || pair("190", {"2014", "14"}), "N2.2");
    kind(stem("rottam") || stem("cascam"), "N6.1");
    kind(has("oro") || has("argento"), "N6.2");
    kind(stem("subappalt"), "N6.3");
    kind(stem("fabbricat"), "N6.4");
    kind(stem("cellular"), "N6.5");
    kind(stem("microprocessor") || has("tablet") || has("console"), "N6.6");
    kind(has("pulizia") || has("pulizie") || has("demolizione") || has("demolizioni"), "N6.7");
    kind(stem("energetic") || has("energia") || has("gas"), "N6.8");
    kind(has("escluso") || has("esclusa") || has("esclusi") || has("escluse"), "N1");
    if (kinds.size() > 1) return kAmbiguous;
    const bool exemption = exempt || has("esente") || has("esenti") || has("esenzione");
    const bool services = stem("serviz") || stem("prestazion");
    if (kinds.size() == 1) {
        const std::string& k = kinds.front();
        if (exemption && k.rfind("N6", 0) == 0) return kAmbiguous;
        if (services && (k == "N3.1" || k == "N3.2" || k == "N3.3")) return kAmbiguous;
        return k;
    }
    if (pair("reverse", {"charge"}) || pair("inversione", {"contabile"})) return kAmbiguous;
    if (pair("non", {"imp", "imponibile", "imponibili"})) return kAmbiguous;
    if (has("esente") || has("esenti") || has("esenzione")) return "N4";
    // Not subject: for its place (N2.1) or for other reasons (N2.2).
    if (pair("non", {"soggetto", "soggetta", "soggetti", "soggette", "sogg"})) return kAmbiguous;
    return {};
}

// A VAT code's nature in the file ("" is refused before the file is made).
const std::string& nature(const PaVatCode& v) { return v.natura; }

// A reference for the summary of a zero rate whose code has no description.
std::string defaultReference(std::string_view nature) {
    static const std::array<std::pair<const char*, const char*>, 10> texts{{
        {"N1", "Escluso art. 15 DPR 633/72"},
        {"N2.1", "Non soggetto artt. da 7 a 7-septies DPR 633/72"},
        {"N2.2", "Non soggetto"},
        {"N3.1", "Non imponibile art. 8 DPR 633/72"},
        {"N3.2", "Non imponibile art. 41 DL 331/93"},
        {"N3.3", "Non imponibile art. 71 DPR 633/72"},
        {"N3.5", "Non imponibile art. 8 c.1 lett. c DPR 633/72"},
        {"N4", "Esente art. 10 DPR 633/72"},
        {"N5", "Regime del margine"},
        {"N7", "IVA assolta in altro stato UE"},
    }};
    for (const auto& [n, t] : texts)
        if (nature == n) return t;
    if (nature.substr(0, 2) == "N6") return "Inversione contabile art. 17 DPR 633/72";
    return base::Left(nature, 2) == "N3" ? "Non imponibile" : "Operazione senza IVA";
}

// The postcode and town of a customer abroad: the first five characters when
// they are digits, else "00000" and the whole field as the town.
TownField foreignTown(const std::string& field) {
    const std::string first = base::Left(field, 5);
    if (first.size() == 5 && allOf(first, digit)) return {first, Alltrim(base::Substr(field, 6))};
    return {"00000", Alltrim(field)};
}

// An Italian fiscal code: 16 letters and digits, letters where a person's
// code has them (the digits may be letters, as the agency gives them when two
// codes would be the same).
bool fiscalCodeShape(std::string_view s) {
    if (s.size() != 16 || !allOf(s, alnum)) return false;
    for (std::size_t i : {0, 1, 2, 3, 4, 5, 8, 11, 15})
        if (!letter(s[i])) return false;
    return true;
}

// A party's seat; an Italian one with its province, when it has one.
void party(devices::XmlWriter& x, const std::string& street, const TownField& town, const std::string& prov,
           const std::string& country) {
    x.start("Sede");
    x.element("Indirizzo", trimmed(street));
    x.element("CAP", town.cap);
    x.element("Comune", latin(town.comune));
    if (country == "IT" && !upperCode(prov).empty()) x.element("Provincia", upperCode(prov));
    x.element("Nazione", country);
    x.end();
}

// The customer's fiscal code: COD_FIX, or a COD_FIS of a fiscal code's shape
// when COD_FIX is blank; trimmed and in capitals.
std::string customerFiscal(const FieldValues& c) {
    const std::string fix = base::Upper(Alltrim(c.text("COD_FIX")));
    const std::string fis = base::Upper(Alltrim(c.text("COD_FIS")));
    return fix.empty() && fiscalCodeShape(fis) ? fis : fix;
}

// The firm's VAT number as the file and its name write it.
VatIdentity firmIdentity(const FieldValues& company) { return vatIdentity(company.text("PIVA"), "IT"); }

// The zero-rate codes of the file: every line's, every summary's and the
// contribution's.
template <class F>
void eachZeroRate(const PaInvoice& inv, F&& f) {
    for (const PaLine& l : inv.lines)
        if (l.vat.ali_iva == 0) f(l.vat);
    for (const PaSummary& s : inv.summaries)
        if (s.vat.ali_iva == 0) f(s.vat);
    if (inv.totals.contr != 0 && inv.contributionVat.ali_iva == 0) f(inv.contributionVat);
}
bool underIntent(const PaInvoice& inv) {
    bool any = false;
    eachZeroRate(inv, [&](const PaVatCode& v) { any = any || v.natura == "N3.5"; });
    return any;
}

// A line's discounts as the amounts per unit that lead from its written unit
// price to its amount in the books: each discount the books took (their
// cascade, each to the cent), the last carrying what the rounding of the
// gross amount left, so that (unit price less the discounts) x quantity is
// the amount written as PrezzoTotale to well within a cent. Signed as the
// books' discount, per unit of the quantity written (1 when there is none).
std::vector<double> discountsPerUnit(const PaLine& l, double unit, double quantity) {
    documents::TotalsRow r{l.quantit, l.prezzo, 0, 0, 0, l.cambio, l.vat.cod_iva, l.vat.ali_iva};
    std::vector<double> out;
    const double rates[3] = {l.sconto, l.sconto1, l.sconto2};
    double before = documents::rowAmount(documents::kDocumentAmounts, r), written = 0;
    int last = -1;
    for (int k = 0; k < 3; ++k)
        if (rates[k] != 0) last = k;
    for (int k = 0; k <= last; ++k) {
        (k == 0 ? r.sconto : k == 1 ? r.sconto1 : r.sconto2) = rates[k];
        const double after = k == last ? l.amount : documents::rowAmount(documents::kDocumentAmounts, r);
        double d = base::Round((before - after) / quantity, 8);
        if (k == last) d = base::Round(unit - l.amount / quantity - written, 8);
        written += d;
        before = after;
        out.push_back(d);
    }
    return out;
}

} // namespace

TownField splitTown(const std::string& field) {
    const std::string first = base::Left(field, 5);
    if (base::Val(first) != 0) return {first, Alltrim(base::Substr(field, 6))};
    return {std::string(5, ' '), Trim(field)};
}

VatIdentity vatIdentity(std::string_view typed, std::string_view nation) {
    std::string s;
    for (char c : base::Upper(Alltrim(typed)))
        if (c != ' ' && c != '.' && c != '-') s += c;
    VatIdentity v;
    if (s.size() > 3 && s.compare(0, 3, "CHE") == 0 && digit(s[3])) {
        v.country = "CH";
        v.code = s.substr(3);
        for (const char* tail : {"MWST", "TVA", "IVA"}) {
            const std::string t = tail;
            if (v.code.size() > t.size() && v.code.compare(v.code.size() - t.size(), t.size(), t) == 0) {
                v.code.resize(v.code.size() - t.size());
                break;
            }
        }
    } else if (s.size() >= 2 && letter(s[0]) && letter(s[1])) {
        v.country = s.substr(0, 2) == "EL" ? "GR" : s.substr(0, 2);
        v.code = s.substr(2);
    } else {
        const std::string n = base::Upper(Alltrim(nation));
        v.country = n.size() == 2 && allOf(n, letter) ? n : "IT";
        v.code = s;
    }
    return v;
}

bool validVatIdentity(const VatIdentity& v) {
    if (v.country.size() != 2 || !allOf(v.country, letter)) return false;
    if (v.country == "IT") return v.code.size() == 11 && allOf(v.code, digit);
    return v.code.size() <= 28 && allOf(v.code, alnum);
}

VatIdentity customerIdentity(const FieldValues& c) {
    const std::string vat = base::Upper(Alltrim(c.text("COD_FIS")));
    const std::string nation = c.text("NAZIONE");
    if (vat.empty() || fiscalCodeShape(vat)) return vatIdentity("", nation);
    return vatIdentity(vat, nation);
}

bool foreignCustomer(const PaInvoice& inv) { return customerIdentity(inv.customer).country != "IT"; }

NatureReading natureOfReference(std::string_view reference, bool exempt) {
    const std::vector<std::string> w = words(reference);
    std::string found;
    bool some = false;
    for (const Citation& c : citations(w)) {
        const std::string n = natureOfCitation(c);
        if (n.empty()) continue;
        if (n == kAmbiguous || (some && n != found)) return {{}, true};
        found = n;
        some = true;
    }
    if (!some) found = natureOfWords(w, exempt);
    if (found == kAmbiguous) return {{}, true};
    return {found, false};
}

bool natureInForce(std::string_view code) {
    static const std::array<const char*, 21> natures{"N1",   "N2.1", "N2.2", "N3.1", "N3.2", "N3.3", "N3.4",
                                                     "N3.5", "N3.6", "N4",   "N5",   "N6.1", "N6.2", "N6.3",
                                                     "N6.4", "N6.5", "N6.6", "N6.7", "N6.8", "N6.9", "N7"};
    return std::find(natures.begin(), natures.end(), code) != natures.end();
}

std::string zeroRateNature(const PaVatCode& v, std::string_view stated) {
    if (Trim(v.cod_iva) == "E15") return "N1";
    const std::string firm = base::Upper(Alltrim(stated));
    if (natureInForce(firm)) return firm;
    const NatureReading r = natureOfReference(v.des_iva, v.esente);
    if (!r.nature.empty()) return r.nature;
    if (!firm.empty() || r.ambiguous) return {};
    return v.esente ? "N4" : std::string();
}

namespace {

// A date at `at` of `s`: day, month and year parted by one of "/-." (the
// same twice), not run on from other digits; the empty date when none.
base::Date dateAt(std::string_view s, std::size_t at, std::size_t& end) {
    const auto number = [&](std::size_t& i, std::size_t most) {
        const std::size_t from = i;
        while (i < s.size() && digit(s[i]) && i - from < most) ++i;
        return i - from;
    };
    if (at > 0 && digit(s[at - 1])) return {};
    std::size_t i = at;
    const std::size_t dd = number(i, 2);
    if (dd == 0 || i >= s.size() || (s[i] != '/' && s[i] != '-' && s[i] != '.')) return {};
    const char sep = s[i++];
    const std::size_t m0 = i, mm = number(i, 2);
    if (mm == 0 || i >= s.size() || s[i] != sep) return {};
    const std::size_t y0 = ++i, yy = number(i, 4);
    if ((yy != 4 && yy != 2) || (i < s.size() && digit(s[i]))) return {};
    int year = std::stoi(std::string(s.substr(y0, yy)));
    if (yy == 2) year += 2000;
    end = i;
    const int month = std::stoi(std::string(s.substr(m0, mm))), day = std::stoi(std::string(s.substr(at, dd)));
    return base::Date::fromYmd(year, month, day);
}

} // namespace

std::optional<IntentLetter> intentLetter(std::string_view s) {
    // The protocol: 17 digits, "-" or "/" (blanks around it), 6 digits.
    for (std::size_t at = 0; at < s.size(); ++at) {
        if (!digit(s[at]) || (at > 0 && digit(s[at - 1]))) continue;
        std::size_t i = at;
        while (i < s.size() && digit(s[i])) ++i;
        if (i - at != 17) continue;
        std::size_t j = i;
        while (j < s.size() && s[j] == ' ') ++j;
        if (j >= s.size() || (s[j] != '-' && s[j] != '/')) continue;
        const char sep = s[j++];
        while (j < s.size() && s[j] == ' ') ++j;
        const std::size_t k0 = j;
        while (j < s.size() && digit(s[j])) ++j;
        if (j - k0 != 6) continue;
        IntentLetter l;
        l.protocol = std::string(s.substr(at, 17)) + sep + std::string(s.substr(k0, 6));
        std::size_t end = 0;
        for (std::size_t d = j; d < s.size() && l.date.empty(); ++d) l.date = dateAt(s, d, end);
        if (l.date.empty())
            for (std::size_t d = 0; d < at; ++d)
                if (const base::Date before = dateAt(s, d, end); !before.empty() && end <= at) l.date = before;
        if (l.date.empty()) return std::nullopt;
        return l;
    }
    return std::nullopt;
}

bool splitPaymentAllowed(const PaInvoice& inv) { return inv.totals.totrite == 0; }

double amountToPay(const PaInvoice& inv, bool splitPayment) {
    return base::Round(inv.totals.due(splitPayment && splitPaymentAllowed(inv)) - inv.advance, 2);
}

std::string exchangeNumber(const CorrectedInvoice& c, const std::string& year) {
    const auto numbered = [](const std::string& y, std::string_view n) {
        std::string_view v = n;
        while (v.size() > 1 && v.front() == '0') v.remove_prefix(1);
        if (v.size() > 6) return std::string();
        return y + std::string(6 - v.size(), '0') + std::string(v);
    };
    const std::string& n = c.number;
    if (allOf(n, digit)) {
        const std::string y = c.date.empty() ? base::Left(year, 4) : c.date.dtos().substr(0, 4);
        if (const std::string out = numbered(y, n); !out.empty() && y.size() == 4) return out;
        return n;
    }
    if (const std::size_t slash = n.find('/'); slash != std::string::npos && n.find('/', slash + 1) == std::string::npos) {
        const std::string a = n.substr(0, slash), b = n.substr(slash + 1);
        if (allOf(a, digit) && allOf(b, digit)) {
            const bool yearFirst = a.size() == 4 && b.size() != 4;
            const bool yearLast = b.size() == 4 && a.size() != 4;
            if (yearFirst || yearLast) {
                if (const std::string out = numbered(yearFirst ? a : b, yearFirst ? b : a); !out.empty()) return out;
            }
        }
    }
    return n;
}

std::optional<CorrectedInvoice> correctedInvoice(std::string_view text) {
    const std::string low = base::Lower(text);
    for (std::size_t at = 0; at < low.size(); ++at) {
        if (at > 0 && letter(low[at - 1])) continue;
        std::size_t i = at;
        if (low.compare(at, 4, "fatt") == 0) {
            i = at + 4;
            while (i < low.size() && letter(low[i])) ++i;
        } else if (low.compare(at, 2, "ft") == 0 && (at + 2 >= low.size() || !letter(low[at + 2]))) {
            i = at + 2;
        } else {
            continue;
        }
        // "n.", "nr.", "num." and blanks before the number.
        while (i < low.size() && !digit(low[i])) {
            if (letter(low[i])) {
                std::size_t j = i;
                while (j < low.size() && letter(low[j])) ++j;
                const std::string w = low.substr(i, j - i);
                if (w != "n" && w != "nr" && w != "num" && w != "numero" && w != "no") break;
                i = j;
            } else if (low[i] == '.' || low[i] == ' ' || low[i] == ':' || low[i] == '\'') {
                ++i;
            } else {
                break;
            }
        }
        if (i >= low.size() || !digit(low[i])) continue;
        std::size_t j = i;
        while (j < text.size() && (alnum(text[j]) || text[j] == '/') && j - i < 20) ++j;
        // A date run on is no number: "fattura del 10/03/2026".
        std::size_t end = 0;
        if (!dateAt(text, i, end).empty()) continue;
        CorrectedInvoice c{std::string(text.substr(i, j - i)), {}};
        for (std::size_t d = j; d < text.size() && c.date.empty(); ++d) c.date = dateAt(text, d, end);
        return c;
    }
    return std::nullopt;
}

bool owesStamp(std::string_view nature) {
    for (const char* n : {"N1", "N2.1", "N2.2", "N3.4", "N3.5", "N3.6", "N4"})
        if (nature == n) return true;
    return false;
}

double unchargedStampBase(const PaInvoice& inv) {
    if (inv.totals.tot99 != 0) return 0;
    double base = 0;
    for (const PaSummary& s : inv.summaries)
        if (s.vat.ali_iva == 0 && owesStamp(s.vat.natura)) base += s.taxable;
    // Compared to the cent: a sum of figures (77.29 + 0.18) is the 77.47 it prints.
    return documents::cents(base) > documents::cents(kStampThreshold) ? base : 0;
}

bool toPublicBody(const PaInvoice& inv) { return Trim(inv.customer.text("PA_ID")).size() == 6; }

std::string paMissingData(const PaInvoice& inv) {
    const FieldValues& c = inv.customer;
    const FieldValues& d = inv.company;
    const TownField ct = splitTown(c.text("LOCALIT")), dt = splitTown(d.text("COMUNE"));
    const bool withholding = inv.ritesn == "S";
    const std::string paId = Trim(c.text("PA_ID"));
    const VatIdentity id = customerIdentity(c);
    const bool abroad = id.country != "IT";
    std::string out;
    const auto need = [&](bool missing, const std::string& text) {
        if (missing) out += text;
    };
    // A blank office code is a customer that is not a public body.
    need(!paId.empty() && paId.size() != 6, "Cliente: codice ID_PA;");
    // A customer abroad is named by its VAT number alone, or without one (a
    // private person) by its country.
    need(id.code.empty() && !abroad && customerFiscal(c).empty(), "Cliente: Cod. Fisc./P.IVA;");
    need(!id.code.empty() && !validVatIdentity(id), "Cliente: P.IVA non valida;");
    // Every name the layout requires: the customer's, and the firm's as
    // the file names it (a natural person by first name and surname).
    need(trimmed(c.text("RAG_SOC")).empty(), "Cliente: RAGIONE SOCIALE;");
    need(ct.comune.empty(), "Cliente: COMUNE;");
    need(!abroad && Trim(ct.cap).empty(), "Cliente: CAP (campo 'COMUNE');");
    need(Trim(c.text("INDIRIZ")).empty(), "Cliente: INDIRIZZO;");
    need(withholding && inv.cassa_iva == 0, "Cliente: COD_IVA;");
    if (d.text("SEFISI") == "S")
        need(trimmed(d.text("NOME")).empty() || trimmed(d.text("COGNOME")).empty(), "Ditta: NOME e COGNOME;");
    else
        need(trimmed(d.text("DES_DIT")).empty(), "Ditta: RAGIONE SOCIALE;");
    need(Trim(dt.cap).empty(), "Ditta: CAP (campo 'COMUNE');");
    need(dt.comune.empty(), "Ditta: COMUNE;");
    need(Trim(d.text("VIA")).empty(), "Ditta: INDIRIZZO;");
    need(Alltrim(d.text("PIVA")).empty(), "Ditta: Cod:Fisc/P.Iva;;");
    need(Trim(d.text("PA_REGF")).empty(), "Ditta: Regime Fiscale;");
    need(Trim(d.text("PA_CAUP")).empty(), "Ditta: Causale Pagam.;");
    need((withholding || inv.header.number("CONTRPERC") > 0) && Trim(d.text("PA_CASSA")).empty(),
         "Ditta: Cod. Cassa Integr.;");
    // A zero rate whose nature its reference leaves open and the firm does not state.
    std::vector<std::string> untold;
    eachZeroRate(inv, [&](const PaVatCode& v) {
        const std::string code = Alltrim(v.cod_iva);
        if (v.natura.empty() && std::find(untold.begin(), untold.end(), code) == untold.end()) untold.push_back(code);
    });
    // A code the VAT table lacks cannot be told at all.
    std::vector<std::string> unknown;
    eachZeroRate(inv, [&](const PaVatCode& v) {
        const std::string code = Alltrim(v.cod_iva);
        if (!v.known && std::find(unknown.begin(), unknown.end(), code) == unknown.end()) unknown.push_back(code);
    });
    for (const std::string& code : unknown)
        need(true, code.empty() ? std::string("Riga senza Cod. Iva;") : "Cod. Iva " + code + ": non in tabella;");
    for (const std::string& code : untold)
        if (std::find(unknown.begin(), unknown.end(), code) == unknown.end())
            need(true, "Cod. Iva " + code + ": Natura (Z_INI " + kNatureCategory + ");");
    need(inv.header.date("DAT_FAT").empty(), "Fattura: DATA;");
    need(std::any_of(inv.transport.begin(), inv.transport.end(),
                     [](const PaTransport& b) { return trimmed(b.num_bol).empty() || b.dat_bol.empty(); }),
         "Fattura: numero e data dei DDT;");
    need(underIntent(inv) && !inv.intent, "Fattura: protocollo e data dich. d'intento (Esenzione);");
    return out;
}

std::string paFileName(const PaInvoice& inv, const std::string& pa_num) {
    const VatIdentity firm = firmIdentity(inv.company);
    if (!validVatIdentity(firm) || !validProgressive(pa_num)) return {};
    return firm.country + firm.code + "_" + pa_num + ".xml";
}

bool validProgressive(const std::string& pa_num) {
    if (pa_num.empty() || pa_num.size() > 5) return false;
    for (char c : pa_num)
        if (!alnum(c)) return false;
    return true;
}

std::string fatturaPA(const PaInvoice& inv, const PaEntry& e) {
    const FieldValues& d = inv.company;
    const FieldValues& c = inv.customer;
    const FieldValues& h = inv.header;
    const bool publicBody = toPublicBody(inv);
    const char* format = publicBody ? "FPA12" : "FPR12";
    const std::string sefisi = d.text("SEFISI");
    const VatIdentity firm = firmIdentity(d);
    VatIdentity buyer = customerIdentity(c);
    const bool abroad = buyer.country != "IT";
    if (abroad && buyer.code.empty()) buyer.code = kForeignWithoutVat;
    const std::string fiscal = Alltrim(d.text("COD_FIX"));
    const std::string key = e.annofat + e.num_fat;
    const documents::DocumentTotals& t = inv.totals;
    const bool split = base::Left(e.esig_iva, 1) == "S" && splitPaymentAllowed(inv);

    devices::XmlWriter x;
    x.start("p:FatturaElettronica");
    x.attribute("versione", format);
    x.attribute("xmlns:p", kNamespace);
    x.attribute("xmlns:ds", kSignature);
    x.attribute("xmlns:xsi", kInstance);

    x.start("FatturaElettronicaHeader");
    x.start("DatiTrasmissione");
    x.start("IdTrasmittente");
    x.element("IdPaese", "IT");
    x.element("IdCodice", latin(base::Upper(fiscal.empty() ? firm.code : fiscal)));
    x.end();
    x.element("ProgressivoInvio", latin(key));
    x.element("FormatoTrasmissione", format);
    x.element("CodiceDestinatario", publicBody ? upperCode(c.text("PA_ID")) : abroad ? "XXXXXXX" : "0000000");
    x.end();

    x.start("CedentePrestatore");
    x.start("DatiAnagrafici");
    x.start("IdFiscaleIVA");
    x.element("IdPaese", firm.country);
    x.element("IdCodice", latin(firm.code));
    x.end();
    x.start("Anagrafica");
    if (sefisi == "S") {
        x.element("Nome", trimmed(d.text("NOME")));
        x.element("Cognome", trimmed(d.text("COGNOME")));
    } else {
        x.element("Denominazione", trimmed(d.text("DES_DIT")));
    }
    x.end();
    x.element("RegimeFiscale", upperCode(d.text("PA_REGF")));
    x.end();
    party(x, d.text("VIA"), splitTown(d.text("COMUNE")), d.text("PROV"), "IT");
    x.end();

    // The customer's VAT number as its VAT identity, in its country, and its
    // fiscal code as such, each where there is one: a sole trader's two
    // differ, and the exchange system checks each against its own registry.
    // A customer abroad has no Italian fiscal code.
    x.start("CessionarioCommittente");
    x.start("DatiAnagrafici");
    if (!buyer.code.empty()) {
        x.start("IdFiscaleIVA");
        x.element("IdPaese", buyer.country);
        x.element("IdCodice", latin(buyer.code));
        x.end();
    }
    if (const std::string fiscal = customerFiscal(c); !fiscal.empty() && !abroad)
        x.element("CodiceFiscale", latin(fiscal));
    x.start("Anagrafica");
    x.element("Denominazione", trimmed(c.text("RAG_SOC")));
    x.end();
    x.end();
    party(x, c.text("INDIRIZ"), abroad ? foreignTown(c.text("LOCALIT")) : splitTown(c.text("LOCALIT")),
          c.text("PROVINC"), buyer.country);
    x.end();
    x.end();

    x.start("FatturaElettronicaBody");
    x.start("DatiGenerali");
    x.start("DatiGeneraliDocumento");
    // An invoice of goods delivered under transport documents dated before it
    // is a deferred invoice.
    const base::Date dated = h.date("DAT_FAT");
    const bool deferred = std::any_of(inv.transport.begin(), inv.transport.end(), [&](const PaTransport& b) {
        return !b.dat_bol.empty() && b.dat_bol < dated;
    });
    x.element("TipoDocumento", h.text("COD_VEN") == "NC" ? "TD04" : deferred ? "TD24" : "TD01");
    // Every amount of the file is the document's own, in the home currency
    // as the books hold it (rows at their rates, charges at the document's).
    x.element("Divisa", "EUR");
    x.element("Data", dateText(dated));
    x.element("Numero", latin(key));
    if (t.totrite != 0) {
        x.start("DatiRitenuta");
        x.element("TipoRitenuta", sefisi == "S" || sefisi == "X" ? "RT01" : "RT02");
        x.element("ImportoRitenuta", amount(t.totrite));
        x.element("AliquotaRitenuta", amount(t.riteperc));
        x.element("CausalePagamento", upperCode(d.text("PA_CAUP")));
        x.end();
    }
    // The stamp duty the invoice charges, paid by the firm in the virtual way.
    if (t.tot99 > 0) {
        x.start("DatiBollo");
        x.element("BolloVirtuale", "SI");
        x.element("ImportoBollo", amount(t.tot99));
        x.end();
    }
    if (t.contr != 0) {
        const PaVatCode& v = inv.contributionVat;
        x.start("DatiCassaPrevidenziale");
        x.element("TipoCassa", upperCode(d.text("PA_CASSA")));
        x.element("AlCassa", amount(t.contrperc));
        x.element("ImportoContributoCassa", amount(t.contr));
        x.element("AliquotaIVA", amount(v.ali_iva));
        if (t.totrite != 0 && upperCode(d.text("PA_CASSA")) == "TC22") x.element("Ritenuta", "SI");
        if (v.ali_iva == 0) x.element("Natura", nature(v));
        x.end();
    }
    x.element("ImportoTotaleDocumento", amount(t.grandTotal()));
    x.end();
    if (!Trim(e.IdDocumento).empty()) {
        x.start("DatiContratto");
        x.element("IdDocumento", trimmed(e.IdDocumento));
        if (!e.DataDocumento.empty()) x.element("Data", dateText(e.DataDocumento));
        if (!Trim(e.CodiceCUP).empty()) x.element("CodiceCUP", trimmed(e.CodiceCUP));
        if (!Trim(e.CodiceCIG).empty()) x.element("CodiceCIG", trimmed(e.CodiceCIG));
        x.end();
    }
    if (inv.corrected && h.text("COD_VEN") == "NC") {
        x.start("DatiFattureCollegate");
        // The invoice as the exchange system knows it, its own file's Numero.
        x.element("IdDocumento", latin(exchangeNumber(*inv.corrected, e.annofat)));
        if (!inv.corrected->date.empty()) x.element("Data", dateText(inv.corrected->date));
        x.end();
    }
    // The transport documents, each with its lines when there are several.
    for (const PaTransport& b : inv.transport) {
        x.start("DatiDDT");
        x.element("NumeroDDT", trimmed(b.num_bol));
        x.element("DataDDT", dateText(b.dat_bol));
        if (inv.transport.size() > 1)
            for (int n : b.lines) x.element("RiferimentoNumeroLinea", std::to_string(n));
        x.end();
    }
    x.end();

    x.start("DatiBeniServizi");
    for (const PaLine& l : inv.lines) {
        x.start("DettaglioLinee");
        x.element("NumeroLinea", std::to_string(l.number));
        std::string text = trimmed(l.descriz);
        x.element("Descrizione", text.empty() ? std::string(".") : text);
        // A return (a negative quantity) is a positive quantity at a negative
        // price; the price in the home currency, as the amount. A quantity
        // of 0 counts as 1, as in the books, and is not written.
        const double unit = base::Round(documents::inEuro(l.prezzo, l.cambio) * (l.quantit < 0 ? -1 : 1), 8);
        const double quantity = l.quantit < 0 ? -l.quantit : l.quantit;
        if (l.quantit != 0) x.element("Quantita", decimals(quantity, 3));
        x.element("PrezzoUnitario", decimals(unit, 8));
        // Each discount as the amount it takes off the price written, in the
        // direction its type says: a discount of a negative price raises it,
        // so it is written as a markup (and a markup of one as a discount).
        for (const double off : discountsPerUnit(l, unit, quantity == 0 ? 1 : quantity)) {
            if (off == 0) continue;
            x.start("ScontoMaggiorazione");
            x.element("Tipo", off > 0 ? "SC" : "MG");
            x.element("Importo", decimals(off > 0 ? off : -off, 8));
            x.end();
        }
        x.element("PrezzoTotale", amount(l.amount));
        x.element("AliquotaIVA", amount(l.vat.ali_iva));
        if (l.withheld && t.totrite != 0) x.element("Ritenuta", "SI");
        if (l.vat.ali_iva == 0) x.element("Natura", nature(l.vat));
        if (!l.n_serie.empty()) {
            x.start("AltriDatiGestionali");
            x.element("TipoDato", "MATRICOLA");
            x.element("RiferimentoTesto", latin(l.n_serie));
            x.end();
        }
        if (l.vat.ali_iva == 0 && l.vat.natura == "N3.5" && inv.intent) {
            x.start("AltriDatiGestionali");
            x.element("TipoDato", "INTENTO");
            x.element("RiferimentoTesto", inv.intent->protocol);
            x.element("RiferimentoData", dateText(inv.intent->date));
            x.end();
        }
        x.end();
    }
    // One summary per VAT code of the amounts: its lines, with the
    // contribution counted under it, and its VAT to the cent.
    const char esig = split ? 'S' : base::Left(e.esig_iva, 1).empty() || e.esig_iva[0] == 'S' ? 'I' : e.esig_iva[0];
    for (const PaSummary& s : inv.summaries) {
        x.start("DatiRiepilogo");
        x.element("AliquotaIVA", amount(s.vat.ali_iva));
        if (s.vat.ali_iva == 0) x.element("Natura", nature(s.vat));
        x.element("ImponibileImporto", amount(s.taxable));
        x.element("Imposta", amount(s.tax));
        if (s.vat.ali_iva != 0) x.element("EsigibilitaIVA", std::string(1, esig));
        if (s.vat.ali_iva == 0)
            x.element("RiferimentoNormativo",
                      latin(base::Left(s.vat.des_iva.empty() ? defaultReference(s.vat.natura) : s.vat.des_iva, 100)));
        x.end();
    }
    x.end();

    const std::string condition = base::Left(e.cond_pagam, 4);
    const auto detail = [&](base::Date due, double amountDue) {
        x.start("DettaglioPagamento");
        x.element("ModalitaPagamento", base::Left(e.mod_pagam, 4));
        if (!due.empty()) x.element("DataScadenzaPagamento", dateText(due));
        x.element("ImportoPagamento", amount(amountDue));
        if (!e.iban.empty()) x.element("IBAN", base::Strtran(Alltrim(e.iban), " "));
        x.end();
    };
    // The advance paid, as what it is, before what is left to pay.
    const bool advance = inv.advance != 0 && condition != "TP03";
    if (advance) {
        x.start("DatiPagamento");
        x.element("CondizioniPagamento", "TP03");
        detail(inv.advanceDate.empty() ? dated : inv.advanceDate, inv.advance);
        x.end();
    }
    x.start("DatiPagamento");
    x.element("CondizioniPagamento", condition);
    // Payment by instalments: one detail per due date of the invoice (the
    // advance apart); under split payment each less its part of the VAT, the
    // last what is left.
    std::vector<DueRow> instalments;
    for (const DueRow& r : inv.dues)
        if (!advance || r.tipop != "A") instalments.push_back(r);
    if (condition == "TP01" && !instalments.empty()) {
        double scheduled = 0, written = 0;
        for (const DueRow& r : instalments) scheduled += r.impo;
        const double payable = advance ? amountToPay(inv, split) : base::Round(t.due(true), 2);
        const bool scaled = split || (advance && std::abs(scheduled - payable) >= 0.005);
        for (std::size_t i = 0; i < instalments.size(); ++i) {
            const DueRow& r = instalments[i];
            double a = r.impo;
            if (scaled && scheduled != 0)
                a = i + 1 == instalments.size() ? payable - written : base::Round(r.impo * payable / scheduled, 2);
            written += a;
            detail(r.scad, a);
        }
    } else {
        detail(e.scad_pagam, e.imp_pagam);
    }
    x.end();
    return x.finish();
}

std::string paDocumentFault(const std::string& xml, const std::string& schemaFile) {
    if (std::string fault = devices::wellFormedFault(xml); !fault.empty()) return fault;
    if (schemaFile.empty()) return {};
    // The schema and its companion read once through the one open and
    // handed to the validator as bytes; the schema read is the one checked.
    std::string why;
    const std::optional<devices::XmlSchemaFiles> files = devices::readXmlSchema(schemaFile, {kSignatureSchema}, &why);
    if (!files) return why;
    if (!published(files->main, kSchemaDigest)) return notPublished(std::filesystem::path(schemaFile).filename().string());
    if (!published(files->companions.at(kSignatureSchema), kSignatureDigest)) return notPublished(kSignatureSchema);
    return devices::validateXml(xml, *files);
}

std::string paSchemaFile(const std::filesystem::path& folder) { return chooseSchema(folder).file; }

std::string paUncheckedReason(const std::filesystem::path& folder) { return chooseSchema(folder).why; }

std::optional<PaInvoice> readPaInvoice(const std::string& annofat, const std::string& num_fat) {
    SheetReader reader(documents::kDocumentAmounts, invoiceSource());
    if (!reader.ok()) return std::nullopt;
    std::optional<DocumentSheet> s = reader.read(annofat, num_fat);
    if (!s) return std::nullopt;
    table::KeepArea keep;
    PaInvoice inv;
    inv.company = reader.company();
    inv.customer = s->customer;
    inv.header = s->header;
    inv.dues = s->dues;
    for (const DueRow& r : inv.dues)
        if (r.tipop == "A") {
            inv.advance += r.impo;
            if (inv.advanceDate.empty()) inv.advanceDate = r.scad;
        }

    std::vector<PaVatCode> codes;
    if (ui::GSelect("Q_TABE03")) {
        table::WorkArea& w = *table::current();
        keep.order(w);
        w.setOrder(1);
        for (w.goTop(); !w.eof(); w.skip(1)) {
            const FieldValues f(w);
            codes.push_back(
                {f.text("COD_IVA"), f.number("ALI_IVA"), Trim(f.text("DES_IVA")), f.text("ESENTE") == "S", {}});
        }
    }

    // The nature of each zero rate: its reference's, else the firm's row.
    for (PaVatCode& v : codes) {
        if (v.ali_iva != 0) continue;
        const bool told = Trim(v.cod_iva) == "E15" || !natureOfReference(v.des_iva).nature.empty();
        const std::string key = Trim(v.cod_iva);
        v.natura = zeroRateNature(v, told || key.empty() ? std::string() : shell::ReadIni(kNatureCategory, key));
    }
    const auto code = [&](const std::string& cod_iva) {
        const std::string k = base::Padr(cod_iva, 3);
        for (const PaVatCode& v : codes)
            if (v.cod_iva == k) return v;
        // A code the table lacks: no rate, no nature, listed as missing.
        return PaVatCode{k, 0, {}, false, {}, false};
    };
    if (ui::GSelect("Q_CAUVEN")) {
        table::WorkArea& w = *table::current();
        w.seekIn(1, base::Value(base::Padr(inv.header.text("COD_VEN"), 2)), false);
        inv.ritesn = w.found() ? FieldValues(w).text("RITESN") : std::string();
    }
    if (inv.ritesn == "S") inv.cassa_iva = code(inv.customer.text("COD_IVA")).ali_iva;

    // The amounts the invoice stores and posts: every row, a row of
    // quantity 0 counting as 1 x its price (an order row with nothing
    // delivered too), under the header's charges and percentages.
    {
        documents::VatRates rates;
        documents::TotalsHeader th;
        if (ui::GSelect("Q_FATTUR")) {
            table::WorkArea& w = *table::current();
            if (w.seekIn(1, base::Value(base::Padr(annofat, 4) + base::Padr(num_fat, 6)), false))
                th = documents::readTotalsHeader(w, rates);
        }
        std::vector<documents::TotalsRow> all;
        for (const SheetRow& r : s->rows)
            all.push_back({r.quantit, r.prezzo, r.sconto, r.sconto1, r.sconto2, r.cambio, r.cod_iva, r.ali_iva});
        inv.totals = documents::documentAmounts(th, all);
    }
    const documents::DocumentTotals& t = inv.totals;
    for (const TransportLink& b : s->transport) inv.transport.push_back({b.num_bol, b.dat_bol, {}});
    // The transport document whose comment row heads the rows that follow it
    // ("DDT N." + number or "D.D.T. " + year + "/" + number, as the invoicing
    // of transport documents writes it).
    const auto heading = [&](const SheetRow& r) -> PaTransport* {
        const std::string text = Alltrim(r.descriz);
        for (PaTransport& b : inv.transport) {
            const std::string n = Alltrim(b.num_bol);
            if (text.rfind("DDT N." + n + " ", 0) == 0) return &b;
            if (text.rfind("D.D.T. ", 0) == 0 && text.find("/" + n + " ") != std::string::npos) return &b;
        }
        return nullptr;
    };
    PaTransport* under = nullptr;
    int last = 0;
    for (std::size_t i = 0; i < s->rows.size(); ++i) {
        const SheetRow& r = s->rows[i];
        last = std::max(last, r.item);
        if (r.tiporeg == "C") {
            if (PaTransport* b = heading(r)) under = b;
            continue;
        }
        // Rows without a price give no line, but for goods given free (a
        // quantity at price 0).
        if (r.prezzo == 0 && r.quantit == 0) continue;
        std::string text = Trim(r.descriz);
        std::vector<std::string> further{r.descri2};
        further.insert(further.end(), r.notes.begin(), r.notes.end());
        further.push_back(r.des_agg);
        for (const std::string& f : further)
            if (!Alltrim(f).empty()) text += (text.empty() ? "" : " ") + Alltrim(f);
        inv.lines.push_back({r.item, text, Alltrim(r.n_serie), r.quantit, r.prezzo, r.sconto, r.sconto1, r.sconto2,
                             r.cambio, code(r.cod_iva), t.amounts[i], base::Trim(r.cod_iva) != "E15"});
        if (under) under->lines.push_back(r.item);
    }
    inv.intent = intentLetter(inv.header.text("ESE1") + " " + inv.header.text("ESE2") + " " + inv.header.text("ESE3"));
    if (inv.header.text("COD_VEN") == "NC")
        for (const SheetRow& r : s->rows)
            if (!inv.corrected) inv.corrected = correctedInvoice(Alltrim(r.descriz) + " " + Alltrim(r.descri2));
    // The charges the amounts count, after the rows, at the codes they were
    // counted under.
    if (t.totspe != 0)
        inv.lines.push_back({++last, "Spese incasso", {}, 0, t.totspe, 0, 0, 0, 0, code(t.codivac), t.totspe, false});
    if (t.spesetr != 0)
        inv.lines.push_back(
            {++last, "Spese trasporto", {}, 0, t.spesetr, 0, 0, 0, 0, code(t.codivat), t.spesetr, false});
    inv.contributionVat = code(t.codcontr);
    for (const documents::VatGroup& g : t.groups) {
        const PaVatCode v = code(g.cod_iva);
        const bool lined = std::any_of(inv.lines.begin(), inv.lines.end(),
                                       [&](const PaLine& l) { return l.vat.cod_iva == v.cod_iva; });
        if (lined || g.taxable != 0) inv.summaries.push_back({v, g.taxable, g.vat});
    }
    return inv;
}

} // namespace sales::prints
