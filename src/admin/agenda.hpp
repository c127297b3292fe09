#pragma once
// The agenda: the entries of AGENDA (appointments, activities, messages from
// one user to another or to all) with their notes as numbered lines of
// AG_MEMO, shown beside a month and a week calendar; the entry form; the
// notice after the login; the small date form.
//
// AGENDA: N_EVENTO C8 ("yy/nnnnn"), DATA D, ORA C5 ("hh:mm"), UTN_DA C3 the
// author, UTN_A C3 the addressee (blank: every user), DESCRIZ C35, STATO C10
// (one of the four states below), CODICE C8 a customer, COD_AGE C3, INTERLO
// C30; tags 1 DATA = DTOS(DATA)+ORA, 2 N_EVENTO. AG_MEMO: FILTRO C8 (the
// entry's number), ITEM N3, TEXT C60; tag 1 FILTRO + STR(ITEM,3,0).
#include <string>

#include "platform/base/date.hpp"

namespace window {
class StaticText;
}

namespace admin {

// The states of an entry, as stored, in the order of the entry form's list.
inline const std::string kStatoAttivita = "ATTIVITA' ";
inline const std::string kStatoMessaggio = "MESSAGGIO ";
inline const std::string kStatoSospeso = "SOSPESO   ";
inline const std::string kStatoChiuso = "CHIUSO    ";

// The visibility rule of the agenda for the logged-in user (sys_utnr): an
// entry is visible when it is addressed to the user or to every user, or was
// written by the user. As the filter text of the AGENDA work area:
inline const std::string kVisibleFilter = R"(UTN_A == sys_utnr .OR. UTN_A == "   " .OR. UTN_DA == sys_utnr)";

// Agenda(lRapportini): the menu program of "~Agenda" and, with lRapportini,
// of the service-report calendar "Calendario Appuntamenti" (the list shows the
// agent instead of the addressee, the entry form carries the customer). Runs
// until Esc or the window's close; leaves AGENDA without filter.
void Agenda(bool lRapportini = false);

// Ag_Edit: the entry form "Scheda Evento" over the AGENDA work area. lNew
// appends and numbers a new entry dated d_data; otherwise the current record
// is shown, read-only to a user who is neither of level 1 nor its author or
// addressee. True when the user saved changes of the fields or the notes;
// the record pointer is then on the entry.
bool Ag_Edit(base::Date d_data, bool lNew = false, bool lRapportini = false);

// Ag_cli_val: the post-validation of the entry form's customer field (the
// active field of the read): when the user changed it, the customer's name in
// oDesCli ("** Inesistente **" for no customer) and the customer's contact
// person and agent in the form's fields INTERLO and COD_AGE (blank for no
// customer). Every code is accepted: true.
bool Ag_cli_val(window::StaticText* oDesCli);

// Ag_Date: the form "Calendario" asking for a date, proposing d_data; the
// date confirmed, or d_data when the user leaves with Esc or the close box.
base::Date Ag_Date(base::Date d_data);

// ag_avviso: the notice after the login. Lists in the on-screen log the open
// entries that concern the user and fall due at most 7 days after the working
// date, and tells in a box how many of them are messages. Reads AGENDA only;
// true.
bool ag_avviso();

} // namespace admin
