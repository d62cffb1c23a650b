/*
 * Builds the CSV import window and keeps its look in line with its state. A stepper, three stacked
 * pages and a footer are made once; after that, `_step`, `_busy`, the dry run, the error and the
 * result decide what redraw shows and enables. Signals from the file and mapping panes and the
 * import button lead to the actions, which change that state and call redraw again. Closing is
 * refused while busy, and destruction waits for the workers.
 */
#include "views/management/bulk_csv_import_dialog.h"

#include <algorithm>

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "views/management/bulk_csv_import_file_pane.h"
#include "views/management/bulk_csv_import_mapping_pane.h"
#include "views/management/bulk_csv_import_result_pane.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"
#include "views/widgets/layout_aligned_label.h"

using namespace CartViews;

namespace {

PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Import Produits CSV");
    o.subtitle = QStringLiteral("Importation en masse avec détection automatique et mise à jour sans doublons");
    o.iconName = QStringLiteral("grid_view");
    o.accent = AppTheme::primaryGreenOf(parent);
    const QWidget* window = parent ? parent->window() : nullptr;
    // The size is the window's less 40, held between 320 and 920 wide and 320 and 700 high. An 800
    // wide window gives 760; a 300 wide one gives 320, the lower bound winning. Without a parent,
    // 1280 by 800 is assumed, which gives 920 by 700.
    o.preferredWidth = std::min(920, std::max(320, (window ? window->width() : 1280) - 40));
    o.maximumHeight = std::min(700, std::max(320, (window ? window->height() : 800) - 40));
    return o;
}

// One label per step, in step order: the index here is the value of `_step` that marks the segment
// as current.
const QStringList kStepLabels = { "1. Fichier & Modèle", "2. Correspondance & Aperçu", "3. Importation" };

} // namespace

std::optional<BulkCsvImportResult> BulkCsvImportDialog::ask(QWidget* parent)
{
    // Checked before the dialog is built, because the constructor requires the holders and has no
    // way to give up quietly.
    if (!RootHolders::of(parent)) {
        showNotice(parent, QStringLiteral("Écran non disponible sur ce poste."), NoticeTone::error, 4000);
        return std::nullopt;
    }
    BulkCsvImportDialog dialog(parent ? parent->window() : nullptr);
    dialog.exec();
    // This is the stored import result, not the dialog's exit code, so it is the same whichever
    // way the window was closed. It is copied out before the local dialog is destroyed.
    return dialog.result();
}

BulkCsvImportDialog::BulkCsvImportDialog(QWidget* parent)
    : PosDialogShell(optionsFor(parent), parent)
{
    setObjectName(QStringLiteral("bulkCsvImportDialog"));
    setModal(true);
    // Kept as a plain pointer and not owned: the holders must outlive the dialog and its workers.
    _holders = &RootHolders::require(parent);

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildStepper());
    _pages = new QStackedWidget(body);
    _filePane = new BulkCsvImportFilePane(_pages);
    _mappingPane = new BulkCsvImportMappingPane(_pages);
    _resultPane = new BulkCsvImportResultPane(_pages);
    // The order of these three calls fixes the page indexes, and redraw passes `_step` straight in
    // as the index: 0 file, 1 mapping, 2 result.
    _pages->addWidget(_filePane);
    _pages->addWidget(_mappingPane);
    _pages->addWidget(_resultPane);
    column->addWidget(_pages, 1);
    setBody(body);
    setFooter(buildFooter());

    connect(_filePane, &BulkCsvImportFilePane::fileAsked, this, &BulkCsvImportDialog::pickCsvFile);
    connect(_filePane, &BulkCsvImportFilePane::templateAsked, this, &BulkCsvImportDialog::downloadTemplate);
    connect(_mappingPane, &BulkCsvImportMappingPane::mappingChosen, this, &BulkCsvImportDialog::updateFieldMapping);
    // Must come last, since redraw uses the pages, the stepper segments and the footer buttons
    // without testing that they exist.
    redraw();
}

void BulkCsvImportDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    // The steps change height as they go: the dialog keeps its whole height throughout.
    FormLook::fitFormHeight(this, true);
}

