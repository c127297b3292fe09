#pragma once
// etich_nv: the retail label job. One list NV_ETI_R for the whole
// installation, held exclusively while the form is open, checked against the
// total of labels expected; the buttons open the season's compositions,
// linings and article details, and for users who may edit the job the
// options and the import from the outside ERP; PgDn prints the job through
// GStampa("nv_etich_stampa", ...).
//
// The job values are private variables of etich_nv that the programs it
// starts read and change: nEtichMax, nEtichUsed, nEtichLeft, nAddImp,
// nTitolo, cTitolo1..cTitolo3, xStConf, xStHead, lArrayIMP, aTabFod,
// aTabTaglie. The counter caption and the list are jobBrowse() and the
// caption of job_screen.hpp.
namespace labels {

bool etich_nv();

// nEtichUsed := the sum of QTA over the job rows; nEtichLeft := nEtichMax -
// nEtichUsed; the caption shown (an excess in four characters). True.
bool nv_etich_r_calc();
// The row callbacks of the list ("nv_etichette"): the post-validation of
// the active cell (compositions and linings looked up, QTA at least 1), the
// new row (QTA 1), the deleted row.
bool nv_etich_r_v();
bool nv_etich_r_ins();
bool nv_etich_r_del();

} // namespace labels
