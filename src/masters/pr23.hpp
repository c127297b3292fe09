#pragma once
// The article master form: a key form asks the article code, an edit form
// shows the article's fields, its picture, its stock figures and its committed
// and on-order quantities; the bill-of-materials editor and the lists of open
// order rows are reached from its fields.
#include <cstdint>
#include <string>
#include <vector>

namespace masters {

// pr23: runs until the user leaves the key form (Esc or the close box).
void pr23();
// puli23: clears the article form with the top band and the button bar.
void puli23();

// The prices and costs that the article form derives from one another.
struct ArticlePrices {
    double prezzo = 0, prezzoi = 0, costo = 0, ricarico = 0, sconto3 = 0, sconto4 = 0, sconto5 = 0;
};
// pr23_pzz: the price with VAT from the net price, rounded to ndecim decimals.
void pr23_pzz(ArticlePrices& p, double aliIva, int ndecim);
// pr23_pzz2: the net price from the price with VAT, rounded to ndecim decimals.
void pr23_pzz2(ArticlePrices& p, double aliIva, int ndecim);
// pr23_cst: a cost of 0 becomes the net price less the three purchase discounts
// one after the other, when one of them is not 0; not rounded.
void pr23_cst(ArticlePrices& p);
// pr23_ric: the net price from a cost and a mark-up that are both not 0, not
// rounded; the price with VAT then follows it as pr23_pzz derives it.
void pr23_ric(ArticlePrices& p, double aliIva, int ndecim);

// The bill-of-materials rows pr23_bas appended (record numbers of Q_DIBASE).
using AddedComponents = std::vector<std::uint32_t>;

// pr23_bas: the bill-of-materials editor of article `cod_art` (20 characters),
// run from the article form's field "Cod.Base (S/N)": every pass sets the kill
// flag of the enclosing read, so that read ends when the field's check returns
// and acts on the editor's last key (Enter: the form again; Esc: the article
// left). Refuses the article as its own component, directly or through the
// bills of its composite components. The rows it appends are added to `added`
// when given. Q_ARTICO is selected again on the record it had. True.
bool pr23_bas(const std::string& cod_art, AddedComponents* added = nullptr);

// pr23_imp / pr23_ord: the open rows (not delivered) of article `cod_art` in the
// customer-order rows Q_RIORD / the supplier-order rows ORDRIG, in a view-only
// list; no form when there is none. The table gets its order and record back
// without filter; Q_ARTICO is selected. True.
bool pr23_imp(const std::string& cod_art);
bool pr23_ord(const std::string& cod_art);

} // namespace masters
