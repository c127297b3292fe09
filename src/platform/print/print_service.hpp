#pragma once
// Graphic printing: the printers of the system's print service and print
// documents drawn on a presentation space.
//
// A page is measured in tenths of a millimetre with its origin at the
// lower-left corner of the printable area and y up; its size is the printable
// area. A document on a printer is started with a title, gets further pages
// and is ended, which hands it to the print service; a PDF document is the
// same page written into a file.
//
// One service is in force per process: the Qt backend installs the one of the
// system (printers from the print service, the native print dialog), the
// headless backend one that records its pages. Without either there are no
// printers and no PDF. GUI thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/geometry.hpp"
#include "platform/window/pres_space.hpp"

namespace prn {

enum class Orientation { Portrait = 1, Landscape = 2 };

// What a document is opened with.
struct PrinterSetup {
    PrinterSetup() = default;
    PrinterSetup(std::string p, Orientation o = Orientation::Portrait, int n = 1, std::string pdf = {})
        : printer(std::move(p)), orientation(o), copies(n), file(std::move(pdf)) {}
    std::string printer;   // the printer's name in the print service
    Orientation orientation = Orientation::Portrait;
    int copies = 1;
    // A PDF file to print into instead, when the dialog chose one ("" none).
    std::string file;
    bool operator==(const PrinterSetup&) const = default;
};

// Paper and printable area of a printer in tenths of a millimetre, the edges
// measured from the lower-left corner of the paper.
struct PaperInfo {
    window::Size paper;
    double left = 0, bottom = 0, right = 0, top = 0;
    double printableWidth() const { return right - left; }
    double printableHeight() const { return top - bottom; }
};

class PrintDocument {
public:
    virtual ~PrintDocument() = default;
    virtual const PrinterSetup& setup() const = 0;
    virtual PaperInfo paper() const = 0;
    // The drawing page, sized to the printable area. Drawing before start()
    // or after end() is lost.
    virtual window::PresSpace& page() = 0;
    // Starts the document (its first page). False when the printer refuses.
    virtual bool start(const std::string& title) = 0;
    virtual bool started() const = 0;
    // Ends the current page and begins the next one (nothing before start()).
    virtual void newPage() = 0;
    // The orientation of the pages begun from now on (by start() or the next
    // newPage()): paper() and page()'s size turn to it at once, so a caller
    // sets it after drawing one page and before beginning the next.
    virtual void setOrientation(Orientation o) = 0;
    // Ends the document and hands it over (nothing when never started).
    // False when the print service did not take it.
    virtual bool end() = 0;
};

// The PDF file target, the system's service's last printer (and its default
// when there is no other): a document opened on it writes the PDF file of
// its setup (PrinterSetup::file), so a graphic print works on a machine with
// no print queue too.
inline constexpr const char* kPdfPrinter = "PDF";

class PrintService {
public:
    virtual ~PrintService() = default;
    // The installed printers, in the service's order; empty when none.
    virtual std::vector<std::string> printers() = 0;
    // The default printer; "" when none is set.
    virtual std::string defaultPrinter() = 0;
    // The print dialog, preset with `preset`; the user's choice, or nullopt
    // when cancelled.
    virtual std::optional<PrinterSetup> dialog(const PrinterSetup& preset) = 0;
    // A document on a printer by name (or in setup.file when set); nullptr
    // when there is no such printer.
    virtual std::unique_ptr<PrintDocument> open(const PrinterSetup& setup) = 0;
    // A document written as a PDF file (A4, the whole sheet printable);
    // nullptr when this service cannot write PDF files.
    virtual std::unique_ptr<PrintDocument> openPdf(const std::string& path, Orientation o) = 0;
};

// The service in force.
PrintService& printService();
// Puts `s` in force and returns the one it replaces; nullptr gives the
// built-in one (no printers, no PDF) back. The caller keeps ownership.
PrintService* setPrintService(PrintService* s);

// A PDF writer for services that draw nowhere themselves (the headless one):
// makes a PDF document for a path and orientation. The Qt backend offers one.
using PdfWriterFactory = std::function<std::unique_ptr<PrintDocument>(const std::string&, Orientation)>;
void setPdfWriterFactory(PdfWriterFactory f);
const PdfWriterFactory& pdfWriterFactory();

// A4 in tenths of a millimetre for an orientation, all of it printable.
PaperInfo a4Sheet(Orientation o);

} // namespace prn
