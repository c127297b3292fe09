#pragma once
// Every XML parse of the program reads only bytes the program read itself.
// The library's loader of outside resources (an external entity, a DTD, a
// schema's include, import or redefine) is replaced, for the whole process,
// by one that serves only the resources the calling thread was handed by
// plain name (XmlResources) and refuses every other: no file, no network
// address, no catalog. The parser options never ask for a DTD to be loaded,
// entities to be substituted or network access.
#include <libxml/parser.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace devices {

// `extra` (error and warning switches, blanks) with what could reach
// outside taken away (DTD loading and validation, entity substitution,
// XInclude) and network access forbidden.
int safeXmlOptions(int extra = 0);

// Puts the loader in place (once for the process; harmless to call again).
// Every parse calls it first; readXml does.
void guardXmlLoads();

// What a document parsed whole may cost: its bytes and its nodes (elements,
// attributes and texts), the nodes counted from the markup before the parse
// (every node needs a "<" or an "=" of its own, a text one beside a "<"), so
// that a part of a few kilobytes that unpacks to a tree of gigabytes is
// refused unparsed. The defaults hold the program's own documents and the
// parts of a workbook many times over, in some tens of megabytes.
struct XmlBounds {
    std::size_t bytes = std::size_t{16} << 20;
    std::size_t nodes = 500000;
};

// "" when `bytes` stay within `bounds`; else what goes beyond, in Italian
// ("oltre 16 MB", "oltre 500000 nodi").
std::string xmlBeyond(std::string_view bytes, const XmlBounds& bounds = {});

// A document parsed from `bytes` (`name` only for the parser's messages)
// with safeXmlOptions(extra); nullptr when it is not well formed or goes
// beyond `bounds` (unparsed). The caller frees it (xmlFreeDoc).
xmlDocPtr readXml(std::string_view bytes, const char* name, int extra = 0, const XmlBounds& bounds = {});

// While alive, the calling thread's parses are served `files` (plain name ->
// bytes, as the document names them) and nothing else; the names of what
// they asked for and were refused are kept.
class XmlResources {
public:
    explicit XmlResources(const std::map<std::string, std::string>& files);
    ~XmlResources();
    XmlResources(const XmlResources&) = delete;
    XmlResources& operator=(const XmlResources&) = delete;
    const std::vector<std::string>& refused() const { return refused_; }

private:
    friend struct XmlLoader;
    const std::map<std::string, std::string>& files_;
    std::vector<std::string> refused_;
    XmlResources* outer_;
};

} // namespace devices
