#include "Unit2.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <array>

#include "ErrorReport.h"
#include "instruction_lines.h"
#include "Look.h"

namespace linkage::ui {

namespace {

constexpr QPoint kDesignedPosition{284, 244};
constexpr QSize kDesignedOuterSize{432, 297};


QString InstructionText() {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(diagram::kInstructionLines.size()));
    for (const std::string_view line : diagram::kInstructionLines) {
        lines << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    }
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
