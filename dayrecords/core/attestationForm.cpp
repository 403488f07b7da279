/*
 * Turns one attestation into a drawn report document, one page for each form variant.
 * AttestationFormsFor picks the variants from the settings, and PrepareAttestationForm takes that
 * list and draws them in order. For each variant textsFor gathers the label lists, and drawForm
 * walks the fixed sequence of fields 1 to 22 through a FormWriter, which carries the vertical
 * position from row to row. The Text values are the index shared by the label lists and the
 * drawing code. Each form is drawn twice with the same arguments, once into a scratch document to
 * learn its height and once for real, scaled down if it is too tall.
 */
#include "dayrecords/core/attestationForm.h"

#include "platform/report/recorder.h"
#include "platform/report/units.h"

#include <QStringList>

namespace {

// The label texts of the one layout, in order.
enum Text {
    // The values are positions in the label lists, so adding, removing or moving one means the
    // same change in croatian(), french() and english(). F14 to F19 must stay adjacent and in this
    // order, because drawForm reaches them as F14 + k.
    Title,
    Instruction,
    FalseNote,
    CompanyPart,
    F1,
    F2,
    F3,
    F4,
    F5,
    Undersigned,
    F6,
    F7,
    Declare,
    F8,
    F9,
    F10,
    F11,
    Period,
    F12,
    F13,
    F14,
    F15,
    F16,
    F17,
    F18,
    F19,
    F20,
    Signature,
    F21,
    F22,
    DriverSignature,
    OneBox,
    TextCount
};

// Built once on the first call and shared afterwards; regional() also starts from it. It holds 32
// entries, one for each Text value before TextCount. Two literals without a comma between them are
// one entry, so a lost comma would join two labels and shift all that follow.
const QStringList &croatian()
{
    static const QStringList t = {
        QStringLiteral("POTVRDA O AKTIVNOSTIMA (UREDBA (EZ) 561/2006 ILI AETR)"),
        QStringLiteral("Popunjava se strojem ili računalom i potpisuje prije putovanja. Čuva se zajedno s izvornim "
                       "zapisima tahografa gdje god se oni moraju čuvati."),
        QStringLiteral("Lažne potvrde predstavljaju prekršaj."),
        QStringLiteral("Dio koji popunjava prijevoznik"),
        QStringLiteral("Naziv prijevoznika:"),
        QStringLiteral("Adresa, poštanski broj, grad, država:"),
        QStringLiteral("Broj telefona (s međunarodnim pozivnim brojem):"),
        QStringLiteral("Broj telefaksa (s međunarodnim pozivnim brojem):"),
        QStringLiteral("Adresa e-pošte:"),
        QStringLiteral("Ja, niže potpisani:"),
        QStringLiteral("Ime i prezime:"),
        QStringLiteral("Položaj u poduzeću:"),
        QStringLiteral("izjavljujem da je vozač:"),
        QStringLiteral("Ime i prezime:"),
        QStringLiteral("Datum rođenja (dan/mjesec/godina):"),
        QStringLiteral("Broj vozačke dozvole ili osobne iskaznice ili putovnice:"),
        QStringLiteral("koji je počeo raditi u poduzeću (dan/mjesec/godina):"),
        QStringLiteral("u razdoblju:"),
        QStringLiteral("od (sat/dan/mjesec/godina):"),
        QStringLiteral("do (sat/dan/mjesec/godina):"),
        QStringLiteral("bio na bolovanju (*)"),
        QStringLiteral("bio na godišnjem odmoru (*)"),
        QStringLiteral("bio na dopustu ili odmoru (*)"),
        QStringLiteral("upravljao vozilom izuzetim iz primjene Uredbe (EZ) 561/2006 ili AETR-a (*)"),
        QStringLiteral("obavljao druge poslove osim upravljanja vozilom (*)"),
        QStringLiteral("bio na raspolaganju (*)"),
        QStringLiteral("Mjesto i datum:"),
        QStringLiteral("Potpis"),
        QStringLiteral("Ja, vozač, potvrđujem da u gore navedenom razdoblju nisam upravljao vozilom koje ulazi u "
                       "područje primjene Uredbe (EZ) 561/2006 ili AETR-a."),
        QStringLiteral("Mjesto i datum:"),
        QStringLiteral("Potpis vozača"),
        QStringLiteral("(*) Odaberite samo jedno polje."),
    };
    return t;
}

// Same 32 positions as croatian(). label() reads all lists of a form at one index, so an entry out
// of place here would print under the wrong field without any error.
const QStringList &french()
{
    static const QStringList t = {
        QStringLiteral("ATTESTATION D'ACTIVITÉS (RÈGLEMENT (CE) N° 561/2006 OU AETR)"),
        QStringLiteral("À compléter par dactylographie et à signer avant le voyage. À conserver avec les "
                       "enregistrements originaux de l'appareil de contrôle."),
        QStringLiteral("Les fausses attestations constituent une infraction."),
        QStringLiteral("Partie à compléter par l'entreprise"),
        QStringLiteral("Nom de l'entreprise:"),
        QStringLiteral("Adresse, code postal, ville, pays:"),
        QStringLiteral("Numéro de téléphone (y compris le préfixe international):"),
        QStringLiteral("Numéro de télécopieur (y compris le préfixe international):"),
        QStringLiteral("Adresse électronique:"),
        QStringLiteral("Je soussigné(e):"),
        QStringLiteral("Nom et prénom:"),
        QStringLiteral("Fonction dans l'entreprise:"),
        QStringLiteral("déclare que le conducteur:"),
        QStringLiteral("Nom et prénom:"),
        QStringLiteral("Date de naissance (jour/mois/année):"),
        QStringLiteral("Numéro du permis de conduire, de la carte d'identité ou du passeport:"),
        QStringLiteral("qui a commencé à travailler dans l'entreprise le (jour/mois/année):"),
        QStringLiteral("pendant la période:"),
        QStringLiteral("du (heure/jour/mois/année):"),
        QStringLiteral("au (heure/jour/mois/année):"),
        QStringLiteral("était en congé de maladie (*)"),
        QStringLiteral("était en congé annuel (*)"),
        QStringLiteral("était en congé ou en repos (*)"),
        QStringLiteral("conduisait un véhicule exclu du champ d'application du règlement (CE) n° 561/2006 ou de "
                       "l'AETR (*)"),
        QStringLiteral("effectuait un travail autre que la conduite (*)"),
        QStringLiteral("était disponible (*)"),
        QStringLiteral("Lieu et date:"),
        QStringLiteral("Signature"),
        QStringLiteral("Je soussigné, conducteur, confirme ne pas avoir conduit de véhicule entrant dans le champ "
                       "d'application du règlement (CE) n° 561/2006 ou de l'AETR pendant la période susmentionnée."),
        QStringLiteral("Lieu et date:"),
        QStringLiteral("Signature du conducteur"),
        QStringLiteral("(*) Ne cocher qu'une seule case."),
    };
    return t;
}

// Last of the three lists in the trilingual form, so its line stands lowest in each label. It
// follows the same positions as the other two.
const QStringList &english()
{
    static const QStringList t = {
        QStringLiteral("ATTESTATION OF ACTIVITIES (REGULATION (EC) 561/2006 OR THE AETR)"),
        QStringLiteral("To be filled in by typing and signed before a journey. To be kept with the original control "
                       "device records wherever they are required to be kept."),
        QStringLiteral("False attestations constitute an infringement."),
        QStringLiteral("Part to be filled in by the undertaking"),
        QStringLiteral("Name of the undertaking:"),
        QStringLiteral("Street address, postal code, city, country:"),
        QStringLiteral("Telephone number (including international prefix):"),
        QStringLiteral("Fax number (including international prefix):"),
        QStringLiteral("e-mail address:"),
        QStringLiteral("I, the undersigned:"),
        QStringLiteral("Name:"),
        QStringLiteral("Position in the undertaking:"),
        QStringLiteral("declare that the driver:"),
        QStringLiteral("Name:"),
        QStringLiteral("Date of birth (day/month/year):"),
        QStringLiteral("Driving licence or identity card or passport number:"),
        QStringLiteral("who has started to work at the undertaking on (day/month/year):"),
        QStringLiteral("for the period:"),
        QStringLiteral("from (hour/day/month/year):"),
        QStringLiteral("to (hour/day/month/year):"),
        QStringLiteral("was on sick leave (*)"),
        QStringLiteral("was on annual leave (*)"),
        QStringLiteral("was on leave or rest (*)"),
        QStringLiteral("drove a vehicle exempted from the scope of Regulation (EC) 561/2006 or the AETR (*)"),
        QStringLiteral("performed other work than driving (*)"),
        QStringLiteral("was available (*)"),
        QStringLiteral("Place and date:"),
        QStringLiteral("Signature"),
        QStringLiteral("I, as a driver, confirm that I have not been driving a vehicle falling under the scope of "
                       "Regulation (EC) 561/2006 or the AETR during the period mentioned above."),
        QStringLiteral("Place and date:"),
        QStringLiteral("Signature of the driver"),
        QStringLiteral("(*) Choose only one of the boxes."),
    };
    return t;
}

// The region's form: the Croatian texts with the region's own words where they differ.
QStringList regional(AttestationFormVariant variant)
{
    // A copy, so the assignments below change only this list and leave the shared Croatian one as
    // it is. An entry that a case doesn't assign keeps its Croatian text.
    QStringList t = croatian();
    switch (variant) {
    case AttestationFormVariant::Slovenian:
        t[Title] = QStringLiteral("POTRDILO O DEJAVNOSTIH (UREDBA (ES) 561/2006 ALI AETR)");
        t[FalseNote] = QStringLiteral("Lažna potrdila so kršitev.");
        t[CompanyPart] = QStringLiteral("Del, ki ga izpolni podjetje");
        t[F1] = QStringLiteral("Ime podjetja:");
        t[F2] = QStringLiteral("Naslov, poštna številka, kraj, država:");
        t[F3] = QStringLiteral("Telefonska številka (z mednarodno klicno številko):");
        t[F4] = QStringLiteral("Številka telefaksa (z mednarodno klicno številko):");
        t[F5] = QStringLiteral("Elektronski naslov:");
        t[Undersigned] = QStringLiteral("Spodaj podpisani:");
        // Fields 6 and 8 ask for the surname first here, which has to agree with surnameFirst in
        // textsFor: the flag chooses the reversed names that are printed beside these labels.
        t[F6] = t[F8] = QStringLiteral("Priimek in ime:");
        t[F7] = QStringLiteral("Položaj v podjetju:");
        t[Declare] = QStringLiteral("izjavljam, da je voznik:");
        t[F9] = QStringLiteral("Datum rojstva (dan/mesec/leto):");
        t[F10] = QStringLiteral("Številka vozniškega dovoljenja ali osebne izkaznice ali potnega lista:");
        t[F11] = QStringLiteral("ki je začel delati v podjetju (dan/mesec/leto):");
        t[Period] = QStringLiteral("v obdobju:");
        t[F12] = QStringLiteral("od (ura/dan/mesec/leto):");
        t[F13] = QStringLiteral("do (ura/dan/mesec/leto):");
        t[F14] = QStringLiteral("bil na bolniškem dopustu (*)");
        t[F15] = QStringLiteral("bil na letnem dopustu (*)");
        t[F16] = QStringLiteral("bil na dopustu ali počitku (*)");
        t[F17] = QStringLiteral("vozil vozilo, izvzeto iz področja uporabe Uredbe (ES) 561/2006 ali AETR (*)");
        t[F18] = QStringLiteral("opravljal drugo delo, ki ni vožnja (*)");
        t[F19] = QStringLiteral("bil razpoložljiv (*)");
        t[F20] = t[F22] = QStringLiteral("Kraj in datum:");
        t[Signature] = QStringLiteral("Podpis");
        t[DriverSignature] = QStringLiteral("Podpis voznika");
        t[OneBox] = QStringLiteral("(*) Izberite samo eno polje.");
        break;
    case AttestationFormVariant::Bosnian:
        // The name labels stay "Ime i prezime:", given name first, and that is why textsFor leaves
        // surnameFirst off for this variant alone among the regional ones.
        t[Title] = QStringLiteral("POTVRDA O AKTIVNOSTIMA (AETR)");
        t[F1] = QStringLiteral("Naziv preduzeća:");
        t[F7] = QStringLiteral("Položaj u preduzeću:");
        t[F11] = QStringLiteral("koji je počeo raditi u preduzeću (dan/mjesec/godina):");
        break;
    case AttestationFormVariant::Serbian:
    // The two variants share all their replacements except field 11, where the word for month
    // differs ("mesec" against "mjesec").
    case AttestationFormVariant::Montenegrin:
        t[Title] = QStringLiteral("POTVRDA O AKTIVNOSTIMA (AETR)");
        t[F1] = QStringLiteral("Naziv preduzeća:");
        t[F6] = t[F8] = QStringLiteral("Prezime i ime:");
        t[F7] = QStringLiteral("Položaj u preduzeću:");
        t[F11] = variant == AttestationFormVariant::Serbian
                     ? QStringLiteral("koji je počeo da radi u preduzeću (dan/mesec/godina):")
                     : QStringLiteral("koji je počeo da radi u preduzeću (dan/mjesec/godina):");
        break;
    default:
        break;
    }
    return t;
}

// What drawForm needs to know about a variant: the label lists in the order they are stacked, and
// whether the names beside labels 6 and 8 are printed surname first. The number of lists also sets
// the font size, since FormWriter uses smaller type when there is more than one.
struct FormTexts {
    std::vector<QStringList> languages;
    bool surnameFirst = false;
};

FormTexts textsFor(AttestationFormVariant variant)
{
    switch (variant) {
    case AttestationFormVariant::Trilingual:
        return {{croatian(), french(), english()}, false};
    case AttestationFormVariant::Croatian:
        return {{croatian()}, false};
    default:
        // The regional variants arrive here with a single list each. A new variant without its own
        // case would get the plain Croatian texts from regional() together with surname-first
        // names.
        return {{regional(variant)}, variant != AttestationFormVariant::Bosnian};
    }
}

// A label in every language of the form, one under the other.
QString label(const FormTexts &t, Text which)
{
    // One line for each language: for F1 the trilingual form gives three lines, the others one.
    // The callers measure the joined text, so their rows grow with the number of languages.
    QStringList parts;
    for (const QStringList &l : t.languages)
        parts << l[which];
    return parts.join(QLatin1Char('\n'));
}

// Draws the form from the top down. Each method draws at y and then moves y below what it drew, so
// the order of calls is the order on the page. It keeps references to the painter and the texts,
// and both must outlive it.
class FormWriter {
public:
    FormWriter(QPainter &p, const FormTexts &t) : p_(p), t_(t) {}

