#include "documents/protfun.hpp"

#include <algorithm>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

namespace documents {
namespace {

using base::Value;

constexpr int kByProtocol = 2;  // Q_IVAK2  ANN_IVA+PROTIVA

bool blankProtocol(const std::string& p) {
    const std::string t = base::Trim(p);
    return t.empty() || t == "000000";
}

} // namespace

bool protfun(ProtocolRequest& r) {
    if (!blankProtocol(r.protiva)) return true;
    table::KeepArea keep;
    r.protiva = "000000";
    const int cau = static_cast<int>(base::Val(r.cod_cau));
    const std::string causal = base::Padr(r.cod_cau, 2);
    if (ui::GSelect("Q_IVA")) {
        table::WorkArea& w = *table::current();
        keep.position(w);
        const std::string year = base::Padr(r.ann_iva, 4);
        const int fYear = w.fieldPos("ANN_IVA"), fCau = w.fieldPos("COD_CAU"), fProt = w.fieldPos("PROTIVA");
        double sales = 0, purchases = 0;
        std::string margin = "000000";
        if (cau < 5 || cau == 20 || cau == 40) {
            w.setOrder(kByProtocol);
            w.seek(Value(year), true);
            for (; !w.eof() && w.fieldGet(fYear).text() == year; w.skip(1)) {
                const std::string c = w.fieldGet(fCau).text();
                const std::string p = w.fieldGet(fProt).text();
                if (c == "01" || c == "02") sales = std::max(sales, base::Val(p));
                else if (c == "03" || c == "04" || c == "20") purchases = std::max(purchases, base::Val(p));
                else if (c == "40") margin = p.size() > 1 ? p.substr(1, 5) : std::string();
            }
        }
        if (causal == "01" || causal == "02") r.protiva = base::StrZero(sales + 1, 6);
        else if (causal == "03" || causal == "04" || causal == "20") r.protiva = base::StrZero(purchases + 1, 6);
        else if (causal == "40") r.protiva = "9" + base::StrZero(base::Val(margin) + 1, 5);
    }
    return true;
}

} // namespace documents
