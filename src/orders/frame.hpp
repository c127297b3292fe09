#pragma once
// What the entry screens of the order subsystems (quotes, customer and
// supplier orders, the standing orders) share around one document: the party
// finder of F4 and the routines run by name from their key bindings.

namespace documents {
struct DocumentProfile;
}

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
