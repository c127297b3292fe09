#include "platform/devices/process_launcher.hpp"

#include <locale.h>
#include <signal.h>
#include <string.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "platform/base/code_page.hpp"
#include "platform/base/folder_open.hpp"

extern char** environ;

namespace devices {
namespace {

class SpawnLauncher : public ProcessLauncher {
public:
    LaunchResult launch(const std::vector<std::string>& argv, Wait wait,
                        std::optional<std::string_view> input) override {
        LaunchResult r;
        if (argv.empty() || argv.front().empty()) {
            r.error = ENOENT;
            return r;
        }
        reapFinished();
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        pid_t pid = 0;
        int in = -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (input) {
            in = inputFile(*input);
            if (in < 0) {
                r.error = errno;
                posix_spawn_file_actions_destroy(&actions);
                return r;
            }
            posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
        }
        // posix_spawnp reports a program that cannot be executed as its own error,
        // so "not found" is known here and not only from the child's exit status.
        const int e = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (in >= 0) ::close(in);
        if (e != 0) {
            r.error = e;
            return r;
        }
        r.started = true;
        if (wait == Wait::Yes) {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        } else {
            std::lock_guard lock(mutex_);
            running_.push_back(pid);
            r.id = pid;
        }
        return r;
    }
    void stop(int id) override {
        std::lock_guard lock(mutex_);
        auto it = std::find(running_.begin(), running_.end(), static_cast<pid_t>(id));
        if (id <= 0 || it == running_.end()) return;
        kill(id, SIGTERM);
        while (waitpid(id, nullptr, 0) < 0 && errno == EINTR) {
        }
        running_.erase(it);
    }

private:
    // A file of no name holding `bytes`, read from its start: what a
    // program gets on its standard input is what the process gave it.
    static int inputFile(std::string_view bytes) {
        const int fd = ::memfd_create("quivo-input", MFD_CLOEXEC);
        if (fd < 0) return -1;
        if (!base::writeAll(fd, bytes) || ::lseek(fd, 0, SEEK_SET) != 0) {
            const int error = errno;
            ::close(fd);
            return errno = error, -1;
        }
        return fd;
    }

    // Programs started without waiting are collected on later calls so that they
    // leave no zombie behind for the rest of the session.
    void reapFinished() {
        std::lock_guard lock(mutex_);
        std::erase_if(running_, [](pid_t p) {
            int status = 0;
            return waitpid(p, &status, WNOHANG) != 0;
        });
    }

    std::mutex mutex_;
    std::vector<pid_t> running_;
};

SpawnLauncher& realLauncher() {
    static SpawnLauncher l;
    return l;
}

ProcessLauncher* current = nullptr;

} // namespace

ProcessLauncher& processLauncher() { return current ? *current : realLauncher(); }

ProcessLauncher* setProcessLauncher(ProcessLauncher* launcher) {
    ProcessLauncher* previous = current;
    current = launcher;
    return previous;
}

LaunchResult runProgram(const std::vector<std::string>& argv, Wait wait, std::optional<std::string_view> input) {
    return processLauncher().launch(argv, wait, input);
}

std::string systemMessage(int code) {
    // One locale for the life of the process: the Italian one when the system
    // has it, else the plain one.
    static const locale_t loc = [] {
        locale_t l = newlocale(LC_ALL_MASK, "it_IT.UTF-8", static_cast<locale_t>(nullptr));
        return l ? l : newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    const char* text = loc ? strerror_l(code, loc) : nullptr;
    return base::utf8ToCp858(text ? text : ("Errore sconosciuto " + std::to_string(code)).c_str());
}

} // namespace devices
