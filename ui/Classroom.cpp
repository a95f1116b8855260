/*
 * Runs the classroom window beside the lesson's window: each press on the lesson's form is handed
 * to a page model, `page_`, and the charts, tables, messages and links are drawn from what that
 * model replies, mostly as JSON. Build makes the widgets once without their translated texts,
 * Retranslate fills those in for the current language, and Refresh and DrawPower redraw the data.
 * Presses are recorded while the window is hidden, but drawing waits until it shows. OpenLink goes
 * the other way: it replaces the model with a replayed session and pushes the result back into the
 * form. The power simulation runs on one worker thread that reaches the widgets only through
 * queued calls, and PowerEnded or the destructor joins it.
 */
#include "Classroom.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "ErrorReport.h"
#include "ScreenFit.h"
#include "Shape.h"
#include "Translation.h"
#include "Unit1.h"
#include "chart_texts.h"
#include "charts.h"
#include "classroom_texts.h"
#include "demo_error.h"
#include "file_error.h"
#include "lod_curve.h"
#include "marked_text.h"
#include "number_text.h"
#include "output_file.h"
#include "page_element_texts.h"
#include "plot_data.h"
#include "presentation_texts.h"
#include "random_source.h"
#include "session_texts.h"
#include "statistics.h"
#include "table_output.h"

namespace linkage::ui {

namespace {

/// The history table shows the latest presses only, as the page's does.
constexpr std::size_t kHistoryTableRows = 1000;

/// The window's charts: smaller than the batch's 1280 x 720 files, so
/// smaller texts and thinner lines.
plot::ChartStyle WindowStyle(bool highContrast) {
    // Only high contrast sets the ink; otherwise the colour ChartStyle starts with stays.
    // SetHighContrast, Refresh and DrawPower each ask for a new style, so a size changed here
    // reaches the charts' contents at their next redraw.
    plot::ChartStyle style;
    style.title = 15;
    style.axisTitle = 12;
    style.label = 11;
    style.legend = 11;
    style.lineScale = 0.6;
    if (highContrast) style.ink = Qt::black;
    return style;
}

/// A text of the page's classroom section by its element's id, %1 the
/// chi-square's 5% point as the page's notes write it.
std::string PageText(const window::Language& language, std::string_view id) {
    // The id "classroom" is accepted only from the entry for its aria-label, so another entry with
    // that id is passed over; any other id takes its first match. The critical value is offered to
    // every text, whether or not it has a %1.
    for (const web::PageText& text : web::kClassroomTexts) {
        if (text.id == id && (id != "classroom" || text.attribute == "aria-label")) {
            return window::FillPlaceholders(language.Translate(text.english),
                                            {results::Significant(kChiSquareCritical5, 4)});
        }
    }
    // An id that is not in the table is shown as it stands, so a mistyped object name in Build
    // appears on the screen instead of stopping the program.
    return std::string(id);
}

// Text that does not parse, or whose top level is not an object, gives an empty object. Lookups in
// it then yield undefined values, which read as empty strings and empty arrays, so callers need no
// separate parse check.
QJsonObject Json(const std::string& text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

/// Writes `bytes` to `path` as linkage-batch writes its files: whole or not
/// at all (a temporary file beside it, renamed over it when complete, the
/// old file's mode and ACL kept), devices and FIFOs in place.
std::optional<QString> SaveWhole(const QString& path, const std::string& bytes) {
    // Nothing returned means the file was saved; a text is the reason it was not. Only FileError
    // becomes such a text, and any other exception passes on to the caller.
    const std::string name = path.toStdString();
    try {
        files::OutputFile file(name);
        file.Write(bytes);
        file.Commit();
    } catch (const files::FileError& error) {
        // The message names the file, which the window's sentence names
        // already: only the reason is kept.
        const std::string prefix = "cannot write '" + name + "': ";
        // For the path "a.csv", a message "cannot write 'a.csv': disk full" is cut to "disk full".
        // A message that begins otherwise is returned whole, so no reason is lost.
        const std::string& message = error.message();
        return QString::fromStdString(message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message);
    }
    return std::nullopt;
}

QTableWidget* NewTable(QWidget* parent) {
    auto* table = new QTableWidget(parent);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setMinimumHeight(200);
    table->setVisible(false);
    return table;
}

/// Fills `table` with `rows` of texts, replacing what it held.
void FillTable(QTableWidget& table, const QStringList& columns, const std::vector<QStringList>& rows) {
    // Painting is held back while the cells are replaced, so that a table of many rows is not
    // repainted cell by cell; the last line must turn it on again or the table would stay frozen.
    table.setUpdatesEnabled(false);
    table.clear();
    // clear() drops the items and the headers but keeps the table's size, so both counts are set
    // anew. They must be set before setItem, which has no effect on a cell outside them.
    table.setColumnCount(static_cast<int>(columns.size()));
    table.setHorizontalHeaderLabels(columns);
    table.setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            // The table takes ownership of the item, and clear() deletes it at the next filling. A
            // row shorter than the columns leaves its last cells empty.
            table.setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(rows[r][c]));
        }
    }
    table.setUpdatesEnabled(true);
}

// The view takes ownership of the chart, so the chart pointers the window keeps are valid only as
// long as their views. Tab focus lets the keyboard reach a chart, and with it the accessible name
// that Retranslate gives.
QChartView* NewChartView(QChart* chart, QWidget* parent) {
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(420, 300);
    view->setFocusPolicy(Qt::TabFocus);
    return view;
}

}  // namespace

