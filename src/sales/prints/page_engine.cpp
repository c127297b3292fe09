/*
 * Binds each kind of sales document to its profile, its due-row code and the flags that steer how
 * its sheet is read.
 */
#include "sales/prints/page_engine.hpp"

#include "sales/profiles.hpp"

namespace sales::prints {

SheetSource invoiceSource() { return {&sales::invoiceProfile(), "FT", true, true}; }
SheetSource transportSource() { return {&sales::transportProfile(), "", false}; }
SheetSource accompanyingSource() { return {&sales::accompanyingProfile(), "FC", false, true}; }
SheetSource receiptSource() { return {&sales::receiptProfile(), "", false, true}; }

} // namespace sales::prints
