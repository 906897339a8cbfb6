#include "app/qt/CMainFrame.h"
#include "app/qt/CQuorvaneApp.h"
#include "controls/qt/LockWaitDialog.h"
#include "dayview/qt/CQuorvaneView.h"
#include "editor/qt/CEntryEditorDlg.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"
#include "tests/support/qt/ModalWatch.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qv;

namespace {

const std::string kSeptember = test::CrLfLines({
    "B08151940 Uncle Bob",
    "B09011950 Grandmother",
    "B09011950Cand her sister",
    "B09012001 Tim",
    "S09011990 Snow in town",
});

// Another program writing to the almanac: a process of its own holding the data folder's lock
// until it is released, and at most a few seconds, so that a window that waits for the lock in
// flock fails the test instead of hanging it. Before it lets go it adds its lines to the files
// it was given, as an import would.
struct Appended {
    std::string path;
    std::string bytes;
};
class OtherWriter {
public:
    OtherWriter(const std::string& folder, const std::vector<Appended>& appends) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) { // only async-signal-safe calls from here on
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                ::_exit(1);
            const char locked = 'L';
            if (::write(ready[1], &locked, 1) != 1)
                ::_exit(1);
            pollfd until{release[0], POLLIN, 0};
            ::poll(&until, 1, kLongestHoldMilliseconds);
            for (const Appended& append : appends) {
                const int file = ::open(append.path.c_str(), O_WRONLY | O_APPEND);
                if (file < 0 || ::write(file, append.bytes.data(), append.bytes.size()) !=
                                    static_cast<ssize_t>(append.bytes.size()))
                    ::_exit(1);
                ::close(file);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        char locked = 0;
        held_ = pid_ > 0 && ::read(ready[0], &locked, 1) == 1 && locked == 'L';
        ::close(ready[0]);
        releaseFd_ = release[1];
    }
    ~OtherWriter() { Release(); }
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;

    bool Held() const { return held_; }
    // Lets go of the lock once its lines are written (the process ends).
    void Release() {
        if (releaseFd_ >= 0)
            ::close(releaseFd_);
        releaseFd_ = -1;
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    static constexpr int kLongestHoldMilliseconds = 4000;

private:
    pid_t pid_ = -1;
    int releaseFd_ = -1;
    bool held_ = false;
};

// The desktop program's changes that write a data file.
enum class Change { EditorOk, EditorApply, DeleteItem, Undo };

} // namespace

class LockWaitTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { Stop(); }