// `form` must outlive this window, which reads its state and its controls at every press. The
// session takes over the form's decimal separator as it is now; Pressed deals with a later
// difference. A `powerThreads` of 0 leaves the number to DefaultPowerThreads.
ClassroomWindow::ClassroomWindow(TForm1& form, ErrorReport& errors, int powerThreads, QWidget* parent)
    : QWidget(parent, Qt::Window), form_(form), errors_(errors), powerThreads_(powerThreads),
      page_(form.state().decimalSeparator) {
    setObjectName(QStringLiteral("Classroom"));
    // Closing the lesson's window ends the program, as with the
    // instructions window open.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Retranslate writes to the widgets Build makes, so this order is fixed. Both come before the
    // connections, so no signal from the form can meet a half-built window.
    Build();
    Retranslate();
    connect(&form_, &TForm1::simulated, this, [this] { Pressed(); });
    connect(&form_, &TForm1::covered, this, [this] { Covered(); });
    connect(form_.classroomAction, &QAction::triggered, this, [this] { ShowInFront(); });
    resize(980, 760);
}

// The flag makes the worker's next progress call throw, which ends the simulation early; the join
// then waits for that moment. Without the join, destroying a running std::thread would terminate
// the program, and the worker would go on using a destroyed window.
ClassroomWindow::~ClassroomWindow() {
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
}

