/*
 * Runs the main window: it sets up the PC/SC service, keeps the reader box in line with the
 * attached readers and reads a card when the button is pressed. The list thread triggers
 * RefreshReaders and the reader objects trigger ReaderStateChanged; both end in
 * UpdateDownloadButton, which decides the button's text and state. A click connects the reader,
 * runs the download through it, disconnects, saves and shows a summary. The binding is shared by
 * the roster, the watchers and the window, so it is created before them and goes last.
 */
#include "cardreader/ui/main.h"

#include "cardreader/core/cardDownload.h"
#include "cardreader/core/pcscRaw.h"
#include "cardreader/core/readerRoster.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

TMainForm *MainForm = nullptr;

namespace {

// Interface texts of one language as UTF-8. The tables below are filled by position, so a new
// field needs its text at the same place in both.
struct LanguageTexts {
    const char *label, *noReader, *ready, *insert, *reading;
    const char *action1, *action2, *action3, *action4, *action5;
    const char *data, *about, *language;
};

const LanguageTexts kCroatian = {"Čitač kartica:",
                                 "Nema spojenih čitača?",
                                 "Preuzmi podatke s kartice",
                                 "Umetnite tahografsku karticu",
                                 "Čitanje u tijeku...",
                                 "Postavke",
                                 "Izlazak",
                                 "Autor",
                                 "Hrvatski",
                                 "Engleski",
                                 "Podaci",
                                 "O programu",
                                 "Jezik"};
const LanguageTexts kEnglish = {"Card reader:",
                                "No card reader?",
                                "Read data from tachograph card",
                                "Insert tachograph card",
                                "Reading...",
                                "Settings",
                                "Exit",
                                "Author",
                                "Croatian",
                                "English",
                                "Data",
                                "About",
                                "Language"};

const char *const kServiceGone =
    "Usluga čitača kartica (pcscd) nije dostupna: čitači će se pojaviti kad se ponovno pokrene.";

// Sets a translated caption and keeps the menu's name with the action as a property.
void setAction(QAction *action, const char *caption, const char *category)
{
    action->setText(QString::fromUtf8(caption));
    action->setProperty("category", QString::fromUtf8(category));
}

} // namespace

TMainForm::TMainForm(std::unique_ptr<PcscBinding> binding, QWidget *parent)
    : QMainWindow(parent), m_binding(std::move(binding)), m_downloadFolder(QCoreApplication::applicationDirPath())
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Kartiva (Kartiva) - Velmora"));
    resize(455, 439);
    // The controls come first, because AddLog writes to LogBox during the steps that follow.
    BuildControls();
    // Held as a function object, so the message boxes can be replaced without touching the
    // download code.
    ShowMessage = [this](const QString &text, bool problem) {
        if (problem)
            QMessageBox::warning(this, windowTitle(), text);
        else
            QMessageBox::information(this, windowTitle(), text);
    };

    // Only a binding made here is loaded here; one passed in is used as it stands.
    const bool loadLibrary = !m_binding;
    if (loadLibrary)
        m_binding = std::make_unique<TPCSCRaw>();
    m_roster = std::make_unique<ReaderRoster>(*m_binding, [this](const QString &line) { AddLog(line); });
    connect(m_roster.get(), &ReaderRoster::readerChanged, this, &TMainForm::ReaderStateChanged);
    InitPcsc(loadLibrary);
    // Fills the reader box before the list thread starts, so the window does not depend on a first
    // change to show the readers already attached.
    RefreshReaders();

    m_listThread = std::make_unique<TReaderListThread>(*m_binding);
    connect(m_listThread.get(), &TReaderListThread::readersChanged, this, &TMainForm::RefreshReaders,
            Qt::QueuedConnection);
    // Set before the start, since the thread reads this plain flag as it begins to run.
    m_listThread->SetServiceSeenUp(m_hasContext);
    m_listThread->start();
}

