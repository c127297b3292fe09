#pragma once
// The print service of the headless backend: printers that a test configures,
// documents whose pages are recorded draw call by draw call, and PDF files
// written by replaying those pages into the PDF writer in force
// (prn::setPdfWriterFactory). The print dialog is the scripted printer dialog
// of the backend (Headless::answerPrinter).
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/recording_pres_space.hpp"
#include "platform/print/print_service.hpp"

namespace headless {

// One document as it was printed.
struct PrintedJob {
    prn::PrinterSetup setup;
    prn::PaperInfo paper;
    std::string title;
    std::string pdfPath;                          // "" for a printer
    std::vector<std::vector<DrawCall>> pages;     // each page's calls, in order
    std::vector<prn::Orientation> orientations;   // each page's orientation
    bool started = false;
    bool ended = false;
    // The page object the calls were drawn on (colour indexes, size).
    std::shared_ptr<RecordingPresSpace> surface;
};

class PrintRecorder : public prn::PrintService {
public:
    // A printer with its paper and printable area; the first added is the
    // default unless another is made so.
    void addPrinter(const std::string& name, const prn::PaperInfo& paper, bool isDefault = false);
    void clearPrinters();

    // Every document opened, in order (also those never started).
    const std::vector<std::shared_ptr<PrintedJob>>& jobs() const { return jobs_; }
    void clearJobs() { jobs_.clear(); }
    // The print dialogs asked, with their presets.
    const std::vector<prn::PrinterSetup>& dialogs() const { return dialogs_; }

    std::vector<std::string> printers() override;
    std::string defaultPrinter() override { return default_; }
    std::optional<prn::PrinterSetup> dialog(const prn::PrinterSetup& preset) override;
    std::unique_ptr<prn::PrintDocument> open(const prn::PrinterSetup& setup) override;
    std::unique_ptr<prn::PrintDocument> openPdf(const std::string& path, prn::Orientation o) override;

private:
    struct Printer {
        std::string name;
        prn::PaperInfo paper;
    };
    std::vector<Printer> printers_;
    std::string default_;
    std::vector<std::shared_ptr<PrintedJob>> jobs_;
    std::vector<prn::PrinterSetup> dialogs_;
};

// Draws recorded calls again on `target`, each with the attributes, view port
// and transform it was drawn with; colour indexes are resolved on `source`.
void replay(const std::vector<DrawCall>& calls, const window::PresSpace& source, window::PresSpace& target);

} // namespace headless