// Widgets appear in the column in the order they are made here. An object name is more than a
// label for tests: Retranslate looks up the text of each heading, note and field label by it, so a
// name changed here must be changed there or in the page's text table too.
void ClassroomWindow::Build() {
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);

    // The label joins `headings_`, from which Retranslate gives it text. The font grows by a
    // factor, not to a fixed size: a 10 point desktop font gives a 13 point heading.
    const auto heading = [&](const char* name) {
        auto* label = new QLabel(content);
        label->setObjectName(QString::fromLatin1(name));
        QFont font = label->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.3);
        label->setFont(font);
        label->setAccessibleDescription(QStringLiteral("heading"));
        column->addWidget(label);
        headings_.append(label);
        return label;
    };
    const auto note = [&](const char* name) {
        auto* label = new QLabel(content);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        column->addWidget(label);
        notes_.append(label);
        return label;
    };
    const auto button = [&](const char* name, QWidget* parent) {
        auto* b = new QPushButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    // Unlike headings and notes, these labels join no list, because their texts come from events
    // through Say or a table's refresh. They can be selected by mouse and keyboard, so a result
    // can be copied, and as plain text they show a "<" literally.
    const auto status = [&](const char* name, QWidget* parent) {
        auto* label = new QLabel(parent);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        return label;
    };
    const auto row = [&]() {
        auto* widget = new QWidget(content);
        auto* layout = new QHBoxLayout(widget);
        layout->setContentsMargins(0, 0, 0, 0);
        column->addWidget(widget);
        return std::pair{widget, layout};
    };
    // The buddy set here is also how Retranslate finds the edit to give it the label's text as
    // accessible name, so every label in `labels_` needs one. Label and edit are added to the row
    // at once, so the place of the call decides their place among the buttons.
    const auto labelled = [&](const char* name, QLineEdit* edit, QWidget* parent, QHBoxLayout* layout) {
        auto* label = new QLabel(parent);
        label->setObjectName(QString::fromLatin1(name));
        label->setBuddy(edit);
        layout->addWidget(label);
        layout->addWidget(edit);
        labels_.append(label);
        return label;
    };
    const auto edit = [&](const char* name, QWidget* parent, const QString& text = {}) {
        auto* e = new QLineEdit(text, parent);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };

    // The pooled history.
    heading("history_heading");
    note("history_note");
    const plot::ChartStyle style = WindowStyle(highContrast_);
    // The charts begin without titles or data: Retranslate sets the titles, and Refresh and
    // DrawPower fill in the rest when the window shows.
    rf_ = plot::NewChart({}, style);
    chi_ = plot::NewChart({}, style);
    {
        auto [widget, layout] = row();
        rfChart = NewChartView(rf_, widget);
        rfChart->setObjectName(QStringLiteral("rfChart"));
        chiChart = NewChartView(chi_, widget);
        chiChart->setObjectName(QStringLiteral("chiChart"));
        layout->addWidget(rfChart);
        layout->addWidget(chiChart);
    }
    {
        auto [widget, layout] = row();
        historyTableButton = button("historyTableButton", widget);
        historyTableButton->setCheckable(true);
        saveHistoryButton = button("saveHistory", widget);
        layout->addWidget(historyTableButton);
        layout->addWidget(saveHistoryButton);
        layout->addStretch();
    }
    historyTable = NewTable(content);
    historyTable->setObjectName(QStringLiteral("historyTable"));
    column->addWidget(historyTable);
    historyTableNote = status("historyTableNote", content);
    historyTableNote->setVisible(false);
    column->addWidget(historyTableNote);

    // The LOD score curve.
    heading("lod_heading");
    note("lod_note");
    lod_ = plot::NewChart({}, style);
    lodChart = NewChartView(lod_, content);
    lodChart->setObjectName(QStringLiteral("lodChart"));
    column->addWidget(lodChart);
    lodSummary = status("lodSummary", content);
    column->addWidget(lodSummary);
    {
        auto [widget, layout] = row();
        lodTableButton = button("lodTableButton", widget);
        lodTableButton->setCheckable(true);
        saveLodButton = button("saveLod", widget);
        layout->addWidget(lodTableButton);
        layout->addWidget(saveLodButton);
        layout->addStretch();
    }
    lodTable = NewTable(content);
    lodTable->setObjectName(QStringLiteral("lodTable"));
    column->addWidget(lodTable);

    // The session's link and the exercise.
    heading("session_heading");
    {
        auto [widget, layout] = row();
        copyLinkButton = button("copyLink", widget);
        openLinkButton = button("openLink", widget);
        sessionMessage = status("sessionMessage", widget);
        layout->addWidget(copyLinkButton);
        layout->addWidget(openLinkButton);
        layout->addWidget(sessionMessage, 1);
    }
    {
        auto [widget, layout] = row();
        // The row is kept in a member because only a session opened from an exercise link has a
        // hidden theta to check an estimate against; OpenLink shows or hides it for each link.
        checkRow = widget;
        estimateBox = edit("estimate", widget);
        labelled("estimate_label", estimateBox, widget, layout);
        checkButton = button("checkButton", widget);
        layout->addWidget(checkButton);
        layout->addStretch();
        checkRow->setVisible(false);
    }
    checkResult = status("checkResult", content);
    column->addWidget(checkResult);
    heading("exercise_heading");
    note("exercise_note");
    {
        auto [widget, layout] = row();
        exerciseThetaBox = edit("exerciseTheta", widget);
        exerciseThetaBox->setMaximumWidth(80);
        labelled("exerciseTheta_label", exerciseThetaBox, widget, layout);
        makeExerciseButton = button("exerciseMake", widget);
        layout->addWidget(makeExerciseButton);
        exerciseLinkBox = edit("exerciseLink", widget);
        exerciseLinkBox->setReadOnly(true);
        labelled("exerciseLink_label", exerciseLinkBox, widget, layout);
    }
    exerciseMessage = status("exerciseMessage", content);
    column->addWidget(exerciseMessage);

    // How many pedigrees?
    heading("power_heading");
    note("power_note");
    {
        auto [widget, layout] = row();
        // The default is written with the session's separator, "0,05" where that is a comma,
        // because RunPower parses the box with the same character.
        powerThetaBox = edit("powerTheta", widget, QStringLiteral("0.05").replace(QLatin1Char('.'),
                                                                                QLatin1Char(page_.state().decimalSeparator)));
        powerNBox = edit("powerN", widget, QStringLiteral("100"));
        powerRBox = edit("powerR", widget, QStringLiteral("200"));
        for (QLineEdit* box : {powerThetaBox, powerNBox, powerRBox}) box->setMaximumWidth(90);
        labelled("powerTheta_label", powerThetaBox, widget, layout);
        labelled("powerN_label", powerNBox, widget, layout);
        labelled("powerR_label", powerRBox, widget, layout);
        powerRunButton = button("powerRun", widget);
        powerCancelButton = button("powerCancel", widget);
        powerCancelButton->setEnabled(false);
        powerProgress = new QProgressBar(widget);
        powerProgress->setObjectName(QStringLiteral("powerProgress"));
        // The bar counts in thousandths, the unit the worker in RunPower sends; the two must
        // change together.
        powerProgress->setRange(0, 1000);
        powerProgress->setValue(0);
        layout->addWidget(powerRunButton);
        layout->addWidget(powerCancelButton);
        layout->addWidget(powerProgress, 1);
    }
    powerStatus = status("powerStatus", content);
    column->addWidget(powerStatus);
    power_ = plot::NewChart({}, style);
    powerChart = NewChartView(power_, content);
    powerChart->setObjectName(QStringLiteral("powerChart"));
    column->addWidget(powerChart);
    {
        auto [widget, layout] = row();
        powerTableButton = button("powerTableButton", widget);
        powerTableButton->setCheckable(true);
        layout->addWidget(powerTableButton);
        layout->addStretch();
    }
    powerTable = NewTable(content);
    powerTable->setObjectName(QStringLiteral("powerTable"));
    column->addWidget(powerTable);
    column->addStretch();

    // Visibility comes first, since RefreshHistoryTable returns at once for a hidden table. On
    // closing, the same call therefore does nothing. The other two tables follow the same order.
    connect(historyTableButton, &QPushButton::toggled, this, [this](bool open) {
        historyTable->setVisible(open);
        historyTableNote->setVisible(open && !historyTableNote->text().isEmpty());
        RefreshHistoryTable();
    });
    connect(lodTableButton, &QPushButton::toggled, this, [this](bool open) {
        lodTable->setVisible(open);
        RefreshLodTable();
    });
    connect(powerTableButton, &QPushButton::toggled, this, [this](bool open) {
        powerTable->setVisible(open);
        RefreshPowerTable();
    });
    connect(saveHistoryButton, &QPushButton::clicked, this, [this] { AskToSave(true); });
    connect(saveLodButton, &QPushButton::clicked, this, [this] { AskToSave(false); });
    // When there is no link to copy, Fragment has already put the reason in the session message
    // and the clipboard keeps what it held. The leading '#' is accepted again by OpenLink.
    connect(copyLinkButton, &QPushButton::clicked, this, [this] {
        if (const std::optional<QString> fragment = Fragment()) {
            QApplication::clipboard()->setText(QLatin1Char('#') + *fragment);
            Say(*sessionMessage, Translated(language_, window::kLinkCopied));
        }
    });
    connect(openLinkButton, &QPushButton::clicked, this, [this] { AskForLink(); });
    connect(checkButton, &QPushButton::clicked, this, [this] { Check(); });
    connect(estimateBox, &QLineEdit::returnPressed, this, [this] { Check(); });
    connect(makeExerciseButton, &QPushButton::clicked, this, [this] { MakeExercise(); });
    connect(exerciseThetaBox, &QLineEdit::returnPressed, this, [this] { MakeExercise(); });
    connect(powerRunButton, &QPushButton::clicked, this, [this] { RunPower(); });
    connect(powerCancelButton, &QPushButton::clicked, this, [this] { CancelPower(); });
}

