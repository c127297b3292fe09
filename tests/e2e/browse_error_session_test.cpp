// An error raised inside a table browse of the real program reaches the
// program's error handler (the "Errore!" question, the report in ERROR.LOG,
// the end with code 1) instead of ending it at once: the exception unwinds
// through the browse's own code, as built for users. The table editor browses
// a table whose file is then cut short under it; going to its last row reads
// the records that are no longer there.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "e2e/session.hpp"
#include "platform/base/numbers.hpp"
#include "support/temp_dir.hpp"

using namespace e2e;

namespace {

// The length of a table file's header and of one of its records.
std::pair<std::uintmax_t, std::uintmax_t> dbfLayout(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[12] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    return {head[8] | head[9] << 8, head[10] | head[11] << 8};
}

class BrowseErrorSession : public SessionTest {};

TEST_F(BrowseErrorSession, AReadFailureInABrowseReachesTheErrorHandler) {
    ASSERT_NO_FATAL_FAILURE(install());
    constexpr int kRows = 5000;
    inData([] {
        ASSERT_EQ(table::use("Q_AGENTE", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        for (int i = 1; i <= kRows; ++i) {
            ASSERT_TRUE(w.appendBlank());
            w.fieldPut("COD_AGE", base::StrZero(i % 100, 2));
            w.fieldPut("DES_AGE", "Agente " + std::to_string(i));
        }
    });
    start("e2e_browse_error.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    // Servizi > Admin > the table editor, on the agents' table.
    keys({"alt+s", "Down", "Down", "Down", "Down", "Down", "Down", "Right", "d"});
    ASSERT_TRUE(window("Apri l'archivio..")) << titles();
    type("Q_AGENTE.DBF");
    keys({"Return"});
    ASSERT_TRUE(window("Archivio Q_AGENTE")) << titles();
    ASSERT_TRUE(settled());

    // Ten records are left; the header still counts them all.
    fs::path file;
    for (const auto& e : fs::directory_iterator(data_.path()))
        if (base::iequals(e.path().filename().string(), "Q_AGENTE.DBF")) file = e.path();
    ASSERT_FALSE(file.empty());
    const auto [header, record] = dbfLayout(file);
    ASSERT_GT(record, 0u);
    fs::resize_file(file, header + 10 * record);

    // From "Ordina per" past "Vai a" and the filter into the browse, then to
    // its last row.
    keys({"Tab", "Tab", "Tab", "ctrl+Next"});
    ASSERT_TRUE(window("Errore!", 60s)) << titles() << "; " << screen_->howItEnded();
    screenshot("e2e_browse_error.png");
    keys({"Return"});
    if (window("Dettagli Errore", 10s)) keys({"Return"});
    EXPECT_EQ(screen_->ended(120s), 1);
    // Ended on the error with the editor's structure page open: its record
    // stays for the next start, which removes the page's work table.
    testsupport::leavesBrokenBooks("the program ends on an error with the table editor open",
                                   "salvataggio interrotto: QSAVE_");
    std::ifstream log(data_.path() / "ERROR.LOG", std::ios::binary);
    const std::string report((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(report.find("Errore di lettura"), std::string::npos) << report;
}

} // namespace
