// Key evaluation over an in-memory record: the key of the invoice rows, compiled
// once against the record layout and evaluated record after record, as an index
// rebuild does.
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/strings.hpp"
#include "platform/macro/compile.hpp"

namespace {

struct Record final : macro::RecordLayout, macro::RecordView {
    std::vector<std::string> names{"ANNOFAT", "NUM_FAT", "ITEM", "COD_ART"};
    std::vector<base::Value> values{base::Value("2024"), base::Value("000123"), base::Value(7.0),
                                    base::Value("ART-0001       ")};

    int fieldIndex(std::string_view name) const override {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (base::iequals(names[i], name)) return static_cast<int>(i);
        return -1;
    }
    base::Value field(int i) const override { return values[i]; }
    // As a view over a record buffer does: the field's bytes go straight into the key.
    bool appendText(int i, std::string& out) const override {
        if (!values[i].isText()) return false;
        out += values[i].text();
        return true;
    }
};

} // namespace

int main() {
    Record record;
    macro::CompileResult r = macro::compile("ANNOFAT+NUM_FAT+STR(ITEM,3,0)", record);
    if (!r) {
        std::fprintf(stderr, "%s\n", r.error().describe().c_str());
        return 1;
    }
    const macro::Expression& key = r.expression();
    constexpr int kRecords = 2'000'000;
    std::size_t checksum = 0;
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRecords; ++i) {
            record.values[2] = base::Value(static_cast<double>(i % 1000));
            checksum += key.eval(record).text().size();
        }
        const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / kRecords);
    }
    if (checksum != std::size_t(5) * kRecords * 13) {
        std::fprintf(stderr, "wrong key length\n");
        return 1;
    }
    std::printf("key_eval: %.0f ns\n", best);
    return 0;
}