// Safe to repeat for every change of language, since it only sets texts on widgets that exist.
// Axis and series names belong to the drawing, so they change through Refresh and DrawPower, at
// once when the window is visible and otherwise when it is next shown.
void ClassroomWindow::Retranslate() {
    const auto tr = [this](std::string_view english) { return Translated(language_, english); };
    const auto page = [this](std::string_view id) { return QString::fromStdString(PageText(language_, id)); };
    setWindowTitle(page("classroom"));
    for (QLabel* label : headings_) {
        const QString id = label->objectName();
        if (id == QLatin1String("lod_heading")) label->setText(tr(window::kLodHeading));
        else if (id == QLatin1String("session_heading")) label->setText(tr(window::kSessionHeading));
        else if (id == QLatin1String("exercise_heading")) label->setText(tr(window::kExerciseHeading));
        else label->setText(page(id.toStdString()));
        label->setAccessibleName(label->text());
    }
    for (QLabel* label : notes_) {
        const QString id = label->objectName();
        if (id == QLatin1String("lod_note")) label->setText(tr(window::kLodNote));
        else if (id == QLatin1String("exercise_note")) label->setText(tr(window::kExerciseNote));
        else label->setText(page(id.toStdString()));
    }
    const QString showTable = tr(window::kShowTable);
    historyTableButton->setText(showTable);
    // Two buttons carry the same caption, so the spoken name adds the caption of the table each
    // one opens; a screen reader could not tell them apart otherwise.
    historyTableButton->setAccessibleName(showTable + QStringLiteral(": ") + tr(window::kHistoryTableCaption));
    powerTableButton->setText(showTable);
    powerTableButton->setAccessibleName(showTable + QStringLiteral(": ") + tr(window::kPowerTableCaption));
    lodTableButton->setText(tr(window::kLodTableSummary));
    saveHistoryButton->setText(tr(window::kSaveHistoryCsv));
    saveLodButton->setText(tr(window::kSaveLodCsv));
    copyLinkButton->setText(tr(window::kCopyLinkCaption));
    openLinkButton->setText(tr(window::kOpenLink));
    checkButton->setText(tr(window::kCheckCaption));
    makeExerciseButton->setText(tr(window::kMakeExerciseCaption));
    powerRunButton->setText(page("powerRun"));
    powerCancelButton->setText(page("powerCancel"));
    for (QLabel* label : labels_) {
        const QString id = label->objectName();
        QString text;
        if (id == QLatin1String("estimate_label")) text = tr(window::kEstimateLabel);
        else if (id == QLatin1String("exerciseTheta_label")) text = tr(window::kExerciseThetaLabel);
        else if (id == QLatin1String("exerciseLink_label")) text = tr(window::kExerciseLinkLabel);
        // The power form's field names are the same in every language, as
        // on the page.
        else if (id == QLatin1String("powerTheta_label")) text = QStringLiteral("theta");
        else if (id == QLatin1String("powerN_label")) text = QStringLiteral("N");
        else text = QStringLiteral("R");
        label->setText(text);
        label->buddy()->setAccessibleName(text);
    }
    rfChart->setAccessibleName(page("rfChart"));
    chiChart->setAccessibleName(page("chiChart"));
    lodChart->setAccessibleName(tr(window::kLodChartName));
    powerChart->setAccessibleName(page("powerChart"));
    powerProgress->setAccessibleName(page("powerProgress"));
    historyTable->setAccessibleName(tr(window::kHistoryTableCaption));
    lodTable->setAccessibleName(tr(window::kLodTableCaption));
    powerTable->setAccessibleName(tr(window::kPowerTableCaption));
    rf_->setTitle(tr(window::kRfChartTitle));
    chi_->setTitle(tr(window::kChiChartTitle));
    lod_->setTitle(tr(window::kLodChartTitle));
    power_->setTitle(tr(window::kPowerChartTitle));
    // The page model writes sentences of its own, such as the LOD summary and the history table's
    // note, so it must know the language before Refresh asks for them.
    page_.SetLanguage(language_);
    if (isVisible()) {
        Refresh();
        DrawPower();
    }
}

void ClassroomWindow::SetLanguage(const window::Language& language) {
    language_ = language;
    Retranslate();
}

void ClassroomWindow::SetHighContrast(bool on) {
    highContrast_ = on;
    const plot::ChartStyle style = WindowStyle(on);
    // Titles and legend texts are coloured here directly, because a hidden window is not redrawn
    // until it is shown. The remaining colours come with the style that Refresh and DrawPower pass
    // on.
    for (QChart* chart : {rf_, chi_, lod_, power_}) {
        chart->setTitleBrush(style.ink);
        chart->legend()->setLabelColor(style.ink);
    }
    if (isVisible()) {
        Refresh();
        DrawPower();
    }
}

