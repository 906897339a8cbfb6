#include "controls/ProgramLinks.h"
#include "controls/qt/CAboutDlg.h"
#include "controls/qt/CLinkLabel.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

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
    void showsTheProgramAndItsThreeLinks() {
        test::MemorySettings settings;
        settings.Set("Config", "QuorvDir", "/home/ann/almanac/");
        test::ScriptedPrompter prompter;
        CAboutDlg about(settings, prompter);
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
        QStringList texts;
        for (const QLabel* label : about.findChildren<QLabel*>())
            texts << label->text();
        for (const char* text : {"For the latest Quorvane help:", "Or", "Questions?  Comments?"})
            QVERIFY2(texts.contains(QString::fromLatin1(text)), text);

        struct Link {
            CLinkLabel* label;
            const char* text;
            QString target;
        };
        const Link links[] = {
            {about.WebHelpLink(), "Quorvane Web Help",
             QStringLiteral("https://quorvane.example.org/help")},
            {about.LocalHelpLink(), "Quorvane Local Help",
             QStringLiteral("/home/ann/almanac/help/qvhelp.html")},
            {about.MailLink(), "Mail Quorvane",
             QStringLiteral("https://quorvane.example.org/contact")},
        };
        const QFont sourceFont = about.findChild<QLabel*>("helpIntro")->font();
        for (const Link& link : links) {
            QCOMPARE(link.label->Text(), QString::fromLatin1(link.text));
            QCOMPARE(link.label->Target(), link.target);
            QVERIFY(link.label->isVisible());
            QCOMPARE(link.label->sizeHint().height(), QFontMetrics(sourceFont).height());
        }
    }

    void theLocalHelpTargetFollowsTheDataDirectory_data() {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("target");
        QTest::newRow("with separator") << "/srv/quorv/"
                                        << "/srv/quorv/help/qvhelp.html";
        QTest::newRow("without separator") << "/srv/quorv"
                                           << "/srv/quorv/help/qvhelp.html";
        QTest::newRow("root") << "/"
                              << "/help/qvhelp.html";
        QTest::newRow("unset") << QString() << "help/qvhelp.html";
    }
    void theLocalHelpTargetFollowsTheDataDirectory() {
        QFETCH(QString, directory);
        QFETCH(QString, target);
        test::MemorySettings settings;
        if (!directory.isNull())
            settings.Set("Config", "QuorvDir", directory.toStdString());
        test::ScriptedPrompter prompter;
        CAboutDlg about(settings, prompter);
        QCOMPARE(about.LocalHelpLink()->Target(), target);
        QVERIFY(settings.writes.empty());
    }

    void localHelpOpensThePageOrTellsItIsMissing() {
        test::TempDir directory;
        test::MemorySettings settings;
        settings.Set("Config", "QuorvDir", directory.Path());
        test::ScriptedPrompter prompter;
        std::vector<QUrl> opened;
        const auto opener = [&opened](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        {
            CAboutDlg about(settings, prompter);
            about.LocalHelpLink()->SetOpener(opener);
            about.show();
            QTest::mouseClick(about.LocalHelpLink(), Qt::LeftButton, {}, QPoint(2, 2));
            QVERIFY(opened.empty());
            QCOMPARE(prompter.messages,
                     (std::vector<std::string>{
                         "Can't open default browser or file not found.\nTarget page was:" +
                         directory.Path() + "help/qvhelp.html"}));
        }
        QDir().mkpath(QString::fromStdString(directory.File("help")));
        directory.Write("help/qvhelp.html", "<html><body>Help</body></html>");
        CAboutDlg about(settings, prompter);
        about.LocalHelpLink()->SetOpener(opener);
        about.show();
        QTest::mouseClick(about.LocalHelpLink(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(opened.size(), size_t(1));
        QCOMPARE(opened[0],
                 QUrl::fromLocalFile(QString::fromStdString(directory.File("help/qvhelp.html"))));
        QCOMPARE(prompter.messages.size(), size_t(1));
    }

    void withNoDirectoryTheRelativePageIsLookedUpHere() {
        test::TempDir here;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(here.Path()));
        test::MemorySettings settings;
        test::ScriptedPrompter prompter;
        CAboutDlg about(settings, prompter);
        about.LocalHelpLink()->SetOpener([](const QUrl&) { return true; });
        about.show();
        QTest::mouseClick(about.LocalHelpLink(), Qt::LeftButton, {}, QPoint(2, 2));
        QDir::setCurrent(previous);
        QCOMPARE(prompter.messages,
                 (std::vector<std::string>{"Can't open default browser or file not found.\nTarget "
                                           "page was:help/qvhelp.html"}));
    }

    void okCloses() {
        test::MemorySettings settings;
        test::ScriptedPrompter prompter;
        CAboutDlg about(settings, prompter);
        about.show();
        auto* ok = about.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
