#pragma once
// The default handling of an error that escapes a window's handler: the user sees its message in an
// error box and the program goes on, as the windows' own failure handling expects.
#include <functional>
#include <QApplication>

// Runs call and returns its answer; an error it throws is shown (through platform/ui) and gives false.
bool RunReportingErrors(const std::function<bool()> &call);

class DravexApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;
};