    // The top margin of the first heading. It is public because drawForm returns its final value
    // as the form's height, which therefore includes this margin.
    double y = report::mm(12);

    void heading(Text which, double size, bool bold)
    {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSizeF(size);
        f.setBold(bold);
        p_.setFont(f);
        // The height of 10000 is only a generous limit: boundingRect returns the part that the
        // wrapped text really takes. The font must be set before measuring, and the flags must be
        // the same for measuring and drawing, or y would advance by the wrong amount.
        const QRectF box(kLeft, y, kWidth, 10000);
        const QRectF used = p_.boundingRect(box, Qt::AlignHCenter | Qt::TextWordWrap, label(t_, which));
        p_.drawText(box, Qt::AlignHCenter | Qt::TextWordWrap, label(t_, which));
        y += used.height() + report::mm(1.5);
    }

    // A numbered field: its label at the left, its value in a framed box at the right.
    void field(int number, Text which, const QString &value)
    {
        // The label gets 48% of the width: 86.4 of 180 mm. After a gap of 2 mm the value box
        // starts at 15 + 86.4 + 2 = 103.4 mm and is 91.6 mm wide, so it ends at 195 mm, the form's
        // right edge.
        const double labelWidth = kWidth * 0.48;
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSizeF(t_.languages.size() > 1 ? 6.5 : 8.5);
        p_.setFont(f);
        const QString text = QString::number(number) + QStringLiteral(". ") + label(t_, which);
        const QRectF labelBox(kLeft, y, labelWidth, 10000);
        const double labelHeight = p_.boundingRect(labelBox, Qt::TextWordWrap, text).height();
        p_.drawText(labelBox, Qt::TextWordWrap, text);
        // The row is as high as the wrapped label but at least 5.5 mm, which keeps room for the 10
        // point value beside a label of one line. The value has no part in the height.
        const double height = std::max(labelHeight, report::mm(5.5));
        const QRectF valueBox(kLeft + labelWidth + report::mm(2), y, kWidth - labelWidth - report::mm(2), height);
        p_.setPen(QPen(Qt::black, report::mm(0.2)));
        p_.drawRect(valueBox);
        QFont v(QStringLiteral("Liberation Sans"));
        v.setPointSizeF(10);
        v.setBold(true);
        // The value's font is set only now, because the label above had to be measured and drawn
        // in its own smaller one.
        p_.setFont(v);
        p_.drawText(valueBox.adjusted(report::mm(1.5), 0, -report::mm(1), 0), Qt::AlignVCenter | Qt::AlignLeft, value);
        y += height + report::mm(1.2);
    }

