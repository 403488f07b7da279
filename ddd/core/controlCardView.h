#pragma once
// What the control-card viewer shows of a control-card download: the inspector's lines and the controls
// the card recorded, in the order they are stored on the card.
#include <QByteArrayView>
#include <QString>
#include <QStringList>

struct ControlCardView {
    QString refusal;      // why the file is not shown; empty when it is a control card
    QStringList info;     // label||value lines
    QStringList controls; // the rows of ParseControllerActivity
};

ControlCardView ReadControlCardView(QByteArrayView bytes);
