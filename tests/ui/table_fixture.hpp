#pragma once
// A screen over a fresh data folder of real tables, and a second workstation
// that holds a lock until told to let it go.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "platform/base/data_path.hpp"
#include "platform/base/settings.hpp"
#include "platform/table/workspace.hpp"
#include "screen_fixture.hpp"
#include "support/workstations.hpp"
#include "support/temp_dir.hpp"

class TableScreenTest : public ScreenTest {
protected:
    TableScreenTest() : cwd_(dir_.path()) {
        base::setDataFolder(dir_.path());
        base::setDeletedHidden(true);
        base::setSeekMiss(base::SeekMiss::EndOfFile);
    }
    ~TableScreenTest() override {
        table::closeAll();
        base::setDeletedHidden(false);
        base::setDataFolder({});
    }

    // Q_CLIENT: CODICE C8, RAG_SOC C30 with the tag COD on CODICE; closed again.
    void makeClients(const std::vector<std::string>& codes, bool withIndex = true) {
        ASSERT_TRUE(table::create("Q_CLIENT", {{"CODICE", 'C', 8, 0}, {"RAG_SOC", 'C', 30, 0}}));
        ASSERT_EQ(table::use("Q_CLIENT", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        for (const auto& c : codes) {
            ASSERT_TRUE(w.appendBlank());
            w.fieldPut("CODICE", c);
            w.fieldPut("RAG_SOC", "Ditta " + c);
        }
        if (withIndex) {
            ASSERT_TRUE(w.createTag("COD", "CODICE"));
        }
        table::closeAll();
    }

    testsupport::TempDir dir_;
    testsupport::CurrentDir cwd_;
};

using testsupport::LockHolder;
