/*
 * Replaces libxml2's process-wide loader of outside resources with one that looks in a map lent by
 * the calling thread, and parses documents from memory with a filtered set of options.
 * XmlResources puts itself in a thread-local pointer for as long as it lives and the loader reads
 * that pointer, so the two meet without passing an argument. readXml measures the bytes first,
 * then sees that the loader is in place, then parses.
 */
#include "platform/devices/xml_guard.hpp"

#include <libxml/parserInternals.h>
#include <libxml/xmlIO.h>

#include <mutex>

namespace devices {

namespace {
thread_local XmlResources* served = nullptr;
} // namespace

// The loader of every outside resource of every parse: the calling thread's
// served bytes by their exact name, else nothing (the name kept as refused).
struct XmlLoader {
    static xmlParserInputPtr load(const char* url, const char*, xmlParserCtxtPtr ctxt) {
        XmlResources* r = served;
        if (!r) return nullptr;
        const std::string name = url ? url : "";
        const auto it = r->files_.find(name);
        if (it == r->files_.end()) {
            if (r->refused_.size() < 16) r->refused_.push_back(name.substr(0, 200));
            return nullptr;
        }
        const std::string& bytes = it->second;
        xmlParserInputBufferPtr buffer =
            xmlParserInputBufferCreateMem(bytes.data(), static_cast<int>(bytes.size()), XML_CHAR_ENCODING_NONE);
        if (!buffer) return nullptr;
        xmlParserInputPtr in = xmlNewIOInputStream(ctxt, buffer, XML_CHAR_ENCODING_NONE);
        if (!in) {
            xmlFreeParserInputBuffer(buffer);
            return nullptr;
        }
        in->filename = reinterpret_cast<char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(name.c_str())));
        return in;
    }
};

// XML_PARSE_HUGE goes too, since it lifts the parser's own limits on depth and text size.
int safeXmlOptions(int extra) {
    const int outward = XML_PARSE_DTDLOAD | XML_PARSE_DTDVALID | XML_PARSE_DTDATTR | XML_PARSE_NOENT |
                        XML_PARSE_XINCLUDE | XML_PARSE_HUGE;
    return (extra & ~outward) | XML_PARSE_NONET | XML_PARSE_NOXINCNODE;
}

void guardXmlLoads() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(&XmlLoader::load);
    });
}

std::string xmlBeyond(std::string_view bytes, const XmlBounds& bounds) {
    if (bytes.size() > bounds.bytes) return "oltre " + std::to_string(bounds.bytes >> 20) + " MB";
    std::size_t nodes = 1;
    // `<a b="1">x</a>` counts 1 + 2 + 1 + 2 = 6 for three real nodes: the estimate errs high.
    for (const char c : bytes) nodes += c == '<' ? 2 : c == '=' ? 1 : 0;
    if (nodes > bounds.nodes) return "oltre " + std::to_string(bounds.nodes) + " nodi";
    return {};
}

xmlDocPtr readXml(std::string_view bytes, const char* name, int extra, const XmlBounds& bounds) {
    if (!xmlBeyond(bytes, bounds).empty()) return nullptr;
    guardXmlLoads();
    return xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), name, nullptr, safeXmlOptions(extra));
}

// The map is kept by reference, so it must outlive this object.
XmlResources::XmlResources(const std::map<std::string, std::string>& files) : files_(files), outer_(served) {
    guardXmlLoads();
    served = this;
}

// Nested objects on a thread must end in reverse order, or `served` would point at a dead one.
XmlResources::~XmlResources() { served = outer_; }

} // namespace devices
