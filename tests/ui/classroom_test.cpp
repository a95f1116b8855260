// The classroom window beside the lesson's window: its CSVs are
// linkage-batch's bytes after the same presses, its power table is
// linkage-batch power's, a session's link reopens it press for press in
// another pair of windows as the page would, every control is named and no
// text is clipped in any language.
#include <QAbstractButton>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QXYSeries>
#include <QtTest>

#include "Application.h"
#include "Classroom.h"
#include "Forms.h"
#include "Look.h"
#include "Shape.h"
#include "demo_page.h"
#include "lod_curve.h"
#include "pedigree_layout.h"
#include "session_texts.h"
#include "statistics.h"
#include "streamed_thinning.h"
#include "table_output.h"

namespace {

using linkage::ui::ClassroomWindow;
using linkage::ui::testing::Forms;

/// The lesson's windows with a classroom window following them.
struct Lesson {
    Forms forms;
    ClassroomWindow classroom{forms.form1, forms.errors, 2};

    void Press(const QString& theta, bool clear = false) {
        forms.form1.thetabox->setText(theta);
        forms.form1.clval->setChecked(clear);
        forms.form1.Button1->click();
    }
};

/// linkage-batch's standard output for `arguments`; its files land in `dir`.
QByteArray Batch(const QStringList& arguments, const QString& dir) {
    QProcess batch;
    batch.setWorkingDirectory(dir);
    batch.start(QStringLiteral(LINKAGE_BATCH_PROGRAM), arguments);
    if (!batch.waitForFinished(60000) || batch.exitCode() != 0) {
        qWarning() << batch.readAllStandardError();
        return {};
    }
    return batch.readAllStandardOutput();
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The CSV without its last two columns (theta and the tick), which the
/// batch's lacks.
QByteArray WithoutPressColumns(const std::string& csv) {
    QByteArray out;
    for (const QByteArray& line : QByteArray::fromStdString(csv).split('\n')) {
        if (line.isEmpty()) continue;
        QList<QByteArray> fields = line.split(',');
        fields.removeLast();
        fields.removeLast();
        out += fields.join(',') + '\n';
    }
    return out;
}

/// Chooses `path` in the save dialog the button opens.
void SaveThroughDialog(ClassroomWindow& classroom, QPushButton* button, const char* dialogName, const QString& path) {
    button->click();
    auto* dialog = classroom.findChild<QFileDialog*>(QString::fromLatin1(dialogName));
    QVERIFY(dialog);
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// What the lesson's window shows: its eight result texts, the 252 glyph
/// fills, the 62 rings, the cover, the theta box and the tick.
QStringList Shown(Forms& forms) {
    auto& form = forms.form1;
    QStringList shown{form.rbox->text(),  form.nrbox->text(), form.RF->text(),    form.DaMab->text(),
                      form.DaMbb->text(), form.DbMab->text(), form.DbMbb->text(), form.rsq->text()};
    QString fills, rings;
    for (int g = 0; g < linkage::kGenerations; ++g) {
        for (int i = 1; i <= (1 << g); ++i) {
            for (int c = 0; c < linkage::window::kGlyphsPerBlock; ++c) {
                fills += form.Glyph(g, i, static_cast<linkage::window::GlyphCode>(c))->brushColor().name();
            }
            if (g > 0) rings += form.Ring(g, i)->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
        }
    }
    shown << fills << rings << QString::number(form.hideped->isVisible()) << form.thetabox->text()
          << QString::number(form.clval->isChecked());
    return shown;
}

int Points(QChartView* view) {
    int points = 0;
    for (QAbstractSeries* series : view->chart()->series()) {
        if (auto* xy = qobject_cast<QXYSeries*>(series)) points = std::max(points, static_cast<int>(xy->count()));
    }
    return points;
}

}  // namespace

class ClassroomTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { linkage::ui::PrepareToolkit(*qApp); }

    // The diagram's menu offers the window with its shortcut, and the
    // shortcut's action opens it.
    void openedFromTheMenuAndItsShortcut() {
        Lesson lesson;
        auto& form = lesson.forms.form1;
        emit form.Panel1->customContextMenuRequested(linkage::ui::ToQRect(linkage::window::PedigreePictureRect()).center());
        auto* menu = form.Panel1->findChild<QMenu*>(QStringLiteral("pedigreeMenu"));
        QVERIFY(menu);
        QAction* classroom = menu->actions().last();
        QCOMPARE(classroom->text(), QStringLiteral("Classroom..."));
        QCOMPARE(classroom->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
        QVERIFY(form.actions().contains(classroom));
        menu->close();
        QVERIFY(!lesson.classroom.isVisible());
        classroom->trigger();
        QVERIFY(lesson.classroom.isVisible());
    }

    // After the same presses, "Save history as CSV..." writes the page's CSV,
    // whose columns but the last two are linkage-batch run --csv's bytes,
    // and "Save LOD scores as CSV..." writes linkage-batch's --lod-csv.
    void csvFilesAreTheBatchsBytes() {
        QTemporaryDir dir;
        Lesson lesson;
        lesson.classroom.show();
        for (int press = 0; press < 40; ++press) lesson.Press(QStringLiteral("0.2"));
        Batch({QStringLiteral("run"), QStringLiteral("--theta"), QStringLiteral("0.2"), QStringLiteral("--pedigrees"),
               QStringLiteral("40"), QStringLiteral("--every"), QStringLiteral("1"), QStringLiteral("--csv"),
               QStringLiteral("run.csv"), QStringLiteral("--lod-csv"), QStringLiteral("lod.csv")},
              dir.path());
        const QByteArray batchRun = FileBytes(dir.filePath(QStringLiteral("run.csv")));
        QVERIFY(!batchRun.isEmpty());

        SaveThroughDialog(lesson.classroom, lesson.classroom.saveHistoryButton, "saveHistoryDialog",
                          dir.filePath(QStringLiteral("history.csv")));
        SaveThroughDialog(lesson.classroom, lesson.classroom.saveLodButton, "saveLodDialog",
                          dir.filePath(QStringLiteral("lod-window.csv")));
        QVERIFY(lesson.forms.reports.empty());
        const QByteArray history = FileBytes(dir.filePath(QStringLiteral("history.csv")));
        QCOMPARE(WithoutPressColumns(history.toStdString()), batchRun);
        QVERIFY(history.startsWith(batchRun.left(batchRun.indexOf('\n')) + ",theta,clear_values\n"));
        QVERIFY(history.endsWith(",0.2,0\n"));
        QCOMPARE(FileBytes(dir.filePath(QStringLiteral("lod-window.csv"))),
                 FileBytes(dir.filePath(QStringLiteral("lod.csv"))));
    }

    // A session of mixed thetas, ticks, a text that does not read and the
    // cover: the page's own program pressed the same way writes the same
    // CSV; a file that cannot be written is reported and nothing is left.
    void historyIsThePagesAndUnwritableFilesAreReported() {
        Lesson lesson;
        linkage::web::DemoPage page('.');
        const std::vector<std::pair<QString, bool>> presses = {
            {QStringLiteral("0.2"), false}, {QStringLiteral("0.05"), false}, {QStringLiteral("abc"), false},
            {QStringLiteral("0.5"), true},  {QStringLiteral("0.3"), false},  {QStringLiteral("1e-3"), false}};
        for (const auto& [theta, tick] : presses) {
            lesson.Press(theta, tick);
            page.Press(theta.toStdString(), tick);
        }
        QCOMPARE(lesson.classroom.HistoryCsv(), page.HistoryCsv());
        lesson.forms.reports.clear();
        SaveThroughDialog(lesson.classroom, lesson.classroom.saveHistoryButton, "saveHistoryDialog",
                          QStringLiteral("/nonexistent-dir/history.csv"));
        QCOMPARE(lesson.forms.reports.size(), std::size_t{1});
        const QString& report = lesson.forms.reports[0].text;
        QVERIFY2(report.startsWith(QStringLiteral("The file could not be saved as ")) &&
                     report.contains(QStringLiteral("nonexistent-dir/history.csv: ")),
                 qPrintable(report));
    }

    // The power table is linkage-batch power's for the same theta, N and R,
    // whatever the threads; refusals are the page's.
    void powerIsTheBatchsPower() {
        QTemporaryDir dir;
        Lesson lesson;
        lesson.classroom.show();
        ClassroomWindow& classroom = lesson.classroom;
        classroom.powerThetaBox->setText(QStringLiteral("0.2"));
        classroom.powerNBox->setText(QStringLiteral("25"));
        classroom.powerRBox->setText(QStringLiteral("40"));
        QSignalSpy finished(&classroom, &ClassroomWindow::powerFinished);
        classroom.powerRunButton->click();
        QVERIFY(finished.wait(60000));
        QCOMPARE(classroom.powerStatus->text(), QStringLiteral("Done: 40 classes of up to 25 pedigrees."));
        Batch({QStringLiteral("power"), QStringLiteral("--theta"), QStringLiteral("0.2"), QStringLiteral("--pedigrees"),
               QStringLiteral("25"), QStringLiteral("--replicates"), QStringLiteral("40"), QStringLiteral("--threads"),
               QStringLiteral("1"), QStringLiteral("--csv"), QStringLiteral("power.csv")},
              dir.path());
        QByteArray window = "pedigrees,ld_detected,linkage_detected\n";
        const linkage::PowerCurve& curve = classroom.PowerResult();
        for (std::size_t i = 0; i < curve.ldDetected.size(); ++i) {
            window += QByteArray::number(static_cast<qlonglong>(i + 1)) + ',' +
                      QByteArray::fromStdString(linkage::results::FullPrecision(curve.ldDetected[i])) + ',' +
                      QByteArray::fromStdString(linkage::results::FullPrecision(curve.linkageDetected[i])) + '\n';
        }
        QCOMPARE(window, FileBytes(dir.filePath(QStringLiteral("power.csv"))));
        classroom.powerTableButton->setChecked(true);
        QCOMPARE(classroom.powerTable->rowCount(), 25);
        QCOMPARE(classroom.powerTable->item(24, 1)->text(),
                 QString::fromStdString(linkage::results::Fixed(curve.ldDetected[24], 3)));
        QCOMPARE(Points(classroom.powerChart), 25);

        const struct {
            const char *theta, *n, *r, *message;
        } refused[] = {
            {"2", "10", "10", "theta '2' is not a probability: the power run needs a theta from 0 to 1."},
            {"0.2", "0", "10", "N and R must be whole numbers of at least 1."},
            {"0.2", "ten", "10", "N and R must be whole numbers of at least 1."},
            {"0.2", "100000", "1000", "N 100000 x R 1000 is too many (at most 10000000 pedigrees in all)."},
        };
        for (const auto& form : refused) {
            classroom.powerThetaBox->setText(QString::fromLatin1(form.theta));
            classroom.powerNBox->setText(QString::fromLatin1(form.n));
            classroom.powerRBox->setText(QString::fromLatin1(form.r));
            classroom.powerRunButton->click();
            QVERIFY(!classroom.PowerRunning());
            QCOMPARE(classroom.powerStatus->text(), QString::fromLatin1(form.message));
        }
    }

    // --threads takes what linkage-batch power --threads takes.
    void threadsOptionAsTheBatchReadsIt() {
        const struct {
            std::vector<const char*> args;
            std::optional<int> threads;
        } cases[] = {
            {{"linkage-demo"}, 0},
            {{"linkage-demo", "--threads", "3"}, 3},
            {{"linkage-demo", "--classroom", "--threads=1024"}, 1024},
            {{"linkage-demo", "--threads", "0"}, std::nullopt},
            {{"linkage-demo", "--threads", "1025"}, std::nullopt},
            {{"linkage-demo", "--threads", "-2"}, std::nullopt},
            {{"linkage-demo", "--threads", "two"}, std::nullopt},
            {{"linkage-demo", "--threads"}, std::nullopt},
        };
        for (const auto& c : cases) {
            std::string problem;
            const auto threads = linkage::ui::PowerThreads(static_cast<int>(c.args.size()), c.args.data(), &problem);
            QCOMPARE(threads, c.threads);
            QCOMPARE(problem.empty(), c.threads.has_value());
        }
    }

    // Cancel stops a long run and says so.
    void powerRunCancels() {
        Lesson lesson;
        ClassroomWindow& classroom = lesson.classroom;
        classroom.powerNBox->setText(QStringLiteral("10000"));
        classroom.powerRBox->setText(QStringLiteral("1000"));
        QSignalSpy finished(&classroom, &ClassroomWindow::powerFinished);
        classroom.powerRunButton->click();
        QVERIFY(classroom.PowerRunning());
        QVERIFY(classroom.powerCancelButton->isEnabled());
        classroom.powerCancelButton->click();
        QVERIFY(finished.wait(60000));
        QCOMPARE(classroom.powerStatus->text(), QStringLiteral("Cancelled."));
        QVERIFY(classroom.powerRunButton->isEnabled());
    }

    // A link copied from one pair of windows reopens in another the same
    // texts, glyphs, rings, cover, theta and tick, and the same history; a
    // link the page refuses gives its message and a fresh session.
    void linkReopensTheSessionPressForPress() {
        Lesson first;
        first.Press(QStringLiteral("0.2"));
        first.Press(QStringLiteral("0.2"));
        first.Press(QStringLiteral("0.35"), true);
        first.Press(QStringLiteral("x"));
        first.Press(QStringLiteral("0.1"));
        first.forms.form1.Button2Click();
        const std::optional<QString> fragment = first.classroom.Fragment();
        QVERIFY(fragment);
        QCOMPARE(*fragment, QStringLiteral("v1&d=.&h=1&t=0.2,0.35,x,0.1&p=0n2.1c.2n.3n"));

        Lesson second;
        second.classroom.OpenLink(QStringLiteral("file:///home/teacher/linkage-demo.html#") + *fragment);
        QCOMPARE(Shown(second.forms), Shown(first.forms));
        QCOMPARE(second.classroom.HistoryCsv(), first.classroom.HistoryCsv());
        QVERIFY(second.classroom.sessionMessage->text().isEmpty());
        // And on from there, press for press.
        first.Press(QStringLiteral("0.4"));
        second.Press(QStringLiteral("0.4"));
        QCOMPARE(Shown(second.forms), Shown(first.forms));

        // A session typed with a comma goes on with it, as the page does.
        Lesson comma;
        linkage::web::DemoPage page('.');
        const std::string commaLink = "v1&d=%2C&t=0%2C2&p=0n3";
        page.Replay(commaLink);
        comma.classroom.OpenLink(QString::fromStdString("#" + commaLink));
        QCOMPARE(comma.forms.form1.thetabox->text(), QStringLiteral("0,2"));
        comma.Press(QStringLiteral("0,25"));
        page.Press("0,25", false);
        QVERIFY(comma.forms.reports.empty());
        QCOMPARE(comma.classroom.HistoryCsv(), page.HistoryCsv());
        QVERIFY(comma.forms.form1.RF->text().startsWith(QStringLiteral("RF = 0,")));

        Lesson fresh;
        const QStringList atStart = Shown(fresh.forms);
        second.classroom.OpenLink(QStringLiteral("#v1&p=0n"));
        QCOMPARE(second.classroom.sessionMessage->text(),
                 QString::fromLatin1(linkage::window::kLinkMalformed.data(), linkage::window::kLinkMalformed.size()));
        QCOMPARE(second.classroom.page().presses(), 0);
        QStringList reopened = Shown(second.forms);
        reopened.replace(reopened.size() - 2, atStart[atStart.size() - 2]);  // the theta box keeps its text
        QCOMPARE(reopened, atStart);
    }

    // An exercise's link shows "?" in the theta box, presses the hidden
    // theta and offers "Check", as the page does.
    void exerciseHidesThetaAndChecks() {
        Lesson teacher;
        teacher.classroom.exerciseThetaBox->setText(QStringLiteral("0.3"));
        teacher.classroom.makeExerciseButton->click();
        const QString link = teacher.classroom.exerciseLinkBox->text();
        QVERIFY(link.startsWith(QStringLiteral("#v1&e=")));

        Lesson student;
        student.classroom.OpenLink(link);
        auto& form = student.forms.form1;
        QCOMPARE(form.thetabox->text(), QStringLiteral("?"));
        QVERIFY(form.thetabox->isReadOnly());
        QVERIFY(student.classroom.checkRow->isVisibleTo(&student.classroom));
        student.classroom.checkButton->click();
        QCOMPARE(student.classroom.checkResult->text(), QStringLiteral("The estimate must be a number."));
        for (int press = 0; press < 5; ++press) form.Button1->click();
        QVERIFY(student.forms.reports.empty());

        linkage::web::DemoPage page('.');
        page.Replay(link.mid(1).toStdString());
        for (int press = 0; press < 5; ++press) page.Press("?", false);
        QCOMPARE(student.classroom.HistoryCsv(), page.HistoryCsv());
        student.classroom.estimateBox->setText(QStringLiteral("0.31"));
        student.classroom.checkButton->click();
        QVERIFY(student.classroom.checkResult->text().startsWith(QStringLiteral("Hidden theta 0.3. Pooled RF ")));
    }

    // The charts and tables follow the presses; at 100,000 presses a press
    // still draws only what the thinning keeps.
    void chartsAndTablesFollowThePressesAndStayThin() {
        Lesson lesson;
        lesson.classroom.show();
        for (int press = 0; press < 12; ++press) lesson.Press(QStringLiteral("0.2"));
        QCOMPARE(Points(lesson.classroom.rfChart), 12);
        QCOMPARE(Points(lesson.classroom.chiChart), 12);
        QVERIFY(Points(lesson.classroom.lodChart) >= linkage::results::kLodCurvePoints);
        QVERIFY(lesson.classroom.lodSummary->text().startsWith(QStringLiteral("Maximum LOD ")));
        lesson.classroom.historyTableButton->setChecked(true);
        QCOMPARE(lesson.classroom.historyTable->rowCount(), 12);
        QCOMPARE(lesson.classroom.historyTable->item(0, 0)->text(), QStringLiteral("12"));
        lesson.classroom.lodTableButton->setChecked(true);
        QCOMPARE(lesson.classroom.lodTable->rowCount(), linkage::results::kLodCurvePoints + 1);

        lesson.classroom.OpenLink(QStringLiteral("#v1&d=.&t=0.2&p=0n100000"));
        lesson.Press(QStringLiteral("0.2"));
        QCOMPARE(lesson.classroom.page().presses(), 100001);
        QVERIFY(Points(lesson.classroom.rfChart) <= 4 * static_cast<int>(linkage::kThinningBuckets) + 2);
        QCOMPARE(lesson.classroom.historyTable->rowCount(), 1000);
        QCOMPARE(lesson.classroom.historyTable->item(0, 0)->text(), QStringLiteral("100001"));
        QVERIFY(lesson.classroom.historyTableNote->isVisibleTo(&lesson.classroom));
    }

    // High contrast draws the charts' texts and axes in black, which the
    // ordinary look never uses.
    void highContrastChartsInBlack() {
        Lesson lesson;
        lesson.classroom.show();
        lesson.Press(QStringLiteral("0.2"));
        const auto black = [&] {
            const QImage image = lesson.classroom.rfChart->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int count = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == qRgb(0, 0, 0);
            }
            return count;
        };
        QCOMPARE(black(), 0);
        lesson.classroom.SetHighContrast(true);
        QVERIFY(black() > 100);
    }

    // In every language, the pseudo-language included, each control has a
    // name for assistive technology and no text is cut: each button, label
    // and box has at least the room its text asks for.
    void everyControlNamedAndNoTextClipped_data() {
        QTest::addColumn<QString>("code");
        for (const char* code : {"en", "de", "es", "fr", "pt_BR", "zh_CN", "en-XA"}) {
            QTest::newRow(code) << QString::fromLatin1(code);
        }
    }
    void everyControlNamedAndNoTextClipped() {
        QFETCH(QString, code);
        Lesson lesson;
        lesson.classroom.SetLanguage(linkage::window::LanguageFor(code.toStdString()));
        lesson.classroom.show();
        lesson.Press(QStringLiteral("0.2"));
        for (QPushButton* button : {lesson.classroom.historyTableButton, lesson.classroom.lodTableButton,
                                    lesson.classroom.powerTableButton}) {
            button->setChecked(true);
        }
        QVERIFY(QTest::qWaitForWindowExposed(&lesson.classroom));
        QCoreApplication::processEvents();
        for (QWidget* widget : lesson.classroom.findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(&lesson.classroom)) continue;
            const QString name = widget->objectName();
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                QVERIFY2(!button->text().isEmpty() || !button->accessibleName().isEmpty(), qPrintable(name));
                QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(name + QLatin1Char(' ') + button->text()));
            } else if (auto* label = qobject_cast<QLabel*>(widget)) {
                if (label->text().isEmpty()) continue;
                const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
                QVERIFY2(label->height() >= needed, qPrintable(name + QLatin1Char(' ') + label->text()));
                if (!label->wordWrap()) QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(name));
            } else if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QChartView*>(widget) ||
                       qobject_cast<QTableWidget*>(widget) || qobject_cast<QProgressBar*>(widget)) {
                QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(name));
            }
        }
        QCOMPARE(lesson.classroom.windowTitle().isEmpty(), false);
    }
};

QTEST_MAIN(ClassroomTest)
#include "classroom_test.moc"
