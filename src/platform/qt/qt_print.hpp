#pragma once
// Graphic printing through Qt's print support: the printers of the system's
// print service (listed by Qt from CUPS) followed by the PDF file target
// (prn::kPdfPrinter, the default when no queue is), the native print dialog, documents
// on a printer page or in Qt's PDF writer. Pages are drawn by the painter of
// the Qt presentation space, kept open on the printer from the start of the
// document to its end. This header shows no Qt type.
#include <memory>
#include <string>

#include "platform/print/print_service.hpp"

namespace qtui {

class QtPrintService : public prn::PrintService {
public:
    std::vector<std::string> printers() override;
    std::string defaultPrinter() override;
    std::optional<prn::PrinterSetup> dialog(const prn::PrinterSetup& preset) override;
    std::unique_ptr<prn::PrintDocument> open(const prn::PrinterSetup& setup) override;
    std::unique_ptr<prn::PrintDocument> openPdf(const std::string& path, prn::Orientation o) override;
};

// A PDF document written by Qt's PDF writer: A4, the whole sheet printable,
// one unit a tenth of a millimetre. Needs a Qt GUI application object.
std::unique_ptr<prn::PrintDocument> openPdfDocument(const std::string& path, prn::Orientation o);

// Makes openPdfDocument the PDF writer of services that draw nowhere
// themselves (prn::setPdfWriterFactory).
void installPdfWriter();

} // namespace qtui
