/*
 * Builds the About box and the program's multi-size icon. ProgramIcon registers the library's
 * resources and hands one picture per size to a PictureIconEngine. The constructor uses that icon
 * at 64 pixels and places it beside the version and licence texts. Below them sit a framed help
 * row, whose link opens the installed help page and reports failures through the given Prompter,
 * and an OK button that accepts the dialog.
 */
#include "controls/qt/CAboutDlg.h"

#include "QuorvaneVersion.h"
#include "controls/qt/CLinkLabel.h"
#include "controls/qt/PictureIconEngine.h"
#include "settings/qt/QtTranslation.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

// The resources of a static library are registered by hand, outside any namespace.
static void RegisterControlResources() {
    Q_INIT_RESOURCE(controls);
}

namespace qv {

namespace {
constexpr int kIconSize = 64;

CLinkLabel* MakeLink(const QString& text, const QString& target, QWidget* fontSource,
                     Prompter& prompter, const char* name, QWidget* parent) {
    auto* link = new CLinkLabel(parent);
    link->setObjectName(QString::fromLatin1(name));
    link->SetText(text);
    link->SetTarget(target);
    link->SetFontSource(fontSource);
    link->SetPrompter(&prompter);
    return link;
}
} // namespace

// The resources must be registered before the icon's ":/controls/..." paths can resolve.
QIcon CAboutDlg::ProgramIcon(std::initializer_list<int> sizes) {
    RegisterControlResources();
    std::vector<PictureIconEngine::Picture> pictures;
    // Each entry pairs a size with its resource path, so 32 gives ":/controls/icon/32.png". The
    // pixmap stays empty, so no file is read in this loop.
    for (const int size : sizes)
        pictures.push_back({size, QStringLiteral(":/controls/icon/%1.png").arg(size), QPixmap()});
    return QIcon(new PictureIconEngine(std::move(pictures)));
}

// Every widget is parented to the dialog or to the help box, and the two inner layouts are
// reparented when they are added. Qt's ownership therefore frees them all with the dialog.
CAboutDlg::CAboutDlg(const QString& helpPage, Prompter& prompter, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QtTr("About Quorvane"));
    // Removes the title bar's "What's This" button, which this dialog has no use for.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("programIcon"));
    // Asks the icon for the single 64 x 64 pixmap the label shows.
    icon->setPixmap(ProgramIcon().pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    // Translators: {1} is the program's version number, as in "1.4.0".
    auto* version = new QLabel(QtTrFormat("Quorvane - v{1}\n"
                                          "A personal almanac of birthdays, events and reminders.",
                                          {QString::fromLatin1(kQuorvaneVersion)}),
                               this);
    version->setObjectName(QStringLiteral("versionText"));
    version->setWordWrap(true);
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* licence = new QLabel(QtTr("Free software under the GNU General Public License, "
                                    "version 3 or later. It comes with no warranty."),
                               this);
    licence->setObjectName(QStringLiteral("licenceText"));
    licence->setWordWrap(true);
    licence->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The help part. The program has no pages on the web, so no web link is offered.
    auto* help = new QGroupBox(this);
    auto* helpIntro = new QLabel(QtTr("For Quorvane help:"), help);
    helpIntro->setObjectName(QStringLiteral("helpIntro"));
    // The intro label is the font source, so the link's text is painted in the same font as the
    // words before it.
    localHelp_ =
        MakeLink(QtTr("Quorvane Local Help"), helpPage, helpIntro, prompter, "localHelpLink", help);
    auto* helpLayout = new QHBoxLayout(help);
    helpLayout->addWidget(helpIntro);
    helpLayout->addSpacing(12);
    helpLayout->addWidget(localHelp_);
    helpLayout->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QtTr("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(version);
    texts->addWidget(licence);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(8);
    // The stretch factor 1 gives the text column all spare width, so the icon keeps its own size.
    top->addLayout(texts, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(6);
    layout->addWidget(help);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    // Fixes the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace qv
