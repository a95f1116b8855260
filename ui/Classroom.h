// The classroom window: what the page shows below its window for a class,
// beside the lesson's window on the desktop. The pooled history's charts,
// the LOD score curve, the session's link and the hidden-theta exercise,
// and "How many pedigrees?", each chart with its numbers as a table. The
// history is the page's own program (DemoPage), pressed with the lesson's
// window's every press, so that the charts, the CSV and the link are the
// page's to the byte.
#pragma once

#include <QString>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "demo_page.h"
#include "power.h"
#include "translation.h"

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
QT_END_NAMESPACE

namespace linkage::ui {

class ErrorReport;
class TForm1;

class ClassroomWindow : public QWidget {
    Q_OBJECT

public:
    /// Follows `form`'s presses from now on (make it before the first
    /// press, so that the history holds them all) and opens on its
    /// classroomAction. A power run uses
    /// `powerThreads` threads, 0 for one per core. Failures to save go to
    /// `errors`; both must outlive the window. Hidden until ShowInFront.
    ClassroomWindow(TForm1& form, ErrorReport& errors, int powerThreads = 0, QWidget* parent = nullptr);
    ~ClassroomWindow() override;

    /// Shows the window (drawn as the session stands) and brings it to the
    /// front; the first time beside the lesson's window, where the screen
    /// has room, and on the screen in any case.
    void ShowInFront();

    /// Every text in `language`, from the catalogs the page uses; the
    /// session stays. Cannot fail.
    void SetLanguage(const window::Language& language);
    /// Charts in black ink, for the high-contrast look. Cannot fail.
    void SetHighContrast(bool on);

    /// The history as the page's "Download history as CSV" writes it.
    std::string HistoryCsv() const { return page_.HistoryCsv(); }
    /// The LOD score curve as `linkage-batch run --lod-csv` writes it, for
    /// the counters as they stand.
    std::string LodCsv() const;

    /// Writes HistoryCsv or LodCsv to `path`, whole or not at all; the reason
    /// when it cannot, nothing on success.
    std::optional<QString> SaveHistoryCsv(const QString& path) const;
    std::optional<QString> SaveLodCsv(const QString& path) const;

    /// The session as the page's address fragment ("v1&..."), or nothing
    /// with the reason shown when it no longer fits in a link. "Copy link"
    /// puts "#" and it on the clipboard.
    std::optional<QString> Fragment();

    /// Reopens the session of a page's link or its fragment in both windows,
    /// press for press, as the page does when opened at it; a link the page
    /// refuses leaves a fresh session and the page's one-line message.
    void OpenLink(const QString& link);

    /// Starts "How many pedigrees?" with the form's fields, in the
    /// background; refusals as the page's are shown instead.
    void RunPower();
    /// Whether a power run is under way.
    bool PowerRunning() const { return worker_.joinable(); }
    /// The last power run's curves, empty before one ends.
    const PowerCurve& PowerResult() const { return powerCurve_; }

    const web::DemoPage& page() const { return page_; }

    // The controls, by what they show.
    QChartView* rfChart;
    QChartView* chiChart;
    QPushButton* historyTableButton;
    QTableWidget* historyTable;
    QLabel* historyTableNote;
    QPushButton* saveHistoryButton;
    QChartView* lodChart;
    QLabel* lodSummary;
    QPushButton* lodTableButton;
    QTableWidget* lodTable;
    QPushButton* saveLodButton;
    QPushButton* copyLinkButton;
    QPushButton* openLinkButton;
    QLabel* sessionMessage;
    QWidget* checkRow;
    QLineEdit* estimateBox;
    QPushButton* checkButton;
    QLabel* checkResult;
    QLineEdit* exerciseThetaBox;
    QPushButton* makeExerciseButton;
    QLineEdit* exerciseLinkBox;
    QLabel* exerciseMessage;
    QLineEdit* powerThetaBox;
    QLineEdit* powerNBox;
    QLineEdit* powerRBox;
    QPushButton* powerRunButton;
    QPushButton* powerCancelButton;
    QProgressBar* powerProgress;
    QLabel* powerStatus;
    QChartView* powerChart;
    QPushButton* powerTableButton;
    QTableWidget* powerTable;

signals:
    /// A power run ended: done, cancelled or failed.
    void powerFinished();

private:
    void Build();
    void Retranslate();
    void Pressed();
    void Covered();
    /// Draws the charts, the LOD summary and the open tables anew; only
    /// while the window is shown, since nobody sees them otherwise.
    void Refresh();
    void RefreshHistoryTable();
    void RefreshLodTable();
    void RefreshPowerTable();
    void DrawPower();
    void Say(QLabel& label, const QString& text);
    void AskToSave(bool history);
    void AskForLink();
    void Check();
    void MakeExercise();
    void CancelPower();
    void PowerEnded(std::optional<PowerCurve> curve, QString status);
    void showEvent(QShowEvent* event) override;

    TForm1& form_;
    ErrorReport& errors_;
    int powerThreads_;
    window::Language language_;
    bool highContrast_ = false;
    bool placed_ = false;  // once shown beside the lesson's window
    web::DemoPage page_;
    // The power run: its worker, the cancel request it polls, and what it
    // was asked for.
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    PowerCurve powerCurve_;
    double powerTheta_ = 0;
    std::int64_t powerReplicates_ = 0;
    QChart* rf_ = nullptr;
    QChart* chi_ = nullptr;
    QChart* lod_ = nullptr;
    QChart* power_ = nullptr;
    QList<QLabel*> headings_;
    QList<QLabel*> notes_;
    QList<QLabel*> labels_;
};

}  // namespace linkage::ui
