#include "Unit2.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <array>

#include "ErrorReport.h"
#include "Look.h"

namespace linkage::ui {

namespace {

constexpr QPoint kDesignedPosition{284, 244};
constexpr QSize kDesignedOuterSize{432, 297};

// Trailing blanks are part of the text.
constexpr std::array<const char*, 46> kInstructionLines = {
    "Linkage and Linkage Disequilibrium Demonstration",               // 1
    "Linkage & Linkage Disequilibrium teaching demonstration, 2026",  // 2
    "",                                                               // 3
    "Please see the QORVID site for conceptual explanation of ",      // 4
    "this demo:",                                                     // 5
    "",                                                               // 6
    "See the README that comes with this program.",                   // 7
    "",                                                               // 8
    "A few pointers to this demo: ",                                  // 9
    "",                                                               // 10
    "1. Clicking on 'simulate' creates the founder individual, ",     // 11
    "whose alleles are passed down through four successive",          // 12
    "generations of daughter pairs.",                                 // 13
    "",                                                               // 14
    "2. The 'Clear values' box, if unchecked means that the ",        // 15
    "linkage and LD statistics will not be reset at zero after ",     // 16
    "each simulation. This simulates the situation in which ",        // 17
    "multiple pedigrees of this structure are collected and ",        // 18
    "analysed. ",                                                     // 19
    "",                                                               // 20
    "3. To reach significant levels of LD, one must typically",       // 21
    "have the 'Clear values' box unchecked and simulate ",            // 22
    "a substantial number of pedigrees.",                             // 23
    "",                                                               // 24
    "4. The RF in the linkage box refers to the estimated",           // 25
    "recombination fraction.",                                        // 26
    "",                                                               // 27
    "5. The 'Hide ancestors' button merely blanks out all ",          // 28
    "but the last generation, purely to illustrate that it is only",  // 29
    "these individuals who contribute to the linkage ",               // 30
    "disequilibrium test, in this instance.",                         // 31
    "",                                                               // 32
    "6. Siblings are treated as unrelated individuals in ",           // 33
    "the linkage disequilibrium test - this would not ",              // 34
    "be the case in proper analysis. ",                               // 35
    "",                                                               // 36
    "7. Valid ranges for theta are 0 to 0.5",                         // 37
    "",                                                               // 38
    "8. The module tracks all transmissions as recombinant, ",        // 39
    "or nonrecombinant and these are marked as such - not",           // 40
    "just recombinations that could in practice be inferred from ",   // 41
    "the available maker information.",                               // 42
    "",                                                               // 43
    "",                                                               // 44
    "linkage-demo, 2026",                                             // 45
    "",                                                               // 46
};

QString InstructionText() {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(kInstructionLines.size()));
    for (const char* line : kInstructionLines) lines << QString::fromUtf8(line);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

TForm2::TForm2(ErrorReport& errors, QWidget* parent) : QWidget(parent, Qt::Window), errors_(errors) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Instructions"));
    setFont(DesignFont(11));
    // Only the main window ends the program; closing this one hides it.
    setAttribute(Qt::WA_QuitOnClose, false);
    move(kDesignedPosition);
    resize(kDesignedOuterSize);

    Button1 = new QPushButton(QStringLiteral("Close"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(344, 240, 75, 25);
    Button1->setAutoDefault(false);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 8, 409, 225);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WordWrap);
    Memo1->setTabChangesFocus(true);
    Memo1->setPlainText(InstructionText());

    QWidget::setTabOrder(Button1, Memo1);
    Button1->setFocus();

    connect(Button1, &QPushButton::clicked, this, [this] { errors_.Run([this] { Button1Click(); }); });
}

void TForm2::Button1Click() {
    if (Form2) Form2->hide();
}

void TForm2::ShowInFront(QSize frameExtra) {
    if (!shownBefore_) {
        const QSize client = kDesignedOuterSize - frameExtra;
        if (client.isValid() && !client.isEmpty()) resize(client);
        shownBefore_ = true;
    }
    show();
    raise();
    activateWindow();
}

}  // namespace linkage::ui
