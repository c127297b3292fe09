// Key evaluation over record buffers and numeric pictures.
//  key_eval: the key of the invoice rows over an in-memory record, compiled
//    once against the record layout and evaluated record after record.
//  dict_key_*: every tag key of the data-file dictionary over a record buffer
//    of its table, built as an index rebuild builds it (text keys appended in
//    place, other types encoded); the slowest key, its table and tag, and the
//    mean over all keys.
//  str_amount: STR() of an amount field with decimals over a record buffer.
//  transform_number: TRANSFORM of amounts through the pictures of prints.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.hpp"
#include "dictionary/z_file.hpp"
#include "dictionary/z_stru.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/compile.hpp"
#include "platform/table/key_expression.hpp"
#include "platform/table/structure.hpp"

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

// The best of `rounds` runs of `calls` calls: short runs, many of them, so a
// busy machine still leaves some run undisturbed.
template <class F>
double bestNs(int calls, F&& one, int rounds = 5) {
    double best = 1e30;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) one(i);
        const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / calls);
    }
    return best;
}

int invoiceRowKey() {
    Record record;
    macro::CompileResult r = macro::compile("ANNOFAT+NUM_FAT+STR(ITEM,3,0)", record);
    if (!r) {
        std::fprintf(stderr, "%s\n", r.error().describe().c_str());
        return 1;
    }
    const macro::Expression& key = r.expression();
    const int kRecords = bench::sized(2'000'000);
    std::size_t checksum = 0;
    const double ns = bestNs(kRecords, [&](int i) {
        record.values[2] = base::Value(static_cast<double>(i % 1000));
        checksum += key.eval(record).text().size();
    });
    if (checksum != std::size_t(5) * kRecords * 13) {
        std::fprintf(stderr, "wrong key length\n");
        return 1;
    }
    std::printf("key_eval: %.0f ns\n", ns);
    return 0;
}

// A record of the table with every field filled: texts of letters and digits,
// amounts with all their decimals, dates late in a month.
std::vector<std::string> sampleRecords(const table::Layout& layout, int count) {
    std::vector<std::string> records;
    for (int k = 0; k < count; ++k) {
        std::string rec = table::blankRecord(layout);
        for (int i = 0; i < layout.fieldCount(); ++i) {
            const table::FieldDef& f = layout.field(i);
            switch (f.type) {
            case 'C': {
                std::string text;
                for (int c = 0; c < f.length; ++c) text += static_cast<char>(c % 3 ? 'A' + (c + k) % 26 : '0' + (c + k) % 10);
                table::putField(layout, rec, i, base::Value(text));
                break;
            }
            case 'N': {
                double max = 1;
                for (int d = 0; d < f.length - f.decimals - 2; ++d) max *= 10;
                double v = static_cast<double>((k * 7919 + i * 104729) % 1000003) / 1000003.0 * max;
                if (f.decimals == 0) v = static_cast<double>(static_cast<long long>(v));
                table::putField(layout, rec, i, base::Value(v));
                break;
            }
            case 'D': table::putField(layout, rec, i, base::Value(base::Date::fromYmd(2024, 1 + k % 12, 29 - k % 3))); break;
            case 'L': table::putField(layout, rec, i, base::Value(k % 2 == 0)); break;
            }
        }
        records.push_back(std::move(rec));
    }
    return records;
}

int dictionaryKeys() {
    struct Slowest {
        double ns = 0;
        std::string where;
    } slowest;
    double total = 0;
    int keys = 0;
    std::size_t sink = 0;
    for (const dict::FileEntry& entry : dict::sys_zFile()) {
        if (entry.tags.empty()) continue;
        const dict::StruEntry* stru = dict::z_stru(entry.name);
        if (!stru) {
            std::fprintf(stderr, "%s: no structure\n", entry.name.c_str());
            return 1;
        }
        std::vector<table::FieldDef> fields;
        for (const dict::FieldDef& f : stru->fields) fields.push_back({f.name, f.type, f.len, f.dec});
        const table::Layout layout(std::move(fields));
        const std::vector<std::string> records = sampleRecords(layout, 16);
        for (const dict::FileTag& tag : entry.tags) {
            const table::KeyFunction fn = table::compileKey(tag.key, layout);
            const table::KeyType type = table::keyTypeOf(fn, layout);
            const table::KeyAppender text = type.type == 'C' ? table::compileKeyAppender(tag.key, layout) : table::KeyAppender();
            std::string out;
            out.reserve(256);
            const double ns = bestNs(
                20'000,
                [&](int i) {
                    const std::string& rec = records[static_cast<std::size_t>(i) % records.size()];
                    const table::RecordView view(layout, rec);
                    out.clear();
                    if (text) text(view, out);
                    else table::encodeKeyInto(type, fn(view), out);
                    sink += out.size();
                },
                25);
            total += ns;
            ++keys;
            if (ns > slowest.ns) slowest = {ns, entry.name + " " + tag.name + " " + tag.key};
        }
    }
    std::printf("dict_key_count: %d keys\n", keys);
    std::printf("dict_key_slowest: %.0f ns\n", slowest.ns);
    std::printf("dict_key_slowest_is: %s\n", slowest.where.c_str());
    std::printf("dict_key_mean: %.0f ns\n", total / keys);
    return sink == 0;
}

int amountStr() {
    const table::Layout layout({{"IMPORTO", 'N', 13, 2}, {"COD", 'C', 6, 0}});
    const std::vector<std::string> records = sampleRecords(layout, 16);
    const table::KeyAppender key = table::compileKeyAppender("COD+STR(IMPORTO,13,2)", layout);
    std::string out;
    std::size_t sink = 0;
    constexpr int kCalls = 50'000, kRounds = 25;
    const double ns = bestNs(
        kCalls,
        [&](int i) {
            out.clear();
            key(table::RecordView(layout, records[static_cast<std::size_t>(i) % records.size()]), out);
            sink += out.size();
        },
        kRounds);
    std::printf("str_amount: %.0f ns\n", ns);
    return sink != std::size_t(kRounds) * kCalls * 19;
}

int numericTransform() {
    const char* const pictures[] = {"@E 999,999,999.99", "@EZ 999,999,999.", "@E 9999999.999", "@K 9999999999.99",
                                    "@EZ 9,999,999,999.99"};
    const double amounts[] = {1234567.891, 0, -1234.5, 0.3, 98765.4321, 12.5, 999999.995, 42};
    std::size_t sink = 0;
    const double ns = bestNs(
        50'000, [&](int i) { sink += base::Transform(amounts[i % 8], pictures[i % 5]).size(); }, 25);
    std::printf("transform_number: %.0f ns\n", ns);
    return sink == 0;
}

} // namespace

int main() {
    if (int rc = invoiceRowKey()) return rc;
    if (int rc = dictionaryKeys()) return rc;
    if (int rc = amountStr()) return rc;
    return numericTransform();
}
