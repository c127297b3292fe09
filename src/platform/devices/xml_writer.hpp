#pragma once
// XML documents written with libxml2's text writer and checked against an
// XML schema with its validator. The writer takes text in UTF-8, escapes what
// the markup reserves (&, <, > in content; quotes too in attributes) and lays
// the document out one element a line: a leaf element with its text on one
// line, a container's start and end tags on lines of their own, two blanks of
// indent a level. Lines end with a carriage return and a line feed; the last
// line (the root's end tag) has none.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Reads `xml` back as a parser would: "" when it is well-formed XML within
// the bounds of a document the program writes (64 MB, 4000000 nodes), else
// the parser's message (line and text) or the bound it goes beyond.
std::string wellFormedFault(std::string_view xml);

// A schema as bytes: the main schema and the companions it includes or
// imports, by the plain names it gives them.
struct XmlSchemaFiles {
    std::string main;
    std::map<std::string, std::string> companions;
};

// Reads the schema `schemaFile` and the `companions` beside it (plain names)
// through the one open: plain files only, within a bound, nothing waited
// on. nullopt when one cannot be read, `why` then saying which and why.
std::optional<XmlSchemaFiles> readXmlSchema(const std::filesystem::path& schemaFile,
                                            const std::vector<std::string>& companions, std::string* why);

// Validates `xml` against the schema `files`, parsed from its bytes (what a
// schema costs to compile is not bounded here: callers hand only a schema
// they know by its digest, as the published one); the
// library is served the companions by name and nothing else (a schema or a
// document that names any other file or address is refused, see
// xml_guard.hpp). "" when the document is valid; else the validator's
// messages, one a line, or why the schema or the document could not be used.
std::string validateXml(std::string_view xml, const XmlSchemaFiles& files);

} // namespace devices
