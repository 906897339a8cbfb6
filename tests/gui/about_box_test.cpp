/*
 * Qt Test cases for the about dialog, each slot making its own CAboutDlg from a help-page path and
 * a scripted prompter, so no state passes between them. They check the program icon's sizes, the
 * texts and the single help link, the link's click and keyboard handling, and closing with OK. The
 * link's opener is replaced through SetOpener, so opening a page only records its URL. Messages
 * the dialog shows are collected by the prompter instead of appearing.
 */
#include "controls/ProgramLinks.h"
#include "controls/qt/CAboutDlg.h"
#include "controls/qt/CLinkLabel.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using namespace qv;

class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    // The program's icon answers each size with its nearest picture, never larger than asked.
    void theProgramIconServesEverySize() {
        // The icon is built from these five square pictures, and availableSizes must report
        // exactly those sizes.
        const QIcon icon = CAboutDlg::ProgramIcon({16, 24, 32, 48, 64});
        QCOMPARE(icon.availableSizes(),
                 QList<QSize>({{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
        struct Case {
            int asked;
            int given;
        };
        // Asking for 20 gives 20 rather than 24, because a pixmap is never larger than asked;
        // asking for 200 gives 64, the largest picture, which is not scaled up.
        for (const Case c :
             {Case{16, 16}, Case{20, 20}, Case{32, 32}, Case{64, 64}, Case{200, 64}}) {
            const QImage picture = icon.pixmap(c.asked, c.asked).toImage();
            QCOMPARE(picture.size(), QSize(c.given, c.given));
            // Drawn, not blank: the middle of the picture is opaque.
            QCOMPARE(qAlpha(picture.pixel(c.given / 2, c.given / 2)), 255);
        }
        // A disabled icon is the style's greyed form of the same picture.
        const QImage disabled = icon.pixmap(QSize(32, 32), QIcon::Disabled).toImage();
        QCOMPARE(disabled.size(), QSize(32, 32));
        QVERIFY(disabled != icon.pixmap(32, 32).toImage());
    }

    void showsTheProgramAndTheHelpLink() {
        test::ScriptedPrompter prompter;
        // Nothing is clicked here, so the path need not exist; only texts and the link target are
        // read.
        CAboutDlg about(QStringLiteral("/usr/share/quorvane/help/qvhelp.html"), prompter);
        about.show();

        QCOMPARE(about.windowTitle(), QStringLiteral("About Quorvane"));
        QVERIFY(about.findChild<QLabel*>("versionText")
                    ->text()
                    .startsWith(QStringLiteral("Quorvane - v1.0")));
        const QLabel* licence = about.findChild<QLabel*>("licenceText");
        QVERIFY(licence && licence->isVisible());
        QVERIFY(licence->text().contains(
            QStringLiteral("GNU General Public License, version 3 or later")));
        QVERIFY(!about.findChild<QLabel*>("programIcon")->pixmap().isNull());

        // The program has no pages on the web: the help page is the one link.
        const QList<CLinkLabel*> links = about.findChildren<CLinkLabel*>();
        QCOMPARE(links.size(), 1);
        // The one link found among the children must be the very widget that LocalHelpLink
        // returns.
        QCOMPARE(links[0], about.LocalHelpLink());
        QCOMPARE(about.LocalHelpLink()->Text(), QStringLiteral("Quorvane Local Help"));
        QCOMPARE(about.LocalHelpLink()->Target(),
                 QStringLiteral("/usr/share/quorvane/help/qvhelp.html"));
        QVERIFY(about.LocalHelpLink()->isVisible());
        const QFont sourceFont = about.findChild<QLabel*>("helpIntro")->font();
        // The link is as tall as one line of the helpIntro label's font, so it fits that text's
        // line height.
        QCOMPARE(about.LocalHelpLink()->sizeHint().height(), QFontMetrics(sourceFont).height());
    }

    void localHelpOpensThePageOrTellsItIsMissing() {
        test::TempDir directory;
        // Nothing is written yet, so the first click finds no page.
        const QString page = QString::fromStdString(directory.File("help/qvhelp.html"));
        test::ScriptedPrompter prompter;
        std::vector<QUrl> opened;
        const auto opener = [&opened](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        {
            // This dialog is destroyed at the end of the block, before the page is created.
            CAboutDlg about(page, prompter);
            about.LocalHelpLink()->SetOpener(opener);
            about.show();
            // The point (2, 2) lies inside the link; with no page, the opener is not called and
            // the prompter gets the message naming the full path.
            QTest::mouseClick(about.LocalHelpLink(), Qt::LeftButton, {}, QPoint(2, 2));
            QVERIFY(opened.empty());
            QCOMPARE(prompter.messages,
                     (std::vector<std::string>{
                         "Can't open default browser or file not found.\nTarget page was: " +
                         directory.Path() + "help/qvhelp.html"}));
        }
        // The help subdirectory is made before the page is written into it.
        QDir().mkpath(QString::fromStdString(directory.File("help")));
        directory.Write("help/qvhelp.html", "<html><body>Help</body></html>");
        CAboutDlg about(page, prompter);
        about.LocalHelpLink()->SetOpener(opener);
        about.show();
        QTest::mouseClick(about.LocalHelpLink(), Qt::LeftButton, {}, QPoint(2, 2));
        // Now the opener gets exactly one file URL for the page, and the message count stays at
        // the one from the first dialog.
        QCOMPARE(opened.size(), size_t(1));
        QCOMPARE(opened[0], QUrl::fromLocalFile(page));
        QCOMPARE(prompter.messages.size(), size_t(1));
    }

    // A keyboard user reaches the help link with Tab and opens it with Enter or Space; Enter on
    // the link does not close the box.
    void theHelpLinkIsReachedWithTabAndOpenedByKey() {
        test::TempDir directory;
        directory.Write("qvhelp.html", "<html><body>Help</body></html>");
        test::ScriptedPrompter prompter;
        std::vector<QUrl> opened;
        CAboutDlg about(QString::fromStdString(directory.File("qvhelp.html")), prompter);
        about.LocalHelpLink()->SetOpener([&opened](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        about.show();
        about.activateWindow();
        // Key clicks go to the focused widget, so the window must be active before tabbing.
        QVERIFY(QTest::qWaitForWindowActive(&about));
        auto* ok = about.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QWidget* reached = nullptr;
        // At most four Tabs are sent, each to the current focus widget (or to the dialog when
        // nothing has focus), stopping once the link has focus.
        for (int tabs = 0; tabs < 4 && reached != about.LocalHelpLink(); ++tabs) {
            QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                                   : &about,
                            Qt::Key_Tab);
            reached = QApplication::focusWidget();
        }
        QCOMPARE(reached, about.LocalHelpLink());
        QTest::keyClick(reached, Qt::Key_Return);
        QTest::keyClick(reached, Qt::Key_Space);
        // Return and Space each open the page once; the dialog stays visible, so Return on the
        // link does not trigger the OK button.
        QCOMPARE(opened.size(), std::size_t{2});
        QVERIFY(about.isVisible());
        QVERIFY(prompter.messages.empty());
        QTest::keyClick(reached, Qt::Key_Tab); // and on to OK again
        QCOMPARE(QApplication::focusWidget(), ok);
    }

    void okCloses() {
        test::ScriptedPrompter prompter;
        // The relative path is never opened in this case.
        CAboutDlg about(QStringLiteral("help/qvhelp.html"), prompter);
        about.show();
        auto* ok = about.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(!about.isVisible());
        // Clicking OK both hides the dialog and sets the Accepted result.
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
