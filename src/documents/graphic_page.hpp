#pragma once
// The pieces of the graphic document layouts: the print job that a layout
// owns from the choice of the printer to the end of the document, its cell
// grid, texts and boxes at print cells, the logo, the company heading lines,
// the page capacity of the row tables, and the hand-off of the written PDF
// files to the mail client.
//
// The page is the printable area in tenths of a millimetre, origin at the
// bottom left. While a job is open its page is sys_oPS and its cell size
// sys_larg x sys_alt, so ui::GSay and ui::XBox draw on it at print cells
// (row r at y = page height - r x sys_alt, column c at x = c x sys_larg).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/print/print_service.hpp"
#include "platform/window/color.hpp"
#include "documents/document_sheet.hpp"

namespace window {
class PresSpace;
}

namespace documents::page {

// The printer name that stands for the PDF printer: a job opened on it
// writes PDF/<title>.pdf in the data folder without asking.
inline constexpr const char* kPdfPrinterName = "QuivoPDF";

struct JobSetup {
    std::string title;
    // nullopt: the print dialog asks; kPdfPrinterName: the PDF file of the
    // title; any other name: that printer of the print service.
    std::optional<std::string> printer;
    prn::Orientation orientation = prn::Orientation::Portrait;
    double larg = 14, alt = 32;  // the print cell
    window::Rgb foreground{0, 0, 0}, background{204, 204, 204};  // colour indexes 16 and 17
};

class GraphicJob {
public:
    // Chooses the printer, makes the page the print surface (sys_oPS, sys_alt,
    // sys_larg, sys_pag) and starts the document. nullptr when the dialog was
    // cancelled (no message) or the printer or file cannot be opened (told).
    // `noPrinter`, when given, is told when the dialog yields no printer
    // (left, or no printer configured).
    static std::unique_ptr<GraphicJob> open(const JobSetup& setup, const char* noPrinter = nullptr);
    // Ends the document when end() was not called, and clears sys_oPS.
    ~GraphicJob();
    GraphicJob(const GraphicJob&) = delete;
    GraphicJob& operator=(const GraphicJob&) = delete;

    window::PresSpace& page();
    int maxRow() const;  // XMaxRow: whole rows of the page
    int maxCol() const;  // XMaxCol: whole columns
    double height() const;  // the printable height (sys_pag)
    void newPage();
    // Ends the document; false when the print service did not take it.
    bool end();
    // The PDF file written ("" on a printer).
    const std::string& pdfPath() const { return pdf_; }

private:
    GraphicJob() = default;
    std::unique_ptr<prn::PrintDocument> doc_;
    std::string pdf_;
    bool ended_ = false;
};

// A text at print cell (r, c): justy -1 from the column, 0 centred on it,
// 1 ending at it; clr a colour index (default black).
void say(double r, double c, const std::string& text, const char* font, double height, int justy = -1,
         std::optional<double> clr = {});

// The logo of the graphic layouts: "logo.jpg" of the data folder, else the
// wide "logow.jpg"; nullopt when neither can be read.
struct Logo {
    window::Bitmap bitmap;
    bool wide = false;  // the picture is logow.jpg
};
std::optional<Logo> loadLogo();
// Draws the logo stretched from x0 to x1 (x1 the wide right edge when the
// picture is logow.jpg) between y0 and y1 of the page.
void drawLogo(window::PresSpace& page, const Logo& logo, double x0, double x1, double x1Wide, double y0, double y1);

// The company heading of the graphic layouts: empty lines when STAMPSN is
// "N" (nine, or `blankLines`), else name, activity, street, town and
// province, "Partita Iva ", `fiscalLabel` + COD_FIX (left out when
// `fiscalLabel` is null), offices, registration, "C.C.I.A.A.  " and
// "Cap.Sociale " (empty lines when blank).
std::vector<std::string> graphicHeading(const FieldValues& company, const char* fiscalLabel, int blankLines = 9);
// The same lines whatever STAMPSN holds: for a layout whose dialog asks the
// clerk whether the heading prints (the firm's switch is only the proposal).
std::vector<std::string> headingLines(const FieldValues& company, const char* fiscalLabel);

// The discounts of a row as the table-style layouts show them: the first
// (five blanks when 0), then "+" and each further one that is not 0.
std::string discountText(const SheetRow& r);

// The non-blank extra texts of a row, in print order: DESCRI2, DES_AGG,
// N_SERIE, NOTE01 to NOTE08.
std::vector<std::string> extraTexts(const SheetRow& r);

// The entries a page of a row table holds: the largest capacity from `most`
// down to `least` that leaves a last page with fewer entries than `least`
// (and not an empty one); `least` when none does.
int pageCapacity(std::size_t entries, int most, int least);
// Pages of `entries` at `capacity` each (1 for none).
int pageCount(std::size_t entries, int capacity);

// The pages of a row table of `entries` lines at the capacity pageCapacity
// gives (`least` on the last page): `page` draws the frame and blocks of
// each page (its number, the page count and its capacity) before its first
// line; `line` draws line i (from 0) at `riga`, from row 34 of each page;
// after the last line of a page that is not the last, `continued` draws the
// continuation mark under it and a new page begins. A table of no lines has
// one page, drawn by `page` all the same. The page count holds
// `morePages` pages that the caller draws after the table's last.
void tablePages(GraphicJob& job, std::size_t entries, int most, int least,
                const std::function<void(int pagx, int pagtot, int n)>& page,
                const std::function<void(std::size_t i, double riga)>& line,
                const std::function<void(double riga)>& continued, double firstRow = 34, int morePages = 0);

// The e-mail body: the company's nine e-mail text lines joined by line breaks.
std::string mailBody(const FieldValues& company);

// The documents of a mailed print, one group per party in the order the
// parties first appear, each with the numbers of its documents.
struct MailGroup {
    std::string party;  // TIPO + CODICE
    std::string address;  // TRIM(HTTP) of the party
    std::vector<std::size_t> documents;  // indexes into the caller's list
};
std::vector<MailGroup> groupByParty(const std::vector<DocumentSheet>& sheets);

// Shows the PDF path ("Documento PDF") and hands the file to the mail client
// with the subject "Invio " + title; a party without address is told, not
// mailed. Returns true when the mail client was started.
bool mailPdf(const std::string& address, const std::string& title, const std::string& body, const std::string& pdf,
             const std::string& who);

} // namespace documents::page
