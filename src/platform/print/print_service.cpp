#include "platform/print/print_service.hpp"

namespace prn {
namespace {

class NoPrinters : public PrintService {
public:
    std::vector<std::string> printers() override { return {}; }
    std::string defaultPrinter() override { return {}; }
    std::optional<PrinterSetup> dialog(const PrinterSetup&) override { return std::nullopt; }
    std::unique_ptr<PrintDocument> open(const PrinterSetup&) override { return nullptr; }
    std::unique_ptr<PrintDocument> openPdf(const std::string& path, Orientation o) override {
        return pdfWriterFactory() ? pdfWriterFactory()(path, o) : nullptr;
    }
};

NoPrinters builtIn;
PrintService* current = &builtIn;
PdfWriterFactory pdfFactory;

} // namespace

PrintService& printService() { return *current; }

PrintService* setPrintService(PrintService* s) {
    PrintService* old = current == &builtIn ? nullptr : current;
    current = s ? s : &builtIn;
    return old;
}

void setPdfWriterFactory(PdfWriterFactory f) { pdfFactory = std::move(f); }
const PdfWriterFactory& pdfWriterFactory() { return pdfFactory; }

PaperInfo a4Sheet(Orientation o) {
    PaperInfo p;
    p.paper = o == Orientation::Landscape ? window::Size{2970, 2100} : window::Size{2100, 2970};
    p.right = p.paper.w;
    p.top = p.paper.h;
    return p;
}

} // namespace prn
