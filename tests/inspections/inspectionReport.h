#pragma once
// Writing an inspection's report from its window, as its "Excel .xls" button does, into a program folder of the test's.
#include "inspections/ui/inspekcija.h"
#include "platform/ui/desktopOpen.h"

#include <QFile>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Copies the report template (INSPECTION_TEMPLATE) into program, clicks the button and returns the files the
// program opened afterwards (the report it wrote); empty when the template could not be copied.
inline QStringList WriteInspectionReport(TInspekcijaForm *form, const QTemporaryDir &program)
{
    if (!QFile::copy(QStringLiteral(INSPECTION_TEMPLATE), program.filePath(QStringLiteral("INSPdef.xlsx"))))
        return {};
    const auto previousFolder = TInspekcijaForm::ProgramFolder;
    TInspekcijaForm::ProgramFolder = [&program] { return program.path(); };
    QStringList opened;
    const ui::UrlOpener previousOpener = ui::setUrlOpener([&opened](const QUrl &url) {
        opened << url.toLocalFile();
        return true;
    });
    QTest::mouseClick(form->BitBtn7, Qt::LeftButton);
    TInspekcijaForm::ProgramFolder = previousFolder;
    ui::setUrlOpener(previousOpener);
    return opened;
}
