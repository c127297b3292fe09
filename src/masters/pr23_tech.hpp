#pragma once
// The technical sheet of articles: code, descriptions, category, technical
// data, cost and price of one article at a time, with its picture and its
// stock movements; F9 on the key phase prints technical sheets.

namespace masters {

// pr23_tech: the menu program "Scheda tecnica Articoli". A missing code is
// appended when the edit phase opens and deleted again when it is left with
// Esc; an existing article has its stock recomputed and is locked; PgUp
// (confirmed) deletes the article record only. One screen-log line for each
// new, edited and deleted article. Nothing is created, changed or deleted at a
// view-only level. True.
bool pr23_tech();

// pr23_tech_st: the option form "Stampa Scheda tecnica" and the technical
// sheets of a range of articles (of a category) on the graphic print that
// GStampa opened around it: "LISTA " blocks of 16 rows, several to a page, or
// one "SCHEDA" page per article. Run until the form is left with Esc; the
// article table gets its order and record back. True.
bool pr23_tech_st();

} // namespace masters
