#pragma once
// The bill of materials Q_DIBASE: one row per parent article and component,
// with the component's consumption per unit of the parent and its kind ("E"
// elementary, otherwise a sub-assembly whose own bill is followed). Every walk
// of the bills keeps the path it is on, so a bill that leads back to an article
// already on that path is reported and not followed again.
#include <string>
#include <string_view>
#include <vector>

namespace masters {

inline constexpr int kBillByParent = 1;     // Q_DIBAK1, COD_ART+COD_ART1
inline constexpr int kBillByComponent = 2;  // Q_DIBAK2, COD_ART1+COD_ART

struct BomRow {
    std::string cod_art;   // parent, 20 characters
    std::string cod_art1;  // component, 20 characters
    double consum = 0;     // quantity of the component per unit of the parent
    std::string composit;  // "E" elementary
    bool elementary() const { return composit == "E"; }
};

// The rows of the bill of `parent` (20 characters), in component order, read
// through tag 1 of Q_DIBASE. The caller's work area is current again on
// return, and Q_DIBASE is back on its order and record. Empty when the table
// cannot be opened.
std::vector<BomRow> billOf(std::string_view parent);

// The articles of one explosion path, from the article posted or searched down
// to the component in hand.
class BomPath {
public:
    bool contains(std::string_view code) const;
    void push(std::string code) { codes_.push_back(std::move(code)); }
    void pop() { codes_.pop_back(); }

private:
    std::vector<std::string> codes_;
};

// The message of a bill found leading back to one of its own articles: title
// "Errore Distinta Base", the article and the advice to mend the bill, button
// OK, information icon.
void bomCycleMessage(std::string_view code);

// ricerca: the quantity of art1 consumed by one unit of art0 through the bill
// of art0 and, recursively, through its components marked "C"; 0 when art0 has
// no bill or does not consume art1. A branch that leads back to an article on
// its own path is reported once per call and counts 0.
double ricerca(std::string_view art0, std::string_view art1);

// Whether `target` is a component of `from` (20 characters each), directly or
// through its rows marked "C" at any depth; each sub-assembly is looked at once,
// so stored cycles end. A row (P, X) may be added as composite only while
// billReaches(X, P) is false and X is not P: otherwise P would be a component
// of itself.
bool billReaches(std::string_view from, std::string_view target);

} // namespace masters
