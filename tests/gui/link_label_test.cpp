/*
 * Checks a clickable link label that turns its target into a URL, passes it to an injected opener,
 * and reports failures through a scripted prompter with a Stop icon. Each test builds a Fixture: a
 * shown window with the label and a larger-font source label. The Fixture records every URL the
 * opener receives and lets the test choose the opener's answer. Click presses the left button at a
 * point inside the label, so it relies on the label being laid out at its size hint first.
 */
#include "controls/qt/CLinkLabel.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDoubles.h"

#include <QLabel>
#include <QTest>
#include <QUrl>

using namespace qv;

namespace {
// Every failure message is this text followed by the target exactly as set. kNoBrowser is appended
// only when the URL reached the opener and the opener answered false.
const std::string kFailure = "Can't open default browser or file not found.\nTarget page was: ";
// Told when the target was fine but no program on the desktop took it.
const std::string kNoBrowser = "\nNo program on this computer opens it: install a web browser "
                               "and the Debian package xdg-utils (which provides xdg-open).";

// A label in a window, with a font source, scripted messages and a recording opener.
struct Fixture {
    // The source font gets a 24-pixel size so that its metrics differ from the label's own font,
    // which the size-hint test relies on.
    Fixture() {
        source = new QLabel(QStringLiteral("source"), &window);
        QFont large = source->font();
        large.setPixelSize(24);
        source->setFont(large);
        label = new CLinkLabel(&window);
        label->SetText(QStringLiteral("Quorvane Web Help"));
        label->SetFontSource(source);
        label->SetPrompter(&prompter);
        // The opener reads openerAnswer at click time, not at construction, so a test may change
        // it after building the Fixture.
        label->SetOpener([this](const QUrl& url) {
            opened.push_back(url);
            return openerAnswer;
        });
        label->move(0, 40);
        // The label is sized to its own hint, so the click point (3, 3) is inside only as long as
        // the hint is at least that large.
        label->resize(label->sizeHint());
        window.resize(400, 100);
        window.show();
    }
    void Click() const { QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(3, 3)); }

    QWidget window;
    QLabel* source = nullptr;
    CLinkLabel* label = nullptr;
    test::ScriptedPrompter prompter;
    std::vector<QUrl> opened;
    bool openerAnswer = true;
};
} // namespace

class LinkLabelTest : public QObject {
    Q_OBJECT

private slots:
    void aWebAddressOpensAsItIs() {
        Fixture f;
        f.label->SetTarget(QStringLiteral("https://quorvane.example.org/help"));
        f.Click();
        QCOMPARE(f.opened.size(), size_t(1));
        QCOMPARE(f.opened[0], QUrl(QStringLiteral("https://quorvane.example.org/help")));
        QVERIFY(f.prompter.messages.empty());
    }

    void anExistingLocalFileOpensAsAFileUrl() {
        Fixture f;
        test::TempDir directory;
        directory.Write("qvhelp.html", "<html></html>");
        f.label->SetTarget(QString::fromStdString(directory.File("qvhelp.html")));
        f.Click();
        QCOMPARE(f.opened.size(), size_t(1));
        QVERIFY(f.opened[0].isLocalFile());
        QCOMPARE(f.opened[0].toLocalFile(), QString::fromStdString(directory.File("qvhelp.html")));
        QVERIFY(f.prompter.messages.empty());
    }

    // Only the "desktop refuses" row reaches the opener. The empty target, the missing absolute
    // and relative files, the folder and the file: URL given as text are turned down before any
    // URL is handed on.
    void whatCannotBeOpenedIsToldWithTheTarget_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("openerAnswer");
        QTest::addColumn<bool>("handedOn");
        QTest::newRow("empty") << QString() << true << false;
        QTest::newRow("missing file")
            << QStringLiteral("/no/such/dir/help/qvhelp.html") << true << false;
        QTest::newRow("missing relative file")
            << QStringLiteral("help/qvhelp.html") << true << false;
        QTest::newRow("a folder") << QStringLiteral("/tmp") << true << false;
        QTest::newRow("another scheme") << QStringLiteral("file:///etc/hostname") << true << false;
        QTest::newRow("desktop refuses")
            << QStringLiteral("https://quorvane.example.org/contact") << false << true;
    }
    void whatCannotBeOpenedIsToldWithTheTarget() {
        QFETCH(QString, target);
        QFETCH(bool, openerAnswer);
        QFETCH(bool, handedOn);
        Fixture f;
        f.openerAnswer = openerAnswer;
        f.label->SetTarget(target);
        f.Click();
        // Example: for "/tmp" no URL is recorded and the message is kFailure plus "/tmp". For
        // "desktop refuses" one URL is recorded and the message ends with kNoBrowser.
        QCOMPARE(f.opened.size(), size_t(handedOn ? 1 : 0));
        QCOMPARE(f.prompter.messages.size(), size_t(1));
        QCOMPARE(f.prompter.messages[0],
                 kFailure + target.toStdString() + (handedOn ? kNoBrowser : ""));
        QVERIFY(f.prompter.messageIcons[0] == MessageIcon::Stop);

        // The label stays usable.
        f.Click();
        // A second failing click gives a second message, so a failure leaves the label clickable.
        QCOMPARE(f.prompter.messages.size(), size_t(2));
    }

    // A right click and a left press released 20 pixels below the label must both open nothing.
    // Only the final full left click inside the label opens.
    void onlyALeftClickReleasedOverTheLabelOpens() {
        Fixture f;
        f.label->SetTarget(QStringLiteral("https://quorvane.example.org/help"));
        QTest::mouseClick(f.label, Qt::RightButton, {}, QPoint(3, 3));
        QTest::mousePress(f.label, Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mouseRelease(f.label, Qt::LeftButton, {}, QPoint(3, f.label->height() + 20));
        QVERIFY(f.opened.empty());
        f.Click();
        QCOMPARE(f.opened.size(), size_t(1));
    }

    void paintsBlueTextInTheSourceFontUnderAHand() {
        Fixture f;
        QCOMPARE(f.label->cursor().shape(), Qt::PointingHandCursor);
        const QFontMetrics metrics(f.source->font());
        // The hint is the text's advance and line height in the source label's font, not in the
        // label's own font.
        QCOMPARE(f.label->sizeHint(),
                 QSize(metrics.horizontalAdvance(QStringLiteral("Quorvane Web Help")),
                       metrics.height()));

        const QImage picture = f.label->grab().toImage();
        int blue = 0;
        int other = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                // Only exact pure blue counts as link text. A pixel with red below 200 and blue
                // below 100 counts as text in another colour, so a light background and bluish
                // edge pixels are ignored.
                if (pixel == QColor(0, 0, 255))
                    ++blue;
                else if (pixel.red() < 200 && pixel != QColor(0, 0, 255) && pixel.blue() < 100)
                    ++other; // dark pixels that are not blue: text in another colour
            }
        QVERIFY(blue > 20);
        QCOMPARE(other, 0);

        // Without a font source the label's own font serves.
        f.label->SetFontSource(nullptr);
        // Once the font source is cleared, the hint's height follows the label's own font metrics.
        QCOMPARE(f.label->sizeHint().height(), QFontMetrics(f.label->font()).height());
    }
};

// QTEST_MAIN creates the application object that widgets need and runs each private slot as a
// test.
QTEST_MAIN(LinkLabelTest)
#include "link_label_test.moc"