void ClassroomWindow::ShowInFront() {
    // The window is placed once only, so that opening it again keeps the position the user gave
    // it. With the lesson's frame starting at 100 and 800 wide, right() is 899 and this window
    // starts at 907, before KeepOnScreen adjusts it.
    if (!placed_) {
        // From the menu as from --classroom: the lesson's window stays in
        // view where the screen is wide enough for both.
        move(form_.frameGeometry().right() + 8, form_.y());
        KeepOnScreen(*this);
        placed_ = true;
    }
    show();
    // Only the minimized bit is cleared, so a window that was maximized before it was minimized
    // comes back maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

// Presses, language changes and contrast changes that came while the window was hidden skipped the
// drawing, so everything is drawn from the current state here.
void ClassroomWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();
    DrawPower();
}

void ClassroomWindow::Pressed() {
    // The text as the page would have it: where the window reads another
    // separator than the session (the desktop's settings changed since),
    // the two are swapped, so that the text reads the same or fails the same
    // in both and the history keeps to what the window showed.
    std::string text = form_.thetabox->text().toStdString();
    const char shown = form_.state().decimalSeparator;
    const char session = page_.state().decimalSeparator;
    // With ',' in the window and '.' in the session, "0,05" becomes "0.05" and "0.05" becomes
    // "0,05". Each character is looked at once and changed at most once, so a swapped separator is
    // not swapped back.
    if (shown != session) {
        for (char& c : text) {
            if (c == shown) c = session;
            else if (c == session) c = shown;
        }
    }
    // The press is recorded even when the window is hidden; only the drawing depends on
    // visibility. Leaving it out would make holes in the history and in the session's link.
    page_.Press(text, form_.clval->isChecked());
    if (isVisible()) Refresh();
}

// Keeps the session's note of the cover in step with the form: the ancestors count as hidden while
// `hideped` is visible.
void ClassroomWindow::Covered() { page_.SetAncestorsHidden(form_.hideped->isVisible()); }

void ClassroomWindow::Refresh() {
    const plot::ChartStyle style = WindowStyle(highContrast_);
    const auto tr = [this](std::string_view english) { return Translated(language_, english); };

    // The history's charts draw what the page's draw: the presses the
    // page's thinning keeps, so a press costs the same after 100,000.
    const std::vector<double>& series = page_.ChartSeries();
    const auto r = static_cast<std::size_t>(series[0]);
    const auto c = static_cast<std::size_t>(series[1]);
    RunPlotData rfData;
    rfData.thinned = true;
    const auto take = [&](std::size_t at, std::size_t n) {
        return std::vector<double>(series.begin() + static_cast<std::ptrdiff_t>(at),
                                   series.begin() + static_cast<std::ptrdiff_t>(at + n));
    };
    rfData.press = take(2, r);
    rfData.rf = take(2 + r, r);
    const std::vector<double> thetas = take(2 + 2 * r, r);
    rfData.rfLow = take(2 + 3 * r, r);
    rfData.rfHigh = take(2 + 4 * r, r);
    // The chi-square chart keeps presses of its own.
    RunPlotData chiData;
    chiData.thinned = true;
    chiData.press = take(2 + 5 * r, c);
    chiData.chiSquare = take(2 + 5 * r + c, c);
    const plot::RunChartTexts texts{tr(window::kPressAxis),
                                    tr(window::kRfSeries),
                                    tr(window::kBandLowSeries) + QStringLiteral(" – ") + tr(window::kBandHighSeries),
                                    tr(window::kThetaSeries),
                                    tr(window::kRfSeries),
                                    tr(window::kChiSeries),
                                    QString::fromStdString(window::FillPlaceholders(
                                        language_.Translate(window::kChiCriticalSeries),
                                        {results::Significant(kChiSquareCritical5, 4)})),
                                    tr(window::kChiSeries)};
    plot::FillRfChart(*rf_, rfData, texts, style, &thetas);
    plot::FillChiChart(*chi_, chiData, texts, style);

    // The LOD score curve of the counters as they stand.
    const QJsonObject lod = Json(page_.LodReply(false));
    const QJsonArray range = lod.value(QStringLiteral("range")).toArray();
    const DemoCounters& counters = page_.state().counters;
    const results::LodCurve curve = results::ComputeLodCurve(counters.recombinants, counters.nonrecombinants);
    plot::FillLodChart(*lod_, curve, range.at(0).toDouble(), range.at(1).toDouble(),
                       {tr(window::kLodThetaAxis), tr(window::kLodAxis), tr(window::kLodCurveSeries),
                        tr(window::kLodThresholdSeries), tr(window::kLodSupportSeries), tr(window::kLodMaximumSeries)},
                       style);
    Say(*lodSummary, lod.value(QStringLiteral("summary")).toString());
    // Before the first press, and after opening a link whose session has none, there is no history
    // to save.
    saveHistoryButton->setEnabled(page_.presses() > 0);
    RefreshHistoryTable();
    RefreshLodTable();
}

void ClassroomWindow::RefreshHistoryTable() {
    // isVisible() is also false while the window around the table is hidden, so an open table in a
    // closed window is not filled until showEvent calls Refresh.
    if (!historyTable->isVisible()) return;
    const QJsonObject reply = Json(page_.HistoryTable(kHistoryTableRows));
    std::vector<QStringList> rows;
    for (const QJsonValue row : reply.value(QStringLiteral("rows")).toArray()) {
        QStringList cells;
        for (const QJsonValue cell : row.toArray()) cells.append(cell.toString());
        rows.push_back(cells);
    }
    QStringList columns;
    for (const char* column : window::kHistoryColumns) columns.append(Translated(language_, column));
    // The cells arrive as finished texts, so this method formats no number; a cell that was not a
    // JSON string would appear empty.
    FillTable(*historyTable, columns, rows);
    historyTableNote->setText(reply.value(QStringLiteral("note")).toString());
    historyTableNote->setVisible(!historyTableNote->text().isEmpty());
}

