/*
 * Decides which path outside the program's own data a shared setting may point to on this
 * workstation. A setting's row is matched against the station's own list of places, by entry name
 * and then by path, and after that against the data folder; a row that fits none gets a refusal
 * text instead of a path. The chosen path can then be held as a root or, for a serial port, opened
 * as a device.
 */
#include "platform/devices/places.hpp"

#include <optional>

#include "platform/base/data_path.hpp"
#include "platform/base/strings.hpp"
#include "platform/devices/registry.hpp"

namespace devices {
namespace {

// Strips spaces and tabs only. A text of nothing but blanks becomes "", which choosePlace() treats
// as no row at all.
std::string trimmed(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return std::string(s.substr(b, e - b));
}

// A row that names a folder of the data folder: relative, no drive, no
// step above the folder.
std::optional<std::filesystem::path> dataFolderRow(const std::string& row) {
    // The data folder's own path, or one beneath it, written whole.
    if (row.front() == '/') {
        // Normalised before the test, so that "/data/x/../y" is judged as "/data/y". This works on
        // the text alone and does not look at the disk.
        const std::filesystem::path p = std::filesystem::path(row).lexically_normal();
        if (base::inDataFolder(p) && !base::inPlace(p)) return p;
        return std::nullopt;
    }
    // Turns down "\\server\share" and "C:\dir" alike; a colon anywhere is enough. The row must not
    // be empty, since front() is read above; choosePlace() returns earlier in that case.
    if (row.front() == '\\' || row.find(':') != std::string::npos) return std::nullopt;
    return base::resolveDataPath(row, base::Parent::Refuse);
}

// An entry's path as the workstation writes it: absolute as given, else
// from the data folder.
std::filesystem::path entryPath(const std::string& text) {
    const std::filesystem::path p(text);
    return p.is_absolute() ? p.lexically_normal() : base::resolveOutsidePath(text);
}

} // namespace

const std::vector<OutsidePlace>& outsidePlaces() {
    // Built once and never changed afterwards, so the pointers that outsidePlace() hands out stay
    // valid.
    static const std::vector<OutsidePlace> list = [] {
        std::vector<OutsidePlace> l{
            {"backup", "la cartella delle copie degli archivi (Crea Backup)", PlaceKind::Folder},
            {"backuppath", "la cartella da cui si ripristinano le copie", PlaceKind::Folder},
            {"sincro", "la cartella dei dati del server di sincronizzazione (e la sua cartella di scambio Temp)",
             PlaceKind::Folder},
            {"filesfondo", "l'immagine dello sfondo", PlaceKind::File},
            {"scanner", "la cartella dei documenti acquisiti con lo scanner (i PDF degli ordini)", PlaceKind::Folder,
             false},
        };
        static const char* const ports[] = {"com1", "com2", "com3", "com4", "com5", "com6", "com7", "com8", "com9"};
        for (const char* port : ports) l.push_back({port, "la porta seriale del lettore di codici a barre", PlaceKind::Device});
        return l;
    }();
    return list;
}

const OutsidePlace* outsidePlace(std::string_view key) {
    for (const OutsidePlace& p : outsidePlaces())
        if (base::iequals(p.key, key)) return &p;
    return nullptr;
}

// Three outcomes: a path, a refusal text, or neither when the row is empty and the station lists
// nothing under the key. The order matters: the station's entries are tried before the data
// folder, so an entry's name wins over a folder of the same name.
PlaceChoice choosePlace(std::string_view key, std::string_view rowText) {
    PlaceChoice out;
    const std::string row = trimmed(rowText);
    const auto listed = stationSection(kPlacesSection);
    // With an empty row the key itself is the name to look for: key "backup" finds the station's
    // entry "backup". Otherwise the row is first taken as an entry's name, case ignored.
    const std::string wanted = row.empty() ? std::string(key) : row;
    for (const auto& [name, path] : listed)
        if (base::iequals(name, wanted)) {
            out.path = entryPath(trimmed(path));
            return out;
        }
    if (row.empty()) return out;
    // Here the row is compared as exact text with the listed paths: "/mnt/a" does not match an
    // entry written "/mnt/a/".
    for (const auto& [name, path] : listed)
        if (trimmed(path) == row) {
            out.path = entryPath(row);
            return out;
        }
    const OutsidePlace* place = outsidePlace(key);
    // A device is never looked for in the data folder, and neither is a key that outsidePlaces()
    // does not hold.
    if (place && place->kind != PlaceKind::Device)
        if (const auto inside = dataFolderRow(row)) {
            out.path = *inside;
            out.inDataFolder = true;
            return out;
        }
    out.refusal = "Il percorso " + row + " delle impostazioni comuni (" + std::string(key) +
                  (place ? ", " + std::string(place->purpose) : std::string()) +
                  ");non e' tra quelli di questa postazione: i percorsi si indicano;nelle impostazioni della postazione, "
                  "sezione [" + std::string(kPlacesSection) + "].";
    return out;
}

std::string placeEntryOf(const std::filesystem::path& folder) {
    // Appending an empty part gives both sides a trailing slash, so "/mnt/a" and "/mnt/a/" compare
    // equal. The first matching entry gives the name, and "" means none.
    const std::filesystem::path want = (folder / "").lexically_normal();
    for (const auto& [name, path] : stationSection(kPlacesSection))
        if ((entryPath(trimmed(path)) / "").lexically_normal() == want) return name;
    return {};
}

// Null when there is nothing to hold: no path chosen, a path in the data folder, or a device. For
// a file the folder around it is held, so "/mnt/img/a.png" gives a root at "/mnt/img".
std::unique_ptr<base::PlaceRoot> holdPlace(const OutsidePlace& place, const PlaceChoice& choice) {
    if (!choice.chosen() || choice.inDataFolder || place.kind == PlaceKind::Device) return nullptr;
    return std::make_unique<base::PlaceRoot>(place.kind == PlaceKind::File ? choice.path.parent_path() : choice.path);
}

int openPlaceDevice(const std::filesystem::path& device) { return base::openPort(device, base::PortUse::Serial); }

} // namespace devices
