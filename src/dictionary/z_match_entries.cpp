// The entries of the lookup and row-browse dictionary, in lookup order: the
// lookups of master tables, parties and documents (1 to 31), the row browses and
// lists of the standard program (32 to 61), then those of the customer modules
// (62 to 99). Each entry: key, title, table, seek order, browse order, edit level,
// return field, second return field; then columns, headings, pictures; then the
// valid, insert and delete calls. Texts are exactly as the readers compile them.
#include <iterator>

#include "dictionary/z_match.hpp"

namespace dict {
namespace {

// One row of the table in plain literal form, holding nothing but pointers to string literals and
// three small numbers, so the table needs no allocation of its own. Rows are filled by position,
// which makes the member order part of the contract: most neighbours are texts, and two swapped
// texts, say an insert call in the place of a valid call, still compile. A member added in the
// middle shifts the later values of the rows below. A trailing text left out becomes a null
// pointer and not an empty text, so the rows write "" for whatever they do not use.
struct MatchText {
    // Distinct in every row, unlike the other members. Two keys may lead to the same data: aliquot
    // and cod_iva differ in nothing but the key, and citta and citta2 differ besides that only in
    // the title. Such twins are separate rows, so a change to the columns of one has to be
    // repeated in the other if both are to go on showing the same.
    const char* key;
    // Display text, not an identifier: "tabella iva" stands for both aliquot and cod_iva, and
    // "Cicli Prod. per modello" for both ks_cicliprod and cod_mciclo. Spaces are kept as written,
    // so the title of sottocicli carries its trailing blanks into the dictionary.
    const char* title;
    // Several rows may name one table with other orders or columns. Q_CLIENT serves codice_f4,
    // codice and m__codice; SCONTRI serves annosco, pr49s_righe and spaccio_mov. Renaming a table
    // therefore means searching the whole array, and also the pictures, since some of those refer
    // to a table by name too. The same word can be a field elsewhere: in annofor, ORDFOR is both
    // the table and the second return field.
    const char* table;
    // A number from 0 to 3 that picks an order of the row's own table, so it means something only
    // together with that table. codice_f4 and codice show the same ten columns of Q_CLIENT under
    // the same title, and what sets them apart besides the key is order 1 against order 3.
    // Renumbering the orders of a table calls for a change in the rows that name it.
    int seekOrder;
    // Held apart from the seek order although the two are equal in every row here, for example 2
    // and 2 in cod_art, or 0 and 0 in utnr, the one row with order 0. When changing one of them,
    // decide on the other as well, because nothing in this table ties them together.
    int browseOrder;
    // Takes the values 0, 1 and 2. Rows at level 0 carry no valid, insert or delete call, while
    // the rows that have such calls are at 1 or 2. The reverse does not hold: apparecchiature is
    // at 1 and com_lista at 2 with all three calls empty, so the level cannot be worked out from
    // the calls and has to be set by hand.
    int editLevel;
    // Empty where the row gives no field to return, as in the pr41_righe kind of row browse. The
    // field need not be one of the displayed columns: apparecchiature names ANNORIC, which its
    // column list does not contain. So taking a column off the display does not by itself call for
    // a change here, and the return field cannot be checked against the columns.
    const char* returnField;
    // Used where one field is not enough to name a document, which is numbered within a year:
    // annofat returns ANNOFAT together with NUM_FAT. It is filled in the rows from ann_iva to
    // apparecchiature and empty in the others, and no row fills it while leaving the first return
    // field empty.
    const char* secondReturnField;
    // One text holding a comma-separated list of quoted field names, not an array, so a missing
    // quote or comma inside it is not noticed by the C++ compiler. Single and double quotes both
    // occur, and blanks may stand outside the quotes, as in pr23_tech. The position in this list
    // is what ties a field to its heading and its picture, so a column is inserted, moved or
    // removed in all three lists together. The list is empty in scadenziario, which has neither
    // headings nor pictures.
    const char* columns;
    // Has as many items as the column list in every row. A column without a heading keeps its
    // place with an empty quoted text, as the fourth one of apparecchiature does for DESCRI2.
    // Cutting this text at each comma would be wrong: in cont_dip_lista the third saldo-side
    // heading rule is shown by "Saldo PR,", which has a comma inside its quotes, so a plain cut
    // gives eight pieces for seven columns. Items with an apostrophe, such as "Localita'", need
    // double quotes around them.
    const char* headings;
    // Matched to the columns by position, with nothing between two commas for a column that has no
    // picture. In annofac four commas come first, so the picture belongs to the fifth column,
    // IMPORTO. In pr63_righe the two empty places after the Padl item skip COD_IVA and SCONTO, and
    // the last "!" falls on STATUS. The list may stop early: z_gruppi gives one picture for eleven
    // columns. An item may also be an expression, with a comma of its own inside the parentheses.
    const char* pictures;
    // The call as text, with its parentheses and any arguments, as in pr65_R_valid(oTB); an empty
    // text means the row has none. Being text, it is not tied to a function at compile time:
    // renaming the function leaves this row unchanged and the build still succeeds. The name is
    // written out in full and does not follow from the key, for example ks_etichette uses
    // etich_r_v().
    const char* validCall;
    // Does not depend on a valid call being there: pr197_righe, rubr_righe and tab_col have an
    // insert call and no valid call. In this table the opposite does not occur, as the rows with a
    // valid call have an insert call too. The names follow no fixed ending, cat_c_righe uses
    // cat_c_s2(), so search for the whole call when tracing one.
    const char* insertCall;
    // Empty in many rows that do have an insert call, such as mod_righe and stock_web, so the two
    // cannot be taken as a pair. The function named here is not one of a single kind either: most
    // of the pr rows name a _del function, while pr63_righe and pr94_righe name pr63_tot() and
    // pr94_tot().
    const char* deleteCall;
};

// The array takes its size from its rows, and the numbers in the comments are labels that no code
// reads, so a row put in the middle shifts every later position. Lists with double quotes are raw
// strings that end only at )~" and so need no escapes. The parentheses next to the tildes are not
// part of the text, while the closing one of Padl(...) is. That Padl item reads Q_TABE01->NDECIM,
// so its result depends on data: by the usual xBase rule, which cuts a longer text to its first
// characters, NDECIM 2 gives 16 characters, "@K! 999999999.99".
const MatchText kEntries[] = {
    // 1
    {"aliquot", "tabella iva", "Q_TABE03", 1, 1, 0, "COD_IVA", "",
     R"~("COD_IVA","DES_IVA","ALI_IVA")~",
     R"~("Codice","Descrizione","Ali.")~",
     "",
     "", "", ""},
    // 2
    {"ann_iva", "Ricerca movimenti Contabili", "Q_IVA", 1, 1, 0, "ANN_IVA", "NUM_IVA",
     "'ANN_IVA','NUM_IVA','DAT_IVA','CAUSALE','PROTIVA'",
     "'Anno','Numero','Data','Causale','Prot.Iva'",
     "",
     "", "", ""},
    // 3
    {"annoacq", "Fatture Acquisto", "Q_FTACQ", 1, 1, 0, "ANNOACQ", "NUM_ACQ",
     "'ANNOACQ','NUM_ACQ','DAT_FAT','RAG_SOC','IMPORTO','PAGATO'",
     "'Anno acq','Numero','Data','Ragione Sociale','Importo','Pagato'",
     "",
     "", "", ""},
    // 4
    {"annobol", "Ricerca Bolle", "Q_BOLLE", 1, 1, 0, "ANNOBOL", "NUM_BOL",
     "'ANNOBOL','NUM_BOL','DAT_BOL','RAG_SOC'",
     "'Anno','Numero','Data','Ragione Sociale'",
     "",
     "", "", ""},
    // 5
    {"annofac", "Ricerca Fatture Accompagnatorie", "Q_FATACC", 1, 1, 0, "ANNOFAC", "NUM_FAC",
     "'ANNOFAC','NUM_FAC','DAT_FAC','RAG_SOC','IMPORTO'",
     "'Anno','Numero','Data','Ragione Sociale','Importo'",
     R"~(,,,,"@S 999999999999.99")~",
     "", "", ""},
    // 6
    {"annofat", "Ricerca Fatture", "Q_FATTUR", 1, 1, 0, "ANNOFAT", "NUM_FAT",
     "'ANNOFAT','NUM_FAT','DAT_FAT','RAG_SOC','IMPORTO','PAGATO'",
     "'Anno','Numero','Data','Ragione sociale','Importo','Pagato'",
     R"~(,,,,"@S 999999999999999.99",)~",
     "", "", ""},
    // 7
    {"annofor", "Ricerca Ordini Fornitori", "ORDFOR", 1, 1, 0, "ANNOFOR", "ORDFOR",
     "'ANNOFOR','ORDFOR','DAT_ORD','RAG_SOC','STATUS'",
     "'Anno','Numero','Data','Ragione Sociale','St'",
     "",
     "", "", ""},
    // 8
    {"annomag", "Movimenti di Magazzino", "Q_MOVMAG", 1, 1, 0, "ANNOMAG", "NUM_MAG",
     "'ANNOMAG','NUM_MAG','DAT_MAG','COD_ART','CAUSALE','QUANTIT','NMAG'",
     "'Anno','Numero','Data','Articolo','Causale','Quantit','Nm'",
     "",
     "", "", ""},
    // 9
    {"annoord", "Ricerca Ordini Clienti", "Q_ORDINI", 1, 1, 0, "ANNOORD", "ORDINE",
     "'ANNOORD','ORDINE','DAT_ORD','RAG_SOC','STATUS'",
     "'Anno','Numero','Data','Ragione Sociale','St'",
     "",
     "", "", ""},
    // 10
    {"annopre", "Ricerca Preventivi", "Q_PREV", 1, 1, 0, "ANNOPRE", "NUM_PRE",
     "'ANNOPRE','NUM_PRE','DAT_PRE','RAG_SOC'",
     "'Anno','Numero','Data','Ragione Sociale'",
     "",
     "", "", ""},
    // 11
    {"annoric", "Ricerca ricevute fiscali", "Q_RICEVU", 1, 1, 0, "ANNORIC", "NUM_RIC",
     "'ANNORIC','NUM_RIC','DAT_RIC','RAG_SOC','IMPORTO'",
     "'Anno','Numero','Data','Ragione Sociale','Importo'",
     R"~(,,,,"@S 999999999999.99")~",
     "", "", ""},
    // 12
    {"annosco", "Ricerca RIGHE scontrini", "SCONTRI", 1, 1, 0, "ANNOSCO", "NUM_SCO",
     "'ANNOSCO','NUM_SCO','DAT_SCO','CODICE','COD_ART'",
     "'Anno','Numero','Data','Cliente','Articolo'",
     "",
     "", "", ""},
    // 13
    {"apparecchiature", "Tabella Apparecchiature Istallate", "APPARECC", 1, 1, 1, "ANNORIC", "NUM_RIC",
     R"~("DATAINS","COD_ART","DESCRIZ","DESCRI2","PREZZO","RELEASE","N_SERIE","DATASCA","NPOSTI")~",
     R"~("Data Ins.","Codice Articolo","Descrizione","","Prezzo","Release","N. Serie","Scadenza","N. Posti")~",
     R"~(,,,,"@S 99999999.9999",,,,"@S 999")~",
     "", "", ""},
    // 14
    {"categor", "Tab. Cat. Statistiche", "CATSTAT", 1, 1, 0, "CATEGOR", "",
     "'CATEGOR','DESCRIZ'",
     "'Codice','Descrizione'",
     "",
     "", "", ""},
    // 15
    {"citta", "match comuni", "COMUNI", 1, 1, 0, "COMUNE", "",
     R"~("COMUNE","PR")~",
     R"~("Comune","Pr")~",
     "",
     "", "", ""},
    // 16
    {"citta2", "match comuni (2)", "COMUNI", 1, 1, 0, "COMUNE", "",
     R"~("COMUNE","PR")~",
     R"~("Comune","Pr")~",
     "",
     "", "", ""},
    // 17
    {"cod_age", "tabella Agenti", "Q_AGENTE", 1, 1, 0, "COD_AGE", "",
     R"~("COD_AGE","DES_AGE")~",
     R"~("Codice","Descrizione")~",
     "",
     "", "", ""},
    // 18
    {"cod_art", "Anagrafica Articoli", "Q_ARTICO", 2, 2, 0, "COD_ART", "",
     "'COD_ART','DESCRIZ','GIACENZ','PREZZO','PRIMARI'",
     "'Codice','Descrizione','Giacenza','Imponibile','B'",
     "",
     "", "", ""},
    // 19
    {"cod_cau", "Tabella causali contabili", "Q_CAUCON", 1, 1, 0, "COD_CAU", "",
     R"~("COD_CAU","DES_CAU")~",
     R"~("Codice","Descrizione")~",
     "",
     "", "", ""},
    // 20
    {"cod_ccp", "tabella Banche", "CCPCO", 1, 1, 0, "COD_CCP", "",
     R"~("COD_CCP","DES_CCP")~",
     R"~("Codice","Descrizione")~",
     "",
     "", "", ""},
    // 21
    {"cod_ciclo", "tabella codici cicli prod.", "Q_CICLI", 1, 1, 0, "COD_CICLO", "",
     R"~("COD_CICLO","DESCRIZ")~",
     R"~("Codice","Descrizione")~",
     "",
     "", "", ""},
    // 22
    {"sottocicli", "tabella sottocicli       ", "Q_DCICLI", 1, 1, 2, "", "",
     R"~("COD_CICLO1","DESCRIZ","CTM")~",
     R"~("cod.","Descrizione","CTM")~",
     R"~("@K!","@K","@K 9999")~",
     "sottocicli_v()", "sottocicli_ins()", "sottocicli_del()"},
    // 23
    {"cod_dit", "tabella Ditte", "Q_TABE01", 1, 1, 0, "COD_DIT", "",
     R"~("COD_DIT","DES_DIT")~",
     R"~("Codice","Descrizione")~",
     "",
     "", "", ""},
    // 24
    {"cod_iva", "tabella iva", "Q_TABE03", 1, 1, 0, "COD_IVA", "",
     R"~("COD_IVA","DES_IVA","ALI_IVA")~",
     R"~("Codice","Descrizione","Ali.")~",
     "",
     "", "", ""},
    // 25
    {"cod_pag", "tabella Pagamenti", "Q_TABE02", 1, 1, 0, "COD_PAG", "",
     R"~("COD_PAG","DES_PAG")~",
     R"~("Codice","Descrizione")~",
     "",
     "", "", ""},
    // 26
    {"cod_val", "Tabella Valute", "VALUTE", 1, 1, 0, "COD_VAL", "",
     "'COD_VAL','DES_VAL'",
     "'Codice Valuta','Descrizione'",
     "",
     "", "", ""},
    // 27
    {"cod_ven", "Tabella Causali Vendite/Magazzino", "Q_CAUVEN", 1, 1, 0, "COD_VEN", "",
     "'COD_VEN','DES_VEN','FATTUR'",
     "'Codice','Descrizione','Fatturare S/N'",
     "",
     "", "", ""},
    // 28
    {"cod_vet", "Tabella Vettori", "VETTORI", 1, 1, 0, "COD_VET", "",
     "'COD_VET','DESCRIZ'",
     "'Codice vettore','Descrizione'",
     "",
     "", "", ""},
    // 29
    {"codice_f4", "Anagrafica Clienti/Piano dei Conti", "Q_CLIENT", 1, 1, 0, "CODICE", "",
     "'CODICE','TIPO','RAG_SOC','INDIRIZ','DESTINA','DESINDI','DESLOCA','TELEFON','HTTP','INTERLO'",
     "'Codice','Tipo','Descrizione conto','Indirizzo','Destinazione','Dest.indirizzo','Localit.','Tel.','Email','Referente'",
     "",
     "", "", ""},
    // 30
    {"codice", "Anagrafica Clienti/Piano dei Conti", "Q_CLIENT", 3, 3, 0, "CODICE", "",
     "'CODICE','TIPO','RAG_SOC','INDIRIZ','DESTINA','DESINDI','DESLOCA','TELEFON','HTTP','INTERLO'",
     "'Codice','Tipo','Descrizione conto','Indirizzo','Destinazione','Dest.indirizzo','Localit.','Tel.','Email','Referente'",
     "",
     "", "", ""},
    // 31
    {"m__codice", "Anagrafica Clienti/Forn/P.Conti", "Q_CLIENT", 3, 3, 0, "CODICE", "",
     "'CODICE','TIPO','RAG_SOC'",
     "'Codice','Tipo','Ragione Sociale'",
     "",
     "", "", ""},
    // 32
    {"gestordp", "Esplosione Ordini Pianificati", "ESPRIORD", 1, 1, 1, "", "",
     R"~("DATA","COD_ART","DESCRIZ","QTA")~",
     R"~("Data","Cod.Articolo","Descrizione","Q.ta")~",
     R"~(,,,"999.99")~",
     "pr68_R_valid()", "pr68_R_ins()", ""},
    // 33
    {"com_lista", "Lista comuni (NEW)", "COMUNI", 1, 1, 2, "", "",
     R"~("COMUNE","PR","REG","CAP","TEL","N_FC","ISTAT")~",
     R"~("Comune","Pr","Reg","CAP","Tel","Fisc","Istat")~",
     R"~("@K!","@K!","@K!","@K!","@K!","@K!","@K!")~",
     "", "", ""},
    // 34
    {"logfile", "File di log", "LOGFILE", 1, 1, 0, "DATA", "",
     R"~("DATA","ORA","CHI","COSA")~",
     R"~("Data","Ora","n.","Operazione")~",
     "",
     "", "", ""},
    // 35
    {"nmag", "Tabella Magazzini", "MAGAZZ", 1, 1, 0, "NMAG", "",
     "'NMAG','DES_MAG'",
     "'N.Magazzino','Descrizione'",
     "",
     "", "", ""},
    // 36
    {"ordinipianif", "Righe Pianificazione Ordini", "RIPIAORD", 1, 1, 1, "", "",
     R"~("CGIORNO","NGIORNO","COD_ART","DESCRIZ","QTA")~",
     R"~("C.Giorno","N.","Cod. Articolo","Descrizione","Q.ta")~",
     R"~("!!!",,,,"999.99")~",
     "pr65_R_valid(oTB)", "pr65_R_ins(oTB)", ""},
    // 37
    {"cont_dip_lista", "Tab. Dipendenti per Contabilita", "CONT_DIP", 1, 1, 0, "", "",
     R"~("COD_DIP","DIPENDENTE","TOT_ORE", "SALDO_PR","SALDO_13","SALDO_RE","SALDO_RI")~",
     R"~("Cod.Dip.","Cognome e Nome","Ore", "Saldo PR,","Saldo 13","Saldo Re","Saldo Ri")~",
     R"~(,,"@K 9999.99","@K 999999.99")~",
     "", "", ""},
    // 38
    {"pr14_righe", "Tab. Provv. Age per cli/Art", "PROVVI", 1, 1, 1, "", "",
     R"~("CODICE","COD_ART","PROVVIX")~",
     R"~("Cod.Cli","Articolo","Provv.")~",
     R"~("@K!","@K!","@K 99.99")~",
     "pr14_R_valid()", "pr14_R_ins()", ""},
    // 39
    {"pr23_imp", "Lista Impegno Ordini", "Q_RIORD", 1, 1, 0, "", "",
     R"~("ANNOORD","ORDINE","DAT_ORD","QTAORD","RAG_SOC","SCA_ORD","COD_ART","DESCRIZ","QUANTIT")~",
     R"~("Anno","Num.","Data","Ordinato","Ragione Sociale","Scad.","Cod. Art.","Descriz.","Q.ta'")~",
     "",
     "", "", ""},
    // 40
    {"pr23_tech", "Movimenti Magazzino nella scheda tecnica articolo", "Q_MOVMAG", 3, 3, 0, "", "",
     "'DAT_MAG','COD_VEN','CAUSALE','TIPO','CODICE' ,'NUM_BOL','NUMDOCF'   ,'PREZZO','QUANTIT'",
     "'Data'   ,'C.Ven','Causale','T'   ,'Cli/For'  ,'Prot.','Doc. Forn.','Prezzo','Q.ta'   ",
     R"~(,,,,,,,Padl("@K! 999999999.9999",14+ Q_TABE01->NDECIM),"@K 9999")~",
     "", "", ""},
    // 41
    {"pr23_ord", "Lista Ordini Fornitori", "ORDRIG", 1, 1, 0, "", "",
     R"~("ANNOFOR","ORDFOR","DAT_ORD","QTAORD","RAG_SOC","SCA_ORD","COD_ART","DESCRIZ","QUANTIT")~",
     R"~("Anno","Num. ","Data","Ordinato","Rag. Sociale","Scadenza","Cod. Art.","Descr.","Q.ta'")~",
     "",
     "", "", ""},
    // 42
    {"pr32_righe", "Gestione Righe Primanota", "Q_MOVIVA", 1, 1, 1, "", "",
     R"~("ITEM","TIPO","CODICE","RAG_SOC","SEGNO","IMPORTO","ALIQUOT","IMPOSTA")~",
     R"~("N.","T","Conto","Descrizione","S","Importo","Cod_iva","Iva")~",
     R"~(,"!","@K!","@K","!","@K 9999999999.99","@K!","@K 9999999999.99")~",
     "pr32_R_valid()", "pr32_R_ins()", "pr32_R_del()"},
    // 43
    {"pr41_righe", "Gestione Righe Fatture", "Q_RIFATT", 1, 1, 1, "", "",
     R"~("ITEM","TIPOREG","COD_ART","DESCRIZ","UNIMIS","QUANTIT","PREZZO","COD_IVA","SCONTO","SCONTO1","SCONTO2")~",
     R"~("N.","T","Cod. Articolo","Descrizione","UM","Q.ta","Prezzo","Iva","Sc.1","Sc.2","Sc.3")~",
     R"~(,"!","@K!","@K","@K!","@K 9999999.999",Padl("@K! 999999999.9999",14+ Q_TABE01->NDECIM))~",
     "pr41_R_valid()", "pr41_R_ins()", "pr41_R_del()"},
    // 44
    {"pr42_righe", "Gestione Righe Bolle", "Q_RIBOLL", 1, 1, 1, "", "",
     R"~("ITEM","TIPOREG","COD_ART","DESCRIZ","UNIMIS","QUANTIT","PREZZO","COD_IVA","SCONTO","SCONTO1","SCONTO2")~",
     R"~("N.","T","Cod. Articolo","Descrizione","UM","Q.ta","Prezzo","Iva","Sc.1","Sc.2","Sc.3")~",
     R"~(,"!","@K!","@K","@K!","@K 9999999.999",Padl("@K! 999999999.9999",14+ Q_TABE01->NDECIM))~",
     "pr42_R_valid()", "pr42_R_ins()", "pr42_R_del()"},
    // 45
    {"pr46_righe", "Gestione Righe Fatture Accomp.", "Q_RIFFAC", 1, 1, 1, "", "",
     R"~("ITEM","TIPOREG","COD_ART","DESCRIZ","UNIMIS","QUANTIT","PREZZO","COD_IVA","SCONTO","SCONTO1","SCONTO2")~",
     R"~("N.","T","Cod. Articolo","Descrizione","UM","Q.ta","Prezzo","Iva","Sc.1","Sc.2","Sc.3")~",
     R"~(,"!","@K!","@K","@K!","@K 9999999.999",Padl("@K! 999999999.9999",14+ Q_TABE01->NDECIM))~",
     "pr46_R_valid()", "pr46_R_ins()", "pr46_R_del()"},
    // 46
    {"pr49_righe", "Gestione Righe Ricevute", "Q_RIRICE", 1, 1, 1, "", "",
     R"~("ITEM","TIPOREG","COD_ART","DESCRIZ","UNIMIS","QUANTIT","PREZZO","COD_IVA","SCONTO","SCONTO1","SCONTO2")~",
     R"~("N.","T","Cod. Articolo","Descrizione","UM","Q.ta","Prezzo","Iva","Sc.1","Sc.2","Sc.3")~",
     R"~(,"!","@K!","@K","@K!","@K 9999999.999",Padl("@K! 999999999.9999",14+ Q_TABE01->NDECIM))~",
     "pr49_R_valid()", "pr49_R_ins()", "pr49_R_del()"},
    // 47
    {"pr49s_righe", "Scontrini", "SCONTRI", 1, 1, 0, "", "",
     "'ITEM','COD_ART','DESCRIZ','UNIMIS','QUANTIT','INCASSO','SCONTO','SCONTO1'",
     R"~("N.","Cod. articolo","Descrizione","UM","Q.ta","Prezzo","Sc.","Sc.1")~",
     "",
     "", "", ""},
    // 48
    {"pr59_righe", "Gestione Righe Fatture Acquisto", "Q_RIACQ", 1, 1, 1, "", "",
     R"~("ITEM","TIPOREG","COD_ART","DESCRIZ","UNIMIS","QUANTIT","PREZZO","COD_IVA","SCONTO","SCONTO1","SCONTO2")~",
     R"~("N.","T","Cod. Articolo","Descrizione","UM","Q.ta","Prezzo","Iva","Sc.1","Sc.2","Sc.3")~",
     R"~(,"!","@K!","@K","@K!","@K 9999999.999",Padl("@K! 999999999.9999",14+ Q_TABE01->NDECIM))~",
     "pr59_R_valid()", "pr59_R_ins()", "pr59_R_del()"},
    // 49
    {"pr61_righe", "Gestione Righe Preventivi", "Q_RIPRE", 1, 1, 1, "", "",
     R"~("ITEM","TIPOREG","COD_ART","DESCRIZ","UNIMIS","QUANTIT","PREZZO","COD_IVA","SCONTO","SCONTO1","SCONTO2")~",
     R"~("N.","T","Cod. Articolo","Descrizione","UM","Q.ta","Prezzo","Iva","Sc.1","Sc.2","Sc.3")~",
     R"~(,"!","@K!","@K","@K!","@K 9999999.999",Padl("@K! 999999999.9999",14+ Q_TABE01->NDECIM))~",
     "pr61_R_valid()", "pr61_R_ins()", "pr61_R_del()"},
    // 50
    {"pr63_righe", "Gestione Righe Ordini Clienti", "Q_RIORD", 1, 1, 1, "", "",
     R"~("ITEM","TIPOREG","COD_ART","DESCRIZ","UNIMIS","QUANTIT","PREZZO","COD_IVA","SCONTO","STATUS")~",
     R"~("N.","T","Cod. Articolo","Descrizione","UM","Q.ta","Prezzo","Iva","Sconto","S")~",
     R"~(,"!","@K!","@K","@K!","@K 9999999.999",Padl("@K! 999999999.9999",14+ Q_TABE01->NDECIM),,,"!")~",
     "pr63_R_valid()", "pr63_R_ins()", "pr63_tot()"},
    // 51
    {"pr81_righe", "Gestione C.C. Banche", "RICCP", 1, 1, 1, "", "",
     R"~("DATA","ITEM","DESCRIZION","FIDO","SALDO","CAUSALE")~",
     R"~("Data","N","Descrizione","Importo","Saldo","Cau")~",
     R"~(,,,"999999999.99","999999999.99")~",
     "", "", ""},
    // 52
    {"pr94_righe", "Gestione Righe Ordini Fornitori", "ORDRIG", 1, 1, 1, "", "",
     R"~("ITEM","TIPOREG","COD_ART","DESCRIZ","UNIMIS","QUANTIT","PREZZO","COD_IVA","SCONTO","STATUS")~",
     R"~("N.","T","Cod. Articolo","Descrizione","UM","Q.ta","Prezzo","Iva","Sconto","S")~",
     R"~(,"!","@K!","@K","@K!","@K 9999999.999",Padl("@K! 999999999.9999",14+ Q_TABE01->NDECIM),,,"!")~",
     "pr94_R_valid()", "pr94_R_ins()", "pr94_tot()"},
    // 53
    {"pr197_righe", "Gestione Righe Destinaz. Alternative", "Q_DESTIN", 1, 1, 1, "", "",
     "'COD_DEST','DESTINA','DESPRES','DESINDI','DESLOCA','DESPROV','P_IVA','COD_FIS'",
     R"~("Cod. Dest","Destinazione","Presso","Indirizzo","Localita'","PR","P.Iva","Cod. Fiscale")~",
     R"~("@K!",,"@K!","@K!","@K!","@K!","@K!","@K!")~",
     "", "pr197_R_ins()", ""},
    // 54
    {"rapportini", "Gestione Rapportini", "RAPPO", 1, 1, 1, "", "",
     "'TIPO','CODICE','DATA','DALLE','ALLE','DESCRIZ'",
     R"~("T","Cod.Cli","Data","Dalle","Alle","Intervento")~",
     "",
     "", "", ""},
    // 55
    {"rubr_lista", "Rubrica indirizzi", "RUBRICA", 1, 1, 2, "", "",
     R"~("COD","DESCRIZ")~",
     R"~("Cod.","Descrizione")~",
     "",
     "", "", ""},
    // 56
    {"rubr_righe", "Righe tel. rubrica", "RUBR_R", 1, 1, 2, "", "",
     R"~("ITEM","DESCRIZ","TEL","FAX","EMAIL")~",
     R"~("N.","Ufficio / Referente","Tel.","FAX","email")~",
     R"~(,"@K","@K","@K","@K")~",
     "", "rubr_r_ins()", ""},
    // 57
    {"scadenziario", "Righe Scadenziario Clienti", "Q_SCARIG", 1, 1, 0, "", "",
     "",
     "",
     "",
     "", "", ""},
    // 58
    {"utnr", "Gestione Utenti", "USER", 0, 0, 1, "", "",
     R"~("UTNR","USERID","DESCRIZ","GRP","LAST_POSIZ")~",
     R"~("N.","UserID","Descrizione","Gruppo","Ultima posizione")~",
     "",
     "", "", ""},
    // 59
    {"viscad_a", "visualizzazione scadenziario acquisti", "Q_SCAFOR", 1, 1, 0, "", "",
     R"~("TIPOP","TIPODOC","SCAD","IMPO")~",
     R"~("Tipo Pag.","Documento","Scadenza","Importo")~",
     R"~(,,,"@K 9999999999999.99")~",
     "", "", ""},
    // 60
    {"viscad_v", "visualizzazione scadenziario vendite", "Q_SCARIG", 1, 1, 0, "", "",
     R"~("TIPOP","TIPODOC","SCAD","IMPO")~",
     R"~("Tipo Pag.","Documento","Scadenza","Importo")~",
     R"~(,,,"@K 9999999999999.99")~",
     "", "", ""},
    // 61
    {"z_gruppi", "Livello di accesso menu per gruppi", "Z_GRUPPI", 1, 1, 1, "", "",
     R"~("VALORE","G0","G1","G2","G3","G4","G5","G6","G7","G8","G9")~",
     R"~("Voce nel Menu","G0","G1","G2","G3","G4","G5","G6","G7","G8","G9")~",
     R"~("@K")~",
     "Gruppi_R_Valid()", "gruppi_R_ins()", ""},
    // 62
    {"cat_cod", "match Categorie Componenti", "KS_CAT_C", 1, 1, 1, "COD", "",
     "'COD','NOME','DESCRIZ'",
     "'Cod.','Nome','Descrizione'",
     "",
     "", "", ""},
    // 63
    {"cat_c_righe", "Righe Componenti in Categorie", "KS_COMP", 2, 2, 1, "COD", "",
     "'COD','DESCRIZ','CMP_TIPO','UM','TG','X1','X2','X3','X_ANIM'",
     "'Cod.','Descrizione','T.' ,'Um','Tg','X1','X2','X3','An'",
     "'@K!','@K','@K!','@K!','!','!','!','!','!'",
     "cat_c_valid()", "cat_c_s2()", ""},
    // 64
    {"comp_cod", "match componenti", "KS_COMP", 1, 1, 0, "COD", "",
     "'COD','CAT_COD','DESCRIZ'",
     "'Cod.','Categ.','Descrizione'",
     "",
     "", "", ""},
    // 65
    {"mod_cod", "match modelli", "KS_MOD", 1, 1, 0, "COD", "",
     "'COD','DESCRIZ'",
     "'Cod.','Descrizione'",
     "",
     "", "", ""},
    // 66
    {"mod_righe", "righe componenti modello", "KS_MOD_R", 1, 1, 1, "COD", "",
     "'COMP_COD','NOTE','QTA'",
     "'Comp.','Note','Q.ta'",
     R"~("@K!","@K","@K 999.99")~",
     "mod_r_valid()", "mod_r_ins()", ""},
    // 67
    {"tes_cod", "Articoli Merceria", "KS_TES", 1, 1, 0, "COD", "",
     "'COD','DESCRIZ'",
     "'Cod.','Descrizione'",
     "",
     "", "", ""},
    // 68
    {"tab_col", "tabella Varianti colori Articoli tessuto", "KS_TAB_C", 1, 1, 1, "", "",
     "'COL_COD'",
     "'n.'",
     "'@K !!'",
     "", "tess_r_ins()", "tess_r_del()"},
    // 69
    {"stag_lista", "Tabella Stagioni di produzione", "KS_STAG", 1, 1, 1, "COD", "",
     R"~("COD","DESCRIZ")~",
     R"~("Cod","Stagione")~",
     "",
     "", "", ""},
    // 70
    {"cod_linee", "Linee Produzione (Sigla)", "KS_LINEE", 1, 1, 1, "COD", "",
     R"~("COD","DESCRIZ","NOTE","DROP")~",
     R"~("Cod.","Descrizione","Note","Drop")~",
     "",
     "", "", ""},
    // 71
    {"comp_in_mod", "Componenti presenti nel Modello", "KS_MOD_R", 2, 2, 1, "", "",
     "'MOD_COD','NOTE','QTA'",
     "'Modello','Note','Q.ta'",
     "",
     "", "", ""},
    // 72
    {"cod_ril", "Lista Rilasci", "KS_T_BAR", 1, 1, 0, "COD_RIL", "",
     "'COD_RIL','DISP','COD_STAB','SGL_STAG','DATA_1','FLAG_ST','NUM'",
     R"~("n_ Rilascio","Disp","Stb","Stag","Data","ST","Tot")~",
     "",
     "", "", ""},
    // 73
    {"ril_scheda", "Scheda Rilascio Elenco Barcode", "KS_R_BAR", 1, 1, 1, "", "",
     "'BARCODE','CODICE','SGL_ORDEXT','COD_ART','DROP','TAGLIA','X_STATUS'",
     R"~("BarCode","Cliente","Ordine","Modello","D","Tg","Status")~",
     "",
     "", "", ""},
    // 74
    {"ril_scheda_2", "Scheda barcode index ordine", "KS_R_BAR", 3, 3, 0, "", "",
     "'BARCODE','COD_RIL','SGL_ORDEXT','COD_ART','DROP','TAGLIA','X_STATUS'",
     R"~("BarCode","Rilascio","Ordine","Modello","D","Tg","Status")~",
     "",
     "", "", ""},
    // 75
    {"bar_mag_lista", "Lista movimenti magazzino barcode", "KS_T_MAG", 1, 1, 0, "", "",
     "'MOV_NUM','MOV_TIPO','DATA','CODICE','RAG_SOC','MOV_STATUS'",
     "'N.Movim.','Tipo','Data mov.','Cod.Cli','Ragione Sociale','Status'",
     "",
     "", "", ""},
    // 76
    {"bar_mag_scheda", "scheda movimento magazzino barcode", "KS_R_MAG", 1, 1, 1, "", "",
     "'SGL_ORD','COD_ART','DESCRIZ','TAGLIA','BARCODE'",
     "'Ordine','Cod. Art','Descrizione','Tg','Barcode'",
     "",
     "", "", ""},
    // 77
    {"bar_ordini", "Lista Ordini Sigla", "Q_ORDINI", 3, 3, 0, "", "",
     "'SGL_ORD','CODICE','RAG_SOC','DAT_ORD'",
     "'Ordine','Cliente','Ragione Sociale','Data'",
     "",
     "", "", ""},
    // 78
    {"drop", "Tabelle Drop", "KS_TAG", 1, 1, 0, "DROP", "",
     R"~("DROP","DESCRIZ")~",
     R"~("Drop","Stagione")~",
     "",
     "", "", ""},
    // 79
    {"spaccio_mov", "Tabella movimenti Spaccio", "SCONTRI", 1, 1, 0, "", "",
     "'ITEM','COD_ART','DESCRIZ','TAGLIA','INCASSO','SCONTO','SCONTO1','BARCODE'",
     R"~("N.","Cod. articolo","Descrizione","Tg","Prezzo","Sc","Sc.1","BarCode")~",
     "",
     "", "", ""},
    // 80
    {"pack_ext_lista", "Lista movimenti materiale centri esterni", "KS_T_EXT", 1, 1, 0, "DROP", "",
     "'MOV_NUM','DATA_APER','DATA_SPED','COD_STAB','DESCRIZ','MOV_STATUS'",
     "'Num.','Aperto il','Spedizione','C.','Stabilimento','Status'",
     "",
     "", "", ""},
    // 81
    {"pack_ext_scheda", "Browse Packing List", "KS_R_EXT", 1, 1, 0, "DROP", "",
     "'T_COD','COD','DESCRIZ','DISP','COLLO','QTA_CALC','QTA_CONS'",
     "'T','Codice','Descrizione','Disp','Collo','Qta calc','Qta cons'",
     "",
     "", "", ""},
    // 82
    {"controven", "Conversione Cat. Stat. Sigla", "KS_CTRV", 1, 1, 1, "CONTROVEN", "",
     "'CONTROVEN','DESCRIZ','CATEGOR'",
     "'Codice','Descriz','Cat'",
     R"~("@K!","@K","@K")~",
     "", "", ""},
    // 83
    {"stock_web", "DB gestione stock WEB", "KS_STOCK", 1, 1, 1, "COD_ART", "",
     "'COD_ART','DESCRIZ','NOTE','XFLAG'",
     "'Codice','Descriz','Note','X'",
     R"~("@K!","@K","@K","@K!")~",
     "stock_web_v()", "stock_web_ins()", ""},
    // 84
    {"stock_conv", "DB Conversione codici Stock", "KS_STO_C", 1, 1, 1, "COD", "",
     "'COSA','COD','DESCRIZ'",
     "'Cosa','Cod.','Corrisponde a..'",
     R"~('@K!',"@K!","@K")~",
     "stock_conv_v()", "stock_conv_ins()", ""},
    // 85
    {"ks_etichette", "Gestione Produzione etichette", "KS_ETI_R", 1, 1, 2, "", "",
     "'MOD','TAG','ETI_G','ETI_C','ETI_I','ETI_F','ETI_P','X1','ETI_D1','QTA','PROGRESS'",
     "'Modello','Taglia','G','Comp','Ins.','Fodera','Peli','An','D1','Q.ta','Progress.'",
     R"~("@K!","@K!","@K!","@K!","@K!","@K!","@K!","!","@K!")~",
     "etich_r_v()", "etich_r_ins()", "etich_r_del()"},
    // 86
    {"eti_m", "Codici materiali per Etichette", "KS_ETI_M", 1, 1, 0, "COD", "",
     "'COD','BMP'",
     "'Cod','Img'",
     "",
     "", "", ""},
    // 87
    {"eti_g", "Codici Gruppi per Etichette", "KS_ETI_G", 1, 1, 0, "COD", "",
     "'COD','DESCRIZ'",
     "'Cod','Descrizione'",
     "",
     "", "", ""},
    // 88
    {"eti_c", "Codici Composiz per Etichette", "KS_ETI_C", 1, 1, 0, "COD", "",
     "'COD','TES_COD','DESCRIZ'",
     "'Cod','Tess','Descrizione'",
     "",
     "", "", ""},
    // 89
    {"eti_d", "Codici Descrittivi Etichette", "KS_ETI_D", 1, 1, 0, "COD", "",
     "'COD','DESCRIZ'",
     "'Cod','Descrizione'",
     "",
     "", "", ""},
    // 90
    {"eti_i", "Codici Composiz per Etichette", "KS_ETI_C", 1, 1, 0, "COD", "",
     "'COD','TES_COD','DESCRIZ'",
     "'Cod','Tess','Descrizione'",
     "",
     "", "", ""},
    // 91
    {"eti_p", "Codici peli per Etichette", "KS_ETI_P", 1, 1, 0, "COD", "",
     "'COD','DESCRIZ'",
     "'Cod','Descrizione'",
     "",
     "", "", ""},
    // 92
    {"eti_f", "Codici Fodere per Etichette", "KS_ETI_F", 1, 1, 0, "COD", "",
     "'COD','DESCRIZ'",
     "'Cod','Descrizione'",
     "",
     "", "", ""},
    // 93
    {"ks_cicliprod", "Cicli Prod. per modello", "KS_CIC_R", 1, 1, 2, "", "",
     "'ITEM','QTA_CAPI','NOTE'",
     "'Qta Carr','Qta Capi','Note'",
     R"~("@K 999","@K 99","@K")~",
     "cicli_prod_calc()", "cicli_prod_r_ins()", "cicli_prod_r_del()"},
    // 94
    {"cod_mciclo", "Cicli Prod. per modello", "KS_CICMT", 1, 1, 0, "COD", "",
     "'COD','DESCRIZ'",
     "'Cod','Descrizione'",
     "",
     "", "", ""},
    // 95
    {"ks_cicmrighe", "Cicli prod. Righe ciclimodelli", "KS_CICMR", 1, 1, 2, "", "",
     "'ITEM','COD_CICLO','DESCRIZ','CTM'",
     "'N.','Ciclo','Descrizione','CTM'",
     R"~(,"@K!","@K","@K 9999")~",
     "cicli_mod_r_v()", "cicli_mod_r_ins()", "cicli_mod_r_del()"},
    // 96
    {"nv_etichette", "Gestione Produzione etichette NV", "NV_ETI_R", 1, 1, 2, "", "",
     "'MOD','ETINV_C','ETINV_F','COD_NUM','TAG','QTA'",
     "'Modello','Composizione','Fodera','C.N','Tg','Q.ta'",
     R"~("@K!","@K!","@K!","@K!","@K!","@K 999")~",
     "nv_etich_r_v()", "nv_etich_r_ins()", "nv_etich_r_del()"},
    // 97
    {"etinv_c", "Codici Composiz per Etichette NV", "NV_ETI_C", 1, 1, 0, "COD", "",
     "'COD','DESCRIZ'",
     "'Cod','Descrizione'",
     "",
     "", "", ""},
    // 98
    {"etinv_f", "Codici Fodere per Etichette NV", "NV_ETI_F", 1, 1, 0, "COD", "",
     "'COD','DESCRIZ'",
     "'Cod','Descrizione'",
     "",
     "", "", ""},
    // 99
    {"etinv_d", "dettagli articoli per Etichette NV", "NV_ETI_D", 1, 1, 2, "COD", "",
     "'COD','ETINV_C','XANIM','NOTE'",
     "'Cod','Tess','Anim','Note'",
     R"~("@K!","@K!","!","@K")~",
     "nv_etich_d_v()", "nv_etich_d_ins()", ""},
};

} // namespace

// Turns the literal rows into a dictionary of the type the callers use. Each call builds a new one
// from the constant table and keeps nothing between calls, so changes a caller makes to its
// dictionary do not reach another caller's. The cost is a full rebuild each time, which is worth
// knowing before calling it in a loop.
MatchDictionary z_match() {
    MatchDictionary dictionary;
    // The size is taken from the array itself, so adding or removing a row needs no change here,
    // and the loop below does not have to grow the storage while it runs.
    dictionary.reserve(std::size(kEntries));
    // Walks the rows from first to last and appends at the end, so the position in the result is
    // the position in the array. Nothing is sorted, merged or checked on the way: a key entered
    // twice would give two entries.
    for (const MatchText& m : kEntries) {
        // Passes the fourteen values by position, so this list, the row struct and the element
        // type of the dictionary must agree in order. A new member has to be added in all three.
        // The compiler catches a number in the place of a text, but not two texts or two numbers
        // exchanged, such as the seek and browse orders. The pointers handed over refer to string
        // literals, which live as long as the program.
        dictionary.push_back({m.key, m.title, m.table, m.seekOrder, m.browseOrder, m.editLevel,
                              m.returnField, m.secondReturnField, m.columns, m.headings, m.pictures,
                              m.validCall, m.insertCall, m.deleteCall});
    }
    return dictionary;
}

} // namespace dict
