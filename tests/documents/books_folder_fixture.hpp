#pragma once
// A folder for the rules of the check of the books: no document posts stock
// (each case adds the movements it means), and every table a case may fill
// made empty again on demand, with no electronic invoice left.
#include <filesystem>

#include "documents/documents_fixture.hpp"

class BooksFolderTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        company({{"MAGAZZ", "N"}});
    }
    void emptyFolder() {
        for (const char* t : {"Q_FATTUR", "Q_RIFATT", "Q_BOLLE", "Q_RIBOLL", "Q_FATBOL", "Q_SCARIG", "Q_SCAFOR",
                              "Q_FTACQ", "Q_RIACQ", "Q_ORDINI", "Q_RIORD", "ORDFOR", "ORDRIG", "Q_MOVMAG", "Q_ARTICO",
                              "Q_IVA", "Q_MOVIVA", "Q_TABE02", "Q_TABE03", "Q_CAUCON"})
            makeTable(t);
        std::filesystem::remove("IT01234567890_00001.xml");
        std::filesystem::remove_all("FATT_PA");
    }
};
