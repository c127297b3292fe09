#pragma once
// The party programs at work: the master-table fixture (dictionary tables in a
// fresh folder, user 007, screen log, printers, recorded launcher) with the
// party file and the master tables its forms look codes up in.
#include <functional>
#include <string>
#include <vector>

#include "masters/master_fixture.hpp"
#include "masters/master_table.hpp"
#include "modules/modules.hpp"
#include "parties/programs.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"
#include "platform/window/form.hpp"
#include "ui/form_stack.hpp"

class PartyTest : public MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        modules::registerPrograms();  // as the start-up does
        for (const char* t : {"Q_TABE03", "Q_TABE02", "Q_AGENTE", "VALUTE", "Q_DESTIN"}) makeTable(t);
        makeTable("CCPCO", {{{"COD_CCP", "B1"}, {"DES_CCP", "Banca Uno"}, {"ABI", "01234"}, {"CAB", "56789"},
                             {"CIN", "X"}, {"IBAN", "IT00X0123456789000000000001"}}});
        makeTable("VETTORI", {{{"COD_VET", "V1"}, {"DESCRIZ", "Corriere Uno"}, {"VETTOR2", "Via Roma 1"},
                               {"VETTOR3", "Milano"}}});
        makeTable("Q_CLIENT");
        // F11 anywhere: the title of the form on top, for a look at which sub-form is open.
        event::hotKeys().bind(event::K_F11, [this](const base::Value&, const base::Value&, event::EventTarget*) {
            window::Form* f = ui::topForm();
            seen.push_back(f ? f->title() : std::string());
            if (debug) {
                const get::GetPtr g = get::GETACTIVE();
                trace.push_back(seen.back() + ":" + (g ? g->name() : std::string("-")));
                fprintf(stderr, "TRACE %s\n", trace.back().c_str());
            }
            return base::Value();
        });
    }

    // Parties: type, code, name and further fields.
    Row party(const std::string& tipo, const std::string& code, const std::string& name, Row more = {}) {
        more["TIPO"] = tipo;
        more["CODICE"] = code;
        more["RAG_SOC"] = name;
        return more;
    }
    std::vector<Row> parties(const std::vector<std::string>& fields) {
        std::vector<std::string> f{"TIPO", "CODICE"};
        f.insert(f.end(), fields.begin(), fields.end());
        return rowsOf("Q_CLIENT", f);
    }
    std::string text(const Row& r, const std::string& f) { return base::Trim(r.at(f).text()); }

    // Runs pr21 over the scripted keys; it must end on its own.
    void runPr21() {
        EXPECT_TRUE(parties::pr21());
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
    }
    // The key of pr21: the type (a full field moves on by itself), the code
    // and Enter unless it fills its 8 characters.
    void key(const std::string& tipo, const std::string& code) {
        type(tipo);
        if (tipo.empty()) keys({event::K_ENTER});
        type(code);
        if (code.size() < 8) keys({event::K_ENTER});
    }

    std::vector<std::string> seen;   // form titles seen by F11
    bool debug = false;
    std::vector<std::string> trace;
};
