// The reading of a cutting-marker file, apart from its import: what the
// CAD's text gives, line by line, with the file's error level.
#include "customers/kesmo/production/piazz.hpp"

#include <algorithm>

#include "platform/base/intake.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"

namespace kesmo::production {

namespace {

// The reading of one file, line by line.
class Reader {
public:
    Reader(const std::string& name, base::Date today, MarkerRun& run) : name_(name), today_(today), run_(run) {}

    void line(int no, std::string_view l) {
        no_ = no;
        if (no == 1) {
            if (l.substr(0, 2) != "**") raise(3);
            return;
        }
        if (l == "begin_of_marker") return beginMarker();
        if (l == "end_of_marker") return endMarker();
        if (l == "begin_of_model") {
            if (!inside_ || counting_) return raise(2);
            counting_ = true;
            return;
        }
        if (l == "end_of_model") {
            if (!inside_) return raise(2);
            counting_ = false;
            return;
        }
        MarkerRow* row = inside_ && !f_.rows.empty() ? &f_.rows.back() : nullptr;
        if (key(l, "marker_name")) {
            if (!row) return;
            const std::string v = value(l, 13);
            row->cod = base::Padr(v, 20);
            row->drop = v.substr(0, std::min<std::size_t>(1, v.size()));
            row->type = v.size() >= 2 ? v.substr(1, 1) : std::string();
            row->codTag = std::string(l.substr(l.size() >= 2 ? l.size() - 2 : 0));
            row->file = name_;
        } else if (key(l, "width_value")) {
            if (row) row->width = base::Val(value(l, 13));
        } else if (key(l, "marker_length")) {
            if (row) row->length = base::Val(value(l, 15));
        } else if (key(l, "marker_efficiency")) {
            if (row) row->effic = base::Val(value(l, 19));
        } else if (key(l, "marker_last_modification_date")) {
            if (row) row->modified = dateOf(l.substr(l.size() >= 8 ? l.size() - 8 : 0));
        } else if (key(l, "model_variant")) {
            const std::string v = value(l, 15);
            if (run_.firstVariant.empty()) {
                run_.firstVariant = v;
                counting_ = true;
            } else {
                counting_ = run_.firstVariant.compare(0, v.size(), v) == 0;
            }
        } else if (key(l, "model_size")) {
            if (counting_) run_.size = "_" + base::Strtran(value(l, 12), ":");
        } else if (key(l, "model_quantity")) {
            // Sizes count only inside a marker, once a size has been named.
            if (!counting_ || !row || !run_.size) return;
            // SIZE keeps 30 characters: repeats past them would change
            // nothing, so a quantity is bounded by the repeats the field can
            // show (every size at least "_" and one character).
            const long long n = base::boundedCount(base::Val(value(l, 16)), kMarkerSizeWidth + 1);
            for (long long i = 0; i < n && row->size.size() <= kMarkerSizeWidth; ++i) row->size += *run_.size;
            if (row->size.size() > kMarkerSizeWidth + 1) row->size.resize(kMarkerSizeWidth + 1);
        }
    }

    MarkerFile finish() {
        // A marker the file leaves open is not a complete marker.
        if (inside_) raise(2);
        return std::move(f_);
    }

private:
    static bool key(std::string_view l, std::string_view k) { return l.substr(0, k.size()) == k; }
    static std::string value(std::string_view l, std::size_t from) {
        return from - 1 < l.size() ? std::string(l.substr(from - 1)) : std::string();
    }
    static base::Date dateOf(std::string_view eight) {
        if (eight.size() != 8 || !std::all_of(eight.begin(), eight.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return {};
        const std::string t = std::string(eight.substr(0, 2)) + "-" + std::string(eight.substr(2, 2)) + "-" +
                              std::string(eight.substr(4));
        return base::Ctod(t);
    }
    void raise(int level) {
        if (level > f_.level) {
            f_.level = level;
            f_.line = no_;
        }
    }
    void beginMarker() {
        if (inside_) return raise(2);
        inside_ = true;
        run_.firstVariant.clear();
        MarkerRow r;
        r.modified = today_;
        f_.rows.push_back(r);
    }
    void endMarker() {
        if (!inside_) return raise(2);
        inside_ = false;
        MarkerRow& r = f_.rows.back();
        if (base::Trim(r.cod).empty() || r.size.empty()) raise(1);
        else r.size.erase(0, 1);   // at most the 30 characters SIZE keeps
    }

    std::string name_;
    base::Date today_;
    MarkerRun& run_;
    MarkerFile f_;
    int no_ = 0;
    bool inside_ = false, counting_ = false;
};

} // namespace

MarkerFile readMarkers(std::string_view text, const std::string& name, base::Date today, MarkerRun& run) {
    Reader r(name, today, run);
    // Each line ends before a CR LF; the text after the last one is not read,
    // so an empty file, or one without a line break, reads no line at all.
    int no = 0;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find("\r\n", at)) != std::string_view::npos; at = end + 2)
        r.line(++no, text.substr(at, end - at));
    return r.finish();
}

std::string markerResult(const std::string& name, const MarkerFile& f, bool readable) {
    if (!readable) return name + " non leggibile.";
    switch (f.level) {
    case 3: return name + " non compatibile";
    case 2: return name + " con struttura errata.";
    case 1: return name + " con dati mancanti.";
    default: return name + " IMPORTATO";
    }
}

} // namespace kesmo::production
