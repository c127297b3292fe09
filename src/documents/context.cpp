#include "documents/context.hpp"

#include "masters/company.hpp"
#include "platform/base/strings.hpp"
#include "shell/computer_time.hpp"
#include "ui/toolkit_settings.hpp"

namespace documents {
namespace {

DocumentContext* active = nullptr;

} // namespace

CompanySwitches loadCompanySwitches() {
    const masters::Company c = masters::company();
    CompanySwitches s;
    s.contab = c.contab;
    s.magazz = c.magazz;
    s.magfat = c.magfat;
    s.nmag = c.nmag;
    s.serieft = c.serieft;
    s.cnfatt = c.cnfatt;
    s.vetrai = c.vetrai;
    s.ndecim = c.ndecim;
    return s;
}

std::string DocumentContext::key() const { return base::Padr(annofat, 4) + base::Padr(num_fat, 6); }

ActiveDocument::ActiveDocument(DocumentContext& ctx) : before_(active) { active = &ctx; }
ActiveDocument::~ActiveDocument() { active = before_; }

DocumentContext* activeDocument() { return active; }

bool mayChange() { return ui::sysLiv() < 3; }

std::string timeStamp() { return base::Date::today().dtos() + shell::computerTime(); }

} // namespace documents
