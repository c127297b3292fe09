// The engine against its model (model_workload.hpp): long random sequences
// on a shared table and on an exclusive one, every answer compared, also by
// a fresh process every so often (under a large, an undecoded and a tiny
// node bound) and, on the shared table, by a second process that keeps it
// open. A run has a fixed seed and a fresh one (QUIVO_MODEL_SEED replays
// one, QUIVO_MODEL_OPS sets the length); a failure prints its seed and the
// shortest sequence found that still fails.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// A second workstation that keeps the table open, with a tiny node bound,
// answering each query it is sent as it comes.
class SharingReader {
public:
    explicit SharingReader(const std::string& table) {
        int toChild[2], toParent[2];
        if (pipe(toChild) != 0 || pipe(toParent) != 0) return;
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            close(toChild[1]);
            close(toParent[0]);
            setBounds(2);
            std::FILE* in = fdopen(toChild[0], "r");
            table::WorkArea* w = table::use(table, table::OpenMode::Shared) == table::OpenResult::Ok ? table::current() : nullptr;
            char buf[4096];
            while (in && std::fgets(buf, sizeof buf, in)) {
                std::string out;
                try {
                    out = w ? model::Workload::answer(*w, query(buf)) : "not opened";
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
    ~SharingReader() {
        if (pid_ <= 0) return;
        close(out_);
        if (in_) std::fclose(in_);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    SharingReader(const SharingReader&) = delete;
    SharingReader& operator=(const SharingReader&) = delete;
    std::string ask(const Query& q) {
        std::string l = line(q);
        if (pid_ <= 0 || ::write(out_, l.data(), l.size()) != static_cast<ssize_t>(l.size())) return "no reader";
        std::string out;
        char buf[65536];
        while (in_ && std::fgets(buf, sizeof buf, in_)) {
            out += buf;
            if (!out.empty() && out.back() == '\n') break;
        }
        return out;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::FILE* in_ = nullptr;
};

class Model : public TableTest {
protected:
    // Runs one seed; on a failure, reports it with the shortest sequence.
    void runSeed(std::uint32_t seed, table::OpenMode mode, std::size_t count) {
        std::mt19937 rng(seed);
        std::vector<model::Op> ops = model::operations(count, [&] { return static_cast<std::uint32_t>(rng()); });
        int runs = 0;
        auto once = [&](const std::vector<model::Op>& seq, std::size_t* at) {
            std::string name = "M" + std::to_string(++runs);
            model::Workload w;
            w.mode = mode;
            w.fresh = [](const std::string& t, const std::vector<Query>& qs, int bounds) {
                return model::freshly([&] {
                    setBounds(bounds);
                    if (table::use(t, table::OpenMode::Shared) != table::OpenResult::Ok) return std::string("not opened");
                    return model::Workload::answers(*table::current(), qs);
                });
            };
            std::unique_ptr<SharingReader> reader;
            if (mode == table::OpenMode::Shared) {
                w.startSharing = [&](const std::string& t) { reader = std::make_unique<SharingReader>(t); };
                w.sharing = [&](const std::string&, const std::vector<Query>& qs, int) { return reader->ask(qs[0]); };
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
        ADD_FAILURE() << "seed " << seed << (mode == table::OpenMode::Shared ? " shared" : " exclusive") << ": " << *failure << "\n"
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
        for (table::OpenMode mode : {table::OpenMode::Shared, table::OpenMode::Exclusive}) runSeed(seed, mode, count);
    }
}

} // namespace