BulkCsvImportDialog::~BulkCsvImportDialog()
{
    // Done here, while the members still exist: the workers hold a bare pointer to the database,
    // and the watchers are children that go only later, in the base destructor.
    waitForWorkers();
}

void BulkCsvImportDialog::waitForWorkers()
{
    // A read or an import still running ends before the dialog goes; its answer goes nowhere.
    _closing = true;
    // Each watcher is created with the dialog as its parent, which is how it is found here. The
    // wait blocks the UI thread until the work ends; a finished watcher returns at once.
    for (QFutureWatcherBase* watcher : findChildren<QFutureWatcherBase*>())
        watcher->waitForFinished();
}

void BulkCsvImportDialog::reject()
{
    // `_busy` is also set while the file selector is open or the template is being saved, so the
    // dialog stays open then too.
    if (_busy)
        return;
    PosDialogShell::reject();
}

QWidget* BulkCsvImportDialog::buildStepper()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("csvImportStepper"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 12, 20, 4);
    row->setSpacing(10);
    for (int i = 0; i < kStepLabels.size(); ++i) {
        auto* segment = new QFrame(bar);
        // The numbered name is the selector redrawStepper uses in its style sheet. QLabel is
        // itself a QFrame, so a rule without the name would also draw a border around the icon and
        // the text.
        segment->setObjectName(QStringLiteral("csvImportStep%1").arg(i));
        auto* inner = new QHBoxLayout(segment);
        inner->setContentsMargins(12, 8, 12, 8);
        inner->setSpacing(8);
        auto* icon = new QLabel(segment);
        // "icon" and "text" are repeated in each segment; redrawStepper looks them up inside one
        // segment at a time, so the names must change in both places.
        icon->setObjectName(QStringLiteral("icon"));
        icon->setFont(iconFont(18));
        inner->addWidget(icon);
        auto* text = new QLabel(kStepLabels.at(i), segment);
        text->setObjectName(QStringLiteral("text"));
        // Beside its mark in either direction: a French label keeps to its own left otherwise,
        // under Arabic across the step from the mark.
        alignAlongLayout(text, Qt::AlignLeading | Qt::AlignVCenter);
        inner->addWidget(text, 1);
        row->addWidget(segment, 1);
        _segments.append(segment);
    }
    return bar;
}

QWidget* BulkCsvImportDialog::buildFooter()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch(1);
    const QColor text = AppTheme::textOf(this);
    const QColor green = AppTheme::primaryGreenOf(this);
    _close = new QPushButton(QStringLiteral("Fermer"), bar);
    _close->setObjectName(QStringLiteral("csvImportCloseButton"));
    styleButton(_close, AppTheme::cardOf(this), text, 48, AppTheme::borderStrongOf(this));
    _back = new QPushButton(QStringLiteral("Changer de fichier"), bar);
    _back->setObjectName(QStringLiteral("csvImportBackButton"));
    showBackIcon();
    styleButton(_back, AppTheme::cardOf(this), text, 48, AppTheme::borderStrongOf(this));
    // Created without text because the label carries the number of articles, which redraw fills in
    // from the dry run.
    _import = new QPushButton(glyphIcon(QStringLiteral("check"), Qt::white, 20), QString(), bar);
    _import->setObjectName(QStringLiteral("csvImportRunButton"));
    styleButton(_import, green, Qt::white, 48, std::nullopt, true);
    _finish = new QPushButton(glyphIcon(QStringLiteral("check"), Qt::white, 20), QStringLiteral("Terminer"), bar);
    _finish->setObjectName(QStringLiteral("csvImportFinishButton"));
    styleButton(_finish, green, Qt::white, 48, std::nullopt, true);
    for (QPushButton* button : { _close, _back, _import, _finish }) {
        button->setMinimumWidth(150);
        row->addWidget(button);
    }
    connect(_close, &QPushButton::clicked, this, [this] {
        if (!_busy)
            PosDialogShell::reject();
    });
    connect(_back, &QPushButton::clicked, this, [this] {
        if (_busy)
            return;
        // Only the step changes: the parsed file, mapping and dry run stay in memory until another
        // file is read successfully.
        _step = 0;
        redraw();
    });
    connect(_import, &QPushButton::clicked, this, &BulkCsvImportDialog::executeImport);
    connect(_finish, &QPushButton::clicked, this, [this] {
        if (!_busy)
            accept();
    });
    return bar;
}

