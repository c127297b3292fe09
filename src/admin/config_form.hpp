#pragma once
// The configuration form's state and the builders of its pages, shared by the
// form's loop (config.cpp) and its settings pages (config_pages.cpp).
#include <string>

#include "admin/config.hpp"
#include "platform/get/get.hpp"

namespace admin {

struct ConfigForm {
    bool allPages = false;  // an administrator: the three pages and the settings
    bool chief = false;     // user "000": the company name and no password change
    bool passwordOnly = false;  // a user who may only look: the own password and nothing else
    SettingValues values;   // as the fields hold them
    SettingValues loaded;   // as the form opened
    base::Value utnr, user, descriz, pwd0, pwd1, pwd2;
    bool changed = false;   // lUpd
    // The tab area.
    int r0 = 2, c0 = 2, r1 = 0, c1 = 0;
};

// Texts and labels at rows and columns counted from the tab area's corner.
void pageTitle(const ConfigForm& f, const std::string& text);
// Section headings: right-aligned at `col` (justy 1) or centred on it (0).
void heading(const ConfigForm& f, double row, double col, const std::string& text, int justy = 1);
// A label ending at `col`; the next field follows it.
void labelTo(const ConfigForm& f, double row, double col, const std::string& text);
// A check box on `var` at the text cursor.
void checkBox(get::GetList& list, base::Value& var, const char* name, const char* picture = "");

void generalPage(ConfigForm& f, get::GetList& list);
void printPage(ConfigForm& f, get::GetList& list);
// After Alt+S and Alt+E: the background picture and the fiscal-printer
// program chosen in a file dialog; true when one was accepted.
bool choosePicture(ConfigForm& f);
bool chooseProgram(ConfigForm& f);

} // namespace admin
