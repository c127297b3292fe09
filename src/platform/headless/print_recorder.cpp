#include "platform/headless/print_recorder.hpp"

#include <algorithm>

#include "platform/window/dialogs.hpp"

namespace headless {

using namespace window;

namespace {

// Landscape paper: the sheet and its printable area turned a quarter.
prn::PaperInfo turned(const prn::PaperInfo& p) {
    prn::PaperInfo t;
    t.paper = {p.paper.h, p.paper.w};
    t.left = p.bottom;
    t.right = p.top;
    t.bottom = p.paper.w - p.right;
    t.top = p.paper.w - p.left;
    return t;
}

// Portrait paper again from the landscape of `turned`.
prn::PaperInfo upright(const prn::PaperInfo& t) {
    prn::PaperInfo p;
    p.paper = {t.paper.h, t.paper.w};
    p.left = p.paper.w - t.top;
    p.right = p.paper.w - t.bottom;
    p.bottom = t.left;
    p.top = t.right;
    return p;
}

class RecordedDocument : public prn::PrintDocument {
public:
    RecordedDocument(std::shared_ptr<PrintedJob> job) : job_(std::move(job)) {
        job_->surface = std::make_shared<RecordingPresSpace>(
            Size{job_->paper.printableWidth(), job_->paper.printableHeight()});
    }
    const prn::PrinterSetup& setup() const override { return job_->setup; }
    prn::PaperInfo paper() const override { return job_->paper; }
    PresSpace& page() override { return *job_->surface; }
    bool start(const std::string& title) override {
        if (job_->started) return true;
        job_->started = true;
        job_->title = title;
        job_->surface->clearCalls();
        return true;
    }
    bool started() const override { return job_->started && !job_->ended; }
    void newPage() override {
        if (!started()) return;
        keepPage();
        pageOrientation_ = job_->setup.orientation;
    }
    void setOrientation(prn::Orientation o) override {
        if (job_->setup.orientation == o) return;
        job_->setup.orientation = o;
        job_->paper = o == prn::Orientation::Landscape ? turned(job_->paper) : upright(job_->paper);
        job_->surface->setPageSize(Size{job_->paper.printableWidth(), job_->paper.printableHeight()});
        if (!started()) pageOrientation_ = o;
    }
    bool end() override {
        if (!started()) return true;
        keepPage();
        job_->ended = true;
        if (job_->pdfPath.empty()) return true;
        const prn::PdfWriterFactory& factory = prn::pdfWriterFactory();
        if (!factory) return false;
        std::unique_ptr<prn::PrintDocument> pdf = factory(job_->pdfPath, job_->orientations.front());
        if (!pdf || !pdf->start(job_->title)) return false;
        for (std::size_t i = 0; i < job_->pages.size(); ++i) {
            if (i > 0) {
                pdf->setOrientation(job_->orientations[i]);
                pdf->newPage();
            }
            replay(job_->pages[i], *job_->surface, pdf->page());
        }
        return pdf->end();
    }

private:
    void keepPage() {
        job_->pages.push_back(job_->surface->calls());
        job_->orientations.push_back(pageOrientation_);
        job_->surface->clearCalls();
    }

    std::shared_ptr<PrintedJob> job_;
    prn::Orientation pageOrientation_ = job_->setup.orientation;
};

} // namespace

void PrintRecorder::addPrinter(const std::string& name, const prn::PaperInfo& paper, bool isDefault) {
    printers_.push_back({name, paper});
    if (isDefault || default_.empty()) default_ = name;
}

void PrintRecorder::clearPrinters() {
    printers_.clear();
    default_.clear();
}

std::vector<std::string> PrintRecorder::printers() {
    std::vector<std::string> names;
    for (auto& p : printers_) names.push_back(p.name);
    return names;
}

std::optional<prn::PrinterSetup> PrintRecorder::dialog(const prn::PrinterSetup& preset) {
    dialogs_.push_back(preset);
    std::optional<PrinterChoice> c = PrinterDialog({printers(), preset.printer, preset.copies});
    if (!c) return std::nullopt;
    prn::PrinterSetup s = preset;
    s.printer = c->printer;
    s.copies = c->copies;
    return s;
}

std::unique_ptr<prn::PrintDocument> PrintRecorder::open(const prn::PrinterSetup& setup) {
    auto it = std::find_if(printers_.begin(), printers_.end(), [&](const Printer& p) { return p.name == setup.printer; });
    if (it == printers_.end()) return nullptr;
    auto job = std::make_shared<PrintedJob>();
    job->setup = setup;
    job->paper = setup.orientation == prn::Orientation::Landscape ? turned(it->paper) : it->paper;
    jobs_.push_back(job);
    return std::make_unique<RecordedDocument>(job);
}

std::unique_ptr<prn::PrintDocument> PrintRecorder::openPdf(const std::string& path, prn::Orientation o) {
    auto job = std::make_shared<PrintedJob>();
    job->setup = {"PDF", o, 1};
    job->paper = prn::a4Sheet(o);
    job->pdfPath = path;
    jobs_.push_back(job);
    return std::make_unique<RecordedDocument>(job);
}

void replay(const std::vector<DrawCall>& calls, const PresSpace& source, PresSpace& target) {
    target.save();
    for (const DrawCall& c : calls) {
        const Attrs& a = c.attrs;
        target.setViewPort(c.viewPort);
        target.setTransform(c.transform);
        target.setLineColor(Color::rgb(source.rgbOf(a.lineColor)));
        target.setFillColor(Color::rgb(source.rgbOf(a.fillColor)));
        target.setTextColor(Color::rgb(source.rgbOf(a.textColor)));
        target.setBackground(Color::rgb(source.rgbOf(a.background)));
        target.setLineWidth(a.lineWidth);
        target.setFont(a.font);
        target.setTextAlign(a.halign, a.valign);
        target.setTextAngle(a.textAngle);
        switch (c.op) {
        case Op::Line: target.line(c.points[0], c.points[1]); break;
        case Op::Polyline: target.polyline(c.points); break;
        case Op::Box: target.box(c.points[0], c.points[1], c.fill, c.rx, c.ry); break;
        case Op::Arc: target.arc(c.points[0], c.radius, c.start, c.sweep, c.shape, c.fill); break;
        case Op::Path: target.path(c.points, c.fill); break;
        case Op::Text: target.text(c.points[0], c.text); break;
        case Op::Caption: target.caption(c.rect, c.text); break;
        case Op::Bitmap:
            if (auto bm = Bitmap::load(c.text)) target.bitmap(*bm, c.rect, c.fit);
            break;
        }
    }
    target.restore();
}

} // namespace headless
