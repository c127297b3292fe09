// The engine against its model (model_workload.hpp): long random sequences
// on a shared table and on an exclusive one, every answer compared, also by
// a fresh process every so often (under a large, an undecoded and a tiny
// node bound) and, on the shared table, by a second process that keeps it
// open and a third that appends beside the writer (its appends left under
// way for a while, some killed half-way). A run has a fixed seed and a fresh one (QUIVO_MODEL_SEED replays
// one, QUIVO_MODEL_OPS sets the length); a failure prints its seed and the
// shortest sequence found that still fails.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>

#include "model_workload.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/node_cache.hpp"
#include "table_fixture.hpp"

namespace {

using model::Query;

void setBounds(int bounds) {
    table::CacheBounds b;
    if (bounds == 1) b.packed = false;
    if (bounds == 2) b.nodeBytes = b.sharedNodeBytes = 8192;
    table::setCacheBounds(b);
}

// A query as one line: its fields, the key as hex bytes of its text.
std::string line(const Query& q) {
    std::string key = q.walk ? "" : q.key.isDate() ? "D" + q.key.date().dtos() : q.key.isNumber() ? "N" : "C" + q.key.text();
    if (q.key.isNumber()) {
        double v = q.key.number();
        char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        key.append(b, sizeof b);
    }
    std::string hex;
    for (unsigned char c : key) hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
    return std::to_string(q.tag) + " " + std::to_string(q.walk) + std::to_string(q.back) + std::to_string(q.soft) + std::to_string(q.last) +
           " " + std::to_string(q.skip) + " " + (q.walk ? "-" : hex) + "\n";
}

Query query(std::string l) {
    while (!l.empty() && l.back() == '\n') l.pop_back();
    Query q;
    std::size_t a = l.find(' '), b = l.find(' ', a + 1), c = l.find(' ', b + 1);
    q.tag = std::stoi(l.substr(0, a));
    q.walk = l[a + 1] == '1';
    q.back = l[a + 2] == '1';
    q.soft = l[a + 3] == '1';
    q.last = l[a + 4] == '1';
    q.skip = std::stol(l.substr(b + 1, c - b - 1));
    std::string hex = l.substr(c + 1), key;
    if (hex == "-") return q;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) key += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    if (key[0] == 'D') q.key = base::Value(base::Date::fromDtos(key.substr(1)));
    else if (key[0] == 'C') q.key = base::Value(key.substr(1));
    else {
        double v;
        std::memcpy(&v, key.data() + 1, sizeof v);
        q.key = base::Value(v);
    }
    return q;
}

// Another workstation in a process of its own: it opens the table (under
// a node bound) and answers each line it is sent with one line, made by
// `answer` from its area (nullptr when the open failed).
class Workstation {
public:
    using Answer = std::function<std::string(table::WorkArea* w, const std::string& line)>;
    Workstation(const std::string& table, const std::string& alias, int bounds, const Answer& answer) {
        int toChild[2], toParent[2];
        if (pipe(toChild) != 0 || pipe(toParent) != 0) return;
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            close(toChild[1]);
            close(toParent[0]);
            setBounds(bounds);
            std::FILE* in = fdopen(toChild[0], "r");
            table::WorkArea* w = table::use(table, table::OpenMode::Shared, alias) == table::OpenResult::Ok ? table::current() : nullptr;
            char buf[4096];
            while (in && std::fgets(buf, sizeof buf, in)) {
                std::string out;
                try {
                    out = answer(w, buf);
                } catch (const std::exception& e) {
                    out = std::string("raised: ") + e.what();
                }
                out += "\n";
                (void)!::write(toParent[1], out.data(), out.size());
            }
            _exit(0);
        }
        close(toChild[0]);
        close(toParent[1]);
        out_ = toChild[1];
        in_ = fdopen(toParent[0], "r");
    }
    ~Workstation() { stop(false); }
    Workstation(const Workstation&) = delete;
    Workstation& operator=(const Workstation&) = delete;
    // The answer to a line, with its line end.
    std::string ask(const std::string& l) {
        if (pid_ <= 0 || ::write(out_, l.data(), l.size()) != static_cast<ssize_t>(l.size())) return "no workstation";
        std::string out;
        char buf[65536];
        while (in_ && std::fgets(buf, sizeof buf, in_)) {
            out += buf;
            if (!out.empty() && out.back() == '\n') break;
        }
        return out;
    }
    // Ends it as kill -9 does.
    void kill() { stop(true); }

private:
    void stop(bool killed) {
        if (pid_ <= 0) return;
        if (killed) ::kill(pid_, SIGKILL);
        close(out_);
        if (in_) std::fclose(in_);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    pid_t pid_ = -1;
    int out_ = -1;
    std::FILE* in_ = nullptr;
};