void BulkCsvImportDialog::showBackIcon()
{
    // The arrow points back the way the steps came, which is to the right under Arabic.
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    _back->setIcon(glyphIcon(rightToLeft ? QStringLiteral("arrow_forward") : QStringLiteral("arrow_back"), AppTheme::textOf(this), 20));
}

void BulkCsvImportDialog::changeEvent(QEvent* event)
{
    PosDialogShell::changeEvent(event);
    // The direction can change before buildFooter has made the button, hence the test on `_back`.
    if (event->type() == QEvent::LayoutDirectionChange && _back)
        showBackIcon();
}

// The one place that sets page, button and error states from the fields. Any code that changes
// `_step`, `_busy`, `_errorMessage`, `_dryRun` or `_result` has to call it afterwards, or the
// window keeps showing the old state.
void BulkCsvImportDialog::redraw()
{
    _pages->setCurrentIndex(_step);
    _filePane->setBusy(_busy);
    // The file page shows errors only on step 0; an import error belongs to step 2 and goes to the
    // result page below.
    _filePane->setErrorMessage(_step == 0 ? _errorMessage.value_or(QString()) : QString());
    // The close button belongs to the shell and is reached by its object name, so it is tested
    // before use.
    if (auto* close = findChild<QToolButton*>(QStringLiteral("posDialogShellClose")))
        close->setEnabled(!_busy);
    // Rows that would create or update a product count: 12 creations and 3 updates give "Importer
    // 15 articles". With no dry run or a total of 0, the button stays disabled.
    const int toWrite = _dryRun ? _dryRun->createCount + _dryRun->updateCount : 0;
    _import->setText(QStringLiteral("Importer %1 articles").arg(toWrite));
    _close->setVisible(_step == 0);
    _close->setEnabled(!_busy);
    _back->setVisible(_step == 1);
    _back->setEnabled(!_busy);
    _import->setVisible(_step == 1);
    _import->setEnabled(!_busy && _dryRun && toWrite > 0);
    _finish->setVisible(_step == 2);
    _finish->setEnabled(!_busy);
    // Enter follows the step: it triggers the import on step 1 and the finish on step 2, and
    // neither of them on step 0.
    _import->setDefault(_step == 1);
    _finish->setDefault(_step == 2);
    // While the import runs, the page keeps the progress set by executeImport. Once it ends,
    // either the error or the result replaces it.
    if (_step == 2 && !_busy) {
        if (_errorMessage)
            _resultPane->showError(*_errorMessage);
        else if (_result)
            _resultPane->showResult(*_result);
    }
    redrawStepper();
}

void BulkCsvImportDialog::redrawStepper()
{
    const QColor blue = AppTheme::accentBlueOf(this);
    const QColor green = AppTheme::primaryGreenOf(this);
    for (int i = 0; i < _segments.size(); ++i) {
        QWidget* segment = _segments.at(i);
        const bool current = i == _step;
        const bool done = i < _step;
        // Current is tested before done, and the rest are still to come. With `_step` at 1,
        // segment 0 is green, segment 1 blue and segment 2 subtle.
        const QColor ink = current ? blue : done ? green : AppTheme::textSubtleOf(this);
        const QString tint = current ? colourText(withAlpha(blue, 0.1)) : done ? colourText(withAlpha(green, 0.1)) : QStringLiteral("transparent");
        const QColor edge = current ? blue : done ? green : AppTheme::borderOf(this);
        segment->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                                   .arg(segment->objectName(), tint, colourText(edge)));
        auto* icon = segment->findChild<QLabel*>(QStringLiteral("icon"));
        icon->setText(iconText(current ? QStringLiteral("fiber_manual_record") : done ? QStringLiteral("check_circle")
                                                                                         : QStringLiteral("radio_button_unchecked")));
        icon->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(ink)));
        auto* text = segment->findChild<QLabel*>(QStringLiteral("text"));
        text->setStyleSheet(QStringLiteral("color: %1; background: transparent; font-size: 13px; font-weight: %2;")
                                .arg(colourText(ink), current ? QStringLiteral("800") : QStringLiteral("600")));
    }
}
