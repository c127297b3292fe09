#pragma once
// A screen over a fresh data folder of real tables, and a second workstation: a
// forked process that holds a lock until told to let it go.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "platform/base/data_path.hpp"
#include "platform/base/settings.hpp"
#include "platform/table/workspace.hpp"
#include "screen_fixture.hpp"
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

// Another workstation holding a lock on a table of the folder: the record lock of
// record `rec`, or the file lock when rec is 0. Tables must be closed in this
// process when it starts, as on a real second machine.
class LockHolder {
public:
    LockHolder(const std::string& table, std::uint32_t rec) {
        int toChild[2], toParent[2];
        if (pipe(toChild) != 0 || pipe(toParent) != 0)
            throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(toChild[1]);
            close(toParent[0]);
            bool ok = table::use(table, table::OpenMode::Shared) == table::OpenResult::Ok;
            table::WorkArea* w = table::current();
            if (ok) {
                w->goTo(rec == 0 ? 1 : rec);
                ok = rec == 0 ? w->flock() : w->rlock();
            }
            char c = ok ? 'L' : 'E';
            (void)!write(toParent[1], &c, 1);
            (void)!read(toChild[0], &c, 1);   // told to let go
            if (ok)
                w->unlock();
            (void)!write(toParent[1], &c, 1);
            (void)!read(toChild[0], &c, 1);   // told to end
            _exit(0);
        }
        close(toChild[0]);
        close(toParent[1]);
        in_ = toParent[0];
        out_ = toChild[1];
        char c = 0;
        (void)!read(in_, &c, 1);
        locked_ = c == 'L';
    }
    ~LockHolder() {
        if (!released_)
            release();
        char c = 'q';
        (void)!write(out_, &c, 1);
        int status = 0;
        waitpid(pid_, &status, 0);
        close(in_);
        close(out_);
    }
    bool locked() const { return locked_; }
    // Lets the lock go and returns once it is gone.
    void release() {
        char c = 'r';
        (void)!write(out_, &c, 1);
        (void)!read(in_, &c, 1);
        released_ = true;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    bool locked_ = false;
    bool released_ = false;
};
