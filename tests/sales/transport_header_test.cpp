// The transport document's header on its screen, run as the menu runs it by
// keys: the alternative destination picked from the customer's rows of
// Q_DESTIN and found again when the document is opened once more, and a
// customer code changed on a named header, refused and then taken.
#include <gtest/gtest.h>

#include "documents/documents_fixture.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"

using namespace event;
using base::Value;
using window::Answer;

class TransportHeaderTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Srl"}, {"DESTINA", "Rossi sede"},
                                {"DESLOCA", "Milano"}, {"RESA", "FRANCO"}},
                               {{"TIPO", "C"}, {"CODICE", "CLI2"}, {"RAG_SOC", "Verdi Spa"}, {"DESTINA", "Verdi sede"},
                                {"DESLOCA", "Torino"}, {"VETTORE", "Corriere Due"}}});
        // Stored among another customer's rows, the second of CLI1's first.
        makeTable("Q_DESTIN",
                  {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"COD_DEST", "D2"}, {"DESTINA", "Magazzino Lodi"},
                    {"DESINDI", "Via Po 2"}, {"DESLOCA", "Lodi"}, {"DESPROV", "LO"}, {"P_IVA", "01234567890"}},
                   {{"TIPO", "C"}, {"CODICE", "CLI2"}, {"COD_DEST", "D1"}, {"DESTINA", "Verdi filiale"}},
                   {{"TIPO", "C"}, {"CODICE", "CLI1"}, {"COD_DEST", "D1"}, {"DESTINA", "Cantiere Pavia"},
                    {"DESPRES", "c/o Bianchi"}, {"DESLOCA", "Pavia"}, {"DESPROV", "PV"}, {"COD_FIS", "BNCMRA70A01G388X"}}});
        for (const char* t : {"VETTORI", "Q_AGENTE", "Q_ORDINI", "Q_RIORD"}) makeTable(t);
        // The header is what these sessions key: it is kept without rows, as
        // the clerk may keep a document.
        testsupport::leavesBrokenBooks("a header kept without rows", "DDT 2026000001: numerata senza righe");
    }
    // The edit form's focus moved on to field `name` by Enter, checked there.
    void enterTo(const char* name, int steps) {
        for (int i = 0; i < steps; ++i) keys({K_ENTER});
        probe([name] { ASSERT_EQ(get::GETACTIVE()->name(), name); });
    }
    // The fields of the one header on file, trimmed, joined by "|".
    std::string header(const std::vector<std::string>& fields) {
        const auto h = rowsOf("Q_BOLLE", fields);
        EXPECT_EQ(h.size(), 1u);
        std::string out;
        for (const std::string& f : fields) out += (out.empty() ? "" : "|") + base::Trim(h.at(0).at(f).text());
        return out;
    }
    std::string altDest() { return documents::activeDocument()->alt_dest; }
};

TEST_F(TransportHeaderTest, AnAlternativeDestinationIsPickedFromTheCustomersAndFoundOnReopening) {
    keys({K_ENTER, K_ENTER, K_PGDN});  // the key form's proposal: a new document
    enterTo("CODICE", 3);              // past the date, the warehouse and the type
    type("CLI1");
    enterTo("ALT_DEST", 4);  // the customer's block copied; past name, currency, agent
    probe([this] { EXPECT_EQ(altDest(), " "); });
    type("S");  // one character: the field is left as it fills
    // The list holds CLI1's two rows in code order: the second is D2.
    keys({K_DOWN, K_ENTER});
    probe([this] {
        EXPECT_EQ(altDest(), "S");
        EXPECT_EQ(get::GETACTIVE()->name(), "DESTINA");
    });
    keys({K_PGDN, K_ESC});
    runProgram("pr42");
    EXPECT_EQ(header({"CODICE", "RAG_SOC", "DESTINA", "DESLOCA", "DESPROV", "P_IVA", "COD_FIS", "RESA"}),
              "CLI1|Rossi Srl|Magazzino Lodi|Lodi|LO|01234567890||FRANCO");

    // Opened again: "S" read from the destination; "N" and the default one
    // kept as they are, Esc in the list keeps "S" and the destination.
    keys({K_ENTER});
    type("1");
    keys({K_PGDN});
    probe([this] { EXPECT_EQ(altDest(), "S"); });
    enterTo("ALT_DEST", 7);
    type("N");
    probe([this] { EXPECT_EQ(altDest(), "N"); });
    keys({K_UP});
    type("S");
    keys({K_ESC});  // the list left without a pick
    probe([this] { EXPECT_EQ(altDest(), "S"); });
    keys({K_PGDN, K_ESC});
    runProgram("pr42");
    EXPECT_EQ(header({"DESTINA", "P_IVA"}), "Magazzino Lodi|01234567890");
    EXPECT_TRUE(hl.messageBoxes().empty());
}

