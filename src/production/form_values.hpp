#pragma once
// The form values of the production programs: private variables of the
// running program, read back typed after a read.
#include <string>

#include "platform/base/date.hpp"

namespace production {

// The text of variable `name` padded or cut to `width` (blank when it is not
// text).
std::string textOf(const char* name, int width);
double numberOf(const char* name);
base::Date dateOf(const char* name);
// Sets a variable already declared.
void setText(const char* name, const std::string& value);

// RAG_SOC of party tipo + codice (Q_CLIENT tag 1), blank when missing.
std::string partyName(const std::string& tipo, const std::string& codice);

// The finished article's fields the production programs read.
struct ArticleFields {
    bool found = false;
    std::string descriz, note, note1, primari;
};
ArticleFields articleOf(const std::string& cod_art);

} // namespace production
