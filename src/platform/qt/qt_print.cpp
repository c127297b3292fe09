#include "platform/qt/qt_print.hpp"

#include <fcntl.h>

#include <cerrno>

#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/base/folder_open.hpp"
#include "platform/base/side_file.hpp"
#include "platform/qt/qt_pres_space.hpp"
#include "platform/qt/text_codec.hpp"

namespace qtui {

using namespace window;

namespace {

QPageLayout::Orientation qtOrientation(prn::Orientation o) {
    return o == prn::Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// Paper and printable area of a paint device's page layout, in tenths of a mm.
prn::PaperInfo paperOf(const QPageLayout& layout) {
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    prn::PaperInfo p;
    p.paper = {full.width() * 10, full.height() * 10};
    p.left = paint.left() * 10;
    p.right = paint.right() * 10;
    p.top = (full.height() - paint.top()) * 10;
    p.bottom = (full.height() - paint.bottom()) * 10;
    return p;
}

void setTitle(QPrinter& p, const QString& t) { p.setDocName(t); }
void setTitle(QPdfWriter& w, const QString& t) { w.setTitle(t); }

// A page drawn through a painter held open on the document's device.
class PagePresSpace : public QtPresSpace {
public:
    explicit PagePresSpace(Size page) : QtPresSpace({1, 1}) { setPageSize(page); }
    void attach(QPainter* p, double deviceHeight, double scale) { paintOn(p, deviceHeight, scale); }
};

// The file a PDF is written into: a side file of the target's, made anew
// (never a link planted at a name known beforehand), that takes the target's
// name once the document is whole. A link planted under the target's name is
// replaced by the PDF; the file it points to is never written.
struct PdfSideFile {
    PdfSideFile(std::string target, std::string side, int fd) : target(std::move(target)), side(std::move(side)) {
        file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    }
    // Gives the side file the target's name when `whole`, else removes it.
    bool finish(bool whole) {
        if (done) return true;
        done = true;
        file.close();
        if (whole && base::renameFile(side, target)) return true;
        base::removeFile(side);
        return false;
    }
    std::string target, side;
    QFile file;
    bool done = false;
};

// Qt's PDF writer on such a file (the file made before the writer, gone after it).
class PdfFileWriter : private PdfSideFile, public QPdfWriter {
public:
    PdfFileWriter(std::string target, std::string side, int fd)
        : PdfSideFile(std::move(target), std::move(side), fd), QPdfWriter(&file) {}
    using PdfSideFile::finish;
};

bool finishDevice(QPrinter&, bool whole) { return whole; }
bool finishDevice(PdfFileWriter& w, bool whole) { return w.finish(whole); }

// One document on a paint device (a printer or the PDF writer).
template <class Device> class Document : public prn::PrintDocument {
public:
    Document(std::unique_ptr<Device> device, prn::PrinterSetup setup)
        : device_(std::move(device)), setup_(std::move(setup)), paper_(paperOf(device_->pageLayout())),
          page_(Size{paper_.printableWidth(), paper_.printableHeight()}) {}
    ~Document() override {
        if (!painter_.isActive()) finishDevice(*device_, false);
        end();
    }

    const prn::PrinterSetup& setup() const override { return setup_; }
    prn::PaperInfo paper() const override { return paper_; }
    PresSpace& page() override { return page_; }

    bool start(const std::string& title) override {
        if (painter_.isActive()) return true;
        setTitle(*device_, toQt(title));
        if (!painter_.begin(device_.get())) return false;
        attach();
        return true;
    }
    bool started() const override { return painter_.isActive(); }
    void newPage() override {
        if (!painter_.isActive()) return;
        device_->newPage();
        attach();
    }
    void setOrientation(prn::Orientation o) override {
        if (setup_.orientation == o) return;
        setup_.orientation = o;
        device_->setPageOrientation(qtOrientation(o));
        paper_ = paperOf(device_->pageLayout());
        page_.setPageSize(Size{paper_.printableWidth(), paper_.printableHeight()});
    }
    bool end() override {
        if (!painter_.isActive()) return true;
        page_.attach(nullptr, 0, 1);
        return finishDevice(*device_, painter_.end());
    }

private:
    // Device pixels per tenth of a millimetre, and the page's height in them.
    void attach() {
        const double scale = device_->resolution() / 254.0;
        page_.attach(&painter_, paper_.printableHeight() * scale, scale);
    }

    std::unique_ptr<Device> device_;
    prn::PrinterSetup setup_;
    prn::PaperInfo paper_;
    PagePresSpace page_;
    QPainter painter_;
};

} // namespace

std::vector<std::string> QtPrintService::printers() {
    std::vector<std::string> out;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) out.push_back(fromQt(name));
    out.push_back(prn::kPdfPrinter);
    return out;
}

std::string QtPrintService::defaultPrinter() {
    const std::string queue = fromQt(QPrinterInfo::defaultPrinterName());
    return queue.empty() ? std::string(prn::kPdfPrinter) : queue;
}

std::optional<prn::PrinterSetup> QtPrintService::dialog(const prn::PrinterSetup& preset) {
    QPrinter printer(QPrinter::HighResolution);
    if (preset.printer == prn::kPdfPrinter || !preset.file.empty()) {
        // The dialog's own file target, preset with the file proposed.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(preset.file));
    } else if (!preset.printer.empty()) {
        printer.setPrinterName(toQt(preset.printer));
    }
    printer.setPageOrientation(qtOrientation(preset.orientation));
    printer.setCopyCount(preset.copies);
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    prn::PrinterSetup chosen;
    chosen.printer = fromQt(printer.printerName());
    chosen.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? prn::Orientation::Landscape
                                                                                       : prn::Orientation::Portrait;
    chosen.copies = printer.copyCount();
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        chosen.printer = prn::kPdfPrinter;
        chosen.file = printer.outputFileName().toStdString();
    }
    return chosen;
}

std::unique_ptr<prn::PrintDocument> QtPrintService::open(const prn::PrinterSetup& setup) {
    if (!setup.file.empty()) return openPdfDocument(setup.file, setup.orientation);
    if (setup.printer == prn::kPdfPrinter) return nullptr;  // the target needs its file
    QPrinterInfo info = QPrinterInfo::printerInfo(toQt(setup.printer));
    if (info.isNull()) return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setPageOrientation(qtOrientation(setup.orientation));
    printer->setCopyCount(setup.copies);
    return std::make_unique<Document<QPrinter>>(std::move(printer), setup);
}

std::unique_ptr<prn::PrintDocument> QtPrintService::openPdf(const std::string& path, prn::Orientation o) {
    return openPdfDocument(path, o);
}

std::unique_ptr<prn::PrintDocument> openPdfDocument(const std::string& path, prn::Orientation o) {
    std::string side;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 8; ++tries) {
        side = base::sideFileName(path);
        fd = base::openFile(side, O_WRONLY | O_CREAT | O_EXCL);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return nullptr;
    auto writer = std::make_unique<PdfFileWriter>(path, side, fd);
    writer->setResolution(254);
    writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), qtOrientation(o), QMarginsF(0, 0, 0, 0)));
    return std::make_unique<Document<PdfFileWriter>>(std::move(writer), prn::PrinterSetup{"PDF", o, 1});
}

void installPdfWriter() { prn::setPdfWriterFactory(&openPdfDocument); }

} // namespace qtui
