# The exchange system's controls of an electronic invoice that the file alone
# can show (the arithmetic and consistency controls of the 00400 series, the
# identities of the 00300 series as far as their form goes, the natures in
# force since 2021, the letter of intent, split payment only without a
# withholding), and the payment against what the
# customer owes, run over every .xml file of the folder given: one line per
# fault, "file: code what", nothing when every file passes. Read with the
# standard library's parser and worked in decimal arithmetic, apart from the
# program's code.
#
# A discount's or markup's Importo is an amount whose direction its Tipo
# gives (SC takes it off the price, MG adds it), as the public validator of
# control 00423 reads it: its sign is not looked at, and a negative one is a
# fault of its own.
import re
import sys
import pathlib
import xml.etree.ElementTree as ET
from decimal import Decimal

CENT = Decimal("0.01")
# The natures the exchange system takes since 2021.
NATURES = {"N1", "N2.1", "N2.2", "N3.1", "N3.2", "N3.3", "N3.4", "N3.5", "N3.6", "N4", "N5", "N7"} | {
    f"N6.{i}" for i in range(1, 10)}
INTENT_PROTOCOL = re.compile(r"^[0-9]{17}[-/][0-9]{6}$")


def local(tag):
    return tag.rsplit("}", 1)[-1]


def child(node, name):
    if node is None:
        return None
    for c in node:
        if local(c.tag) == name:
            return c
    return None


def children(node, name):
    return [c for c in node if local(c.tag) == name] if node is not None else []


def text(node, name, default=None):
    c = child(node, name)
    return c.text if c is not None and c.text is not None else default


def dec(node, name, default=None):
    t = text(node, name)
    return Decimal(t) if t is not None else default


