// Where a party or an account is still named: the files of the data folder
// that refer to it by type and code, or to an account by its code alone.
#include <sys/wait.h>
#include <unistd.h>

#include "parties/party.hpp"
#include "parties/parties_fixture.hpp"
#include "platform/table/workspace.hpp"

namespace {

using Used = std::vector<std::string>;

class WhereUsedTest : public PartyTest {};

TEST_F(WhereUsedTest, FilesThatNameThePartyOrTheAccount) {
    appendRows("Q_CLIENT", {party("C", "A1", "ROSSI", {{"CODICEP", "0101"}}), party("F", "A1", "FORNITORE"),
                            party("P", "0101", "CASSA"), party("P", "0102", "BANCA"), party("P", "0103", "ERARIO")});
    makeTable("Q_MOVMAG", {{{"TIPO", "C"}, {"CODICE", "A1"}, {"COD_VEN", "SC"}}});
    makeTable("Q_MOVIVA", {{{"TIPO", "P"}, {"CODICE", "0102"}}});
    makeTable("Q_SCARIG", {{{"CODICE", "A1"}}});   // customers' due dates: by code alone
    makeTable("Q_ARTICO", {{{"COD_ART", "X"}, {"CODICEP", "0102"}}});
    struct Case {
        const char* tipo;
        const char* code;
        Used used;
    } cases[] = {
        {"C", "A1", {"movimenti di magazzino", "scadenze clienti"}},
        {"F", "A1", {}},             // the customer's rows are not the supplier's
        {"P", "0101", {"contropartite di clienti/fornitori"}},
        {"P", "0102", {"movimenti contabili", "contropartite di articoli"}},
        {"P", "0103", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tipo) + c.code);
        EXPECT_EQ(parties::whereUsed(c.tipo, base::Padr(c.code, 8)), c.used);
    }
    // A party's own counter-account field does not name it.
    table::closeAll();
    ASSERT_EQ(table::use("Q_CLIENT"), table::OpenResult::Ok);
    table::current()->goTo(1);
    ASSERT_TRUE(table::current()->rlock());
    table::current()->fieldPut("CODICEP", "A1");
    table::current()->unlock();
    table::current()->setOrder(3);
    table::current()->goTo(2);
    EXPECT_EQ(parties::whereUsed("P", base::Padr("A1", 8), 1), Used{});
    EXPECT_EQ(table::current()->order(), 3);   // the open table's order and record come back
    EXPECT_EQ(table::current()->recNo(), 2u);
}

TEST_F(WhereUsedTest, AFileHeldExclusivelyElsewhereCountsAsNaming) {
    makeTable("LISTINI");
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        const bool ok = table::use("LISTINI", table::OpenMode::Exclusive) == table::OpenResult::Ok;
        char c = ok ? 'L' : 'E';
        (void)!write(ready[1], &c, 1);
        (void)!read(done[0], &c, 1);
        _exit(0);
    }
    char c = 0;
    (void)!read(ready[0], &c, 1);
    ASSERT_EQ(c, 'L');
    EXPECT_EQ(parties::whereUsed("C", base::Padr("A1", 8)), Used{"listini (archivio non accessibile)"});
    (void)!write(done[1], &c, 1);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(parties::whereUsed("C", base::Padr("A1", 8)), Used{});
}

} // namespace
