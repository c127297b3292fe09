/*
 * Works out how much of one article is tied up in order rows, counting also the rows of products
 * that contain it. orderDependencies loads the bills into memory, has Consumption walk them for
 * the units each product takes, and ends its list with the article itself; art_ord_imp then runs
 * orderSum over both order files with that one list. Codes are compared as whole padded text, so
 * they must keep their 20 characters on the way.
 */
#include "masters/order_commitments.hpp"

#include <unordered_map>

#include "masters/bill_of_materials.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

namespace masters {
namespace {

// Every bill of Q_DIBASE in memory: the products in tag order, each with its
// rows in component order.
struct Bills {
    std::vector<std::string> products;
    std::unordered_map<std::string, std::vector<BomRow>> rows;
};

Bills readBills() {
    Bills b;
    if (!ui::GSelect("Q_DIBASE")) return b;
    table::WorkArea& w = *table::current();
    w.setOrder(kBillByParent);
    const int fArt = w.fieldPos("COD_ART"), fArt1 = w.fieldPos("COD_ART1"), fConsum = w.fieldPos("CONSUM"),
              fComposit = w.fieldPos("COMPOSIT");
    for (w.goTop(); !w.eof(); w.skip(1)) {
        BomRow r{w.fieldGet(fArt).text(), w.fieldGet(fArt1).text(), w.fieldGet(fConsum).number(),
                 w.fieldGet(fComposit).text()};
        auto& list = b.rows[r.cod_art];
        // An empty list means the first row of this parent, so each product is named once, before
        // the row itself goes in.
        if (list.empty()) b.products.push_back(r.cod_art);
        list.push_back(std::move(r));
    }
    return b;
}

// The consumption of `article` by one unit of each product, worked out once
// per product; the same sums as ricerca.
class Consumption {
public:
    Consumption(const Bills& bills, std::string article) : bills_(bills), article_(std::move(article)) {}

    // Goes depth first through the components marked "C", with path_ holding the products being
    // worked out. If one product takes 1 of the article directly and 2 of a component that takes 3
    // of it, the result is 1 + 2 x 3 = 7.
    double of(const std::string& product) {
        if (const auto it = done_.find(product); it != done_.end()) return it->second;
        double sum = 0;
        path_.push(product);
        if (const auto it = bills_.rows.find(product); it != bills_.rows.end())
            for (const BomRow& r : it->second) {
                // Tested before COMPOSIT, so a row for the article itself is counted and never
                // followed into the article's own bill.
                if (r.cod_art1 == article_) {
                    sum += r.consum;
                } else if (r.composit == "C") {
                    if (path_.contains(r.cod_art1)) {
                        if (!told_) bomCycleMessage(r.cod_art1);
                        told_ = true;
                        continue;
                    }
                    sum += r.consum * of(r.cod_art1);
                }
            }
        path_.pop();
        done_[product] = sum;
        return sum;
    }

private:
    const Bills& bills_;
    std::string article_;
    std::unordered_map<std::string, double> done_;
    BomPath path_;
    bool told_ = false;
};

// Adds QTAORD x factor of every article row of each dependency in `file`.
double orderSum(const char* file, const std::vector<std::pair<std::string, double>>& deps) {
    double sum = 0;
    table::KeepArea keep;
    if (!ui::GSelect(file)) return sum;
    table::WorkArea& w = *table::current();
    // Asked for before setOrder and seek move the table, while there is still a position to come
    // back to.
    keep.position(w);
    w.setOrder(2);
    const int fArt = w.fieldPos("COD_ART"), fKind = w.fieldPos("TIPOREG"), fQty = w.fieldPos("QTAORD");
    for (const auto& [code, factor] : deps) {
        w.seek(base::Value(code), true);
        // Ends at the first row of another code, so order 2 must keep an article's rows together;
        // a code without rows adds nothing.
        for (; !w.eof() && w.fieldGet(fArt).text() == code; w.skip(1))
            if (w.fieldGet(fKind).text() == "A") sum += w.fieldGet(fQty).number() * factor;
    }
    return sum;
}

} // namespace

std::vector<std::pair<std::string, double>> orderDependencies(std::string_view cCodArt) {
    table::KeepArea keep;
    const std::string article = base::Padr(cCodArt, 20);
    const Bills bills = readBills();
    Consumption consumption(bills, article);
    std::vector<std::pair<std::string, double>> deps;
    const std::string blank(20, ' ');
    for (const std::string& product : bills.products) {
        if (product == blank) continue;
        if (const double f = consumption.of(product); f > 0) deps.emplace_back(product, f);
    }
    deps.emplace_back(article, 1.0);
    return deps;
}

OrderQuantities art_ord_imp(std::string_view cCodArt) {
    table::KeepArea keep;
    const auto deps = orderDependencies(cCodArt);
    OrderQuantities q;
    q.ordinat = orderSum("ORDRIG", deps);
    q.impegna = orderSum("Q_RIORD", deps);
    return q;
}

} // namespace masters
