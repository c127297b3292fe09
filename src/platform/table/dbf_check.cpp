/*
 * Judges a would-be table by its first bytes and stated size, or by opening it through DbfFile,
 * and compares two field lists position by position. Both checks rest on DbfFile::readLayout and
 * report a problem as text in `fault`, left empty when none is found.
 */
#include "platform/table/dbf_check.hpp"

#include "platform/base/strings.hpp"
#include "platform/table/dbf_file.hpp"

namespace table {

namespace {

constexpr const char* kNotATable = "non e' un archivio DBF (intestazione o campi non validi)";

std::string cutShort(std::uint64_t whole, std::uint32_t declared) {
    return "tagliato: " + std::to_string(whole) + " record interi su " + std::to_string(declared) + " dichiarati";
}

// Least significant byte first: 2C 01 00 00 gives 300. The caller must make sure that four bytes
// exist at `at`.
std::uint32_t get32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

} // namespace

DataHeadCheck checkDataHead(std::string_view head, std::uint64_t size) {
    DataHeadCheck out;
    Layout layout;
    int headerLength = 0;
    // Success here also guarantees at least 32 bytes for get32 and a record length of at least 1
    // for the division below.
    if (!DbfFile::readLayout(head, layout, headerLength)) {
        out.fault = kNotATable;
        return out;
    }
    out.fields = layout.fields();
    out.records = get32(head, 4);
    const std::uint64_t recordLength = static_cast<std::uint64_t>(layout.recordLength());
    const std::uint64_t records = static_cast<std::uint64_t>(headerLength) + out.records * recordLength;
    out.bytes = records + 1;
    // With a 97-byte header and 10 records of 20 bytes, `records` is 297: sizes 297 to 318 pass,
    // so a missing end mark is accepted, while 250 reports 7 whole records of 10.
    if (records > kLargestDataFile)
        out.fault = "dichiara " + std::to_string(out.records) + " record: piu' di quanti un archivio DBF ne possa tenere (4 GB)";
    else if (size < records)
        out.fault = cutShort(size < static_cast<std::uint64_t>(headerLength) ? 0 : (size - static_cast<std::uint64_t>(headerLength)) / recordLength,
                             out.records);
    else if (size > records + 1 + recordLength)
        out.fault = "piu' lungo dei suoi " + std::to_string(out.records) + " record dichiarati: " +
                    std::to_string(size - records - 1) + " byte in piu'";
    return out;
}

DataFileCheck checkDataFile(const std::string& path) {
    DataFileCheck out;
    DbfFile::OpenStatus status = DbfFile::OpenStatus::NotFound;
    const std::unique_ptr<DbfFile> dbf = DbfFile::open(path, status);
    if (!dbf) {
        out.fault = status == DbfFile::OpenStatus::BadFile ? kNotATable : "il file non si apre";
        return out;
    }
    out.fields = dbf->layout().fields();
    DbfHeader h;
    // `true` makes readHeader measure the file again instead of relying on the record count
    // learned while opening; when cut, recordCount is already lowered to the whole records.
    if (!dbf->readHeader(h, true))
        out.fault = "il file non si legge";
    else if (h.cut)
        out.fault = cutShort(h.recordCount, h.headerCount);
    return out;
}

std::string structureDifference(const std::vector<FieldDef>& have, const std::vector<FieldDef>& want) {
    const auto describe = [](const FieldDef& f) {
        return base::Trim(f.name) + " " + std::string(1, f.type) + " " + std::to_string(f.length) + "," +
               std::to_string(f.decimals);
    };
    // Fields are paired by position, so with A,C against A,B,C the answer is C in place of B, not
    // B missing.
    for (std::size_t i = 0; i < have.size() || i < want.size(); ++i) {
        if (i >= have.size()) return "manca il campo " + describe(want[i]);
        if (i >= want.size()) return "campo in piu' " + describe(have[i]);
        const FieldDef &h = have[i], &w = want[i];
        if (!base::iequals(base::Trim(h.name), base::Trim(w.name)) || h.type != w.type || h.length != w.length ||
            h.decimals != w.decimals)
            return "campo " + std::to_string(i + 1) + " " + describe(h) + " invece di " + describe(w);
    }
    return {};
}

} // namespace table
