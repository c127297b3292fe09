/*
 * Finds an article's picture among the documents and draws it on the page being printed or on the
 * current form. GLoadArt gives nothing when there is no picture, and GDraw accepts that and draws
 * nothing, so the result of one can go straight to the other.
 */
#include "masters/article_picture.hpp"

#include <algorithm>
#include <filesystem>

#include "platform/base/data_path.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/window/form.hpp"
#include "ui/form_stack.hpp"
#include "ui/toolkit_settings.hpp"

namespace masters {
namespace {

std::string documentsFolder() {
    // The variable counts only when it holds text. Its value is joined directly to the rest of the
    // path, so it must end with a separator as the default does.
    const base::Value* v = macro::findVariable("sys_q_doc");
    return v && v->isText() ? v->text() : std::string("\\Q_DOC\\");
}

std::optional<window::Bitmap> loadFrom(const std::string& name) {
    const auto path = base::resolveDataPath(name);
    if (!path || !base::isPlainFile(*path)) return std::nullopt;
    return window::Bitmap::load(path->string());
}

} // namespace

std::optional<window::Bitmap> GLoadArt(const std::string& cName, const std::string& cNum,
                                       const std::string& cSerial) {
    const std::string code = base::Trim(cName);
    if (code.empty()) return std::nullopt;
    const std::string base = documentsFolder() + "articoli\\" + code;
    const auto folder = base::resolveDataPath(base);
    // An article with a folder of its own is looked up only there: for code ABC, serial "X" and
    // number "002" the file is ABC\X002.jpg, and with neither it is ABC\001.jpg.
    if (folder && base::isFolder(*folder))
        return loadFrom(base + "\\" + cSerial + (cNum.empty() ? std::string("001") : cNum) + ".jpg");
    // The single file ABC.jpg has no number or serial, so a request that names one finds nothing.
    if (!cNum.empty() || !cSerial.empty()) return std::nullopt;
    return loadFrom(base + ".jpg");
}

bool GDraw(const std::optional<window::Bitmap>& oBmp, double nRow0, double nCol0, double nRow1, double nCol1) {
    // An empty size must stop here, because the scale below divides by it.
    if (!oBmp || oBmp->size().w <= 0 || oBmp->size().h <= 0) return true;
    if (window::PresSpace* page = ui::sysOPS()) {
        // Print cells from the top of the page; the picture keeps its
        // proportions and stands in the middle of the rectangle.
        const double w = ui::sysLarg(), h = ui::sysAlt(), H = page->pageSize().h;
        // Both end cells belong to the rectangle, hence the + 1: rows 2 to 5 are four rows high.
        const double width = (nCol1 - nCol0 + 1) * w, height = (nRow1 - nRow0 + 1) * h;
        const double xs = oBmp->size().w, ys = oBmp->size().h;
        // The smaller ratio makes the picture fit both ways: 100 by 50 in 200 by 200 gives 2, so
        // 200 by 100 with 50 left above and below.
        const double k = std::min(width / xs, height / ys);
        const window::Rect r{nCol0 * w + (width - xs * k) / 2, H - (nRow1 + 1) * h + (height - ys * k) / 2, xs * k,
                             ys * k};
        page->bitmap(*oBmp, r, window::BitmapFit::Stretch);
        return true;
    }
    window::Form* f = ui::currentForm();
    if (!f) return true;
    // On a form the picture fills the whole rectangle, without the proportions kept in print.
    f->ps().bitmap(*oBmp, f->cellRect(nRow0, nCol0, nRow1 - nRow0 + 1, nCol1 - nCol0 + 1),
                   window::BitmapFit::Stretch);
    return true;
}

} // namespace masters