def check(path):
    faults = []

    def fault(code, what):
        faults.append(f"{path.name}: {code} {what}")

    root = ET.parse(path).getroot()
    header = child(root, "FatturaElettronicaHeader")
    trasmissione = child(header, "DatiTrasmissione")
    formato = text(trasmissione, "FormatoTrasmissione")
    if formato != root.get("versione"):
        fault("00428", f"FormatoTrasmissione {formato} against versione {root.get('versione')}")
    destinatario = text(trasmissione, "CodiceDestinatario", "")
    if (formato == "FPA12") != (len(destinatario) == 6):
        fault("00427", f"CodiceDestinatario {destinatario!r} of {formato}")
    cessionario = child(child(header, "CessionarioCommittente"), "DatiAnagrafici")
    if child(cessionario, "IdFiscaleIVA") is None and child(cessionario, "CodiceFiscale") is None:
        fault("00417", "neither IdFiscaleIVA nor CodiceFiscale of the customer")

    # The VAT identities: an Italian one of 11 digits; the customer's country
    # is its seat's, abroad with the recipient code XXXXXXX and no province.
    for who in ("CedentePrestatore", "CessionarioCommittente"):
        iva = child(child(child(header, who), "DatiAnagrafici"), "IdFiscaleIVA")
        if iva is not None and text(iva, "IdPaese") == "IT" and not re.fullmatch(r"[0-9]{11}", text(iva, "IdCodice", "")):
            fault("00305", f"{who} IdCodice {text(iva, 'IdCodice')!r} is no Italian VAT number")
    buyer = child(header, "CessionarioCommittente")
    seat = child(buyer, "Sede")
    iva = child(cessionario, "IdFiscaleIVA")
    country = text(iva, "IdPaese", "IT") if iva is not None else "IT"
    if text(seat, "Nazione") != country:
        fault("seat", f"Nazione {text(seat, 'Nazione')} of a customer of IdPaese {country}")
    if country != "IT":
        if formato == "FPR12" and destinatario != "XXXXXXX":
            fault("recipient", f"CodiceDestinatario {destinatario!r} of a customer abroad")
        if child(seat, "Provincia") is not None:
            fault("seat", "an Italian province for a customer abroad")
        if child(cessionario, "CodiceFiscale") is not None:
            fault("fiscal", "an Italian fiscal code for a customer abroad")
    elif destinatario == "XXXXXXX":
        fault("recipient", "CodiceDestinatario XXXXXXX of an Italian customer")

    for body in children(root, "FatturaElettronicaBody"):
        generali = child(child(body, "DatiGenerali"), "DatiGeneraliDocumento")
        numero = text(generali, "Numero", "")
        if not any(ch.isdigit() for ch in numero):
            fault("00425", f"Numero {numero!r} without digits")
        ritenuta = child(generali, "DatiRitenuta") is not None
        for s in children(generali, "ScontoMaggiorazione"):
            if child(s, "Percentuale") is None and child(s, "Importo") is None:
                fault("00437", "document discount without percentage or amount")
        groups = {}  # (rate, nature) -> taxable of lines and fund
        tipo = text(generali, "TipoDocumento")
        if tipo == "TD24" and not children(child(body, "DatiGenerali"), "DatiDDT"):
            fault("ddt", "deferred invoice TD24 without DatiDDT")

        def rate_nature(node, where, zero_code, other_code):
            rate = dec(node, "AliquotaIVA")
            nature = text(node, "Natura")
            if rate is not None and 0 < rate < 1:
                fault("00424", f"{where} rate {rate} not in percent")
            if rate == 0 and nature is None:
                fault(zero_code, f"{where} rate 0 without Natura")
            if rate != 0 and nature is not None:
                fault(other_code, f"{where} rate {rate} with Natura {nature}")
            if nature is not None and nature not in NATURES:
                fault("nature", f"{where} Natura {nature} not in force")
            return (rate, nature if rate == 0 else None)

        for cassa in children(generali, "DatiCassaPrevidenziale"):
            key = rate_nature(cassa, "fund", "00413", "00414")
            groups[key] = groups.get(key, Decimal(0)) + dec(cassa, "ImportoContributoCassa", Decimal(0))
            if text(cassa, "Ritenuta") == "SI" and not ritenuta:
                fault("00415", "fund with withholding without DatiRitenuta")

        beni = child(body, "DatiBeniServizi")
        for line in children(beni, "DettaglioLinee"):
            n = text(line, "NumeroLinea")
            key = rate_nature(line, f"line {n}", "00400", "00401")
            unit = dec(line, "PrezzoUnitario")
            price = unit
            for s in children(line, "ScontoMaggiorazione"):
                pct, amount = dec(s, "Percentuale"), dec(s, "Importo")
                if pct is None and amount is None:
                    fault("00438", f"line {n} discount without percentage or amount")
                    continue
                if (amount is not None and amount < 0) or (pct is not None and pct < 0):
                    fault("sign", f"line {n} {text(s, 'Tipo')} of a negative Importo or Percentuale")
                sign = -1 if text(s, "Tipo") == "SC" else 1
                price = price + sign * abs(amount) if amount is not None else price + sign * price * abs(pct) / 100
            computed = price * dec(line, "Quantita", Decimal(1))
            total = dec(line, "PrezzoTotale")
            if abs(computed - total) > CENT:
                fault("00423", f"line {n} PrezzoTotale {total}, computed {computed}")
            groups[key] = groups.get(key, Decimal(0)) + total
            if text(line, "Ritenuta") == "SI" and not ritenuta:
                fault("00411", f"line {n} with withholding without DatiRitenuta")
            if key[1] == "N3.5":
                intent = [a for a in children(line, "AltriDatiGestionali") if text(a, "TipoDato") == "INTENTO"]
                if not intent or not INTENT_PROTOCOL.match(text(intent[0], "RiferimentoTesto", "")) or \
                        text(intent[0], "RiferimentoData") is None:
                    fault("intent", f"line {n} N3.5 without the letter of intent's protocol and date")

        summaries = {}
        split_vat = Decimal(0)
        for r in children(beni, "DatiRiepilogo"):
            key = rate_nature(r, "summary", "00429", "00430")
            taxable, tax = dec(r, "ImponibileImporto"), dec(r, "Imposta")
            summaries[key] = summaries.get(key, Decimal(0)) + taxable + dec(r, "Arrotondamento", Decimal(0))
            if abs(taxable * key[0] / 100 - tax) > CENT:
                fault("00421", f"summary {key} Imposta {tax}, computed {taxable * key[0] / 100}")
            if key[1] is not None and not text(r, "RiferimentoNormativo"):
                fault("reference", f"summary {key} without RiferimentoNormativo")
            if text(r, "EsigibilitaIVA") == "S":
                split_vat += tax
                # Fees subject to a withholding are out of split payment
                # (art. 17-ter c. 1-sexies DPR 633/72, from 14 July 2018).
                if ritenuta:
                    fault("split", f"summary {key} under split payment with a withholding")

        # What the customer pays: the total less the withholding, and under
        # split payment less the VAT the public body pays to the State.
        total = dec(generali, "ImportoTotaleDocumento")
        withheld = sum((dec(r, "ImportoRitenuta", Decimal(0)) for r in children(generali, "DatiRitenuta")), Decimal(0))
        paid = sum((dec(d, "ImportoPagamento", Decimal(0))
                    for p in children(body, "DatiPagamento") for d in children(p, "DettaglioPagamento")), Decimal(0))
        if total is not None and children(body, "DatiPagamento") and abs(total - withheld - split_vat - paid) > CENT:
            fault("payment", f"payments {paid}, owed {total - withheld - split_vat}")
        for key, taxable in groups.items():
            if key not in summaries:
                fault("00419", f"no summary for {key}")
            elif abs(summaries[key] - taxable) > Decimal(1):
                fault("00422", f"summary {key} ImponibileImporto {summaries[key]}, lines {taxable}")
    return faults


def main():
    faults = []
    files = sorted(pathlib.Path(sys.argv[1]).glob("*.xml"))
    if not files:
        faults.append("no file to check")
    for f in files:
        faults += check(f)
    print("\n".join(faults), end="")


main()