TEST_F(TransportHeaderTest, AnotherCustomersCodeOnANamedHeaderAsksBeforeItsBlockReplacesTheHeaders) {
    makeTable("Q_BOLLE", {{{"ANNOBOL", "2026"}, {"NUM_BOL", "000001"}, {"TIPO", "C"}, {"CODICE", "CLI1"},
                           {"RAG_SOC", "Rossi Srl"}, {"DAT_BOL", base::Date::fromYmd(2026, 3, 2)}, {"DESTINA", "Cantiere Pavia"}, {"DESPRES", "c/o Bianchi"},
                           {"DESLOCA", "Pavia"}, {"DESPROV", "PV"}, {"COD_FIS", "BNCMRA70A01G388X"}}});
    keys({K_ENTER});
    type("1");
    keys({K_PGDN});
    probe([this] { EXPECT_EQ(altDest(), "S"); });
    enterTo("CODICE", 3);
    type("CLI2");
    keys({K_ENTER});
    hl.answer(Answer::No);  // the code goes back, the focus stays
    probe([] {
        EXPECT_EQ(base::Trim(get::GETACTIVE()->varGet().text()), "CLI1");
        EXPECT_EQ(get::GETACTIVE()->name(), "CODICE");
    });
    type("CLI2");
    keys({K_ENTER});
    hl.answer(Answer::Yes);
    probe([this] { EXPECT_EQ(altDest(), "N"); });
    keys({K_PGDN, K_ESC});
    runProgram("pr42");
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "Il codice CLI2 e' del cliente Verdi Spa,\r\nma il documento riporta i dati di Rossi Srl.\r\n\r\nRiporto "
              "i dati del nuovo cliente (ragione sociale,\r\ndestinazione, vettore, porto, spese)?");
    // The new customer's block whole, the alternative destination's tax code gone.
    EXPECT_EQ(header({"CODICE", "RAG_SOC", "DESTINA", "DESPRES", "DESLOCA", "DESPROV", "COD_FIS", "VETTORE"}),
              "CLI2|Verdi Spa|Verdi sede||Torino|||Corriere Due");
}

// The party of a transport document is a customer or a supplier: any other
// kind is refused with a word, and the focus stays on it. A causal on no
// file is refused with a word too, once its list is left.
TEST_F(TransportHeaderTest, ThePartyKindIsACustomerOrASupplierAndTheCausalIsOnFile) {
    makeTable("Q_CLIENT", {{{"TIPO", "F"}, {"CODICE", "FOR1"}, {"RAG_SOC", "Verdi Spa"}}});
    makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"DES_VEN", "Vendita"}}});
    keys({K_ENTER, K_ENTER, K_PGDN});
    enterTo("TIPO", 2);                // past the date and the warehouse
    type("M");
    hl.answer(Answer::Ok);
    probe([] { EXPECT_EQ(get::GETACTIVE()->name(), "TIPO"); });
    keys({K_HOME});
    type("F");
    probe([] { EXPECT_EQ(get::GETACTIVE()->name(), "CODICE"); });
    type("FOR1");
    enterTo("TRASPOR", 12);            // from the code down to the carrier's kind (the blank
                                       // alternative destination takes one Enter in its list)
    type("V");
    probe([] { EXPECT_EQ(get::GETACTIVE()->name(), "COD_VET"); });
    enterTo("COD_VEN", 3);             // the first Return stays in the field reached by itself
    type("ZZ");                        // full: told, before any list
    hl.answer(Answer::Ok);
    probe([] { EXPECT_EQ(get::GETACTIVE()->name(), "COD_VEN"); });
    type("VE");
    keys({K_PGDN, K_ESC});
    runProgram("pr42");
    EXPECT_EQ(header({"TIPO", "CODICE", "RAG_SOC", "COD_VEN", "CAUSALE"}), "F|FOR1|Verdi Spa|VE|Vendita");
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Codice Cliente");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Tipo \"M\" non ammesso:\r\nindicare C (cliente) o F (fornitore).");
    EXPECT_EQ(hl.messageBoxes()[1].title, "Causale");
    EXPECT_EQ(hl.messageBoxes()[1].text, "Codice ZZ non presente in archivio.\r\nSi crea in Archivi/Tabelle > "
                                         "Causali Vendite/Magazzino,\r\noppure si sceglie dall'elenco (F2).");
}

