/*
 * Hands out item codes from the Q_EAN13 pool and tells when the pool runs low. Ean13_ins first
 * looks for a code the article and extension already have, and appends a record only when there is
 * none. No counter is kept: the issue and the low test both work from the last code found under a
 * prefix.
 */
#include "customers/kesmo/base/ean13_pool.hpp"

#include <vector>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/numbering_lock.hpp"
#include "platform/table/workspace.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo {
namespace {

using base::Value;
constexpr const char* kPool = "Q_EAN13";
constexpr int kCodeTag = 1;
constexpr int kArticleTag = 2;

std::vector<std::string> prefixes() {
    std::vector<std::string> out;
    const Value* v = macro::findPublic("sys_aEan");
    if (!v || !v->isArray()) return out;
    for (const Value& p : v->array())
        if (p.isText()) out.push_back(p.text());
    return out;
}

// The last code issued under `prefix`, "" when none (the pool selected).
std::string lastCode(table::WorkArea& pool, const std::string& prefix) {
    // The prefix is a partial key, and the seek takes the last record that matches it. Item
    // numbers are zero-padded to five digits, so the last in key order is also the highest.
    if (!pool.seekIn(kCodeTag, Value(prefix), false, true)) return {};
    return pool.fieldGet("EAN13").text();
}

std::string articleDescription(const std::string& cArt) {
    if (!ui::GSelect("Q_ARTICO")) return {};
    table::WorkArea& art = *table::current();
    return art.seekIn(1, Value(cArt), false) ? art.fieldGet("DESCRIZ").text() : std::string();
}

} // namespace

std::string Ean13_ins(const std::string& cArt, const std::string& cExt) {
    table::KeepArea keep;
    // Noted before articleDescription moves the record pointer of Q_ARTICO.
    if (table::WorkArea* art = table::area("Q_ARTICO")) keep.position(*art);
    const std::string descriz = articleDescription(cArt);
    if (!ui::GSelect(kPool)) return {};
    table::WorkArea& pool = *table::current();
    keep.position(pool);

    const table::NumberingLock numbering(pool.path());
    if (!numbering.held()) return {};
    // The key is the article padded to 20 characters with the extension after it; without the
    // padding a shorter article code would shift the extension and miss its record.
    if (pool.seekIn(kArticleTag, Value(base::Padr(cArt, 20) + cExt), false)) return pool.fieldGet("EAN13").text();
    for (const std::string& prefix : prefixes()) {
        const std::string last = lastCode(pool, prefix);
        const std::string item = base::Substr(last, 8, 5);
        if (item == "99999") continue;
        // After "123456700041" the item is "00041" and the new code ends in "00042". An unused
        // prefix has no last code and starts at 1.
        const std::string code = prefix + base::StrZero(last.empty() ? 1 : base::Val(item) + 1, 5);
        if (!ui::NetFunz("APPEND BLANK")) return {};
        pool.fieldPut("EAN13", Value(code));
        pool.fieldPut("COD_ART", Value(cArt));
        pool.fieldPut("COD_EXT", Value(cExt));
        pool.fieldPut("DESCRIZ", Value(descriz));
        pool.fieldPut("DATA_PROD", Value(ui::sysData()));
        pool.commit();
        // The next workstation reads the code once this lock goes: the
        // record is written whole, so its own lock goes first.
        pool.unlock(pool.recNo());
        return code;
    }
    return {};
}

bool ean13PoolLow() {
    const std::vector<std::string> all = prefixes();
    if (all.empty()) return false;
    table::KeepArea keep;
    if (!ui::GSelect(kPool)) return false;
    table::WorkArea& pool = *table::current();
    keep.position(pool);
    // Prefixes fill in order, so the last one decides. While it is unused, the answer is false
    // even if the earlier ones are full.
    const std::string last = lastCode(pool, all.back());
    return !last.empty() && base::Substr(last, 8, 1) == "9";
}

bool ean13WarnLow() {
    if (!ean13PoolLow()) return false;
    ui::Msg("Ean13", "Codici Ean13 in esaurimento:; Contattare il programmatore!", "K", "!");
    return true;
}

} // namespace kesmo
