/*
 * Converts a season code between this system's letter-and-year form and the outside ERP's
 * characters, one direction per call. ConvAnnoKesmo turns away both or neither argument with a
 * message, then hands the one it got to fromSigla or toSigla. Only fromSigla needs sys_aStag, to
 * turn a season character into a letter; toSigla works from the text of the code alone.
 */
#include "customers/kesmo/base/conv_anno.hpp"

#include <string_view>
#include <vector>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "ui/msg.hpp"

namespace kesmo {
namespace {

// The letter of the first kind of sys_aStag whose season characters hold c.
std::string seasonLetter(char c) {
    const base::Value* v = macro::findPublic("sys_aStag");
    if (!v || !v->isArray()) return "-";
    for (const base::Value& row : v->array()) {
        if (!row.isArray() || row.array().size() < 2) continue;
        const base::Value& letter = row.array()[0];
        const base::Value& chars = row.array()[1];
        if (letter.isText() && chars.isText() && chars.text().find(c) != std::string::npos) return letter.text();
    }
    return "-";
}

std::string fromSigla(const std::string& sigla) {
    const unsigned char c = static_cast<unsigned char>(sigla.empty() ? ' ' : sigla[0]);
    std::string year;
    // The tests go by character code: 'A' is 65, and 65 - 51 gives 14. '5' to '9' take a leading 0
    // and lower characters a 1, so '3' gives 13. An empty sigla counts as a blank.
    if (c > '9')
        year = base::Padl(std::to_string(static_cast<int>(c) - 51), 2);
    else if (c > '4')
        year = std::string("0") + static_cast<char>(c);
    else
        year = std::string("1") + static_cast<char>(c);
    const std::string letter = sigla.size() >= 2 ? seasonLetter(sigla[1]) : std::string("-");
    // The digit 4 is 2014 for spring but 2004 for winter: W14 already has
    // its letter.
    if (c == '4' && letter == "W") return "W04";
    return letter + year;
}

std::string toSigla(const std::string& quivo) {
    const int year = static_cast<int>(base::Val(base::Right(quivo, 2)));
    // W09 gives "9" and S14 gives "4"; from W14 on the year becomes a letter, 14 + 51 = 65, 'A'.
    if (quivo == "S14" || year <= 13) return base::Right(quivo, 1);
    return std::string(1, static_cast<char>(year + 51));
}

} // namespace

std::optional<std::string> ConvAnnoKesmo(const std::optional<std::string>& cQuivo,
                                         const std::optional<std::string>& cSigla) {
    if (!cQuivo && !cSigla) {
        ui::Msg("Conv.Anno.Kesmo", "Parametri Insufficienti.", "K", "X");
        return std::nullopt;
    }
    if (cQuivo && cSigla) {
        ui::Msg("convers. anno sigla/quivo", "Funzione di comparazione in fase di sviluppo.");
        return std::nullopt;
    }
    return cSigla ? fromSigla(*cSigla) : toSigla(*cQuivo);
}

} // namespace kesmo
