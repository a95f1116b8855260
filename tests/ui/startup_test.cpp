// Start-up: the end of a run.
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "Forms.h"
#include "Look.h"

using linkage::ui::testing::Forms;

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { linkage::ui::PrepareToolkit(*qApp); }

    void closingTheMainWindowEndsTheRun();
};

void StartupTest::closingTheMainWindowEndsTheRun() {
    Forms forms;
    forms.form1.show();
    bool ranOnAfterInstructionsClosed = false;
    bool instructionsShowAtTheEnd = false;
    // Each step runs from the event loop once the events the one before it
    // posted (the close, and a quit if it ended the run) have been handled.
    QTimer::singleShot(0, [&] {
        forms.form1.Button3->click();
        forms.form2.close();  // the title bar's close box: the run goes on
        QTimer::singleShot(0, [&] {
            ranOnAfterInstructionsClosed = true;
            forms.form1.Button3->click();
            instructionsShowAtTheEnd = forms.form2.isVisible();
            forms.form1.close();
        });
    });
    QTimer neverEnds;  // a run that does not end on its own fails here
    neverEnds.setSingleShot(true);
    connect(&neverEnds, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    neverEnds.start(10000);
    const int code = QApplication::exec();
    QVERIFY(ranOnAfterInstructionsClosed);
    QVERIFY(instructionsShowAtTheEnd);
    QCOMPARE(code, 0);
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
