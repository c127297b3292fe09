#pragma once
// The print of a movement document (run by name through GStampa from the
// card): one block per model (drop + article + accessory code) with its
// garments counted per size, the document's customer apart from the others,
// a total per model and a grand total.
#include <string>
#include <vector>

namespace kesmo::readers {

// One model of the print: its key (DROP + COD_ART + COD_ACC, 41 characters)
// and per size code the garments of the document's customer and the others.
struct PrintModel {
    std::string key;
    struct Size {
        std::string code;
        int customer = 0;
        int others = 0;
    };
    std::vector<Size> sizes;
    int count = 0;
};

// The models of the rows in KS_R_MAG's current scope, counted for customer
// `codice`, sorted by key and each model's sizes by code.
std::vector<PrintModel> printModels(const std::string& codice);

// st_bar_mag: false for a document without garments ("Lista vuota.") or a
// print that could not start.
bool st_bar_mag();

} // namespace kesmo::readers
