#pragma once
// The component requirement of one production disposition: the garments of
// the season's releases of the disposition counted per article, each new
// article exploded into the components of its model with the colour its
// fabric and colour call for, and a text report in fixed columns (a model
// heading with the quantity per garment, an article line with the garments
// and the quantity per component, the brand labels at the end). Nothing is
// written to any table.
#include <string>
#include <vector>

#include "platform/base/value.hpp"

namespace kesmo::production {

struct DispForm;

// aDati. The columns are given to groups (a component code or "X ERROR   ")
// as they first occur and kept for every row. Ten columns make one table of
// the report; an eleventh group sets the caption " TROPPE COLONNE! |Stg" and
// its columns go on in a further table of ten below, so that no
// contribution is lost.
struct DispTable {
    static constexpr int kColumns = 10;  // nMaxComp
    struct Cell {
        std::string item = std::string(6, ' ');
        double qta = 0;  // per garment
    };
    struct Row {
        std::string key;  // "@R X XXXXXXX XXXX XX|XXX"
        int count = 0;
        std::vector<Cell> cells;  // by group
    };
    std::string caption = "  Mod.    Art. V.|Stg";
    std::vector<std::string> groups;  // in the order they took their column
    std::vector<Row> rows;

    // fabb_disp_add: item := `item`, quantity += `qta` in the cell of row
    // `row` (from 0) under `group`, which takes the next column when it has
    // none.
    void fabb_disp_add(std::size_t row, const std::string& group, const std::string& item, double qta);
    // The captions of the tables of the report, ten each in display order
    // (ascending text; the free columns " - " of the last table first).
    std::vector<std::vector<int>> displayTables() const;
};

// aMarchi: a brand (NOTE of KS_LINEE, 30) with its garments, in order of
// first occurrence.
struct Brand {
    std::string name;
    int count = 0;
};

struct DispRequirement {
    DispTable table;
    std::vector<Brand> brands;
    std::string memo;  // cMemo
};

// The calculation for disposition `disp` (4 characters) of the current
// season.
DispRequirement dispRequirement(const std::string& disp);

// The report text, every line ending in CR LF; empty without article rows.
std::string dispReport(const DispTable& t, const std::vector<Brand>& brands);

// A total of the article line in five characters.
std::string dispTotal(double total);

// fabb_disp: the menu program. True.
base::Value fabb_disp();
// fabb_disp_valid: the check of the running form's field. True.
base::Value fabb_disp_valid();

// The running fabb_disp's report and brands for its print (nullptr when
// it is not running).
struct RunningDisp {
    const DispForm* form;
    const DispRequirement* req;
};
const RunningDisp* runningDisp();

} // namespace kesmo::production
