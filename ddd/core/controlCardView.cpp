/*
 * Turns the bytes of a control-card download into label||value lines and rows of recorded
 * controls. The bytes are indexed first, because the index gives both the card type and the place
 * of the EFs read after it. Without the identification nothing is shown, while the activity data
 * may be absent.
 */
#include "ddd/core/controlCardView.h"

#include "ddd/core/dddFunctions.h"
#include "platform/text/formats.h"
#include "shell/core/commonFunctions.h"

ControlCardView ReadControlCardView(QByteArrayView bytes)
{
    ControlCardView view;
    QStringList index;
    if (IndexCardDownload(index, bytes) != kControlCardType) {
        view.refusal = QStringLiteral("Ne radi se o zapisu s nadzorne (kontrolne, inspekcijske) kartice!");
        return view;
    }
    const auto identification = EfDataOf(index, bytes, QString::fromLatin1(kFidIdentification));
    ControlCardIdentification id;
    // A control card whose identification is absent or too short comes back with all three members
    // empty, the refusal included.
    if (!identification || !ParseControlCardIdentification(*identification, id))
        return view;
    const QString sep = QStringLiteral("||");
    view.info << QStringLiteral("Prezime i ime inspektora:") + sep + id.firstNames + QLatin1Char(' ') + id.surname
              << QStringLiteral("Inspekcijsko tijelo:") + sep + id.bodyName + QStringLiteral(" - ") + id.bodyAddress
              << QStringLiteral("Kartica:") + sep + id.cardNumber
              << QStringLiteral("Izdana:") + sep + text::formatShortDate(id.issueDate) + QLatin1Char(' ') + id.authority
              << QStringLiteral("Vrijedi od-do:") + sep + text::formatShortDate(id.validFrom) + QLatin1Char('-')
                     + text::formatShortDate(id.expiry);
    if (const auto activity = EfDataOf(index, bytes, QString::fromLatin1(kFidControllerActivityData))) {
        QString summary;
        ParseControllerActivity(*activity, view.controls, summary);
        const int count = GetField(summary, 1).toInt();
        // A count of 0 adds no line, and neither does a field that is not a number, for which
        // toInt gives 0.
        if (count > 0)
            view.info << QStringLiteral("Provedeno nadzora/aktivnosti:") + sep + QString::number(count);
    }
    return view;
}
