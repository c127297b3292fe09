#include "platform/table/dbf_check.hpp"

#include "platform/base/strings.hpp"
#include "platform/table/dbf_file.hpp"

namespace table {

DataFileCheck checkDataFile(const std::string& path) {
    DataFileCheck out;
    DbfFile::OpenStatus status = DbfFile::OpenStatus::NotFound;
    const std::unique_ptr<DbfFile> dbf = DbfFile::open(path, status);
    if (!dbf) {
        out.fault = status == DbfFile::OpenStatus::BadFile ? "non e' un archivio DBF (intestazione o campi non validi)"
                                                           : "il file non si apre";
        return out;
    }
    out.fields = dbf->layout().fields();
    DbfHeader h;
    if (!dbf->readHeader(h, true))
        out.fault = "il file non si legge";
    else if (h.cut)
        out.fault = "tagliato: " + std::to_string(h.recordCount) + " record interi su " + std::to_string(h.headerCount) +
                    " dichiarati";
    return out;
}

std::string structureDifference(const std::vector<FieldDef>& have, const std::vector<FieldDef>& want) {
    const auto describe = [](const FieldDef& f) {
        return base::Trim(f.name) + " " + std::string(1, f.type) + " " + std::to_string(f.length) + "," +
               std::to_string(f.decimals);
    };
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
