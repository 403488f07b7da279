#pragma once
#include <QString>

#include "shell/core/startupPlan.h"

class QWidget;

// Creates one of the long-lived objects of the start-up and puts it into the registry (with its
// global name set). A window not built yet is a placeholder of its class.
void CreateLongLived(const CreationStep &step);

// A window created on demand with its owner (manual entry, attestation, ...). Placeholders free
// themselves when closed.
QWidget *CreateOnDemand(const QString &className, QWidget *owner);
