#pragma once
// The document prints' programs by name.
namespace sales::prints {

// Registers the menu programs pr43xe_menu (the invoice print of the menu),
// pr43xe (the same dialog from invoice entry, sfflg set by the caller) and
// pr4911 (invoices on the invoice-receipt form).
void registerPrograms();

} // namespace sales::prints
