// The entries of the data-file dictionary. Positions 1 to 53 are the standard
// program's files, 54 to 88 those of the customer modules (KS_ the clothing
// manufacturer, NV_ the retail brand's labels), 89 to 97 the shared files of the
// shell and the desk tools. Titles and key expressions are exactly as stored.
#include <initializer_list>
#include <iterator>

#include "dictionary/z_file.hpp"

namespace dict {
namespace {

struct TagText {
    const char* name;
    const char* key;
};

struct FileText {
    const char* name;
    const char* title;
    const char* program;
    std::initializer_list<TagText> tags;   // in index order
};

const FileText kFiles[] = {
    // 1: company record
    {"Q_TABE01", " Tabella Ditte", "pr11", {{"Q_TA01K1", "COD_DIT"}}},
    // 2: payment terms
    {"Q_TABE02", " Tipo Pagamento", "pr13", {{"Q_TA02K1", "COD_PAG"}}},
    // 3: VAT codes
    {"Q_TABE03", " Tabella Iva", "pr12", {{"Q_TA03K1", "COD_IVA"}}},
    // 4: production operations (cycles)
    {"Q_CICLI", " Cicli di Produzione", "", {{"COD", "COD_CICLO"}}},
    // 5: sub-operations of a composite operation
    {"Q_DCICLI", " Sottocicli Produzione", "", {
        {"COD", "COD_CICLO"},
        {"COD1", "COD_CICLO1"},
    }},
    // 6: customers, suppliers and ledger accounts
    {"Q_CLIENT", " Anag.Clienti/Fornitori/Piano C", "pr21", {
        {"Q_CLIEK1", "TIPO + CODICE"},
        {"Q_CLIEK2", "CODICE"},
        {"Q_CLIEK3", "TIPO + RAG_SOC"},
        {"Q_CLIEK4", "RICLAS"},
    }},
    // 7: EAN-13 code pool
    {"Q_EAN13", " Tabella codici Ean13", "", {
        {"EAN13", "EAN13"},
        {"COD_ART", "COD_ART+COD_EXT"},
    }},
    // 8: work table of the accounting reports
    {"Q_TEMP", " Temporaneo", "", {
        {"Q_TEMPK1", "TIPO+CODICE+ANN_FAT+NUM_FAT+STR(ITEM,3,0)"},
        {"Q_TEMPK2", "DTOS(DAT_REG)+NUM_FAT"},
    }},
    // 9: the firm's bank accounts
    {"CCPCO", " Tabella Conti Banche", "pr18", {
        {"CCPCOK1", "COD_CCP"},
        {"CCPCOK2", "DES_CCP"},
    }},
    // 10: customer payment schedule rows
    {"Q_SCARIG", " Scadenziario Clienti Righe", "", {
        {"Q_SCARK1", "ANNOFAT+NUM_FAT+STR(ITEM,3,0)"},
        {"Q_SCARK2", "CODICE+DTOS(SCAD)"},
        {"Q_SCARK3", "CODICE + DTOS(DAT_FAT) + STR(ITEM,1,0)"},
    }},
    // 11: journal entry headers
    {"Q_IVA", " Testa iva", "", {
        {"Q_IVAK1", "ANN_IVA+NUM_IVA"},
        {"Q_IVAK2", "ANN_IVA+PROTIVA"},
        {"Q_IVAK3", "ANNOFAT + NDOCUME + STR(ITEMSCAD,3,0)"},
    }},
    // 12: journal entry rows
    {"Q_MOVIVA", " Movimenti iva", "", {
        {"Q_MOVIK1", "ANN_IVA+NUM_IVA+STR(ITEM,3,0)"},
        {"Q_MOVIK2", "TIPO+CODICE+ANN_IVA+NUM_IVA+STR(ITEM,3,0)"},
    }},
    // 13: sales agents
    {"Q_AGENTE", " Tabella Agenti", "pr14", {{"Q_AGENK1", "COD_AGE"}}},
    // 14: articles
    {"Q_ARTICO", " Anagrafica Articoli", "pr23", {
        {"Q_ARTIK1", "COD_ART"},
        {"Q_ARTIK2", "DESCRIZ"},
    }},
    // 15: alternative delivery destinations
    {"Q_DESTIN", " Destinaz. Alternative", "", {{"IDX1", "TIPO+CODICE+COD_DEST"}}},
    // 16: sales invoice headers
    {"Q_FATTUR", " Testata Fatture", "", {
        {"NUMERO", "ANNOFAT+NUM_FAT"},
        {"PA_NUM", "PA_NUM"},
    }},
    // 17: sales invoice rows
    {"Q_RIFATT", " Righe Fatture", "", {
        {"Q_RIFAK1", "ANNOFAT+NUM_FAT+STR(ITEM,3,0)"},
        {"Q_RIFAK2", "ANNOORD+ORDINE+COD_ART"},
        {"Q_RIFAK3", "ANNOFAT+NUM_FAT+CODICEC+COD_IVA"},
    }},
    // 18: transport document headers
    {"Q_BOLLE", " Testata Bolle", "", {{"Q_BOLLK1", "ANNOBOL+NUM_BOL"}}},
    // 19: transport document rows
    {"Q_RIBOLL", " Righe Bolle", "", {
        {"Q_RIBOK1", "ANNOBOL+NUM_BOL+STR(ITEM,3,0)"},
        {"Q_RIBOK2", "ANNOORD+ORDINE+COD_ART"},
    }},
    // 20: invoice to transport-document links
    {"Q_FATBOL", " Fatture da Bolle", "", {{"Q_FATBK1", "ANNOFAT+NUM_FAT+NUM_BOL"}}},
    // 21: accompanying invoice headers
    {"Q_FATACC", " Testata Fattura Accompagnatori", "", {{"Q_FATACC", "ANNOFAC+NUM_FAC"}}},
    // 22: accompanying invoice rows
    {"Q_RIFFAC", " Righe Fatture Accompagnatorie", "", {
        {"Q_RIFFK1", "ANNOFAC+NUM_FAC+STR(ITEM,3,0)"},
        {"Q_RIFFK2", "ANNOORD+ORDINE+COD_ART"},
    }},
    // 23: accounting causals
    {"Q_CAUCON", " Tabella Causali Contabilita'", "", {{"Q_CAUCK1", "COD_CAU"}}},
    // 24: stock movements
    {"Q_MOVMAG", " Movimenti di Magazzino", "", {
        {"Q_MOVMK1", "ANNOMAG+NUM_MAG"},
        {"Q_MOVMK2", "ANNOMAG+ZZ+NUM_BOL+COD_ART+STR(ITEM,3,0)"},
        {"Q_MOVMK3", "COD_ART+ANNOMAG+NUM_MAG"},
        {"Q_MOVMK4", "ANNOMAG+ZZ+NUM_BOL+STR(ITEM,3,0)"},
        {"Q_MOVMK5", "NMAG+STAG+DTOS(DAT_MAG)"},
    }},
    // 25: bills of materials
    {"Q_DIBASE", " Distinta Base", "", {
        {"Q_DIBAK1", "COD_ART+COD_ART1"},
        {"Q_DIBAK2", "COD_ART1+COD_ART"},
    }},
    // 26: fiscal receipt headers
    {"Q_RICEVU", " Testata Ricevute", "", {{"Q_RICEK1", "ANNORIC+NUM_RIC"}}},
    // 27: fiscal receipt rows
    {"Q_RIRICE", " Righe Ricevute", "", {{"Q_RIRIK1", "ANNORIC+NUM_RIC+STR(ITEM,3,0)"}}},
    // 28: quote headers
    {"Q_PREV", " Testata Preventivi", "", {{"Q_PREVK1", "ANNOPRE+NUM_PRE"}}},
    // 29: quote rows
    {"Q_RIPRE", " Righe Preventivi", "", {{"Q_RIPRK1", "ANNOPRE+NUM_PRE+STR(ITEM,3,0)"}}},
    // 30: sales and stock causals
    {"Q_CAUVEN", " Causali Vendita", "pr16", {{"Q_CAUVK1", "COD_VEN"}}},
    // 31: customer price lists
    {"LISTINI", " Tabella Listini", "", {{"LISTINK1", "TIPO+CODICE+COD_ART"}}},
    // 32: customer order headers
    {"Q_ORDINI", " Testata Ordini Clienti", "", {
        {"Q_ORDIK1", "ANNOORD+ORDINE"},
        {"Q_ORDIK2", "NOTE"},
        {"Q_ORDIK3", "STAG+SGL_ORD"},
        {"Q_ORDIK4", "STAG+CODICE+SGL_ORD"},
    }},
    // 33: customer order rows
    {"Q_RIORD", " Righe Ordini Clienti", "", {
        {"Q_RIORK1", "ANNOORD+ORDINE+STR(ITEM,3,0)"},
        {"Q_RIORK2", "COD_ART"},
        {"Q_RIORK3", "STAG+SGL_ORDEXT"},
        {"SGLORD_NA", "STAG+SUBSTR(SGL_ORDEXT,6,15)"},
    }},
    // 34: warehouses
    {"MAGAZZ", " Tabella Magazzini", "pr191", {{"MAGAZZK1", "NMAG"}}},
    // 35: agent commission exceptions
    {"PROVVI", " Provvigioni Agenti", "", {{"PROVVIK1", "COD_AGE+TIPO+CODICE+COD_ART"}}},
    // 36: employees' hours and pay ledger
    {"CONT_DIP", " Dipendenti: ore e importi", "", {
        {"CODICE", "COD_DIP"},
        {"DIPENDENTE", "DIPENDENTE"},
    }},
    // 37: supplier order headers
    {"ORDFOR", " Ordini Fornitori Testa", "", {{"ORDFORK1", "ANNOFOR+ORDFOR"}}},
    // 38: supplier order rows
    {"ORDRIG", " Righe Ordini Fornitori", "", {
        {"ORDRIGK1", "ANNOFOR+ORDFOR+STR(ITEM,3,0)"},
        {"ORDRIGK2", "COD_ART"},
    }},
    // 39: bank account movements
    {"RICCP", " Righe CC Banche", "", {{"RICCPK1", "COD_CCP+DTOS(DATA)+ITEM"}}},
    // 40: service reports
    {"RAPPO", " Rapportini Clienti", "", {
        {"RAPPOK1", "DTOS(DATA)+DALLE+COD_AGE"},
        {"ID_MYSQL", "STR(ID_MYSQL,11,0)"},
    }},
    // 41: carriers
    {"VETTORI", " Tabella Vettori", "pr192", {{"VETTORK1", "COD_VET"}}},
    // 42: currencies
    {"VALUTE", " Tabella Valute", "pr193", {{"VALUTEK1", "COD_VAL"}}},
    // 43: installed equipment
    {"APPARECC", " Apparecchiature Installate", "", {{"APPAREK1", "TIPO+CODICE+DTOS(DATAINS)"}}},
    // 44: service call reception
    {"RICEZ", " Ricezione chiamate", "", {{"RICEZK1", "NINTER"}}},
    // 45: service call intervention rows
    {"RICEZR", " Chiamata righe intervento", "", {{"RICEZRK1", "NINTER+ITEM"}}},
    // 46: statistical categories of articles
    {"CATSTAT", " Tabella categorie statistiche", "pr194", {{"CATSTAK1", "CATEGOR"}}},
    // 47: till receipts
    {"SCONTRI", " Scontrini fiscali", "pr49s", {
        {"NUMERO", "ANNOSCO+NUM_SCO+STR(ITEM,3,0)"},
        {"BAR_IN_MOV", "ANNOSCO + NUM_SCO + BARCODE"},
        {"BARCODE", "BARCODE"},
        {"DATA", "DAT_SCO"},
    }},
    // 48: purchase invoice headers
    {"Q_FTACQ", " Testata Fatture di acquisto", "", {{"Q_FTACQK1", "ANNOACQ+NUM_ACQ"}}},
    // 49: purchase invoice rows
    {"Q_RIACQ", " Righe fatture di acquisto", "", {{"Q_RIACQK1", "ANNOACQ+NUM_ACQ+STR(ITEM,3,0)"}}},
    // 50: supplier payment schedule rows
    {"Q_SCAFOR", " Scadenziario Fornitori righe", "", {
        {"Q_SCAFK1", "ANNOFAT+NUM_FAT+STR(ITEM,3,0)"},
        {"Q_SCAFK2", "CODICE+DTOS(SCAD)"},
    }},
    // 51: weekly standing-order plan headers
    {"PIAORD", " Pianificazione Ordini Sett.Tes", "", {{"PIAORDK1", "TIPO+CODICE"}}},
    // 52: standing-order plan rows
    {"RIPIAORD", " Pianificazione Ordini Righe", "", {
        {"RIPIAORDK1", "TIPO+CODICE+NGIORNO+COD_ART"},
        {"PIAORDK2", "NGIORNO+TIPO+CODICE"},
    }},
    // 53: standing orders exploded per day
    {"ESPRIORD", " Esplosione righe Ordini", "", {{"ESPRIORDK1", "TIPO+CODICE+DTOS(DATA)+COD_ART"}}},
    // 54: haberdashery components
    {"KS_COMP", " KS - Componenti Merceria", "comp_ins", {
        {"COD", "STAG+COD"},
        {"CATEG", "STAG+CAT_COD+COD"},
    }},
    // 55: haberdashery component categories
    {"KS_CAT_C", " KS - Categ. Comp. Merceria", "", {
        {"COD", "STAG+COD"},
        {"NOME", "STAG+NOME"},
        {"TAB_COL", "STAG+TAB_COL_C"},
    }},
    // 56: garment models
    {"KS_MOD", " KS - Modelli vestiti", "", {
        {"COD", "STAG+COD"},
        {"DESCRIZ", "STAG+DESCRIZ"},
    }},
    // 57: components of a model
    {"KS_MOD_R", " KS - righe comp. modelli", "", {
        {"MOD_COD", "STAG+MOD_COD+COMP_COD"},
        {"COMP_COD", "STAG+COMP_COD+MOD_COD"},
    }},
    // 58: fabrics
    {"KS_TES", " KS - Articoli (Tessuti)", "", {
        {"COD", "STAG+COD"},
        {"DESCRIZ", "STAG+DESCRIZ"},
    }},
    // 59: colour table
    {"KS_TAB_C", " KS - Tabella Colori", "", {{"COD", "STAG+TES_COD + COL_COD"}}},
    // 60: production seasons
    {"KS_STAG", " KS - stagioni di produzione", "", {{"COD", "RIGHT(COD,2)+LEFT(COD,1)"}}},
    // 61: production lines
    {"KS_LINEE", " KS - linee produzioni", "", {
        {"COD", "STAG+COD"},
        {"DESCRIZ", "STAG+DESCRIZ"},
    }},
    // 62: size categories per nation and drop
    {"KS_TAG", " KS - cat. taglie (DROP)", "", {{"NAZ_DROP", "NAZ+DROP"}}},
    // 63: language conversion of captions
    {"KS_LANG", " KS - conversione lingue", "", {{"COD", "COD"}}},
    // 64: barcode release headers
    {"KS_T_BAR", " KS - rilascio barcode - testa", "", {
        {"COD", "STAG+COD_RIL"},
        {"DISPO", "STAG+DISP"},
    }},
    // 65: garment barcodes (release rows)
    {"KS_R_BAR", " KS - rilascio barcode - righe", "", {
        {"COD_RIL", "STAG+COD_RIL+BARCODE"},
        {"BARCODE", "STAG+BARCODE"},
        {"ORDEXT", "STAG+MOD_ACC+SGL_ORDEXT+TAGLIA+BARCODE"},
        {"CODICE", "STAG+MOD_ACC+CODICE"},
        {"BAR_ONLY", "BARCODE"},
        {"ART_ONLY", "COD_ART"},
    }},
    // 66: garment movement document headers
    {"KS_T_MAG", " KS - mov.magazz - testa", "", {{"COD", "STAG+MOV_NUM"}}},
    // 67: garment movement document rows
    {"KS_R_MAG", " KS - mov.magazz - righe", "", {
        {"COD", "STAG+MOV_NUM+BARCODE"},
        {"ORDINE", "STAG+MOV_NUM+SGL_ORD+COD_ART+TAGLIA"},
        {"BARCODE", "STAG+BARCODE"},
        {"BAR_ONLY", "BARCODE"},
    }},
    // 68: notes as numbered text lines
    {"KS_NOTE", " KS - Note", "", {{"COD", "FILTRO + STR(ITEM,3,0)"}}},
    // 69: packing list headers for outside work centres
    {"KS_T_EXT", " KS - centri ext - testa", "", {{"COD", "STAG+MOV_NUM"}}},
    // 70: packing list rows
    {"KS_R_EXT", " KS - centri ext - righe", "", {
        {"CODICE", "STAG+MOV_NUM+T_COD+COD"},
        {"DISPO", "STAG+MOV_NUM+DISP+T_COD"},
        {"COLLO", "STAG+MOV_NUM+STR(COLLO,3,0)+T_COD+COD"},
        {"DISP_EVASE", "STAG+DISP"},
    }},
    // 71: sales category transcoding
    {"KS_CTRV", " KS - transcod. Categ.", "cntrven", {{"CONTROVEN", "CONTROVEN"}}},
    // 72: cutting markers
    {"KS_PIAZZ", " KS - Piazzamenti", "", {{"CODICE", "COD"}}},
    // 73: label compositions
    {"KS_ETI_C", " KS - composizioni per etichette", "etich_comp", {{"IDX1", "STAG+COD"}}},
    // 74: descriptive labels
    {"KS_ETI_D", " KS - etichetta descrittiva", "", {{"IDX1", "COD"}}},
    // 75: label linings
    {"KS_ETI_F", " KS - fodere per etichette", "etich_fod", {{"IDX1", "STAG+COD"}}},
    // 76: label groups
    {"KS_ETI_G", " KS - Gruppi per etichette", "etich_gruppi", {{"IDX1", "STAG+COD"}}},
    // 77: label materials
    {"KS_ETI_M", " KS - materiali per etichette", "etich_mat", {
        {"COD", "COD"},
        {"BMP", "BMP"},
    }},
    // 78: label furs
    {"KS_ETI_P", " KS - peli per etichette", "etich_peli", {{"IDX1", "STAG+COD"}}},
    // 79: production labels (work table)
    {"KS_ETI_R", " KS - Etichette produzione", "", {}},
    // 80: garment production (work table)
    {"KS_CIC_R", " KS - produzione capi", "", {}},
    // 81: production cycle headers of models
    {"KS_CICMT", " KS - cicli - testata", "", {{"IDX1", "COD"}}},
    // 82: production cycle rows of models
    {"KS_CICMR", " KS - cicli - righe", "", {{"IDX1", "COD+STR(ITEM,3,0)"}}},
    // 83: web stock
    {"KS_STOCK", " KS - Stock WEB", "", {{"IDX1", "STAG+DROP+COD_ART"}}},
    // 84: auxiliary table of the web stock
    {"KS_STO_C", " KS - tabella ausiliaria per stock", "", {
        {"COD", "STAG+COSA+COD"},
        {"DESCRIZ", "STAG+COSA+DESCRIZ"},
    }},
    // 85: retail-line article details
    {"NV_ETI_D", " NV - Dettagli Articoli ", "", {{"IDX1", "STAG+COD+ETINV_C"}}},
    // 86: retail-line production labels (work table)
    {"NV_ETI_R", " NV - Etichette produzione", "", {}},
    // 87: retail-line label linings
    {"NV_ETI_F", " NV - fodere per etichette", "nv_etich_fod", {{"IDX1", "STAG+COD"}}},
    // 88: retail-line label compositions
    {"NV_ETI_C", " NV - composizioni per etichette", "nv_etich_comp", {{"IDX1", "STAG+COD"}}},
    // 89: Italian municipalities and foreign countries
    {"COMUNI", " Lista Comuni italiani e Nazioni estere", "", {
        {"COMUNE", "COMUNE"},
        {"PROV", "PR + COMUNE"},
        {"REGIONE", "REG + COMUNE"},
        {"CAP", "CAP"},
        {"PREF_TEL", "TEL + COMUNE"},
        {"C_FISC", "N_FC"},
    }},
    // 90: agenda entries and messages
    {"AGENDA", " File Agenda", "", {
        {"DATA", "DTOS(DATA) + ORA"},
        {"N_EVENTO", "N_EVENTO"},
    }},
    // 91: agenda note lines
    {"AG_MEMO", " memo per AGENDA", "", {{"FILTRO", "FILTRO + STR(ITEM,3,0)"}}},
    // 92: activity log
    {"LOGFILE", " File di log accessi/operazioni particolari", "", {
        {"DATA", "DTOS(DATA) + ORA"},
        {"UTENTE", "CHI + DTOS(DATA) + ORA"},
    }},
    // 93: address-book contact rows
    {"RUBR_R", " righe scheda rubrica", "", {
        {"COD", "COD_RUBR + STR(ITEM,3,0)"},
        {"TEL", "TEL"},
    }},
    // 94: address book
    {"RUBRICA", " Rubrica uffici/persone", "", {
        {"CODICE", "COD"},
        {"DESCRIZ", "DESCRIZ"},
    }},
    // 95: menu rights per user group
    {"Z_GRUPPI", " gestore gruppi utenti", "", {{"COD", "VALORE"}}},
    // 96: help text lines
    {"Z_HELP", " Help DB", "", {{"HELP", "FILTRO+STR(ITEM,4,0)"}}},
    // 97: settings
    {"Z_INI", " File di configurazione", "", {{"COD", "CATEG + COD"}}},
};

} // namespace

FileDictionary z_file() {
    FileDictionary dictionary;
    dictionary.reserve(std::size(kFiles));
    for (const FileText& f : kFiles) {
        FileEntry& entry = dictionary.emplace_back(FileEntry{f.name, f.title, {}, f.program});
        entry.tags.reserve(f.tags.size());
        int number = 0;
        for (const TagText& t : f.tags) entry.tags.push_back({++number, t.name, t.key});
    }
    return dictionary;
}

} // namespace dict