// A second workstation that keeps the table open, with a tiny node bound,
// answering each query it is sent as it comes.
class SharingReader {
public:
    explicit SharingReader(const std::string& table)
        : station_(table, "", 2, [](table::WorkArea* w, const std::string& l) { return w ? model::Workload::answer(*w, query(l)) : "not opened"; }) {}
    std::string ask(const Query& q) { return station_.ask(line(q)); }

private:
    Workstation station_;
};

// A third workstation that appends beside the writer: each append left
// under way (appended and filled, not unlocked) until commit(); kill() ends
// it as kill -9 does, and the next append starts another.
class ElsewhereAppender {
public:
    std::uint32_t append(const std::string& table, const model::Op& op) {
        if (!station_) station_ = std::make_unique<Workstation>(table, "ELSEWHERE", 0, [](table::WorkArea* w, const std::string& l) -> std::string {
            if (!w) return "not opened";
            if (l[0] == 'c') {
                w->unlock();
                return "";
            }
            if (!w->appendBlank()) return "";
            model::Op op;
            std::sscanf(l.c_str(), "%u %u %u %u", &op.a, &op.b, &op.c, &op.d);
            model::put(*w, model::rowOf(op));
            return std::to_string(w->recNo());
        });
        std::string l = std::to_string(op.a) + " " + std::to_string(op.b) + " " + std::to_string(op.c) + " " + std::to_string(op.d) + "\n";
        return static_cast<std::uint32_t>(std::stoul("0" + station_->ask(l)));
    }
    void commit() { station_->ask("c\n"); }
    void kill() {
        station_->kill();
        station_.reset();
    }

private:
    std::unique_ptr<Workstation> station_;
};

class Model : public TableTest {
protected:
    // Runs one seed; on a failure, reports it with the shortest sequence.
    void runSeed(std::uint32_t seed, table::OpenMode mode, bool ownIndex, std::size_t count) {
        std::mt19937 rng(seed);
        std::vector<model::Op> ops = model::operations(count, [&] { return static_cast<std::uint32_t>(rng()); });
        int runs = 0;
        auto once = [&](const std::vector<model::Op>& seq, std::size_t* at) {
            std::string name = "M" + std::to_string(++runs);
            model::Workload w;
            w.mode = mode;
            w.ownIndex = ownIndex;
            w.fresh = [](const std::string& t, const std::vector<Query>& qs, int bounds) {
                return model::freshly([&] {
                    setBounds(bounds);
                    if (table::use(t, table::OpenMode::Shared) != table::OpenResult::Ok) return std::string("not opened");
                    return model::Workload::answers(*table::current(), qs);
                });
            };
            std::unique_ptr<SharingReader> reader;
            ElsewhereAppender appender;
            if (mode == table::OpenMode::Shared) {
                w.startSharing = [&](const std::string& t) { reader = std::make_unique<SharingReader>(t); };
                w.sharing = [&](const std::string&, const std::vector<Query>& qs, int) { return reader->ask(qs[0]); };
                w.appendElsewhere = [&](const std::string& t, const model::Op& op) { return appender.append(t, op); };
                w.commitElsewhere = [&] { appender.commit(); };
                w.killElsewhere = [&] { appender.kill(); };
            }
            auto result = w.run(name, seq, at);
            table::setCacheBounds({});
            return result;
        };
        std::size_t at = 0;
        auto failure = once(ops, &at);
        if (!failure) return;
        // The shortest sequence that still fails: the part up to the failure,
        // then with as many operations left out as can be.
        ops.resize(at + 1);
        auto start = std::chrono::steady_clock::now();
        std::vector<model::Op> shortest = model::shrink(ops, [&](const std::vector<model::Op>& seq) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) return false;
            return once(seq, nullptr).has_value();
        });
        std::string seq;
        for (const auto& op : shortest) seq += "  " + op.text() + "\n";
        ADD_FAILURE() << "seed " << seed << (mode == table::OpenMode::Shared ? " shared" : " exclusive") << (ownIndex ? ", index rebuilt here" : "")
                      << ": " << *failure << "\n"
                      << "shortest sequence (" << shortest.size() << " operations): " << once(shortest, nullptr).value_or("passes") << "\n"
                      << seq;
    }
};

TEST_F(Model, RandomSequencesAnswerAsTheModelDoes) {
    std::size_t count = 2400;
    if (const char* v = std::getenv("QUIVO_MODEL_OPS")) count = static_cast<std::size_t>(std::max(1, std::atoi(v)));
    std::vector<std::uint32_t> seeds{55};
    if (const char* v = std::getenv("QUIVO_MODEL_SEED")) {
        seeds = {static_cast<std::uint32_t>(std::strtoul(v, nullptr, 10))};
    } else {
        seeds.push_back(std::random_device{}());
    }
    for (std::uint32_t seed : seeds) {
        std::printf("model seed %u (replay: QUIVO_MODEL_SEED=%u)\n", seed, seed);
        runSeed(seed, table::OpenMode::Shared, true, count);
        for (table::OpenMode mode : {table::OpenMode::Shared, table::OpenMode::Exclusive}) runSeed(seed, mode, false, count);
    }
}

} // namespace
