#pragma once
// Names the day records show: activities, attestation kinds and entry kinds.
#include <QString>
#include <QStringList>

// "Odmor", "Spremnost", "Ostali rad", "Vožnja" for 0..3; empty for any other code.
QString ActivityName(int activity);

// The attested activities by AKTPOTVRDA.TIP 0..5 (the attestation window's list).
const QStringList &AktivnostLista();
// The kind's name; empty for a kind outside the list.
QString AttestationKindName(int kind);

// Entry kinds as the entry grids list them.
enum EntryKind { EntryCard = 0, EntryChartSheet = 1, EntryManual = 2, EntryAttestation = 3 };
const QStringList &EntryKindNames();
// The kind of an entry (UNOS.TIP, UNOS.PODTIP); -1 for a type without a kind.
int EntryKindIndex(int type, int subtype);

// The rows of the day totals.
const QStringList &DaySumNames();