    // While another program holds the data folder's lock, a change waits with the window alive
    // and nothing written; once the lock is free it lands exactly as it does without a wait,
    // with the same step to undo. Cancel gives the change up with nothing written and the
    // editor still holding what was typed, and the same press succeeds later.
    void aChangeWaitsForAnotherProgramsLockWithTheWindowAlive_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("editor OK, lock released") << Change::EditorOk << false;
        QTest::newRow("editor OK, cancelled") << Change::EditorOk << true;
        QTest::newRow("editor Apply, lock released") << Change::EditorApply << false;
        QTest::newRow("editor Apply, cancelled, then OK") << Change::EditorApply << true;
        QTest::newRow("Delete Item, lock released") << Change::DeleteItem << false;
        QTest::newRow("Delete Item, cancelled") << Change::DeleteItem << true;
        QTest::newRow("Undo, lock released") << Change::Undo << false;
        QTest::newRow("Undo, cancelled") << Change::Undo << true;
    }
    void aChangeWaitsForAnotherProgramsLockWithTheWindowAlive() {
        QFETCH(Change, change);
        QFETCH(bool, cancel);

        // The same change without a wait, the other program's lines written just before it.
        Start();
        Prepare(change);
        for (const Appended& append : OthersLines(change))
            AppendTo(append);
        Make(change, false);
        const std::string expected = data_->Read("september.qrv");
        const std::string expectedReminders = data_->Read("remind.qrv");
        const QString expectedUndo = Action("actionUndo")->text();
        QVERIFY(expected != kSeptember || change == Change::Undo);
        TakeBack(change);
        const std::string expectedTakenBack = data_->Read("september.qrv");
        const std::string expectedRemindersTakenBack = data_->Read("remind.qrv");
        Stop();

        Start();
        Prepare(change);
        const std::string before = data_->Read("september.qrv");
        other_ = std::make_unique<OtherWriter>(data_->Path(), OthersLines(change));
        QVERIFY(other_->Held());

        bool waited = false;
        bool unchangedWhileWaiting = false;
        QPointer<QTimer> watch = test::WhenModalOpens<LockWaitDialog>([&](LockWaitDialog& dialog) {
            // This runs from a timer of the window's event loop while the change waits: the
            // main thread is not stuck in flock. The dialog keeps trying meanwhile.
            waited = dialog.isVisible();
            QTest::qWait(3 * LockWaitDialog::kRetryMilliseconds);
            unchangedWhileWaiting = dialog.isVisible() && data_->Read("september.qrv") == before &&
                                    !data_->Exists("Temp.fil");
            if (cancel)
                QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
            else
                other_->Release();
        });
        // No message comes up: a cancelled wait is no error.
        QString message;
        QPointer<QTimer> messages = test::WhenModalOpens<QMessageBox>([&](QMessageBox& box) {
            message = box.text();
            box.close();
        });
        Make(change, cancel);
        delete watch.data();
        delete messages.data();

        QVERIFY(waited);
        QVERIFY(unchangedWhileWaiting);
        QCOMPARE(message, QString());
        QVERIFY(prompter_->messages.empty());
        QCOMPARE(data_->Read("september.qrv"), expected);
        QCOMPARE(data_->Read("remind.qrv"), expectedReminders);
        QVERIFY(!data_->Exists("Temp.fil"));
        // The step to undo is this change alone: taking it back keeps the other program's lines.
        QCOMPARE(Action("actionUndo")->text(), expectedUndo);
        TakeBack(change);
        QCOMPARE(data_->Read("september.qrv"), expectedTakenBack);
        QCOMPARE(data_->Read("remind.qrv"), expectedRemindersTakenBack);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

private:
    void Start() {
        data_ = std::make_unique<test::TempDir>();
        data_->Write("september.qrv", kSeptember);
        data_->Write("remind.qrv", "");
        settings_ = std::make_unique<test::MemorySettings>();
        settings_->Set("Config", "QuorvDir", data_->Path());
        prompter_ = std::make_unique<test::ScriptedPrompter>();
        app_ = std::make_unique<CQuorvaneApp>(*settings_, *prompter_, clock_);
        QVERIFY(app_->InitInstance());
        app_->Display().confirmDelete = false;
    }
    void Stop() {
        other_.reset();
        app_.reset();
        data_.reset();
    }

    QAction* Action(const char* name) { return app_->MainFrame()->findChild<QAction*>(name); }

    void SelectLineWith(const QString& text) {
        CQuorvaneView* view = app_->View();
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
            if (!block.text().contains(text))
                continue;
            QTextCursor cursor(block);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            view->setTextCursor(cursor);
            return;
        }
        QFAIL("no such line");
    }

    // What the other program adds while the change waits: a reminder, and a birthday in the
    // month the change rewrites (not before an undo, which would then be refused, rightly).
    std::vector<Appended> OthersLines(Change change) const {
        std::vector<Appended> lines = {{data_->File("remind.qrv"), "R0901     Other program\r\n"}};
        if (change != Change::Undo)
            lines.push_back({data_->File("september.qrv"), "B09151960 Other program\r\n"});
        return lines;
    }
    void AppendTo(const Appended& append) const {
        const std::string name = append.path.substr(data_->Path().size());
        data_->Write(name, data_->Read(name) + append.bytes);
    }
    // Takes the change back: Undo, or Redo after an undo.
    void TakeBack(Change change) {
        Action(change == Change::Undo ? "actionRedo" : "actionUndo")->trigger();
    }

    // What comes before the change: Undo needs a step to take back.
    void Prepare(Change change) {
        if (change != Change::Undo)
            return;
        SelectLineWith(QStringLiteral("Tim"));
        Action("actionDeleteItem")->trigger();
        QVERIFY(data_->Read("september.qrv") != kSeptember);
    }

    // Makes the change as the user does. With `cancel` the wait for the lock has been given up
    // at the first press: nothing is written, the editor keeps the text, and once the other
    // program is done the same press (OK after a cancelled Apply) makes the change.
    void Make(Change change, bool cancel) {
        const std::string before = data_->Read("september.qrv");
        if (change == Change::EditorOk || change == Change::EditorApply) {
            bool seen = false;
            test::WhenModalOpens<CEntryEditorDlg>(
                [&](CEntryEditorDlg& editor) {
                    QTest::keyClicks(editor.TextBox(), QStringLiteral("Ann"));
                    QTest::mouseClick(change == Change::EditorOk ? editor.OkButton()
                                                                 : editor.ApplyButton(),
                                      Qt::LeftButton);
                    if (cancel) {
                        QVERIFY(editor.isVisible());
                        QCOMPARE(editor.TextBox()->toPlainText(), QStringLiteral("Ann"));
                        QCOMPARE(data_->Read("september.qrv"), before);
                        other_->Release();
                        QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
                    }
                    if (editor.isVisible()) // Apply saved and left it open for the next entry
                        QTest::mouseClick(editor.CancelButton(), Qt::LeftButton);
                },
                &seen);
            Action("actionNewItem")->trigger(); // nothing selected: a new birthday on 09/01
            QVERIFY(seen);
            return;
        }
        if (change == Change::DeleteItem)
            SelectLineWith(QStringLiteral("Grandmother"));
        QAction* action = Action(change == Change::Undo ? "actionUndo" : "actionDeleteItem");
        action->trigger();
        if (!cancel)
            return;
        QCOMPARE(data_->Read("september.qrv"), before);
        other_->Release();
        if (change == Change::DeleteItem)
            SelectLineWith(QStringLiteral("Grandmother"));
        action->trigger();
    }

    test::FixedClock clock_{{2025, 9, 1}};
    std::unique_ptr<test::TempDir> data_;
    std::unique_ptr<test::MemorySettings> settings_;
    std::unique_ptr<test::ScriptedPrompter> prompter_;
    std::unique_ptr<CQuorvaneApp> app_;
    std::unique_ptr<OtherWriter> other_;
};

QTEST_MAIN(LockWaitTest)
#include "lock_wait_test.moc"
