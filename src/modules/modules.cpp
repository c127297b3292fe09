#include "modules/modules.hpp"

#include "accounting/programs.hpp"
#include "admin/programs.hpp"
#include "customers/kesmo/programs.hpp"
#include "customers/labels/programs.hpp"
#include "documents/programs.hpp"
#include "documents/save_intent.hpp"
#include "hours/programs.hpp"
#include "masters/programs.hpp"
#include "masters/stock_recompute.hpp"
#include "orders/programs.hpp"
#include "orders/prints/programs.hpp"
#include "parties/programs.hpp"
#include "print/programs.hpp"
#include "production/programs.hpp"
#include "purchases/programs.hpp"
#include "sales/programs.hpp"
#include "service/programs.hpp"
#include "sales/prints/programs.hpp"
#include "stats/charts/programs.hpp"
#include "stats/programs.hpp"
#include "stock/change_record.hpp"
#include "stock/entry.hpp"
#include "stock/programs.hpp"
#include "stock/ricagia.hpp"

namespace modules {
namespace {

// A change of the stock engine recorded as the documents' saves are.
class IntentRecord final : public stock::ChangeRecord {
public:
    bool begin(const std::string& program, const stock::ChangeLines& lines) { return intent_.begin(program, lines); }
    void lines(const stock::ChangeLines& lines) override { intent_.lines(lines); }
    void end() override { intent_.end(); }
    void keep() override { intent_.keep(); }

private:
    documents::SaveIntent intent_;
};

} // namespace

void registerPrograms() {
    print::registerPrograms();
    stock::registerPrograms();
    masters::registerPrograms();
    parties::registerPrograms();
    documents::registerPrograms();
    sales::registerPrograms();
    sales::prints::registerPrograms();
    purchases::registerPrograms();
    accounting::registerPrograms();
    orders::registerPrograms();
    orders::prints::registerPrograms();
    production::registerPrograms();
    stats::registerPrograms();
    charts::registerPrograms();
    admin::registerPrograms();
    service::registerPrograms();
    hours::registerPrograms();
    kesmo::registerPrograms();
    labels::registerPrograms();
    // The hooks of the modules below the ones that serve them.
    masters::setStockRecompute([](std::string_view t, std::string_view c, bool a) { return stock::Ricagia(t, c, a); });
    stock::setChangeRecorder([](const std::string& program, const stock::ChangeLines& lines) {
        auto record = std::make_unique<IntentRecord>();
        return record->begin(program, lines) ? std::unique_ptr<stock::ChangeRecord>(std::move(record)) : nullptr;
    });
    using shell::choiceLine;
    documents::registerIntentRecovery(stock::kMovementRecord,
                                      {choiceLine("NUOVO", {"S", "N"}), choiceLine("SALVATO", {"S", "N"}),
                                       shell::textLine("MOVIMENTO"), shell::recordLine("RECORD"),
                                       shell::textLine("ARTICOLO"), shell::imageLine("PRIMA"), shell::imageLine("DOPO")},
                                      [](const documents::IntentLines& lines, const std::string&, bool tell) {
        return stock::finishMovementEntry(lines, tell);
    });
}

} // namespace modules
