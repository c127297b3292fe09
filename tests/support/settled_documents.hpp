#pragma once
// For a fixture that writes its invoices by hand (headers and rows): each
// invoice's, accompanying invoice's and purchase invoice's stored amounts
// (IMPORTO, IVA) made from its rows as its save makes them, and the due rows
// of one that has none made by the program's own rebuild of the schedule; a
// credit note (causal "NC") has its due rows dropped. Due rows the fixture
// wrote for a document stay as written (their terms, banks, issued and paid
// marks are the fixture's, which a rebuild would take for its own): the
// books check tells them when they do not add up. Kinds whose header, rows
// or schedule table is not in the folder are passed over. Every table is
// closed before and after; a lock refused fails the test.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "documents/profile.hpp"
#include "documents/schedule.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/table/workspace.hpp"
#include "purchases/profiles.hpp"
#include "sales/pr41_sca.hpp"
#include "sales/pr46_sca.hpp"
#include "sales/profiles.hpp"
#include "ui/table_access.hpp"

namespace testsupport {

inline void settleDocumentsKeepingDueRows() {
    const std::pair<const documents::DocumentProfile*, const documents::ScheduleKind*> kinds[] = {
        {&sales::invoiceProfile(), &sales::invoiceSchedule()},
        {&sales::accompanyingProfile(), &sales::accompanyingSchedule()},
        {&purchases::purchaseInvoiceProfile(), &purchases::purchaseSchedule()},
    };
    const auto present = [](const std::string& t) { return base::fileExists(table::resolveFile(t, ".DBF")); };
    table::closeAll();
    for (const auto& [p, kind] : kinds) {
        if (!present(p->header) || !present(p->rows) || !present(kind->table)) continue;
        ASSERT_TRUE(ui::GSelect(p->header));
        table::WorkArea& h = *table::current();
        std::set<std::string> scheduled;  // year + number
        ASSERT_TRUE(ui::GSelect(kind->table));
        for (table::current()->goTop(); !table::current()->eof(); table::current()->skip(1))
            if (!table::current()->deleted() && table::current()->fieldGet("TIPODOC").text() == kind->tipodoc)
                scheduled.insert(table::current()->fieldGet("ANNOFAT").text() + table::current()->fieldGet("NUM_FAT").text());
        ASSERT_TRUE(ui::GSelect(p->header));
        std::vector<std::pair<std::string, bool>> keys;  // year + number, a credit note
        h.setOrder(0);
        for (h.goTop(); !h.eof(); h.skip(1))
            if (!h.deleted())
                keys.emplace_back(h.fieldGet(p->yearField).text() + "|" + h.fieldGet(p->numberField).text(),
                                  h.fieldGet("COD_VEN").isText() && h.fieldGet("COD_VEN").text() == "NC");
        for (const auto& [key, credit] : keys) {
            const std::string year = key.substr(0, key.find('|')), number = key.substr(key.find('|') + 1);
            ASSERT_TRUE(ui::GSelect(p->rows));
            table::WorkArea& r = *table::current();
            r.setOrder(1);
            r.setScope(base::Value(year + number), base::Value(year + number));
            r.goTop();
            const bool done = credit || scheduled.count(year + number)
                                  ? documents::storeDocumentAmounts(*p, *kind, year, number) &&
                                        (!credit || documents::dropSchedule(*kind, year, number))
                                  : documents::rebuildSchedule(*p, *kind, year, number);
            EXPECT_TRUE(done) << p->header << " " << year << number;
            table::select(p->rows);
            r.setScope(std::nullopt, std::nullopt);
        }
    }
    table::closeAll();
}

} // namespace testsupport
