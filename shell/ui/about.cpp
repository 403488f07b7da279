/*
 * Builds a fixed-size dialog in code: a clickable logo, the version, a centred grid of links, the
 * author lines and an OK button. The logo and the links both hand their address to
 * QDesktopServices, which opens it in the user's browser. The constructor does all the building
 * once; each later showing only places the dialog again, unless it comes back from being
 * minimised.
 */
#include "shell/ui/about.h"

#include "platform/ui/windowShow.h"
#include "shell/core/appInfo.h"
#include "shell/core/bgrColor.h"
#include "shell/ui/windowRegistry.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TAboutForm *AboutForm = nullptr;

namespace {

const char *const makerPage = "https://www.dravex.hr";
const char *const makerBlog = "https://blog.dravex.hr";
const char *const makerSocial = "https://www.facebook.com/dravex";

// The logo opens the maker's page.
class LogoLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Reacts to the release of the left button, so a right or middle click on the logo opens
    // nothing.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            QDesktopServices::openUrl(QUrl(QString::fromLatin1(makerPage)));
    }
};

} // namespace

TAboutForm::TAboutForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("O programu"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);

    auto *logo = new LogoLabel(AppTitle().toUpper(), this);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setAlignment(Qt::AlignCenter);
    logo->setCursor(Qt::PointingHandCursor);
    QFont logoFont = logo->font();
    logoFont.setPointSize(28);
    logoFont.setBold(true);
    logo->setFont(logoFont);
    QPalette logoPalette = logo->palette();
    // The number is in blue-green-red order: 0x8B4513 means blue 0x8B, green 0x45 and red 0x13, a
    // dark blue.
    logoPalette.setColor(QPalette::WindowText, bgrToColor(0x8B4513));
    logo->setPalette(logoPalette);
    layout->addWidget(logo);

    auto *version = new QLabel(QStringLiteral("v 1.12 (2023.1)"), this);
    version->setObjectName(QStringLiteral("VersionLabel"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);

    auto *links = new QGridLayout;
    links->setHorizontalSpacing(12);
    // Each entry becomes one grid row, with the tag right-aligned in column 0 and the link in
    // column 1. A new link needs only a new entry here.
    const struct {
        const char *name;
        const char *url;
        const char *tag;
    } rows[] = {
        {"Link1", makerPage, "HR"},
        {"Link2", makerBlog, "BLOG"},
        {"Link3", makerSocial, "facebook"},
    };
    int row = 0;
    for (const auto &r : rows) {
        auto *tagLabel = new QLabel(QString::fromLatin1(r.tag), this);
        QFont small = tagLabel->font();
        small.setPointSize(small.pointSize() - 1);
        tagLabel->setFont(small);
        links->addWidget(tagLabel, row, 0, Qt::AlignRight);
        links->addWidget(makeLink(QString::fromLatin1(r.name), QString::fromLatin1(r.url), QString()), row, 1);
        ++row;
    }
    // This label is a child of the dialog but sits in no layout. Without hide() it would appear
    // with the dialog, unplaced, over the other widgets.
    QLabel *hidden = makeLink(QStringLiteral("Link4"), QString::fromLatin1(makerPage), QString());
    hidden->hide();
    // Equal stretches on both sides keep the grid in the middle when the dialog is wider than the
    // links.
    auto *linksRow = new QHBoxLayout;
    linksRow->addStretch();
    linksRow->addLayout(links);
    linksRow->addStretch();
    layout->addLayout(linksRow);

    auto *author = new QLabel(QStringLiteral("Autor: razvojni tim Dravex"), this);
    auto *rights = new QLabel(QStringLiteral("Sva prava pridržana."), this);
    auto *phone = new QLabel(QStringLiteral("Kontakt: +385 1 000 0000"), this);
    for (QLabel *l : {author, rights, phone}) {
        l->setAlignment(Qt::AlignCenter);
        layout->addWidget(l);
    }

    auto *ok = new QPushButton(QStringLiteral("U redu"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    // The size hint is complete only once every widget is in the layout, so this comes last. The
    // width is at least 360 and the height is what the content needs: a hint of 300 x 280 gives
    // 360 x 280.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

void TAboutForm::showEvent(QShowEvent *event)
{
    // A dialog coming back from the taskbar keeps the place the user gave it.
    if (ui::restoredFromMinimized(event))
        return QDialog::showEvent(event);
    // Centred on the main window.
    if (QWidget *main = mainWindow(); main && main->isVisible())
        move(main->frameGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

QLabel *TAboutForm::makeLink(const QString &name, const QString &url, const QString &)
{
    // Both %1 marks take the same escaped address, so it is the target and the visible text at
    // once, and an & in it cannot break the markup.
    auto *label = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(url.toHtmlEscaped()), this);
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // QLabel does not open links by itself unless told to; it emits linkActivated, and this
    // handler opens the address.
    connect(label, &QLabel::linkActivated, this, [](const QString &link) { QDesktopServices::openUrl(QUrl(link)); });
    return label;
}
