/*
 * Translates the numeric codes of day records into the Croatian texts shown for them. The lists
 * are built once, on first use, and a code is the position of its text, so reordering a list
 * changes the meaning of stored codes.
 */
#include "dayrecords/core/activityNames.h"

QString ActivityName(int activity)
{
    static const QStringList names = {QStringLiteral("Odmor"), QStringLiteral("Spremnost"),
                                      QStringLiteral("Ostali rad"), QStringLiteral("Vožnja")};
    return activity >= 0 && activity < names.size() ? names[activity] : QString();
}

const QStringList &AktivnostLista()
{
    static const QStringList kinds = {
        QStringLiteral("bio na bolovanju"),
        QStringLiteral("bio na godišnjem odmoru"),
        QStringLiteral("ostali izostanci"),
        QStringLiteral("upravljao vozilom izuzetim iz primjene Uredbe 561/2006"),
        QStringLiteral("obavljao druge poslove osim upravljanja vozilom"),
        QStringLiteral("bio na raspolaganju"),
    };
    return kinds;
}

QString AttestationKindName(int kind)
{
    // The bounds are taken from the list itself, so a kind of -1, which an attestation without a
    // chosen activity carries, gives an empty text.
    return kind >= 0 && kind < AktivnostLista().size() ? AktivnostLista()[kind] : QString();
}

const QStringList &EntryKindNames()
{
    // The order must follow the EntryKind values, because EntryKindIndex returns those as
    // positions in this list.
    static const QStringList names = {QStringLiteral("Digitalni tahograf"),
                                      QStringLiteral("Analogni tahograf (listić)"), QStringLiteral("Ručni unos"),
                                      QStringLiteral("AETR potvrda")};
    return names;
}

// The subtype matters just for type 0: subtype 1 is a chart sheet, and any other is a manual
// entry. The result -1 is not a position in EntryKindNames, so test for it before indexing.
int EntryKindIndex(int type, int subtype)
{
    if (type == 1)
        return EntryCard;
    if (type == 100)
        return EntryAttestation;
    if (type != 0)
        return -1;
    return subtype == 1 ? EntryChartSheet : EntryManual;
}

const QStringList &DaySumNames()
{
    static const QStringList names = {QStringLiteral("Odmor"),        QStringLiteral("Spremnost"),
                                      QStringLiteral("Ostali rad"),   QStringLiteral("Vožnja"),
                                      QStringLiteral("Noćni rad"),    QStringLiteral("Noć ukupno"),
                                      QStringLiteral("Noćna vožnja"), QStringLiteral("Noćni ostali rad")};
    return names;
}