    // A kind: its box, marked when chosen, and its text.
    void kind(int number, Text which, bool marked)
    {
        // The label starts 3 mm to the right of the 5 mm square, at 15 + 5 + 3 = 23 mm, and wraps
        // within the remaining 172 mm.
        const double box = report::mm(5);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSizeF(t_.languages.size() > 1 ? 6.5 : 8.5);
        p_.setFont(f);
        const QString text = QString::number(number) + QStringLiteral(". ") + label(t_, which);
        const QRectF labelBox(kLeft + box + report::mm(3), y, kWidth - box - report::mm(3), 10000);
        // At least the square's own height, so that squares beside short labels don't run into
        // each other.
        const double height = std::max(p_.boundingRect(labelBox, Qt::TextWordWrap, text).height(), box);
        p_.setPen(QPen(Qt::black, report::mm(0.25)));
        const QRectF square(kLeft, y, box, box);
        p_.drawRect(square);
        p_.drawText(labelBox, Qt::TextWordWrap, text);
        // The mark comes after the label because it changes the painter's font, which would
        // otherwise apply to the label too.
        if (marked) {
            QFont m(QStringLiteral("Liberation Sans"));
            m.setPointSizeF(11);
            m.setBold(true);
            p_.setFont(m);
            p_.drawText(square, Qt::AlignCenter, kAttestationBoxMark);
        }
        y += height + report::mm(1);
    }

