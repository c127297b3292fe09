#pragma once
// The VAT protocol of a journal entry: each year numbers the entries of its
// sales ("01", "02"), of its purchases ("03", "04", "20") and of the margin
// scheme ("40") in sequences of their own; other causals carry no protocol.
#include <string>

namespace documents {

// The variables the caller of protfun sets (ann_iva, cod_cau, protiva): the
// entry's year and causal and the protocol it has (blank or "000000": none).
struct ProtocolRequest {
    std::string ann_iva;
    std::string cod_cau;
    std::string protiva;
};

// protfun: when r.protiva is blank or "000000", sets it to the next protocol of
// r.ann_iva in the causal's sequence, read from the year's entries in Q_IVA in
// protocol order (tag 2, ANN_IVA + PROTIVA): for "01"/"02" and for "03"/"04"/
// "20" the highest PROTIVA of the sequence plus one, six digits; for "40" "9"
// and five digits after the last "40" protocol of the year (its last five
// characters plus one); any other causal "000000". A protocol already given
// stays. The caller's work area and Q_IVA's order and record are as before on
// return. Reads without locks: the entry that receives the number is written by
// the caller. True.
bool protfun(ProtocolRequest& r);

} // namespace documents
