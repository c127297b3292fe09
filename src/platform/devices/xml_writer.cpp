/*
 * Builds XML text through libxml2's writer into a memory buffer, and checks XML text by parsing it
 * or by validating it against a schema held in memory. The writer's calls go straight to the
 * library and turn a failure into an exception; finish() closes the document, converts the line
 * ends and keeps the result. The checking functions report by string instead, empty for success.
 * Validation keeps its companions registered with the loader while both the schema and the
 * document are handled.
 */
#include "platform/devices/xml_writer.hpp"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>
#include <libxml/xmlwriter.h>

#include <cstdarg>
#include <cstdio>
#include <stdexcept>

#include "platform/base/folder_open.hpp"
#include "platform/devices/xml_guard.hpp"

namespace devices {
namespace {

// The bounds of a parse of a document the program wrote itself: far above
// what an exchange accepts (an electronic invoice of 5 MB, some 750000
// nodes), a bound all the same.
const XmlBounds kOwnDocument{std::size_t{64} << 20, 4000000};

// What a schema file may hold (the layouts' run to a few hundred kilobytes).
constexpr std::size_t kSchemaBound = std::size_t{16} << 20;

// The pointer is borrowed from `s`. The temporaries passed in the calls below live until the whole
// call expression ends, which is long enough.
const xmlChar* x(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

void check(int rc, const char* what) {
    if (rc < 0) throw std::runtime_error(std::string("XML: ") + what);
}

} // namespace

// The writer goes before the buffer, because freeing it flushes pending output into that buffer.
struct XmlWriter::State {
    xmlBufferPtr buffer = nullptr;
    xmlTextWriterPtr writer = nullptr;
    std::string text;
    bool done = false;
    ~State() {
        if (writer) xmlFreeTextWriter(writer);
        if (buffer) xmlBufferFree(buffer);
    }
};

// A throw from here on leaks nothing: `s_` is already built, and its State frees whichever handles
// were made.
XmlWriter::XmlWriter() : s_(std::make_unique<State>()) {
    s_->buffer = xmlBufferCreate();
    if (!s_->buffer) throw std::runtime_error("XML: no buffer");
    s_->writer = xmlNewTextWriterMemory(s_->buffer, 0);
    if (!s_->writer) throw std::runtime_error("XML: no writer");
    check(xmlTextWriterSetIndent(s_->writer, 1), "indent");
    check(xmlTextWriterSetIndentString(s_->writer, BAD_CAST "  "), "indent");
    check(xmlTextWriterStartDocument(s_->writer, "1.0", "UTF-8", nullptr), "declaration");
}

// Defaulted here because unique_ptr needs the complete State to delete it.
XmlWriter::~XmlWriter() = default;

void XmlWriter::start(std::string_view name) {
    check(xmlTextWriterStartElement(s_->writer, x(std::string(name))), "start");
}

void XmlWriter::attribute(std::string_view name, std::string_view value) {
    check(xmlTextWriterWriteAttribute(s_->writer, x(std::string(name)), x(std::string(value))), "attribute");
}

void XmlWriter::end() { check(xmlTextWriterEndElement(s_->writer), "end"); }

void XmlWriter::element(std::string_view name, std::string_view text) {
    check(xmlTextWriterWriteElement(s_->writer, x(std::string(name)), x(std::string(text))), "element");
}

// A second call returns the kept text. After the first the writer is null, so a later start() or
// element() throws.
std::string XmlWriter::finish() {
    if (s_->done) return s_->text;
    check(xmlTextWriterEndDocument(s_->writer), "finish");
    // Freeing the writer pushes out what it still holds, so the buffer is read after this.
    xmlFreeTextWriter(s_->writer);
    s_->writer = nullptr;
    const std::string raw(reinterpret_cast<const char*>(xmlBufferContent(s_->buffer)),
                          static_cast<std::size_t>(xmlBufferLength(s_->buffer)));
    std::string out;
    out.reserve(raw.size() + raw.size() / 16);
    for (char c : raw) {
        if (c == '\n') out += '\r';
        out += c;
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    s_->text = std::move(out);
    s_->done = true;
    return s_->text;
}

namespace {

// Called by libxml2 once per message, with `ctx` the string to append to. A message over 1023
// bytes is cut to fit `line`.
void collect(void* ctx, const char* fmt, ...) {
    char line[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    *static_cast<std::string*>(ctx) += line;
}

} // namespace

std::string wellFormedFault(std::string_view xml) {
    // Checked here as well as in readXml, which answers nullptr for a bound and for bad markup
    // alike; this way the bound can be named.
    if (std::string beyond = xmlBeyond(xml, kOwnDocument); !beyond.empty()) return "documento " + beyond;
    // The last error outlives the parse that caused it; without the reset an old message could be
    // reported for this document.
    xmlResetLastError();
    xmlDocPtr doc = readXml(xml, "document.xml", XML_PARSE_NOERROR | XML_PARSE_NOWARNING, kOwnDocument);
    if (doc) {
        xmlFreeDoc(doc);
        return {};
    }
    const xmlError* e = xmlGetLastError();
    if (!e || !e->message) return "document not well formed";
    std::string text = "line " + std::to_string(e->line) + ": " + e->message;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

std::optional<XmlSchemaFiles> readXmlSchema(const std::filesystem::path& schemaFile,
                                            const std::vector<std::string>& companions, std::string* why) {
    XmlSchemaFiles out;
    auto read = [&](const std::filesystem::path& file, std::string& into) {
        // On a refusal errno is turned into text at once, before another call can change it.
        std::optional<std::string> bytes = base::readFile(file, kSchemaBound);
        if (bytes) into = std::move(*bytes);
        else if (why) *why = "lo schema " + file.filename().string() + " non si legge: " + base::refusalText(errno);
        return bytes.has_value();
    };
    if (!read(schemaFile, out.main)) return std::nullopt;
    for (const std::string& name : companions)
        if (!base::plainName(name) || !read(schemaFile.parent_path() / name, out.companions[name])) return std::nullopt;
    return out;
}

std::string validateXml(std::string_view xml, const XmlSchemaFiles& files) {
    std::string errors;
    // Must stay alive until the validation is over: the schema parse fetches its includes through
    // it, and the refusals of the document are read from it too.
    XmlResources served(files.companions);
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewMemParserCtxt(files.main.data(), static_cast<int>(files.main.size()));
    if (!pc) return "lo schema non si legge";
    xmlSchemaSetParserErrors(pc, collect, collect, &errors);
    xmlSchemaPtr schema = xmlSchemaParse(pc);
    xmlSchemaFreeParserCtxt(pc);
    // A schema that names anything but its companions is not used, whatever
    // the library made of it without.
    if (!served.refused().empty()) {
        if (schema) xmlSchemaFree(schema);
        return "lo schema chiede un file che il programma non gli da': " + served.refused().front();
    }
    if (!schema) return "lo schema non si legge: " + (errors.empty() ? std::string("non e' uno schema") : errors);
    xmlDocPtr doc = readXml(xml, "document.xml", 0, kOwnDocument);
    if (!doc) {
        xmlSchemaFree(schema);
        return "document not well formed";
    }
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidErrors(vc, collect, collect, &errors);
    // Zero means valid, a positive code invalid, a negative one a failure inside the validator.
    const int rc = xmlSchemaValidateDoc(vc, doc);
    xmlSchemaFreeValidCtxt(vc);
    xmlFreeDoc(doc);
    xmlSchemaFree(schema);
    // The list was empty after the schema was parsed, so a name in it now was asked for while the
    // document was read or validated.
    if (rc == 0 && !served.refused().empty()) return "il documento chiede un file che il programma non gli da': " + served.refused().front();
    if (rc != 0 && errors.empty()) errors = "document not valid";
    return rc == 0 ? std::string() : errors;
}

} // namespace devices
