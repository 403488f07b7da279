/*
 * Lets the user choose a driver and a period and has driverExport write that driver's file. Each
 * showing, except a return from minimised, refills the driver box through FormShow. The button's
 * handler takes the name and id out of the chosen entry and passes them on with the two dates.
 * Database and write errors are shown to the user, and the dialog stays open.
 */
#include "shell/ui/export.h"

#include "platform/text/dayNumber.h"
#include "platform/text/formats.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windowShow.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/driverExport.h"
#include "shell/core/sessionLists.h"
#include "shell/ui/ownerDraw.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmExport *frmExport = nullptr;

TfrmExport::TfrmExport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Izvoz podataka"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    Djelatnici = new OwnerDrawComboBox(this);
    Djelatnici->setObjectName(QStringLiteral("Djelatnici"));
    // The painter is given field 1, the name; the entry's text still carries the id that
    // ExportButtonClick reads.
    Djelatnici->setEntryPainter(FieldPainter(1));
    Djelatnici->setMinimumWidth(250);
    form->addRow(QStringLiteral("Djelatnik/vozač:"), Djelatnici);
    const QDateTime now = QDateTime::currentDateTime();
    // The period starts as the last 30 days. It is set only here, so dates the user picked survive
    // closing and reopening the dialog.
    Dani1 = new QDateTimeEdit(now.addDays(-30), this);
    Dani2 = new QDateTimeEdit(now, this);
    Dani1->setObjectName(QStringLiteral("Dani1"));
    Dani2->setObjectName(QStringLiteral("Dani2"));
    for (QDateTimeEdit *d : {Dani1, Dani2}) {
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
        d->setCalendarPopup(true);
    }
    form->addRow(QStringLiteral("Datum od:"), Dani1);
    form->addRow(QStringLiteral("Datum do:"), Dani2);
    layout->addLayout(form);
    ExportButton = new QPushButton(QStringLiteral("Export"), this);
    ExportButton->setObjectName(QStringLiteral("ExportButton"));
    // Otherwise Enter in one of the date boxes could press the button and write a file.
    ExportButton->setAutoDefault(false);
    layout->addWidget(ExportButton, 0, Qt::AlignRight);
    connect(ExportButton, &QPushButton::clicked, this, [this] { ExportButtonClick(); });
}

void TfrmExport::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (ui::restoredFromMinimized(event))
        return;
    FormShow();
}

void TfrmExport::FormShow()
{
    // Clearing comes first, so that without a data module or after a failed query the box is empty
    // and the export has no stale driver to work on.
    Djelatnici->clear();
    if (!DataModule1)
        return;
    QStringList rows;
    try {
        DataModule1->QueryList(QStringLiteral("SELECT IMEPREZIME,IDDJ FROM DJELATNICI WHERE (VOZAC=1) ORDER BY 1"),
                               QStringLiteral("||"), rows);
    } catch (const fb::Error &e) {
        ui::showError(e.message());
        return;
    }
    // The rows are sorted again by the name, since the database's order need not put letters such
    // as Č and Š where Croatian does.
    SortRowsCroatian(rows, {1});
    Djelatnici->addItems(rows);
    if (!rows.isEmpty())
        Djelatnici->setCurrentIndex(0);
}

QString TfrmExport::ExportButtonClick()
{
    if (Djelatnici->currentIndex() < 0)
        return QString();
    const QString entry = Djelatnici->currentText();
    int id;
    // The id is the second field: an entry ending in "||17" gives 17. An entry without a whole
    // number there writes nothing.
    if (!text::parseInteger(GetField(entry, 2), id))
        return QString();
    const QString folder = ExportFolder.isEmpty()
                               ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("exp"))
                               : ExportFolder;
    QString path, error;
    // The path is returned only on success; on failure the error text is shown and the caller gets
    // an empty text.
    if (!driverExport::WriteFile(folder, GetField(entry, 1), id, text::dateTimeToDays(Dani1->dateTime()),
                                 text::dateTimeToDays(Dani2->dateTime()), Clock(), &path, &error)) {
        ui::showError(error);
        return QString();
    }
    return path;
}
