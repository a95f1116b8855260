#include "ErrorReport.h"

#include <QFileInfo>
#include <QMessageBox>

namespace linkage::ui {

QString ApplicationTitle(const QString& executablePath) {
    QString name = QFileInfo(executablePath).fileName();
    const qsizetype stop = name.indexOf(QLatin1Char('.'));
    if (stop >= 0) name.truncate(stop);
    if (name.isEmpty()) return name;
    return name.left(1) + name.mid(1).toLower();  // the first letter keeps its case
}

ErrorReport::ErrorReport(QString caption, Sink sink) : caption_(std::move(caption)), sink_(std::move(sink)) {}

void ErrorReport::Report(const QString& message) const { sink_(caption_, message + QLatin1Char('.')); }

void ErrorReport::ShowCriticalBox(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    // A theta typed as "<b>" must read as typed, not as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace linkage::ui
