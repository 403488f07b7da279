/*
 * Shows the stored inspections in a modal table and opens the one picked. ChooseAndOpen drives it:
 * it fills the table with Reload, runs the dialog and, once that is accepted, hands the picked id
 * to TInspekcijaForm. The id of a row lives only as user data on its first cell, written by Reload
 * and read back by SelectedId.
 */
#include "inspections/ui/inspekcijaPopis.h"

#include "inspections/core/inspection.h"
#include "inspections/ui/inspekcija.h"
#include "platform/fb/fbError.h"
#include "platform/ui/prompts.h"
#include "shell/core/DBModule.h"
#include "shell/ui/formPosition.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TInspekcijaPopisForm::TInspekcijaPopisForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InspekcijaPopisForm"));
    setWindowTitle(QStringLiteral("Pregled inspekcija"));
    Popis = new QTableWidget(0, 4, this);
    Popis->setObjectName(QStringLiteral("Popis"));
    Popis->setHorizontalHeaderLabels(
        {QStringLiteral("Datum"), QStringLiteral("Oznaka"), QStringLiteral("Tvrtka"), QStringLiteral("Inspektor")});
    Popis->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Popis->setSelectionBehavior(QAbstractItemView::SelectRows);
    Popis->setSelectionMode(QAbstractItemView::SingleSelection);
    Popis->verticalHeader()->hide();
    Popis->horizontalHeader()->setStretchLastSection(true);
    Popis->setColumnWidth(2, 260);
    Otvori = new QPushButton(QStringLiteral("Otvori"), this);
    Otvori->setObjectName(QStringLiteral("Otvori"));
    Otvori->setDefault(true);
    Povratak = new QPushButton(QStringLiteral("Povratak"), this);
    Povratak->setObjectName(QStringLiteral("Povratak"));
    // Without a selected row the button does nothing and the window stays open.
    connect(Otvori, &QPushButton::clicked, this, [this] {
        if (SelectedId() > 0)
            accept();
    });
    connect(Povratak, &QPushButton::clicked, this, &QDialog::reject);
    connect(Popis, &QTableWidget::cellDoubleClicked, this, [this] {
        if (SelectedId() > 0)
            accept();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Otvori);
    buttons->addWidget(Povratak);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Popis, 1);
    layout->addLayout(buttons);
    resize(700, 420);
}

bool TInspekcijaPopisForm::Reload()
{
    QList<inspections::InspectionListRow> rows;
    try {
        // Read into a local list before the table is touched, so a failed read leaves the former
        // rows on screen.
        rows = inspections::StoredInspections(*DataModule1);
    } catch (const fb::Error &error) {
        ui::showError(error.message());
        return false;
    }
    // Going through zero rows deletes the old items and drops the current row before the new ones
    // are filled in.
    Popis->setRowCount(0);
    Popis->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const inspections::InspectionListRow &row = rows.at(r);
        const QStringList cells{row.date.toString(QStringLiteral("dd.MM.yyyy.")), row.mark, row.company, row.inspector};
        for (int c = 0; c < cells.size(); ++c)
            Popis->setItem(r, c, new QTableWidgetItem(cells.at(c)));
        // SelectedId looks for the id in column 0 only, so the two must change together.
        Popis->item(r, 0)->setData(Qt::UserRole, row.id);
    }
    // selectRow also makes the first row current, and SelectedId goes by the current row, so
    // "Otvori" works at once.
    if (!rows.isEmpty())
        Popis->selectRow(0);
    return true;
}

int TInspekcijaPopisForm::SelectedId() const
{
    const int row = Popis->currentRow();
    // An empty table has current row -1; that and a row without a first cell both give -1, which
    // the callers' "> 0" tests rule out.
    return row >= 0 && Popis->item(row, 0) ? Popis->item(row, 0)->data(Qt::UserRole).toInt() : -1;
}

void TInspekcijaPopisForm::ChooseAndOpen(QWidget *owner)
{
    TInspekcijaPopisForm list(owner);
    LoadFormPosition(&list);
    if (!list.Reload())
        return;
    const bool chosen = list.exec() == QDialog::Accepted;
    // The position is kept after a cancelled choice too.
    SaveFormPosition(&list);
    if (chosen && list.SelectedId() > 0)
        TInspekcijaForm::OpenStored(owner, list.SelectedId());
}
