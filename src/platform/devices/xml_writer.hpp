#pragma once
// XML documents written with libxml2's text writer and checked against an
// XML schema with its validator. The writer takes text in UTF-8, escapes what
// the markup reserves (&, <, > in content; quotes too in attributes) and lays
// the document out one element a line: a leaf element with its text on one
// line, a container's start and end tags on lines of their own, two blanks of
// indent a level. Lines end with a carriage return and a line feed; the last
// line (the root's end tag) has none.
#include <memory>
#include <string>
#include <string_view>

namespace devices {

class XmlWriter {
public:
    // A document in UTF-8 with its declaration.
    XmlWriter();
    ~XmlWriter();
    XmlWriter(const XmlWriter&) = delete;
    XmlWriter& operator=(const XmlWriter&) = delete;

    // A container element: its start tag, then its children until end().
    // `name` may carry a namespace prefix ("p:Root").
    void start(std::string_view name);
    // An attribute of the element just started (before any child).
    void attribute(std::string_view name, std::string_view value);
    // Ends the innermost open element.
    void end();
    // A leaf element holding `text` (an empty element for "").
    void element(std::string_view name, std::string_view text);
    // Ends every open element and returns the document.
    std::string finish();

private:
    struct State;
    std::unique_ptr<State> s_;
};

// Reads `xml` back as a parser would: "" when it is well-formed XML, else the
// parser's message (line and text).
std::string wellFormedFault(std::string_view xml);

// Validates `xml` against the schema in the file `schemaFile` (its imports are
// read beside it). "" when the document is valid; else the validator's
// messages, one a line, or why the schema or the document could not be read.
std::string validateXml(std::string_view xml, const std::string& schemaFile);

} // namespace devices
