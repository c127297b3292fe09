#pragma once
// What both requirements of one production disposition read: the garments
// counted in the season's releases of the disposition, and the components an
// article's model needs with the colour its fabric and colour call for.
#include <functional>
#include <string>
#include <vector>

namespace kesmo::production {

// The number as the disposition field holds it: trimmed, right-aligned in 4.
std::string dispositionCode(const std::string& typed);

// A counted garment: MOD_ACC "M" and a status other than "ANN".
struct DispGarment {
    std::string codArt;   // COD_ART, 20
    std::string drop;     // DROP, 1
    std::string size;     // TAGLIA, 2
    std::string barcode;  // BARCODE
    std::string erpSeason;  // SGL_STAG of the release header, 3
};

// The counted garments of the current season's releases whose DISP is
// `disp` (4 characters), release by release in release-code order.
std::vector<DispGarment> dispositionGarments(const std::string& disp);

// What one step of an article's explosion met.
enum class Met {
    NoModel,   // the model is not in KS_MOD (the explosion goes on)
    NoFabric,  // fabric and colour are not in KS_TAB_C (the explosion ends)
    NoComp,    // a model row's component is not in KS_COMP
    NoCat,     // its category is not in KS_CAT_C
    NoColour,  // the category's colour column is missing or blank
    Component  // resolved: `colour` as stored (6), `bySize` from TG
};
struct Exploded {
    Met met;
    std::string comp;  // COMP_COD, 10 (the model or fabric + colour for the first two)
    double qta = 0;    // QTA of the model row; 0 for the first two
    std::string colour;
    bool bySize = false;
};

// The explosion of article `codArt` (model 1-7, fabric 8-11, colour 12-13)
// in the model's row order; a component marked out of these requirements
// (X2) gives nothing.
std::vector<Exploded> explodeArticle(const std::string& codArt);

} // namespace kesmo::production
