#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "controls/qt/DataFolderWatcher.h"
#include "dayview/qt/CQuorvaneView.h"
#include "dayview/qt/UpcomingDaysPanel.h"
#include "navigation/CalendarGrid.h"
#include "navigation/qt/CCalendarDlg.h"
#include "navigation/qt/CDayCell.h"
#include "navigation/qt/CQuorvBar.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"
#include "tests/support/qt/CliProcess.h"

#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include <memory>

using namespace qv;

namespace {

// Runs the real command-line tool on the almanac in `folder`, as another program would.
void RunCli(const QStringList& args, const test::TempDir& home) {
    QProcess cli;
    test::StartCli(cli, args, home);
    QVERIFY(cli.waitForFinished(20000));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
}

bool ListHolds(const QTreeWidget& list, const QString& text) {
    for (int top = 0; top < list.topLevelItemCount(); ++top)
        for (int child = 0; child < list.topLevelItem(top)->childCount(); ++child)
            if (list.topLevelItem(top)->child(child)->text(1).contains(text))
                return true;
    return false;
}

bool MarkedDay(const CCalendarDlg& calendar, int day) {
    for (int index = 0; index < CalendarGrid::kCells; ++index)
        if (calendar.Cell(index)->Day() == day)
            return calendar.Cell(index)->IsMarked();
    return false;
}

} // namespace

class LiveViewTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        data_ = std::make_unique<test::TempDir>();
        data_->Write("december.qrv", test::CrLfLines({"B12051950 Grandmother"}));
        data_->Write("remind.qrv", "");
        settings_ = std::make_unique<test::MemorySettings>();
        settings_->Set("Config", "QuorvDir", data_->Path());
        app_ = std::make_unique<CQuorvaneApp>(*settings_, prompter_, clock_);
        QVERIFY(app_->InitInstance());
    }
    void cleanup() {
        app_.reset();
        data_.reset();
    }

    // Another program adds entries: the open window shows them in the day, the upcoming days
    // and the calendar's marks without the user doing anything, also after the file it watched
    // was replaced by a rename (the way every data file is rewritten).
    void changesByAnotherProgramShowByThemselves() {
        CMainFrame& frame = *app_->MainFrame();
        frame.ShowUpcomingDays(true);
        QVERIFY(frame.QuorvBar()->ShowCalendar());
        CCalendarDlg* calendar = frame.QuorvBar()->Calendar();
        QVERIFY(calendar != nullptr);
        QVERIFY(!MarkedDay(*calendar, 15));
        const QString dir = QString::fromStdString(data_->Path());

        RunCli({"add", "birthday", "12/05/1980", "Cousin Lee", "--dir", dir}, home_);
        QTRY_VERIFY(app_->View()->toPlainText().contains(QStringLiteral("Cousin Lee")));
        QTRY_VERIFY(ListHolds(*frame.UpcomingDays()->List(), QStringLiteral("Cousin Lee")));

        RunCli({"add", "event", "12/15/2026", "Concert", "--dir", dir}, home_);
        QTRY_VERIFY(MarkedDay(*calendar, 15));
        QTRY_VERIFY(ListHolds(*frame.UpcomingDays()->List(), QStringLiteral("Concert")));

        // Written in place into the file that came by the rename.
        QFile month(QString::fromStdString(data_->File("december.qrv")));
        QVERIFY(month.open(QIODevice::Append));
        month.write("B12051990 Godchild\r\n");
        month.close();
        QTRY_VERIFY(app_->View()->toPlainText().contains(QStringLiteral("Godchild")));

        // A reminder file made again after it was removed is followed too.
        QVERIFY(QFile::remove(QString::fromStdString(data_->File("remind.qrv"))));
        data_->Write("remind.qrv", "");
        QSignalSpy settled(frame.FolderWatcher(), &DataFolderWatcher::changed);
        QTRY_VERIFY(settled.count() > 0);
        RunCli({"add", "reminder", "12/01", "--until", "12/31", "Write cards", "--dir", dir},
               home_);
        QTRY_VERIFY(app_->View()->toPlainText().contains(QStringLiteral("Write cards")));
        QVERIFY(prompter_.messages.empty());
        QVERIFY(prompter_.questions.empty());
    }

    // A change that leaves the shown day's text as it was keeps the caret, the selection and
    // the scroll position.
    void anUnchangedDayKeepsTheSelection() {
        CQuorvaneView& view = *app_->View();
        QTextCursor cursor(view.document()->findBlock(0));
        for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
            if (block.text().contains(QStringLiteral("Grandmother"))) {
                cursor = QTextCursor(block);
                cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            }
        QVERIFY(cursor.hasSelection());
        view.setTextCursor(cursor);
        const QString selected = view.textCursor().selectedText();
        // Numbers, not the cursor: a cursor on the document moves with every change of its text.
        const int anchor = view.textCursor().anchor();
        const int position = view.textCursor().position();

        QSignalSpy settled(app_->MainFrame()->FolderWatcher(), &DataFolderWatcher::changed);
        RunCli({"add", "birthday", "01/10/1970", "Someone in January", "--dir",
                QString::fromStdString(data_->Path())},
               home_);
        QTRY_VERIFY(settled.count() > 0);
        QCOMPARE(view.textCursor().selectedText(), selected);
        QCOMPARE(view.textCursor().anchor(), anchor);
        QCOMPARE(view.textCursor().position(), position);

        // A change of the day itself shows the new text.
        RunCli({"add", "birthday", "12/05/1985", "Cousin Lee", "--dir",
                QString::fromStdString(data_->Path())},
               home_);
        QTRY_VERIFY(view.toPlainText().contains(QStringLiteral("Cousin Lee")));
    }

    // Files that another program removes are not asked about on their own: the day stays as
    // it was shown until the user moves on.
    void aRemovedFileAsksNothingByItself() {
        QSignalSpy settled(app_->MainFrame()->FolderWatcher(), &DataFolderWatcher::changed);
        QVERIFY(QFile::remove(QString::fromStdString(data_->File("december.qrv"))));
        QTRY_VERIFY(settled.count() > 0);
        QVERIFY(app_->View()->toPlainText().contains(QStringLiteral("Grandmother")));
        QVERIFY(prompter_.questions.empty());
        QVERIFY(prompter_.messages.empty());
    }

private:
    std::unique_ptr<test::TempDir> data_;
    test::TempDir home_;
    std::unique_ptr<test::MemorySettings> settings_;
    test::ScriptedPrompter prompter_;
    test::FixedClock clock_{{2026, 12, 5}};
    std::unique_ptr<CQuorvaneApp> app_;
};

QTEST_MAIN(LiveViewTest)
#include "live_view_test.moc"
