#pragma once
// Whole-file writes (base::writeWholeFile) with one step failing, for tests of
// what a failed write leaves behind.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/whole_file.hpp"

namespace testsupport {

enum class WholeFileStep { Create, Write, Sync, Close, Rename, SyncFolder };

// The POSIX steps with `failing` refused, for the files whose path holds
// `only` (every file when empty): a write puts half the bytes in the side file
// first, as a full storage would; a close and a folder's sync fail after
// doing their work.
class FailingWholeFileSteps : public base::WholeFileStepsWrapper {
public:
    explicit FailingWholeFileSteps(WholeFileStep failing, std::string only = {})
        : failing_(failing), only_(std::move(only)) {}
    int create(const std::string& p, unsigned mode) override {
        matching_ = only_.empty() || p.find(only_) != std::string::npos;
        return is(WholeFileStep::Create) ? -1 : WholeFileStepsWrapper::create(p, mode);
    }
    bool write(int fd, std::string_view b) override {
        if (!is(WholeFileStep::Write)) return WholeFileStepsWrapper::write(fd, b);
        WholeFileStepsWrapper::write(fd, b.substr(0, b.size() / 2));
        return false;
    }
    bool sync(int fd) override { return !is(WholeFileStep::Sync) && WholeFileStepsWrapper::sync(fd); }
    bool close(int fd) override { return WholeFileStepsWrapper::close(fd) && !is(WholeFileStep::Close); }
    bool rename(const std::string& f, const std::string& t) override {
        return !is(WholeFileStep::Rename) && WholeFileStepsWrapper::rename(f, t);
    }
    bool syncFolder(const std::string& f) override {
        return WholeFileStepsWrapper::syncFolder(f) && !is(WholeFileStep::SyncFolder);
    }

private:
    // A write runs its steps in order from create, so the file of the step is
    // the one last created.
    bool is(WholeFileStep s) const { return failing_ == s && matching_; }
    WholeFileStep failing_;
    std::string only_;
    bool matching_ = false;
};

// Every whole-file write while it lives (of a path holding `only`, when given)
// fails at `step`.
struct WholeFileFault {
    explicit WholeFileFault(WholeFileStep step, std::string only = {}) {
        base::setWholeFileSteps(std::make_shared<FailingWholeFileSteps>(step, std::move(only)));
    }
    ~WholeFileFault() { base::setWholeFileSteps(nullptr); }
    WholeFileFault(const WholeFileFault&) = delete;
    WholeFileFault& operator=(const WholeFileFault&) = delete;
};

} // namespace testsupport
