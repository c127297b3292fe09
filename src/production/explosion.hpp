#pragma once
// The one walk of the bills of materials Q_DIBASE that the production programs
// share: the components of a finished article at every level, the quantity of
// one component in one unit of an article, and the indented tree. A row whose
// COMPOSIT is "C" names a sub-assembly that is followed in turn; quantities
// multiply down the levels and every path to a component is summed. Each bill
// is read once per run (an Explosion lives for one computation). A bill that
// leads back to an article already on the path is noted with that path and
// never followed again, so every walk ends whatever the table holds.
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "masters/bill_of_materials.hpp"

namespace production {

class Explosion {
public:
    // The rows of the bill of `parent` (20 characters), in component order;
    // read from Q_DIBASE the first time only. The caller's work area comes
    // back.
    const std::vector<masters::BomRow>& bill(const std::string& parent);

    // One distinct component met in the bill of a finished article.
    struct Component {
        std::string cod_art;   // 20 characters
        std::string composit;  // the COMPOSIT of the row it was first met on
    };
    // Every distinct component of `root` at every level, in the order first
    // met depth first (the root itself never).
    std::vector<Component> components(const std::string& root);

    // The quantity of every article contained in one unit of `art0`, summed
    // over every path: a row adds its CONSUM to its component, and a composite
    // row also adds CONSUM times its component's own contents (its own code
    // aside: a composite row counts as a whole and is not descended for
    // itself).
    const std::map<std::string, double>& contents(const std::string& art0);
    // The quantity of `art1` in one unit of `art0` (0 outside its tree).
    double contained(const std::string& art0, const std::string& art1);

    // One line of the tree: the row and its level (1 for the components of
    // the root). A composite component is followed at once by its own rows,
    // one level deeper, before its next sibling; a component under two
    // parents is listed, with its subtree, under each.
    struct TreeLine {
        int level;
        masters::BomRow row;
    };
    std::vector<TreeLine> tree(const std::string& root);

    // The cycles met so far, each the path from the article first met again
    // down to it (A, B, A).
    const std::vector<std::vector<std::string>>& cycles() const { return cycles_; }
    // The first cycle as "A -> B -> A" (codes trimmed); "" when none.
    std::string cycleText() const;

private:
    void collect(const std::string& art, std::vector<std::string>& path, std::vector<Component>& out,
                 std::unordered_map<std::string, bool>& seen, std::unordered_map<std::string, bool>& exploded);
    const std::map<std::string, double>& contentsOn(const std::string& art, std::vector<std::string>& path);
    void treeOf(const std::string& art, int level, std::vector<std::string>& path, std::vector<TreeLine>& out);
    void noteCycle(const std::vector<std::string>& path, const std::string& again);

    std::unordered_map<std::string, std::vector<masters::BomRow>> bills_;
    std::unordered_map<std::string, std::map<std::string, double>> contents_;
    std::vector<std::vector<std::string>> cycles_;
};

// The message of a bill that contains itself: title "Errore Distinta Base",
// the path of the cycle, button OK, error icon.
void tellCycle(const Explosion& e);

} // namespace production