    void signatureLine(Text which)
    {
        // Leaves 8 mm free above the line. The line covers the right 45% of the form, from 15 + 99
        // = 114 mm to 195 mm, and the caption is centred under it in the same width.
        y += report::mm(8);
        const double x = kLeft + kWidth * 0.55;
        p_.setPen(QPen(Qt::black, report::mm(0.2)));
        p_.drawLine(QPointF(x, y), QPointF(kLeft + kWidth, y));
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSizeF(7);
        p_.setFont(f);
        const QRectF box(x, y + report::mm(0.5), kLeft + kWidth - x, 10000);
        const QRectF used = p_.boundingRect(box, Qt::AlignHCenter | Qt::TextWordWrap, label(t_, which));
        p_.drawText(box, Qt::AlignHCenter | Qt::TextWordWrap, label(t_, which));
        y += used.height() + report::mm(2);
    }

    // Running text over the full width. A number of 0 leaves the numbering out; drawForm passes
    // one only for the driver's statement, which is 21 on the form although it has no value box.
    void paragraph(Text which, int number = 0)
    {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSizeF(t_.languages.size() > 1 ? 6.5 : 8.5);
        p_.setFont(f);
        const QRectF box(kLeft, y, kWidth, 10000);
        const QString text =
            number > 0 ? QString::number(number) + QStringLiteral(". ") + label(t_, which) : label(t_, which);
        const QRectF used = p_.boundingRect(box, Qt::TextWordWrap, text);
        p_.drawText(box, Qt::TextWordWrap, text);
        y += used.height() + report::mm(1.2);
    }

private:
    // Both are compile-time constants, so report::mm has to stay constexpr. All horizontal
    // positions derive from these two, and none of them depends on the document's page size.
    static constexpr double kLeft = report::mm(15);
    static constexpr double kWidth = report::mm(180);
    QPainter &p_;
    const FormTexts &t_;
};

// An unknown date gives an empty text: its field is drawn with an empty box, and joinedNonEmpty
// drops it from a place and date.
QString dateText(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

// The texts that are not blank, joined by ", ".
QString joinedNonEmpty(const QStringList &texts)
{
    // Skipping blank parts avoids stray commas: "Zagreb" with an empty second text gives "Zagreb",
    // not "Zagreb, ". The parts that remain are trimmed as well.
    QStringList parts;
    for (const QString &part : texts)
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    return parts.join(QStringLiteral(", "));
}

QString placeAndDate(const QString &place, const QDate &date) { return joinedNonEmpty({place, dateText(date)}); }

QString momentText(const QDateTime &m, bool printMidnight)
{
    // A period without an end has an invalid "to", so field 13 stays empty.
    if (!m.isValid())
        return QString();
    // With printMidnight off, a moment at exactly 00:00 is printed as its date alone. The
    // comparison covers seconds too, so 00:00:30 still prints "00:00" before the date.
    if (!printMidnight && m.time() == QTime(0, 0))
        return dateText(m.date());
    return m.toString(QStringLiteral("HH:mm dd.MM.yyyy"));
}

// Draws the form; returns where it ends.
double drawForm(QPainter &p, const Attestation &a, AttestationFormVariant variant, const AttestationOptions &o)
{
    // Kept in a local variable because FormWriter holds only a reference to it.
    const FormTexts t = textsFor(variant);
    FormWriter w(p, t);
    w.heading(Title, 11, true);
    w.heading(Instruction, 7, false);
    w.heading(FalseNote, 8, true);
    w.heading(CompanyPart, 8, true);
    // The trilingual form names the country the settings give for it, not the company's.
    const QString country = variant == AttestationFormVariant::Trilingual && !o.formCountry.trimmed().isEmpty()
                                ? o.formCountry.trimmed()
                                : a.country;
    w.field(1, F1, a.company);
    // A blank street or country is left out together with its comma. For the trilingual form a
    // blank formCountry falls back to the attestation's own country.
    w.field(2, F2, joinedNonEmpty({a.street, country}));
    w.field(3, F3, a.phone);
    w.field(4, F4, a.fax);
    w.field(5, F5, a.mail);
    w.paragraph(Undersigned);
    // Both orders are already in the attestation, so nothing is turned around here; the flag only
    // chooses the one that matches the label.
    w.field(6, F6, t.surnameFirst ? a.fillerReversed : a.fillerName);
    w.field(7, F7, a.fillerPosition);
    w.paragraph(Declare);
    w.field(8, F8, t.surnameFirst ? a.driverReversed : a.driverName);
    w.field(9, F9, dateText(a.birthDate));
    w.field(10, F10, a.documents);
    w.field(11, F11, dateText(a.employedFrom));
    w.paragraph(Period);
    w.field(12, F12, momentText(a.from, o.printMidnight));
    w.field(13, F13, momentText(a.to, o.printMidnight));
    // One index drives three things: the printed number, the label and the mark. With kind 2 the
    // box at k = 2 is marked, which is number 16 with text F16. With kind -1 none matches and all
    // six boxes stay empty.
    for (int k = 0; k < 6; ++k)
        w.kind(14 + k, Text(F14 + k), a.kind == k);
    w.field(20, F20, placeAndDate(a.place, a.date));
    w.signatureLine(Signature);
    w.paragraph(F21, 21);
    // With signatureLine off only the place and date are withheld. The empty box and the driver's
    // line below are still drawn, so the layout doesn't change.
    w.field(22, F22, a.signatureLine ? placeAndDate(a.signPlace, a.signDate) : QString());
    w.signatureLine(DriverSignature);
    w.paragraph(OneBox);
    return w.y;
}

} // namespace

// The result is never empty, and an unknown formType gives the trilingual form just as 0 does.
// Type 2 gives two forms, the trilingual one first, and that becomes the order of the pages.
std::vector<AttestationFormVariant> AttestationFormsFor(const AttestationOptions &o)
{
    switch (o.formType) {
    case 1:
        return {AttestationFormVariant::Croatian};
    case 2:
        return {AttestationFormVariant::Trilingual, AttestationFormVariant::Croatian};
    case 3: {
        // The position is the region number, so the order must follow AttestationOptions::region:
        // 2 gives Slovenian, and 0, Croatia, gives the trilingual form. A region outside 0 to 4
        // falls back to the trilingual form as well; the bound 5 has to grow with the array.
        static const AttestationFormVariant regions[] = {
            AttestationFormVariant::Trilingual, AttestationFormVariant::Bosnian, AttestationFormVariant::Slovenian,
            AttestationFormVariant::Serbian, AttestationFormVariant::Montenegrin};
        return {o.region >= 0 && o.region < 5 ? regions[o.region] : AttestationFormVariant::Trilingual};
    }
    default:
        return {AttestationFormVariant::Trilingual};
    }
}

void PrepareAttestationForm(report::Document &document, const Attestation &attestation,
                            const std::vector<AttestationFormVariant> &forms, const AttestationOptions &options)
{
    // Whatever the document held is replaced, so the same one can be prepared again for another
    // attestation.
    document.clear();
    document.title = QStringLiteral("Potvrda o aktivnostima");
    report::DocumentPainter out(document);
    bool first = true;
    for (AttestationFormVariant v : forms) {
        // A new page is asked for between forms only: two forms cause one call, and a single form
        // causes none.
        if (!first)
            out.newPage();
        first = false;
        // The trilingual texts run longer than the page: measure first, then shrink the form to fit.
        report::Document scratch;
        // Declared outside the block so that it outlives the measuring painter. The scratch
        // document is new for each form and is thrown away once the height is known.
        double height = 0;
        {
            report::DocumentPainter measure(scratch);
            height = drawForm(measure.painter(), attestation, v, options);
            measure.finish();
        }
        // The lowest position the form may reach, 10 mm above the page's bottom edge. It can be
        // compared with the measured height directly because both count from the top of the page.
        const double room = document.pageSize().height() - report::mm(10);
        QPainter &p = out.painter();
        // The shift and scale must not carry over to the next form, which is fitted on its own.
        // Restoring also undoes the pens and fonts that drawForm sets.
        p.save();
        // A form that fits is drawn at full size and is never enlarged. On a page of 210 by 297 mm
        // the room is 287 mm, so a form 350 mm high gets the scale 287 / 350 = 0.82.
        if (height > room) {
            const double scale = room / height;
            // Centred across the page.
            p.translate(document.pageSize().width() * (1 - scale) / 2, 0);
            // Scaling comes after the shift so that the shift stays in page units. At 0.82 on a
            // 210 mm page the shift is 210 * 0.18 / 2 = 18.9 mm. The form's edges at 15 and 195 mm
            // land at 31.2 and 178.8 mm, leaving 31.2 mm on each side.
            p.scale(scale, scale);
        }
        drawForm(p, attestation, v, options);
        p.restore();
    }
    // Called once after the last form, as the one painter serves all pages of the document.
    out.finish();
}
