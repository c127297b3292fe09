#pragma once
// Two user accounts of one machine for a test: the clerk of a workstation
// and a colleague who can write the shared folder too. Made with useradd when
// the test runs as root and removed when the object goes; elsewhere ok() is
// false and why() says so (the test skips, or fails in CI:
// support/required_tool.hpp). Each part of the test runs in a process of its
// own forked from the test, as one of the users. Header-only.
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>

namespace testsupport {

class TwoUsers {
public:
    struct User {
        std::string name;
        uid_t uid = 0;
        gid_t gid = 0;
    };

    TwoUsers() {
        if (::geteuid() != 0) {
            why_ = "two user accounts need the tests to run as root";
            return;
        }
        const std::string tag = std::to_string(::getpid() % 100000);
        if (!make("qvimp" + tag, clerk_) || !make("qvcol" + tag, colleague_)) return;
    }
    ~TwoUsers() {
        for (const User* u : {&clerk_, &colleague_})
            if (!u->name.empty() && u->uid != 0) std::system(("userdel " + u->name + " >/dev/null 2>&1").c_str());
    }
    TwoUsers(const TwoUsers&) = delete;
    TwoUsers& operator=(const TwoUsers&) = delete;

    bool ok() const { return why_.empty(); }
    const std::string& why() const { return why_; }
    const User& clerk() const { return clerk_; }
    const User& colleague() const { return colleague_; }

    // Runs `part` in a process of its own as `user`; the process's id.
    static pid_t start(const User& user, const std::function<bool()>& part) {
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        const bool as = ::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0;
        ::_exit(as && part() ? 0 : 1);
    }
    // Whether the process ended well.
    static bool ended(pid_t pid) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0)
            if (errno != EINTR) return false;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // Ends a process that runs until stopped.
    static void stop(pid_t pid) {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }

private:
    bool make(const std::string& name, User& user) {
        if (std::system(("useradd -M -N -s /usr/sbin/nologin " + name + " >/dev/null 2>&1").c_str()) != 0) {
            why_ = "useradd could not make the user " + name;
            return false;
        }
        const passwd* pw = ::getpwnam(name.c_str());
        if (!pw) {
            why_ = "the user " + name + " was made but is not known";
            return false;
        }
        user = {name, pw->pw_uid, pw->pw_gid};
        return true;
    }

    User clerk_, colleague_;
    std::string why_;
};

} // namespace testsupport