void ClassroomWindow::RefreshLodTable() {
    if (!lodTable->isVisible()) return;
    const QJsonObject reply = Json(page_.LodReply(true));
    std::vector<QStringList> rows;
    for (const QJsonValue row : reply.value(QStringLiteral("rows")).toArray()) {
        rows.push_back({row.toArray().at(0).toString(), row.toArray().at(1).toString()});
    }
    // The curve's maximum comes apart from the grid of thetas and is added as the last row, out of
    // numerical order.
    const QJsonArray maximum = reply.value(QStringLiteral("maximumRow")).toArray();
    rows.push_back({maximum.at(0).toString(), maximum.at(1).toString()});
    FillTable(*lodTable, {Translated(language_, window::kLodThetaAxis), Translated(language_, window::kLodAxis)}, rows);
}

void ClassroomWindow::RefreshPowerTable() {
    if (!powerTable->isVisible()) return;
    std::vector<QStringList> rows;
    const char separator = page_.state().decimalSeparator;
    // The number is formatted with a point and then given the session's separator, so a share of
    // one half reads "0,500" where that is a comma.
    const auto share = [separator](double value) {
        std::string text = results::Fixed(value, 3);
        std::replace(text.begin(), text.end(), '.', separator);
        return QString::fromStdString(text);
    };
    // Entry i belongs to i + 1 pedigrees, so the first row is 1. The linkage list is read by the
    // length of the other one, so both must be equally long. Before the first finished run both
    // are empty and the table has only its headers.
    for (std::size_t i = 0; i < powerCurve_.ldDetected.size(); ++i) {
        rows.push_back({QString::number(i + 1), share(powerCurve_.ldDetected[i]), share(powerCurve_.linkageDetected[i])});
    }
    QStringList columns;
    for (const char* column : window::kPowerColumns) columns.append(Translated(language_, column));
    FillTable(*powerTable, columns, rows);
}

// Draws the stored curve and never starts a run, so it may be called for a new language or
// contrast at no cost in simulation. It refreshes the table too, which keeps chart and table on
// the same curve.
void ClassroomWindow::DrawPower() {
    const auto tr = [this](std::string_view english) { return Translated(language_, english); };
    const std::string critical = results::Significant(kChiSquareCritical5, 4);
    PowerPlotData curves;
    curves.theta = powerTheta_;
    curves.replicates = powerReplicates_;
    curves.ldDetected = powerCurve_.ldDetected;
    curves.linkageDetected = powerCurve_.linkageDetected;
    for (std::size_t i = 0; i < curves.ldDetected.size(); ++i) curves.pedigrees.push_back(static_cast<double>(i + 1));
    plot::FillPowerChart(
        *power_, curves,
        {tr(window::kPedigreesAxis), tr(window::kShareAxis), QString(),
         QString::fromStdString(window::FillPlaceholders(language_.Translate(window::kLdDetectedSeries), {critical})),
         tr(window::kLinkageDetectedSeries)},
        WindowStyle(highContrast_));
    RefreshPowerTable();
}

