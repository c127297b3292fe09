#pragma once
// The filter forms of the statistics: labels right-aligned to end at a
// column, each field right after its label, picker kinds, a paint hook for
// headings and bars, and the form loop (Esc or the close box leaves, the
// confirm key prints once a printer is chosen, any other key reads again).
#include <functional>
#include <string>
#include <vector>

namespace stats {

struct FormField {
    FormField(int r, int end, std::string l, std::string v, std::string pict = {}, std::string k = {},
              std::vector<std::string> list = {})
        : row(r), labelEnd(end), label(std::move(l)), var(std::move(v)), picture(std::move(pict)), kind(std::move(k)),
          choices(std::move(list)) {}
    int row = 0;
    int labelEnd = 0;  // the label ends at this column; the field starts at the next
    std::string label;
    std::string var;   // the program's private variable
    std::string picture;
    std::string kind;  // "...", "date", "check", "list" or ""
    std::vector<std::string> choices;  // the pick list of a "list" field
    int description = 0;  // "...": a description label of this width (RAG_SOC / DES_AGE ...)
    std::string describes;  // the field the description shows
};

enum class ReadMode {
    Confirming,  // GRead: Enter leaving the last field confirms
    Plain,       // the plain modal read: the last event decides, Enter reads again
};

// Paints and reads the form once; the key that ended the read, the close box
// counting as Esc.
// With `articleFinder`, F4 runs the article list "FineArt2" (by name) while
// the form is read.
int readForm(const std::vector<FormField>& fields, const std::vector<std::string>& buttons, ReadMode mode,
             const std::function<void()>& paint = {}, bool articleFinder = false);

// The loop of a filter form on the current form: confirm runs `print` once
// choosePrinter() agreed; Esc ends the loop. The form is left open.
void formLoop(const std::vector<FormField>& fields, const std::vector<std::string>& buttons, ReadMode mode,
              const std::function<void()>& print, const std::function<void()>& paint = {},
              bool articleFinder = false);

} // namespace stats
