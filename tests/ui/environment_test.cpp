// Behaviour that depends on the process environment, so each case runs in
// its own process with its own settings (see CMakeLists.txt): a scale
// factor of 2, and a system locale whose decimal separator is a comma.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "Forms.h"
#include "Look.h"
#include "decimal_separator.h"

using linkage::ui::testing::Forms;

class EnvironmentTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { linkage::ui::PrepareToolkit(*qApp); }

    void doubleScaleIsTheSameDesignTwiceAsLarge();
    void commaLocaleIsReadAtStartUp();
};

void EnvironmentTest::doubleScaleIsTheSameDesignTwiceAsLarge() {
    if (qEnvironmentVariable("QT_SCALE_FACTOR") != QLatin1String("2"))
        QFAIL("needs QT_SCALE_FACTOR=2 (ctest's ui_double_scale)");
    Forms forms;
    auto& form = forms.form1;
    form.thetabox->setText(QStringLiteral("0.2"));
    form.Button1->click();
    form.Button2->click();  // the cover's outline as well
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.devicePixelRatio(), 2.0);
    QCOMPARE(form.size(), QSize(801, 397));

    const QImage large = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(large.size(), QSize(1602, 794));

    // The diagram, drawn for one device pixel per pixel, and the same
    // diagram at twice the size must agree pixel for pixel: every pen and
    // fill pixel becomes a solid 2 x 2 block, so nothing is blurred.
    QImage small(801, 397, QImage::Format_RGB32);
    small.setDevicePixelRatio(1.0);
    form.render(&small);
    const QRect diagram(10, 40, 781, 240);
    for (int y = diagram.top(); y <= diagram.bottom(); ++y)
        for (int x = diagram.left(); x <= diagram.right(); ++x) {
            const QRgb want = small.pixel(x, y);
            for (int d = 0; d < 4; ++d) {
                if (large.pixel(2 * x + d % 2, 2 * y + d / 2) != want)
                    QFAIL(qPrintable(QString("pixel %1,%2 differs at scale 2").arg(x).arg(y)));
            }
        }
    // And the diagram is there: (5, 2)'s D is red, the cover's edge black.
    QCOMPARE(QColor(large.pixel(2 * 52, 2 * 220)), QColor(Qt::red));
    QCOMPARE(QColor(large.pixel(2 * 16 + 1, 2 * 100 + 1)), QColor(Qt::black));
}

void EnvironmentTest::commaLocaleIsReadAtStartUp() {
    if (linkage::LocaleDecimalSeparator() != ',')
        QFAIL("needs a system locale with a decimal comma (ctest's ui_comma_locale)");
    Forms forms;
    auto& form = forms.form1;
    // The preset is written as the locale writes it, so the first press simulates.
    QCOMPARE(form.thetabox->text(), QStringLiteral("0,2"));
    form.Button1->click();
    QVERIFY(forms.reports.empty());
    QCOMPARE(form.RF->text(), QStringLiteral("RF = 0,16"));
    // A typed text keeps the rule: the point is not the separator here.
    form.thetabox->setText(QStringLiteral("0.2"));
    form.Button1->click();
    QCOMPARE(forms.reports.size(), std::size_t{1});
    QCOMPARE(forms.reports.front().text, QStringLiteral("'0.2' is not a valid floating point value."));
    form.thetabox->setText(QStringLiteral("0,2"));
    form.Button1->click();
    QCOMPARE(forms.reports.size(), std::size_t{1});
    // The second press that simulated, as linkage-batch --separator , prints it.
    QCOMPARE(form.RF->text(), QStringLiteral("RF = 0,18"));
    QCOMPARE(form.rsq->text(), QStringLiteral("Chi = 8,21"));
}

QTEST_MAIN(EnvironmentTest)
#include "environment_test.moc"