void ClassroomWindow::Say(QLabel& label, const QString& text) {
    // An unchanged text is not announced again: Refresh calls this for the LOD summary at every
    // press, and a screen reader would repeat the sentence each time. The text and the name are
    // set before the event, because a reader asks for the name when the event arrives.
    if (label.text() == text) return;
    label.setText(text);
    label.setAccessibleName(text);
    // Screen readers speak a status whose name changes.
    QAccessibleEvent changed(&label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

// The curve is computed from the counters and not taken from the table, so it can be saved with
// the table closed. Neither the window's language nor its separator is passed on, so the file does
// not depend on them.
std::string ClassroomWindow::LodCsv() const {
    const DemoCounters& counters = page_.state().counters;
    return results::LodCurveCsv(results::ComputeLodCurve(counters.recombinants, counters.nonrecombinants));
}

std::optional<QString> ClassroomWindow::SaveHistoryCsv(const QString& path) const {
    return SaveWhole(path, HistoryCsv());
}

std::optional<QString> ClassroomWindow::SaveLodCsv(const QString& path) const { return SaveWhole(path, LodCsv()); }

void ClassroomWindow::AskToSave(bool history) {
    const auto tr = [this](std::string_view english) { return Translated(language_, english); };
    QString title = tr(history ? window::kSaveHistoryCsv : window::kSaveLodCsv);
    // A button's caption ends in dots to promise a dialog; the dialog's own title drops those
    // three characters, so "Save..." would become "Save".
    if (title.endsWith(QStringLiteral("..."))) title.chop(3);
    // Opened without blocking, so that a test can answer it.
    auto* dialog = new QFileDialog(this, title);
    dialog->setObjectName(history ? QStringLiteral("saveHistoryDialog") : QStringLiteral("saveLodDialog"));
    // open() returns at once, so the dialog lives on after this method and deletes itself when
    // closed. For the same reason the handler copies `history` instead of referring to the
    // parameter.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters({tr(window::kCsvFiles)});
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    dialog->selectFile(history ? QStringLiteral("linkage-history.csv") : QStringLiteral("linkage-lod.csv"));
    // The CSV is made when a file is chosen, not when the dialog opens, so it holds the session as
    // it is at that moment. Cancelling sends no signal and writes nothing.
    connect(dialog, &QFileDialog::fileSelected, this, [this, history](const QString& path) {
        if (const auto problem = history ? SaveHistoryCsv(path) : SaveLodCsv(path)) {
            errors_.Report(QString::fromStdString(window::FillPlaceholders(
                language_.Translate(window::kFileNotSaved), {path.toStdString(), problem->toStdString()})));
        }
    });
    dialog->open();
}

std::optional<QString> ClassroomWindow::Fragment() {
    const QJsonObject reply = Json(page_.FragmentReply());
    // The page must answer with an explicit null when it has no link: a missing key is undefined,
    // not null, and would pass here as an empty fragment.
    if (reply.value(QStringLiteral("fragment")).isNull()) {
        Say(*sessionMessage, reply.value(QStringLiteral("problem")).toString());
        return std::nullopt;
    }
    return reply.value(QStringLiteral("fragment")).toString();
}

void ClassroomWindow::AskForLink() {
    auto* dialog = new QInputDialog(this);
    dialog->setObjectName(QStringLiteral("openLinkDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QString title = Translated(language_, window::kOpenLink);
    if (title.endsWith(QStringLiteral("..."))) title.chop(3);
    dialog->setWindowTitle(title);
    dialog->setLabelText(Translated(language_, window::kOpenLinkPrompt));
    dialog->setInputMode(QInputDialog::TextInput);
    // The signal comes only when the dialog is accepted, so cancelling leaves the present session
    // untouched.
    connect(dialog, &QInputDialog::textValueSelected, this, [this](const QString& link) { OpenLink(link); });
    dialog->open();
}

void ClassroomWindow::OpenLink(const QString& link) {
    // A page's whole address or only what follows its '#'; the fragment is
    // read as the page reads its own, bytes as they are.
    const QByteArray bytes = link.trimmed().toUtf8();
    // Everything after the first '#' counts: "page#abc", "#abc" and "abc" all give "abc". Spaces
    // around a pasted link were trimmed before.
    const qsizetype hash = bytes.indexOf('#');
    const QByteArray fragment = hash >= 0 ? bytes.mid(hash + 1) : bytes;

    // The replay starts from a fresh session with the window's separator,
    // as a page opened at the link would.
    page_ = web::DemoPage(form_.state().decimalSeparator);
    // The new session knows no language yet. It is set before the replay so that the texts and any
    // problem in the reply are in the window's language.
    page_.SetLanguage(language_);
    const QJsonObject session = Json(page_.Replay(std::string_view(fragment.constData(), static_cast<std::size_t>(fragment.size()))));
    const QJsonValue reply = session.value(QStringLiteral("reply"));
    std::vector<std::string> texts;
    for (const QJsonValue text : reply.toObject().value(QStringLiteral("texts")).toArray()) {
        texts.push_back(text.toString().toStdString());
    }
    // A session without a press has no reply object, which leaves `texts` empty and `painted`
    // false. A reply whose alleles are null counts as unpainted too.
    const bool painted = reply.isObject() && !reply.toObject().value(QStringLiteral("alleles")).isNull();
    form_.ShowSession(page_.state(), texts, painted);
    // The session's texts were typed with its separator, and the page goes
    // on reading and writing with it; so does the window until its settings
    // are next read.
    form_.UseDecimalSeparator(page_.state().decimalSeparator);

    const bool exercise = session.value(QStringLiteral("exercise")).toBool();
    const QJsonValue theta = session.value(QStringLiteral("theta"));
    if (exercise) {
        // The form gets the real value to simulate with while its box shows only "?". The value is
        // parsed with '.' whatever the session's separator is. Dereferencing hiddenTheta() relies
        // on the session having said it is an exercise.
        form_.SetHiddenTheta(ParseTheta(*page_.hiddenTheta(), '.'));
        form_.thetabox->setText(QStringLiteral("?"));
        form_.thetabox->setReadOnly(true);
    } else {
        // An exercise opened earlier left the box read-only and a hidden value in the form; both
        // are undone here, or an ordinary link would go on using the old exercise's theta.
        form_.SetHiddenTheta(std::nullopt);
        form_.thetabox->setReadOnly(false);
        if (theta.isString()) form_.thetabox->setText(theta.toString());
    }
    checkRow->setVisible(exercise);
    checkResult->clear();
    form_.clval->setChecked(session.value(QStringLiteral("clearValues")).toBool());
    const bool hidden = session.value(QStringLiteral("ancestorsHidden")).toBool();
    // Button2Click is used as a toggle, so it is called only when the cover differs from the
    // session's; an unconditional call would reverse a cover that is already right. The session is
    // then told directly, since in the other case there is no click to report it.
    if (form_.hideped->isVisible() != hidden) form_.Button2Click();
    page_.SetAncestorsHidden(hidden);
    const QJsonValue problem = session.value(QStringLiteral("problem"));
    Say(*sessionMessage, problem.isString() ? problem.toString() : QString());
    if (isVisible()) Refresh();
}

void ClassroomWindow::Check() {
    // The estimate is passed on as typed, and the page judges it: the reply holds either an error
    // or the verdict's text, and both go to the same label.
    const QJsonObject reply = Json(page_.CheckReply(estimateBox->text().toStdString()));
    const QJsonValue error = reply.value(QStringLiteral("error"));
    Say(*checkResult, error.isString() ? error.toString() : reply.value(QStringLiteral("text")).toString());
}

void ClassroomWindow::MakeExercise() {
    // A salt of its own for every link, as the page draws one, so that two
    // links of one theta differ.
    const std::uint64_t salt = QRandomGenerator::global()->generate64() % web::kExerciseSalts;
    const QJsonObject reply = Json(page_.ExerciseLinkReply(exerciseThetaBox->text().toStdString(), salt));
    const QJsonValue error = reply.value(QStringLiteral("error"));
    Say(*exerciseMessage, error.isString() ? error.toString() : QString());
    const QJsonValue fragment = reply.value(QStringLiteral("fragment"));
    // After an error the box keeps the link made before, while the message gives the reason; a
    // success clears the message. The link has the form OpenLink reads.
    if (fragment.isString()) exerciseLinkBox->setText(QLatin1Char('#') + fragment.toString());
}

void ClassroomWindow::RunPower() {
    // The thread stays joinable after its work is done, until PowerEnded joins it, so this allows
    // one run at a time. Assigning to a joinable std::thread further down would terminate the
    // program.
    if (worker_.joinable()) return;
    const char separator = page_.state().decimalSeparator;
    const std::string thetaText = powerThetaBox->text().toStdString();
    // What the page's number fields would hold: a number or nothing.
    const auto count = [](const QLineEdit& box) {
        bool ok = false;
        const double value = box.text().trimmed().toDouble(&ok);
        return ok ? value : std::numeric_limits<double>::quiet_NaN();
    };
    const double pedigrees = count(*powerNBox);
    const double replicates = count(*powerRBox);
    // This check has to precede the conversions below: turning NaN or a number too large for 64
    // bits into an integer is undefined behaviour.
    if (const auto problem = web::PowerFormProblem(thetaText, separator, pedigrees, replicates, language_)) {
        Say(*powerStatus, QString::fromStdString(*problem));
        return;
    }
    const float theta = ParseTheta(thetaText, separator);
    const auto n = static_cast<std::int64_t>(pedigrees);
    const auto r = static_cast<std::int64_t>(replicates);
    powerTheta_ = static_cast<double>(theta);
    powerReplicates_ = r;
    // Reset before the thread starts; left over from an earlier Cancel, the flag would end the new
    // run at its first progress call.
    cancel_ = false;
    powerRunButton->setEnabled(false);
    powerCancelButton->setEnabled(true);
    powerProgress->setValue(0);
    Say(*powerStatus, QString::fromStdString(web::PowerStatusText(language_, web::PowerStatus::Running, {}, r, n)));
    const int threads = powerThreads_ > 0 ? powerThreads_ : DefaultPowerThreads();
    // The inputs are captured by value, so later typing in the boxes does not reach a running
    // simulation. Through `this` the worker itself only reads `cancel_` and posts calls;
    // everything that touches a widget runs later on the window's thread.
    worker_ = std::thread([this, theta, n, r, threads] {
        // A type of its own, unrelated to std::exception, keeps a cancelled run apart from a
        // failed one: it leaves both `curve` and `failure` empty, which PowerEnded takes for a
        // cancellation.
        struct Cancelled {};
        std::optional<PowerCurve> curve;
        QString failure;
        try {
            RandomSource random;  // the window's random state at start-up, as linkage-batch power starts
            curve = linkage::RunPower(
                theta, n, r, random,
                [this](std::int64_t done, std::int64_t total) {
                    if (cancel_) throw Cancelled{};
                    // 50 of 200 steps give 250 thousandths. The multiplication comes first, as the
                    // integer division done / total would be 0 until the end; a total of 0 gives 0
                    // instead of a division by zero.
                    const int permille = total > 0 ? static_cast<int>(done * 1000 / total) : 0;
                    QMetaObject::invokeMethod(this, [this, permille] { powerProgress->setValue(permille); },
                                              Qt::QueuedConnection);
                },
                threads);
        } catch (const Cancelled&) {
        } catch (const std::exception& error) {
            failure = QString::fromLocal8Bit(error.what());
        }
        // Posted on every outcome, because PowerEnded is what joins the thread and enables the Run
        // button again. Progress values posted before it are handled first, so none of them can
        // move the bar back after the end.
        QMetaObject::invokeMethod(
            this, [this, curve, failure] { PowerEnded(curve, failure); }, Qt::QueuedConnection);
    });
}

// Only asks: the worker notices at its next progress call, and the buttons change when PowerEnded
// runs. Until then a new run is still refused.
void ClassroomWindow::CancelPower() { cancel_ = true; }

void ClassroomWindow::PowerEnded(std::optional<PowerCurve> curve, QString failure) {
    // The wait is short, since posting this call is the last thing the worker does. Joining makes
    // `worker_` free for the next RunPower.
    if (worker_.joinable()) worker_.join();
    powerRunButton->setEnabled(true);
    powerCancelButton->setEnabled(false);
    web::PowerStatus status = web::PowerStatus::Done;
    if (!failure.isEmpty()) status = web::PowerStatus::Failed;
    else if (!curve) status = web::PowerStatus::Cancelled;
    // Only a finished run replaces the stored curve and fills the bar; after a cancellation or a
    // failure the bar stays where it stopped. The curve must be stored before DrawPower and the
    // status text, which both read it from the member.
    if (curve) {
        powerCurve_ = std::move(*curve);
        powerProgress->setValue(powerProgress->maximum());
        DrawPower();
    }
    Say(*powerStatus, QString::fromStdString(web::PowerStatusText(
                          language_, status, failure.toStdString(), powerReplicates_,
                          static_cast<std::int64_t>(powerCurve_.ldDetected.size()))));
    // Comes last, so that a listener finds the buttons, chart, table and status in their final
    // state and may start another run at once.
    emit powerFinished();
}

}  // namespace linkage::ui