// Takes things down against the order of their use: threads first, then readers, the window's
// context, and the binding at the end. The roster and the list thread hold references to the
// binding, so they must be gone before it is.
TMainForm::~TMainForm()
{
    // Every watcher is woken on its own context first, so that they all stop together.
    m_listThread->RequestStop();
    for (TReaderObject *reader : m_roster->Readers())
        reader->RequestStop();
    m_listThread->StopAndWait();
    m_listThread->disconnect(this);
    // Freeing a reader object drops the reports still queued for it.
    m_roster->disconnect(this);
    m_roster->Clear();
    if (m_hasContext) {
        m_binding->Cancel(m_context);
        m_binding->ReleaseContext(m_context);
    }
    m_listThread.reset();
    m_roster.reset();
    // Only TPCSCRaw has a library to close. By now the watchers have ended and the window's
    // context is released, so nothing calls into it any more.
    if (auto *raw = dynamic_cast<TPCSCRaw *>(m_binding.get()))
        raw->Unload();
    m_binding.reset();
}

void TMainForm::BuildControls()
{
    QMenu *dataMenu = menuBar()->addMenu(QStringLiteral("Podaci"));
    Action1 = dataMenu->addAction(QString());
    Action1->setObjectName(QStringLiteral("Action1"));
    Action1->setVisible(false);
    dataMenu->addSeparator();
    Action2 = dataMenu->addAction(QString());
    Action2->setObjectName(QStringLiteral("Action2"));
    Action2->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    connect(Action2, &QAction::triggered, this, &QWidget::close);

    QMenu *aboutMenu = menuBar()->addMenu(QStringLiteral("O programu"));
    QMenu *languageMenu = aboutMenu->addMenu(QStringLiteral("Jezik"));
    Action4 = languageMenu->addAction(QString());
    Action4->setObjectName(QStringLiteral("Action4"));
    Action5 = languageMenu->addAction(QString());
    Action5->setObjectName(QStringLiteral("Action5"));
    aboutMenu->addSeparator();
    Action3 = aboutMenu->addAction(QString());
    Action3->setObjectName(QStringLiteral("Action3"));
    Action3->setEnabled(false);
    // The flag has to change before ApplyLanguage, which picks its table by it.
    connect(Action4, &QAction::triggered, this, [this] {
        Croatian = true;
        ApplyLanguage();
    });
    connect(Action5, &QAction::triggered, this, [this] {
        Croatian = false;
        ApplyLanguage();
    });

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *readerRow = new QHBoxLayout;
    CitacLabela = new QLabel(central);
    CitacLabela->setObjectName(QStringLiteral("CitacLabela"));
    CitacLabela->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ReaderListBox = new QComboBox(central);
    ReaderListBox->setObjectName(QStringLiteral("ReaderListBox"));
    readerRow->addWidget(CitacLabela);
    readerRow->addWidget(ReaderListBox, 1);
    layout->addLayout(readerRow);

    BitBtn1 = new QPushButton(central);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setFixedSize(368, 58);
    QFont buttonFont = BitBtn1->font();
    buttonFont.setBold(true);
    buttonFont.setPixelSize(16);
    BitBtn1->setFont(buttonFont);
    BitBtn1->setEnabled(false);
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    connect(BitBtn1, &QPushButton::clicked, this, &TMainForm::BitBtn1Click);
    // activated comes only from a choice by the user. Changes made by the program are followed by
    // UpdateDownloadButton in RefreshReaders instead.
    connect(ReaderListBox, &QComboBox::activated, this, &TMainForm::UpdateDownloadButton);

    auto *panel = new QFrame(central);
    panel->setObjectName(QStringLiteral("Panel8"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setMinimumHeight(268);
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::ToolTipBase);
    auto *panelLayout = new QVBoxLayout(panel);
    LogBox = new QListWidget(panel);
    LogBox->setObjectName(QStringLiteral("LogBox"));
    // The download logs long lines by the hundred: one line height spares measuring each of them.
    LogBox->setUniformItemSizes(true);
    Edit1 = new QLineEdit(panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFrame(false);
    Edit1->setReadOnly(true);
    QFont editFont = Edit1->font();
    editFont.setBold(true);
    Edit1->setFont(editFont);
    panelLayout->addWidget(LogBox, 1);
    panelLayout->addWidget(Edit1);
    layout->addWidget(panel, 1);
    setCentralWidget(central);

    // This reaches SelectedReader before m_roster exists. It works because the reader box is still
    // empty, so the index is -1 and the roster is not touched; adding items above this line would
    // break that.
    ApplyLanguage();
    BitBtn1->setText(QString::fromUtf8(kCroatian.insert));
}

void TMainForm::InitPcsc(bool loadLibrary)
{
    bool loaded = true;
    // The cast holds because the constructor passes true only after creating the TPCSCRaw itself.
    if (loadLibrary)
        loaded = static_cast<TPCSCRaw *>(m_binding.get())->Load() == 0;
    AddLog(loaded ? QStringLiteral("Winscard.dll successfully loaded.")
                  : QStringLiteral("Cannot access Winscard.dll."));
    // Tried even without the library: the binding then answers kPcscNotLoaded, the log shows
    // 80100001 and (SCARD_F_INTERNAL_ERROR)., and the lines below add what the user can do.
    if (EstablishContext())
        return;
    if (!loaded)
        AddLog(QStringLiteral("Biblioteka PC/SC (%1) nije pronađena: instalirajte paket libpcsclite1.")
                   .arg(QLatin1String(kPcscLibraryName)));
    else
        AddLog(QString::fromUtf8(kServiceGone));
}

bool TMainForm::EstablishContext()
{
    // A local receives the context, so m_context changes only on success and stays paired with
    // m_hasContext.
    SCARDCONTEXT context = 0;
    const LONG result = m_binding->EstablishContext(SCARD_SCOPE_SYSTEM, &context);
    if (result == SCARD_S_SUCCESS) {
        m_context = context;
        m_hasContext = true;
        AddLog(QStringLiteral("SCardEstablishContext succeeded."));
        return true;
    }
    AddLog(QStringLiteral("SCardEstablishContext failed with error code %1 ").arg(PcscCodeHex(result)));
    AddLog(QStringLiteral("(") + PcscErrorName(result) + QStringLiteral(")."));
    return false;
}

void TMainForm::AddLog(const QString &text)
{
    LogBox->addItem(text);
    // During a download the updates are off and scrolling for each line is skipped; BitBtn1Click
    // scrolls once afterwards.
    if (LogBox->updatesEnabled())
        LogBox->scrollToBottom();
}

TReaderObject *TMainForm::SelectedReader() const
{
    // Without a selection the roster is not asked. Otherwise the reader is looked up by name each
    // time, so no pointer is kept that a later Sync could delete; the result may be null.
    if (ReaderListBox->currentIndex() < 0)
        return nullptr;
    return m_roster->Find(ReaderListBox->currentText());
}

void TMainForm::SyncReaderList()
{
    // Remembered by name, since the box is cleared below and the indexes may shift.
    const QString selected = ReaderListBox->currentText();
    // The watchers call again once the service is back: the window then takes a new context of its own.
    if (!m_hasContext && static_cast<quint32>(m_binding->EstablishContext(SCARD_SCOPE_SYSTEM, &m_context)) == 0) {
        m_hasContext = true;
        AddLog(QStringLiteral("SCardEstablishContext succeeded."));
    }
    if (m_hasContext) {
        // A stopped service takes its readers with it; once it is back they come again as new readers.
        m_roster->Sync(m_context);
        // The context outlived its service. The failed listing has already emptied the roster, so
        // with a new context the second Sync creates the readers afresh; without one, m_hasContext
        // stays false and a later call tries again.
        if (PcscServiceGone(m_roster->LastListResult())) {
            m_binding->ReleaseContext(m_context);
            m_hasContext = false;
            if (EstablishContext())
                m_roster->Sync(m_context);
            else
                AddLog(QString::fromUtf8(kServiceGone));
        }
    }
    // Keeps the clearing and refilling from sending selection signals for states in between.
    QSignalBlocker blocker(ReaderListBox);
    ReaderListBox->clear();
    for (TReaderObject *reader : m_roster->Readers())
        ReaderListBox->addItem(reader->ReaderName());
    // Keeps the selected reader if it is still there, otherwise takes the first, or -1 for an
    // empty box. With A and B listed and B selected, losing A moves B to index 0 and keeps it;
    // losing B selects A.
    const int kept = selected.isEmpty() ? -1 : ReaderListBox->findText(selected, Qt::MatchExactly);
    ReaderListBox->setCurrentIndex(kept >= 0 ? kept : (ReaderListBox->count() > 0 ? 0 : -1));
}

// Called once by the constructor and then for each readersChanged signal. The button is updated
// second, because it depends on the selection SyncReaderList leaves.
void TMainForm::RefreshReaders()
{
    SyncReaderList();
    UpdateDownloadButton();
}

// Runs for any reader in the roster, not just the selected one; UpdateDownloadButton then looks at
// the selection alone.
void TMainForm::ReaderStateChanged(TReaderObject *reader)
{
    AddLog(QStringLiteral("Card State changed in ") + reader->ReaderName() + QStringLiteral(" to "));
    AddLog(ReaderStateWord(reader->StateCode()));
    ReaderListBox->update();
    UpdateDownloadButton();
}

void TMainForm::UpdateDownloadButton()
{
    const LanguageTexts &texts = Croatian ? kCroatian : kEnglish;
    // Starts from the case without a reader, so the early return below leaves the button disabled
    // with the right text.
    BitBtn1->setText(QString::fromUtf8(texts.noReader));
    BitBtn1->setEnabled(false);
    TReaderObject *reader = SelectedReader();
    if (!reader)
        return;
    // Exclusive, shared and available count as ready; a bad card, no card or an unknown state asks
    // for a card.
    const bool ready = IsCardReady(reader->StateCode());
    BitBtn1->setEnabled(ready);
    BitBtn1->setText(QString::fromUtf8(ready ? texts.ready : texts.insert));
}

void TMainForm::ApplyLanguage()
{
    // Ends with UpdateDownloadButton because the button's text depends on the reader's state as
    // well as on the language.
    const LanguageTexts &texts = Croatian ? kCroatian : kEnglish;
    CitacLabela->setText(QString::fromUtf8(texts.label));
    setAction(Action1, texts.action1, texts.data);
    setAction(Action2, texts.action2, texts.data);
    setAction(Action3, texts.action3, texts.about);
    setAction(Action4, texts.action4, texts.language);
    setAction(Action5, texts.action5, texts.language);
    UpdateDownloadButton();
}

void TMainForm::BitBtn1Click()
{
    Edit1->clear();
    TReaderObject *reader = SelectedReader();
    // Nothing but the name field has changed yet, so this exit needs no finish.
    if (!reader)
        return;
    QElapsedTimer timer;
    timer.start();
    // Stops repainting while the download adds its lines, and makes AddLog skip its scrolling.
    LogBox->setUpdatesEnabled(false);
    const QString caption = BitBtn1->text();
    BitBtn1->setEnabled(false);
    BitBtn1->setText(QString::fromUtf8(Croatian ? kCroatian.reading : kEnglish.reading));
    // Undoes the changes made to the log and button for the run. Each exit from here on has to
    // call it, or the log would stay frozen. UpdateDownloadButton comes last, so the button
    // follows the card's present state.
    const auto finish = [this, caption] {
        LogBox->setUpdatesEnabled(true);
        // The lines of the run were added unseen: show the last of them.
        LogBox->scrollToBottom();
        BitBtn1->setText(caption);
        UpdateDownloadButton();
    };

    // The download knows neither the reader nor the window: it sends commands through the first
    // function and logs through the second. The folder is the program's own, as set in the
    // constructor.
    DriverCardDownload download(
        [reader](const QByteArray &command, QByteArray &reply) { return reader->Transmit(command, reply); },
        [this](const QString &line) { AddLog(line); }, m_downloadFolder);
    DownloadOutcome outcome;
    bool read = false;
    // Checked again, as the selected reader's state decides here and not the button. If no card is
    // ready, read stays false, nothing is saved and the box shows the text for a missing card.
    if (IsCardReady(reader->StateCode())) {
        if (!reader->IsConnected()) {
            const LONG result = reader->Connect(m_context, SCARD_SHARE_SHARED);
            if (result != SCARD_S_SUCCESS) {
                AddLog(QStringLiteral("SCardConnect failed with error code %1 ").arg(PcscCodeHex(result)));
                AddLog(QStringLiteral("(") + PcscErrorName(result) + QStringLiteral(")."));
                finish();
                return;
            }
            AddLog(QStringLiteral("SCardConnect succeeded."));
        }
        // This text comes from the watcher's last report with an ATR, not from the connection just
        // opened.
        AddLog(QStringLiteral("ATR = ") + reader->AtrText());
        outcome = download.Read(QDateTime::currentDateTime());
        read = true;
        // The card is let go before the data is saved. A failing disconnect is only logged and
        // does not change the outcome.
        const LONG result = reader->Disconnect();
        if (result == SCARD_S_SUCCESS) {
            AddLog(QStringLiteral("SCardDisconnect succeeded."));
        } else {
            AddLog(QStringLiteral("SCardDisconnect failed with error code %1 ").arg(PcscCodeHex(result)));
            AddLog(QStringLiteral("(") + PcscErrorName(result) + QStringLiteral(")."));
        }
    }
    // Switched on before the box appears, so the finished log can be seen behind it; finish does
    // the same again for the exit after a failed connect.
    LogBox->setUpdatesEnabled(true);
    LogBox->scrollToBottom();
    // Taken before Save and the message box, so the time shown covers connecting, reading and
    // disconnecting only.
    const qint64 elapsed = timer.elapsed();

    // Trimmed for the test alone, so a number made of blanks counts as missing; the summary shows
    // it untrimmed.
    const QString cardNumber = outcome.cardNumber.trimmed();
    const QString summary =
        read && outcome.result != DownloadOutcome::Result::CardLost && !cardNumber.isEmpty()
            ? QStringLiteral("Kartica: ") + outcome.cardNumber + QStringLiteral("\nVozac: ") + outcome.holder
            : QStringLiteral("Nije umetnuta kartica vozača!");
    // Comes before the tests below, since the name field, the kind of box and its first lines all
    // go by outcome.result.
    if (read)
        download.Save(outcome);
    // Only a download saved under its own name gets its name shown.
    if (outcome.result == DownloadOutcome::Result::Saved)
        Edit1->setText(outcome.name);
    // A run that read nothing is no problem in this sense and gets the plain information box.
    const bool problem = read && outcome.result != DownloadOutcome::Result::Saved;
    // A problem names where the data went itself: the box then leads with it in place of the path and the name.
    const QString head = problem ? outcome.problem + QStringLiteral("\n")
                                 : QDir::toNativeSeparators(outcome.savedPath) + QStringLiteral("\n") + Edit1->text();
    // The box shows the heading, the summary, a blank line and the time, for instance "Obrada:
    // 5230ms" for 5.23 seconds.
    const QString text = head + QStringLiteral("\n") + summary + QStringLiteral("\n\n") + QStringLiteral("Obrada: ")
                         + QString::number(elapsed) + QStringLiteral("ms");
    ShowMessage(text, problem);
    finish();
}
