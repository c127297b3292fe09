#pragma once
// A private print service for the tests: a CUPS scheduler with its own
// configuration folder and port, started and stopped by the test run. Its
// queues write every job into a file (a small backend of its own), so a test
// can read back exactly what the queue received. The scheduler is found in
// /usr/sbin; where it is missing or does not start, the tests that need it
// are skipped, and fail in CI (support/required_tool.hpp).
#include <string>

class PrivateCups {
public:
    // Starts the scheduler and points the print clients of this process (and
    // the programs it starts) at it through CUPS_SERVER. ok() tells whether
    // it runs; why() says what failed.
    PrivateCups();
    ~PrivateCups();
    bool ok() const { return pid_ > 0; }
    const std::string& why() const { return why_; }

    // A raw queue whose jobs are appended to `outFile`, with `isDefault` the
    // default queue too. False when refused.
    bool addQueue(const std::string& name, const std::string& outFile, bool isDefault = false);
    // The queue taken away again, so that a test leaves the service as it
    // found it. False when refused.
    bool removeQueue(const std::string& name);
    // Waits up to `seconds` until the queue has no job left.
    bool idle(double seconds = 20);

private:
    std::string dir_;
    std::string why_;
    int pid_ = -1;
    int port_ = 0;
};
