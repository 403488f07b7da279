#pragma once
#include <QDialog>

class QLabel;

// "O programu": the version and the maker's links; shown from the menu and on every exit.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *makeLink(const QString &name, const QString &url, const QString &tag);
};

extern TAboutForm *AboutForm;
