/*
 * Builds three pages in one QStackedWidget and shows the one that fits the import's state: a
 * progress bar, an error banner, or three counts with the reasons for skipped lines. The
 * constructor makes the widgets once; showProgress(), showError() and showResult() fill their own
 * page and then switch to it, so it never appears with the previous run's contents. errorText(),
 * errorLines() and isProgressShown() depend on which page is current, so they tell what the pane
 * presents now, not what was last stored.
 */
#include "views/management/bulk_csv_import_result_pane.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/bulk_csv_import_look.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"

using namespace CartViews;

namespace {

// The values are page indexes, so they must keep the order in which the constructor calls
// _pages->addWidget(): waiting, failed, then scroll.
enum Page { progressPage, errorPage, resultPage };

} // namespace

BulkCsvImportResultPane::BulkCsvImportResultPane(QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _pages = new QStackedWidget(this);
    outer->addWidget(_pages);

    // QStackedWidget makes the first page added the current one, so a new pane starts on the
    // progress page and isProgressShown() is true before any show call.
    auto* waiting = new QWidget(_pages);
    auto* waitingColumn = new QVBoxLayout(waiting);
    waitingColumn->addStretch(1);
    _progress = new QProgressBar(waiting);
    _progress->setObjectName(QStringLiteral("csvImportProgress"));
    _progress->setTextVisible(false);
    _progress->setFixedSize(320, 8);
    waitingColumn->addWidget(_progress, 0, Qt::AlignCenter);
    _progressText = new QLabel(QStringLiteral("Importation des articles en cours..."), waiting);
    _progressText->setObjectName(QStringLiteral("csvImportProgressText"));
    _progressText->setAlignment(Qt::AlignCenter);
    _progressText->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(parent))));
    waitingColumn->addWidget(_progressText);
    waitingColumn->addStretch(1);
    _pages->addWidget(waiting);

    auto* failed = new QWidget(_pages);
    auto* failedColumn = new QVBoxLayout(failed);
    failedColumn->setContentsMargins(20, 20, 20, 20);
    _banner = new BulkCsvImportLook::ErrorBanner(QStringLiteral("csvImportResultError"), failed);
    failedColumn->addWidget(_banner);
    failedColumn->addStretch(1);
    _pages->addWidget(failed);

    auto* scroll = new FormScroll(_pages);
    auto* done = new QWidget(scroll);
    auto* column = new QVBoxLayout(done);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    const QColor green = AppTheme::primaryGreenOf(parent);
    column->addWidget(iconLabel(QStringLiteral("check_circle"), 56, green, done), 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("Importation terminée avec succès"), done);
    title->setObjectName(QStringLiteral("csvImportDoneTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 18px; font-weight: 800;").arg(colourText(AppTheme::textOf(parent))));
    column->addWidget(title);
    auto* cards = new QHBoxLayout();
    cards->setSpacing(12);
    cards->addStretch(1);
    // The order is fixed by showResult(), which fills _cards by position: 0 created, 1 updated, 2
    // skipped. The loop index also goes into the object names, csvImportMetric0 to
    // csvImportMetric2.
    const QStringList captions = { "Nouveaux articles créés", "Articles mis à jour", "Lignes ignorées" };
    for (int i = 0; i < captions.size(); ++i) {
        auto* card = new BulkCsvImportLook::MetricCard(QStringLiteral("csvImportMetric%1").arg(i), captions.at(i), done);
        _cards.append(card);
        cards->addWidget(card);
    }
    cards->addStretch(1);
    column->addLayout(cards);
    _errorsPanel = new QFrame(done);
    _errorsPanel->setObjectName(QStringLiteral("csvImportErrorsPanel"));
    const QColor orange = AppTheme::accentOrangeOf(parent);
    // The selector names the panel because QLabel derives from QFrame: a plain QFrame rule would
    // also draw the border round the heading and the error text inside.
    _errorsPanel->setStyleSheet(QStringLiteral("QFrame#csvImportErrorsPanel { background: %1; border: 1px solid %2; border-radius: 10px; }")
                                    .arg(colourText(withAlpha(orange, 0.06)), colourText(withAlpha(orange, 0.35))));
    auto* errorsColumn = new QVBoxLayout(_errorsPanel);
    errorsColumn->setContentsMargins(14, 12, 14, 12);
    errorsColumn->addWidget(BulkCsvImportLook::heading(QStringLiteral("Détail des lignes ignorées :"), _errorsPanel));
    _errors = new QLabel(_errorsPanel);
    _errors->setObjectName(QStringLiteral("csvImportErrorLines"));
    _errors->setWordWrap(true);
    _errors->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _errors->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(colourText(AppTheme::textMutedOf(parent))));
    errorsColumn->addWidget(_errors);
    column->addWidget(_errorsPanel);
    column->addStretch(1);
    scroll->setWidget(done);
    _pages->addWidget(scroll);
}

void BulkCsvImportResultPane::showProgress(int done, int total)
{
    // A negative total becomes 0, which also keeps the bounds of the clamp below in order. A range
    // of 0 to 0 makes QProgressBar show its busy animation, which suits a total not known yet.
    // With a total of 5, a done of 7 is held at 5.
    _progress->setRange(0, std::max(total, 0));
    _progress->setValue(std::clamp(done, 0, std::max(total, 0)));
    _pages->setCurrentIndex(progressPage);
}

void BulkCsvImportResultPane::showError(const QString& message)
{
    _banner->setMessage(message);
    _pages->setCurrentIndex(errorPage);
}

void BulkCsvImportResultPane::showResult(const BulkCsvImportResult& result)
{
    _cards[0]->setValue(result.createdCount, AppTheme::primaryGreenOf(this));
    _cards[1]->setValue(result.updatedCount, AppTheme::accentBlueOf(this));
    _cards[2]->setValue(result.skippedCount, result.skippedCount > 0 ? AppTheme::accentOrangeOf(this) : AppTheme::textSubtleOf(this));
    QStringList lines;
    // mid() stops at the end of a shorter list: 40 errors give 15 lines, 3 errors give 3.
    for (const QString& error : result.errors.mid(0, kListedErrors))
        lines.append(QStringLiteral("• ") + error);
    _errors->setText(lines.join(QLatin1Char('\n')));
    // The panel follows the error list, not skippedCount, so a result without messages hides it
    // even if the count is above zero.
    _errorsPanel->setVisible(!result.errors.isEmpty());
    _pages->setCurrentIndex(resultPage);
}

QString BulkCsvImportResultPane::errorText() const
{
    return _pages->currentIndex() == errorPage ? _banner->message() : QString();
}

QString BulkCsvImportResultPane::errorLines() const
{
    // isVisibleTo() ignores whether the pane itself is on screen but does see a hidden page. The
    // text is therefore empty while another page is current, and also when the result had no
    // errors.
    return _errorsPanel->isVisibleTo(this) ? _errors->text() : QString();
}

QString BulkCsvImportResultPane::metric(int index) const
{
    // value() gives a null pointer for an index outside the list, so metric(3) or metric(-1)
    // returns an empty string instead of failing.
    return _cards.value(index) ? _cards.value(index)->valueText() : QString();
}

bool BulkCsvImportResultPane::isProgressShown() const
{
    return _pages->currentIndex() == progressPage;
}
