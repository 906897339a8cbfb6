#include "QuorvaneVersion.h"
#include "controls/qt/CAboutDlg.h"
#include "controls/qt/CommandActions.h"
#include "dayview/qt/DayFindBar.h"
#include "dayview/qt/PrintModule.h"
#include "dayview/qt/UpcomingDaysPanel.h"
#include "editor/EntryEditorForm.h"
#include "editor/qt/CEntryEditorDlg.h"
#include "settings/DisplaySettings.h"
#include "settings/qt/COptionsDlg.h"
#include "settings/qt/QtChoosers.h"
#include "store/DataDirectory.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"
#include "text/Translation.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <string>

using namespace qv;

// The desktop program's texts come from the message catalog of the user's language. The catalog,
// tests/data/catalog/de.po, puts values in another order than the English, has a context of its
// own for a short word, a plural rule under which 21 takes the first form (as in Russian), an
// accelerator of its own and a table entry of the entry editor.
class TranslatedTextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const std::string folder = catalogs_.Path() + "de/LC_MESSAGES/";
        QVERIFY(QDir().mkpath(QString::fromStdString(folder)));
        QProcess msgfmt;
        msgfmt.start(QStringLiteral("msgfmt"),
                     {QStringLiteral("--check"), QStringLiteral("-o"),
                      QString::fromStdString(folder + "quorvane.mo"),
                      QStringLiteral(QUORVANE_TEST_DATA "/catalog/de.po")});
        QVERIFY(msgfmt.waitForFinished());
        QCOMPARE(msgfmt.exitCode(), 0);
        // The messages' language follows LANGUAGE in any locale but "C".
        qputenv("LC_ALL", "C.UTF-8");
        qputenv("LANGUAGE", "de");
        StartTranslations(catalogs_.Path());
        QCOMPARE(MessageLanguage(), std::string("de"));
    }

    void theControlsSpeakTheLanguage() {
        test::ScriptedPrompter prompter;
        CAboutDlg about(QStringLiteral("/nowhere/qvhelp.html"), prompter);
        QCOMPARE(about.windowTitle(), QStringLiteral("Über Quorvane"));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("versionText"))->text(),
                 QStringLiteral("Ein persönlicher Almanach, Version ") +
                     QString::fromLatin1(kQuorvaneVersion));

        CommandActions actions;
        QAction* newItem = actions.findChild<QAction*>(QStringLiteral("actionNewItem"));
        QCOMPARE(newItem->text(), QStringLiteral("&Neuer Eintrag"));
        QCOMPARE(newItem->toolTip(),
                 QStringLiteral("Neuer Eintrag oder den gewählten bearbeiten (Alt+E)"));
        // A message the catalog lacks stays English.
        QCOMPARE(actions.findChild<QAction*>(QStringLiteral("actionEditItem"))->text(),
                 QStringLiteral("&Edit Item"));
    }

    void theDayViewSpeaksTheLanguage() {
        QPlainTextEdit view;
        view.setPlainText(QStringLiteral("Anna's birthday"));
        DayFindBar bar(view);
        const QList<QLabel*> labels = bar.findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
            return label->text() == QStringLiteral("&Suchen:");
        }));
        QCOMPARE(bar.findChild<QToolButton*>(QStringLiteral("dayFindPrevious"))->text(),
                 QStringLiteral("Zurück"));
        // Not in the catalog: stays English.
        QCOMPARE(bar.findChild<QToolButton*>(QStringLiteral("dayFindNext"))->text(),
                 QStringLiteral("Next"));

        PrintModule missing("/nowhere/quorvane-print.so");
        QVERIFY(missing.Printer() == nullptr);
        QCOMPARE(missing.Problem(), std::string("Es gibt kein /nowhere/quorvane-print.so"));

        // The empty list's note takes the plural form the language's rule picks for the number.
        test::TempDir data;
        data.WriteEmptyAlmanac();
        const DataDirectory directory(data.Path());
        test::FixedClock clock{{2026, 12, 13}};
        UpcomingDaysPanel panel([&directory]() -> const DataDirectory& { return directory; }, clock,
                                {});
        QCOMPARE(panel.windowTitle(), QStringLiteral("Kommende Tage"));
        struct Case {
            int days;
            const char* note;
        };
        panel.show();
        for (const Case c : {Case{21, "In 21 Tag: nichts."}, Case{5, "In 5 Tagen: nichts."},
                             Case{11, "In 11 Tagen: nichts."}}) {
            panel.SetDayCount(c.days);
            const auto* list = panel.findChild<QTreeWidget*>(QStringLiteral("upcomingList"));
            QCOMPARE(list->topLevelItemCount(), 1);
            QCOMPARE(list->topLevelItem(0)->text(0), QString::fromUtf8(c.note));
        }
    }

    void theEditorAndTheOptionsSpeakTheLanguage() {
        test::TempDir data;
        data.WriteEmptyAlmanac();
        test::ScriptedPrompter prompter;
        test::FixedClock clock{{2026, 12, 13}};
        EntryEditorForm form{DataDirectory(data.Path()), prompter, clock};
        {
            CEntryEditorDlg editor(form, prompter);
            QCOMPARE(editor.windowTitle(), QStringLiteral("Quorvane-Editor"));
            const auto* month = editor.findChild<QLineEdit*>(QStringLiteral("birthdayMonth"));
            QCOMPARE(month->accessibleName(), QStringLiteral("Geburtstag, Monat"));
            QCOMPARE(
                editor.findChild<QLineEdit*>(QStringLiteral("birthdayYear"))->placeholderText(),
                QStringLiteral("JJJJ"));
        }

        test::MemorySettings settings;
        DisplaySettings display;
        display.faceName = "Serif";
        QtChoosers choosers;
        COptionsDlg options(display, settings, choosers, {});
        QCOMPARE(options.windowTitle(), QStringLiteral("Einstellungen"));
        // The change button's description puts the group's title and the font in the
        // language's own pattern.
        QCOMPARE(options.findChild<QPushButton*>(QStringLiteral("changeFontButton"))
                     ->accessibleDescription(),
                 QStringLiteral("Schrift – Serif"));
    }

private:
    test::TempDir catalogs_;
};

QTEST_MAIN(TranslatedTextsTest)
#include "translated_texts_test.moc"