// With no causal on file a typed one cannot be on file: refused with a word
// that says where causals are made, and the focus stays on it.
TEST_F(TransportHeaderTest, ACausalTypedWhileNoneIsOnFileIsRefusedWithAWord) {
    makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Srl"}}});
    keys({K_ENTER, K_ENTER, K_PGDN});
    enterTo("CODICE", 3);
    type("CLI1");
    enterTo("TRASPOR", 12);
    type("V");
    probe([] { EXPECT_EQ(get::GETACTIVE()->name(), "COD_VET"); });
    enterTo("COD_VEN", 3);
    type("ZZ");                        // full: refused
    hl.answer(Answer::Ok);
    keys({K_ENTER});                   // and again
    hl.answer(Answer::Ok);
    std::size_t told = 0;
    probe([&] {
        EXPECT_EQ(get::GETACTIVE()->name(), "COD_VEN");
        told = hl.messageBoxes().size();
    });
    keys({K_ESC});
    hl.answer(Answer::No);
    keys({K_ESC});
    runProgram("pr42");
    EXPECT_EQ(told, 2u);
    for (std::size_t i = 0; i < std::min<std::size_t>(told, hl.messageBoxes().size()); ++i)
        EXPECT_NE(hl.messageBoxes()[i].text.find("Causali Vendite/Magazzino"), std::string::npos)
            << hl.messageBoxes()[i].text;
}

// A currency without a rate is refused where the header takes it, and the
// document is never counted at par; packages and weights are never below 0.
TEST_F(TransportHeaderTest, ACurrencyWithoutARateAndNegativePackagesAreRefusedWithAWord) {
    makeTable("VALUTE", {{{"COD_VAL", "USD"}, {"CAMBIO", 1.1}}, {{"COD_VAL", "ZER"}, {"CAMBIO", 0}}});
    keys({K_ENTER, K_ENTER, K_PGDN});
    enterTo("CODICE", 3);
    type("CLI1");
    enterTo("COD_VAL", 2);
    type("ZER");  // full: left, refused
    hl.answer(Answer::Ok);
    probe([] {
        EXPECT_EQ(get::GETACTIVE()->name(), "COD_VAL");
        EXPECT_EQ(documents::activeDocument()->cambio, 1);
    });
    keys({K_HOME});
    type("USD");
    probe([] {
        EXPECT_EQ(get::GETACTIVE()->name(), "COD_AGE");
        EXPECT_EQ(documents::activeDocument()->cambio, 1.1);
    });
    enterTo("TRASPOR", 10);
    type("V");
    enterTo("COD_VEN", 3);
    enterTo("NCOLLI", 3);
    for (const auto& [typed, retyped] : {std::pair{"-1", "2"}, std::pair{"-2.5", "3"}}) {
        type(typed);
        keys({K_ENTER});
        hl.answer(Answer::Ok);
        type(retyped);
        keys({K_ENTER});
    }
    keys({K_PGDN, K_ESC});
    runProgram("pr42");
    EXPECT_EQ(header({"COD_VAL"}), "USD");
    const auto h = rowsOf("Q_BOLLE", {"NCOLLI", "PESO"});
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].at("NCOLLI").number(), 2);
    EXPECT_EQ(h[0].at("PESO").number(), 3);
    std::vector<std::string> words;
    for (const auto& b : hl.messageBoxes()) words.push_back(b.title + ": " + b.text.substr(0, b.text.find('\r')));
    EXPECT_EQ(words, (std::vector<std::string>{"Valuta: La valuta ZER non ha un cambio:",
                                               "Valore non ammesso: Valore -1 non ammesso:",
                                               "Valore non ammesso: Valore -2.50 non ammesso:"}));
}
