#include "documents/graphic_page.hpp"

#include <algorithm>

#include <cmath>
#include <filesystem>

#include "platform/base/data_path.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/strings.hpp"
#include "platform/window/pres_space.hpp"
#include "print/print_job.hpp"
#include "print/print_vars.hpp"
#include "documents/text_blocks.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/mail_client.hpp"
#include "ui/msg.hpp"
#include "ui/toolkit_settings.hpp"

namespace documents::page {

std::unique_ptr<GraphicJob> GraphicJob::open(const JobSetup& setup, const char* noPrinter) {
    prn::PrintService& service = prn::printService();
    std::unique_ptr<GraphicJob> job(new GraphicJob);
    std::optional<prn::PrinterSetup> chosen;
    if (!setup.printer) {
        // The print dialog; its PDF file target writes the file of the title.
        chosen = service.dialog({service.defaultPrinter(), setup.orientation});
        if (!chosen) {
            if (noPrinter) ui::Msg({}, noPrinter, "K");
            return nullptr;
        }
    }
    const bool pdf = setup.printer ? *setup.printer == kPdfPrinterName : chosen->printer == prn::kPdfPrinter;
    if (pdf) {
        job->pdf_ = chosen && !chosen->file.empty() ? chosen->file : print::pdfTargetFile(setup.title);
        if (!job->pdf_.empty()) job->doc_ = service.openPdf(job->pdf_, chosen ? chosen->orientation : setup.orientation);
        if (!job->doc_) {
            ui::Msg("Printer", "Impossibile scrivere il file PDF;" + setup.title + ".pdf", "K", "X");
            return nullptr;
        }
    } else {
        if (!chosen) chosen = prn::PrinterSetup{*setup.printer, setup.orientation};
        job->doc_ = service.open(*chosen);
        if (!job->doc_) {
            ui::Msg("Printer", "Nessuna stampante Grafica configurata", "K", "X");
            return nullptr;
        }
    }
    window::PresSpace& page = job->doc_->page();
    page.setColorIndex(16, setup.foreground);
    page.setColorIndex(17, setup.background);
    page.setColor(window::Color::index(16), window::Color::index(17));
    print::put("sys_alt", setup.alt);
    print::put("sys_larg", setup.larg);
    print::put("sys_pag", page.pageSize().h);
    if (!job->doc_->start(setup.title)) {
        ui::Msg("Printer", "Nessuna stampante Grafica configurata", "K", "X");
        return nullptr;
    }
    ui::setSysOPS(&page);
    return job;
}

GraphicJob::~GraphicJob() {
    if (doc_ && !ended_) end();
}

window::PresSpace& GraphicJob::page() { return doc_->page(); }
int GraphicJob::maxRow() const { return ui::XMaxRow(doc_->page()); }
int GraphicJob::maxCol() const { return ui::XMaxCol(doc_->page()); }
double GraphicJob::height() const { return doc_->page().pageSize().h; }
void GraphicJob::newPage() { doc_->newPage(); }

bool GraphicJob::end() {
    ended_ = true;
    if (ui::sysOPS() == &doc_->page()) ui::setSysOPS(nullptr);
    return doc_->end();
}

void say(double r, double c, const std::string& text, const char* font, double height, int justy,
         std::optional<double> clr) {
    ui::SayStyle st;
    st.clr = clr;
    st.justy = justy;
    st.sfont = std::string(font);
    st.gr = height;
    ui::GSay(r, c, base::Value(text), st);
}

std::optional<Logo> loadLogo() {
    for (const auto& [name, wide] : {std::pair{"logo.jpg", false}, std::pair{"logow.jpg", true}}) {
        std::optional<std::filesystem::path> p = base::resolveDataPath(name);
        if (!p || !base::fileExists(*p)) continue;
        if (std::optional<window::Bitmap> bm = window::Bitmap::load(p->string())) return Logo{*bm, wide};
        return std::nullopt;
    }
    return std::nullopt;
}

void drawLogo(window::PresSpace& page, const Logo& logo, double x0, double x1, double x1Wide, double y0, double y1) {
    const double right = logo.wide ? x1Wide : x1;
    page.bitmap(logo.bitmap, {x0, y0, right - x0, y1 - y0}, window::BitmapFit::Stretch);
}

std::vector<std::string> graphicHeading(const FieldValues& c, const char* fiscalLabel, int blankLines) {
    if (c.text("STAMPSN") == "N") return std::vector<std::string>(static_cast<std::size_t>(blankLines));
    return headingLines(c, fiscalLabel);
}

std::vector<std::string> headingLines(const FieldValues& c, const char* fiscalLabel) {
    std::vector<std::string> out{c.text("DES_DIT"), c.text("ATTIESE"), c.text("VIA"),
                                 base::Trim(c.text("COMUNE")) + " " + c.text("PROV"), "Partita Iva " + c.text("PIVA")};
    if (fiscalLabel) out.push_back(fiscalLabel + c.text("COD_FIX"));
    out.push_back(c.text("UFFICI"));
    out.push_back(c.text("ISCRIZ"));
    const auto optional = [&](const char* label, const char* field) {
        const std::string v = c.text(field);
        out.push_back(base::Trim(v).empty() ? std::string() : label + v);
    };
    optional("C.C.I.A.A.  ", "CCIAA");
    optional("Cap.Sociale ", "CAPSOC");
    return out;
}

std::vector<std::string> extraTexts(const SheetRow& r) {
    std::vector<std::string> all{r.descri2, r.des_agg, r.n_serie};
    all.insert(all.end(), r.notes.begin(), r.notes.end());
    std::vector<std::string> out;
    for (std::string& t : all)
        if (!base::Trim(t).empty()) out.push_back(std::move(t));
    return out;
}

std::string discountText(const SheetRow& r) {
    std::string t = nz(r.sconto, "@E 99.99");
    if (r.sconto == 0) t = std::string(5, ' ');
    if (r.sconto1 != 0) t += "+" + pic(r.sconto1, "@E 99.99");
    if (r.sconto2 != 0) t += "+" + pic(r.sconto2, "@E 99.99");
    return t;
}

int pageCapacity(std::size_t entries, int most, int least) {
    int n = most;
    while (n > least && n > 1) {
        const std::size_t rest = entries % static_cast<std::size_t>(n);
        if (rest > 0 && rest < static_cast<std::size_t>(least)) break;
        --n;
    }
    return std::max(n, 1);
}

int pageCount(std::size_t entries, int capacity) {
    return entries == 0 ? 1 : static_cast<int>((entries - 1) / static_cast<std::size_t>(capacity)) + 1;
}

void tablePages(GraphicJob& job, std::size_t entries, int most, int least,
                const std::function<void(int, int, int)>& page, const std::function<void(std::size_t, double)>& line,
                const std::function<void(double)>& continued, double firstRow, int morePages) {
    int n = pageCapacity(entries, most, least);
    const int tablePagesCount = pageCount(entries, n);
    const int pagtot = tablePagesCount + morePages;
    int pagx = 1;
    bool dis_pag = true;
    double riga = firstRow;
    // A table without lines still has its page: frame, heading and blocks.
    if (entries == 0) page(1, pagtot, least);
    for (std::size_t nCount = 1; nCount <= entries; ++nCount) {
        if (dis_pag) {
            dis_pag = false;
            if (pagx == tablePagesCount) n = least;
            page(pagx, pagtot, n);
            riga = firstRow;
        }
        line(nCount - 1, riga);
        if (nCount % static_cast<std::size_t>(n) == 0 && pagx != tablePagesCount && nCount < entries) {
            continued(riga);
            ++pagx;
            dis_pag = true;
            job.newPage();
        }
        ++riga;
    }
}

std::string mailBody(const FieldValues& company) {
    std::string body;
    for (int i = 1; i <= 9; ++i) {
        if (i > 1) body += "\n";
        body += company.text("E_TEXT" + std::to_string(i));
    }
    return body;
}

std::vector<MailGroup> groupByParty(const std::vector<DocumentSheet>& sheets) {
    std::vector<MailGroup> groups;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const std::string party = sheets[i].header.text("TIPO") + sheets[i].header.text("CODICE");
        auto it = std::find_if(groups.begin(), groups.end(), [&](const MailGroup& g) { return g.party == party; });
        if (it == groups.end()) {
            groups.push_back({party, base::Trim(sheets[i].customer.text("HTTP")), {}});
            it = groups.end() - 1;
        }
        it->documents.push_back(i);
    }
    return groups;
}

bool mailPdf(const std::string& address, const std::string& title, const std::string& body, const std::string& pdf,
             const std::string& who) {
    if (address.empty()) {
        ui::Msg("Documento PDF", "Il cliente " + base::Trim(who) + " non ha un indirizzo e-mail:;" + pdf +
                                     ";non e' stato inviato.", "K", "!");
        return false;
    }
    ui::Msg("Documento PDF", pdf, "K", "I");
    return ui::UMail(address, "Invio " + title, body, pdf);
}

} // namespace documents::page
