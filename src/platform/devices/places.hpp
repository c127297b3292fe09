#pragma once
// The places outside the data folder that the program reads, lists, writes
// or removes in: one list, each with what it is for. Every one comes from the
// workstation's own settings (section [percorsi] of registry.hpp's files, as
// the printer ports come from [porte]): "backup = /home/anna/copie". A row
// of the shared settings, which every user of the folder can write, may only
// pick one of the workstation's entries (by its name, or by its path
// exactly) or name a folder inside the data folder; a row naming any other
// path is refused, in words the clerk is shown.
//
// Once chosen, a folder is held as a place root (base::PlaceRoot): every
// file beneath it is reached beneath a handle of the folder, following no
// link, and only as the kind meant. A device is opened as a port is
// (base::openPort): no link on the way, a character device only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/folder_open.hpp"

namespace devices {

// What stands at a place: a folder of files, one file, a character device.
enum class PlaceKind { Folder, File, Device };

struct OutsidePlace {
    std::string_view key;      // its key in [percorsi] (and its row of the shared settings)
    std::string_view purpose;  // what it is for, as the clerk is told
    PlaceKind kind;
    // Whether a row of the shared settings ("SYSTEM"/key) may pick it;
    // otherwise, without the workstation's entry, the program's own
    // default holds (a site constant, never a row of the folder).
    bool sharedRow = true;
};

// Every place of the program, in one list.
const std::vector<OutsidePlace>& outsidePlaces();
// The place of `key` (without letter case); nullptr when the list has none.
const OutsidePlace* outsidePlace(std::string_view key);

inline constexpr std::string_view kPlacesSection = "percorsi";

// What a place stands for on this workstation.
struct PlaceChoice {
    std::filesystem::path path;  // absolute; empty when refused or not set
    std::string refusal;         // why the row is refused, in the clerk's words; "" when it is not
    bool inDataFolder = false;   // the row named a folder of the data folder
    bool chosen() const { return !path.empty(); }
    bool refused() const { return !refusal.empty(); }
};

// The place `key` as `row` (the shared settings' value for it, "" when it
// has none) picks it: an empty row the workstation's entry named by the
// key; the name of an entry of [percorsi] (without letter case) or its path
// exactly, that entry; a relative name that stays inside the data folder
// (no drive, no leading separator, no ".."), that folder of the data
// folder. Any other row is refused. Neither chosen nor refused when the row
// is empty and the workstation names no such place: the caller's own
// default then holds.
PlaceChoice choosePlace(std::string_view key, std::string_view row);

// The name of the entry of [percorsi] whose path is `folder`, "" when none:
// what a shared row keeps to pick that folder again.
std::string placeEntryOf(const std::filesystem::path& folder);

// The root that holds the place while it lives: the folder itself, or the
// folder of a file; nullptr for a device or a place not chosen.
std::unique_ptr<base::PlaceRoot> holdPlace(const OutsidePlace& place, const PlaceChoice& choice);

// Opens the device of a place (a serial port) to be read and written: no
// link on the way or at its last name, a character device only, nothing
// created. -1, errno telling why (ELOOP, EINVAL, ENOENT ...), on refusal.
int openPlaceDevice(const std::filesystem::path& device);

} // namespace devices
