#pragma once
// What the entry screens of the order subsystems (quotes, customer and
// supplier orders) share around one document: the key form's year and number
// fields and its read, the rows scoped to the open document, the deletion of
// a document with its rows, and the locks and scope released when it closes.
#include <string>

#include "platform/get/get.hpp"

namespace documents {
struct DocumentProfile;
}

namespace orders {

// The key form's year and number inputs on row 1 after the bold label
// "Anno,Numero": the year (picture "@K 9999", at least 1992) with the lookup
// picker of the entry named after its variable, the number two cells on
// (picture "@K 999999", zero-filled on the left, above 0).
void keyFields(get::GetList& list, const char* yearVar, const char* numberVar);

// Reads the key form in plain mode with F9 ending the read; the key that
// ended it (the window's closing counts as Esc).
int readKeyForm(get::GetList& list);

// The private text variable `name` ("" when it is not text).
std::string textVar(const char* name);

// The document's rows only: the row table on tag 1, scoped to `key`, at its
// first row; the header table current again.
void scopeRows(const documents::DocumentProfile& p, const std::string& key);

// Deletes the open document (the header table's current record) with its
// rows, the rows scoped to it: every row is locked first, and a refused lock
// deletes nothing. Then `logLine` goes to the screen log. Whether it was deleted.
bool deleteWithRows(const documents::DocumentProfile& p, const std::string& logLine);

// The rows' locks and scope and the header's locks released; the header
// table current.
void closeDocument(const documents::DocumentProfile& p);

} // namespace orders

namespace base {
class Value;
}

namespace orders {

// F4 in a document's header form: the shared lookup switch of the document
// forms (prcomm_F4CliArt, by name); the party type chosen in the party search
// (the private variable tipo) goes into the header's TIPO when the user may
// change the document. True.
base::Value partyFinder(const documents::DocumentProfile& p);

// Runs the routine `name` when it is registered. True.
base::Value callByName(const char* name);

} // namespace orders
