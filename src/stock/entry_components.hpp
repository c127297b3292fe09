#pragma once
// The haberdashery component fields of the movement entry (inside the stock
// library): component, colour, drop and size, from which the movement's
// article code is composed:
//   1-10 component code, 11-16 colour, 17 a blank, 18 drop ("-" without
//   sizes), 19-20 size ("--" without sizes).
#include <string>
#include <vector>

#include "platform/get/get.hpp"
#include "platform/macro/variables.hpp"

namespace stock {

class Components {
public:
    // Declares the four field variables in `scope` from the last composed
    // code and reads the drops of the nation "IT" (KS_TAG stays scoped to it
    // while the object lives). The object is the one Pr51_comp_valid works on.
    explicit Components(macro::PrivateScope& scope);
    ~Components();
    Components(const Components&) = delete;
    Components& operator=(const Components&) = delete;

    // The label and the four fields on `row`.
    void addFields(get::GetList& list, int row, int labelEnd);
    // After each read: the movement's code becomes the last composed code and,
    // when no article has it, the article is created (a blank code never is).
    void ensureArticle();

    // Pr51_comp_valid, for the field named `name` (upper case).
    bool valid(const std::string& name);

private:
    std::vector<std::string> sizesOf(const std::string& drop);
    void componentChosen();

    std::vector<std::string> aColTess{std::string(6, ' ')};
    std::vector<std::string> aDropTot;
    std::vector<std::string> aDrop{"-"};
    std::vector<std::string> aTaglia{"--"};
};

// Every field of the running read shown again from its variable.
void redisplayRead();

} // namespace stock
