#pragma once
// Makes the database refuse inserts (or updates) into one table while the guard lives: a trigger raises an exception,
// so a save fails half-way exactly as a real database error would. The trigger and its exception go with the guard.
//
//     InjectedFailure refuse(*DataModule1, "KVOZILO");            // every insert into KVOZILO fails
//     InjectedFailure some(*DataModule1, "VOZILO", "NEW.IDVOZ > 2"); // only the rows the condition picks
//     InjectedFailure late(*DataModule1, "DUNOS", QString(), "no", InjectedFailure::OnUpdate); // updates fail
#include <QString>

class TDataModule1;

class InjectedFailure {
public:
    enum Event { OnInsert, OnUpdate };

    InjectedFailure(TDataModule1 &module, const QString &table, const QString &condition = QString(),
                    const QString &message = QStringLiteral("injected failure"), Event event = OnInsert);
    ~InjectedFailure();
    InjectedFailure(const InjectedFailure &) = delete;
    InjectedFailure &operator=(const InjectedFailure &) = delete;

private:
    TDataModule1 &module_;
    QString trigger_;
    QString exception_;
};
