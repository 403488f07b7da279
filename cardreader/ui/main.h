#pragma once
#include "cardreader/core/pcscBinding.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class ReaderRoster;
class TReaderListThread;
class TReaderObject;

// The card-reader window: the attached readers, the log and the download of the card in the selected reader.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Without a binding the window loads the system's PC/SC library.
    explicit TMainForm(std::unique_ptr<PcscBinding> binding = nullptr, QWidget *parent = nullptr);
    ~TMainForm() override;

    // Where downloads are written; the program's folder unless a test says otherwise.
    void SetDownloadFolder(const QString &folder) { m_downloadFolder = folder; }
    // Shows the closing message of a download; a test may catch it instead.
    std::function<void(const QString &text, bool problem)> ShowMessage;

    void RefreshReaders();
    void UpdateDownloadButton();
    void ApplyLanguage();
    void AddLog(const QString &text);
    void BitBtn1Click();

    QComboBox *ReaderListBox = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QListWidget *LogBox = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *CitacLabela = nullptr;
    QAction *Action1 = nullptr;
    QAction *Action2 = nullptr;
    QAction *Action3 = nullptr;
    QAction *Action4 = nullptr;
    QAction *Action5 = nullptr;
    bool Croatian = true;

private:
    void BuildControls();
    void InitPcsc(bool loadLibrary);
    bool EstablishContext();
    void SyncReaderList();
    void ReaderStateChanged(TReaderObject *reader);
    TReaderObject *SelectedReader() const;

    std::unique_ptr<PcscBinding> m_binding;
    SCARDCONTEXT m_context = 0;
    bool m_hasContext = false;
    std::unique_ptr<ReaderRoster> m_roster;
    std::unique_ptr<TReaderListThread> m_listThread;
    QString m_downloadFolder;
};

extern TMainForm *MainForm;
