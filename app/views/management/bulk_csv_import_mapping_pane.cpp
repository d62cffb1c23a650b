/*
 * Shows how a parsed CSV file's columns map to product fields and previews the result. setFile
 * fills every chooser with the file's headers, then showAnalysis selects the mapped columns and
 * refreshes pills, heading and table, so the two are called in that order. A choice by the user
 * leaves as mappingChosen; the pane does not recompute anything itself. The _filling flag
 * separates such choices from the pane's own changes to the choosers. Cells and choosers are
 * stored in the order of kCsvProductFields and looked up by the field's numeric value.
 */
#include "views/management/bulk_csv_import_mapping_pane.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/bulk_csv_import_look.h"
#include "views/management/bulk_csv_import_preview_delegate.h"
#include "views/management/bulk_csv_import_preview_model.h"
#include "views/management/product_form_fields.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

constexpr int kChooserGap = 10;
constexpr int kPreviewVisibleRows = 8;

// Decides both the stronger caption in the constructor and the red border in showAnalysis. The
// asterisks in captionOf mark the same two fields by hand, so change them together.
bool isRequired(CsvProductField field)
{
    return field == CsvProductField::label || field == CsvProductField::priceTtc;
}

} // namespace

// The list is indexed by the enum's numeric value, so its order must follow CsvProductField. A
// value past the end gives an empty string instead of failing.
QString BulkCsvImportMappingPane::captionOf(CsvProductField field)
{
    static const QStringList captions = { "Désignation *", "Référence / SKU", "Code-barres (EAN)", "Rayon / Catégorie", "Prix Vente TTC *",
                                          "Taux TVA (%)",  "Prix Achat HT",   "Stock Réel",        "Seuil Alerte Min",  "Prix Gros TTC",
                                          "Code-barres Pack", "Qté par Pack", "Prix Pack TTC" };
    return captions.value(int(field));
}

// Whatever is neither a comma nor a tab is reported as a semicolon, an empty delimiter included.
QString BulkCsvImportMappingPane::delimiterName(const QString& delimiter)
{
    if (delimiter == u",")
        return QStringLiteral("Virgule (,)");
    if (delimiter == u"\t")
        return QStringLiteral("Tabulation (TAB)");
    return QStringLiteral("Point-virgule (;)");
}

BulkCsvImportMappingPane::BulkCsvImportMappingPane(QWidget* parent)
    : QWidget(parent)
{
    auto* scroll = new QScrollArea(this);
    // The content follows the viewport's width, which suits the disabled horizontal scroll bar:
    // the choosers rewrap instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(12);

    auto* pills = new QHBoxLayout();
    pills->setSpacing(8);
    // The positions matter: showAnalysis fills pill 0 with the file, 1 with creations, 2 with
    // updates and 3 with ignored lines.
    const QStringList icons = { "summarize", "add_circle_outline", "sync", "warning" };
    for (int i = 0; i < icons.size(); ++i) {
        auto* pill = new BulkCsvImportLook::StatusPill(QStringLiteral("csvImportPill%1").arg(i), icons.at(i), content);
        _pills.append(pill);
        pills->addWidget(pill);
    }
    pills->addStretch(1);
    column->addLayout(pills);

    column->addWidget(BulkCsvImportLook::heading(QStringLiteral("Correspondance des colonnes"), content));
    _panel = new QFrame(content);
    _panel->setObjectName(QStringLiteral("csvImportMappingPanel"));
    _panel->setStyleSheet(QStringLiteral("QFrame#csvImportMappingPanel { background: %1; border: 1px solid %2; border-radius: 12px; }")
                              .arg(colourText(AppTheme::panelRecessedOf(parent)), colourText(AppTheme::borderOf(parent))));
    _grid = new QGridLayout(_panel);
    _grid->setContentsMargins(14, 14, 14, 14);
    _grid->setHorizontalSpacing(kChooserGap);
    _grid->setVerticalSpacing(12);
    // Cells are only created here and enter the grid in layOutChoosers. Since later lookups use
    // int(field) as index, kCsvProductFields must list the fields in enum order, starting at zero
    // and without gaps.
    for (const CsvProductField field : kCsvProductFields) {
        auto* cell = new QWidget(_panel);
        auto* cellColumn = new QVBoxLayout(cell);
        cellColumn->setContentsMargins(0, 0, 0, 0);
        cellColumn->setSpacing(4);
        auto* caption = new QLabel(captionOf(field), cell);
        const bool required = isRequired(field);
        caption->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: %2;")
                                   .arg(colourText(required ? AppTheme::textOf(parent) : AppTheme::textSubtleOf(parent)),
                                        required ? QStringLiteral("700") : QStringLiteral("500")));
        cellColumn->addWidget(caption);
        QComboBox* chooser = ProductFormFields::comboBox(QStringLiteral("csvImportChooser_") + enumName(field), cell);
        cellColumn->addWidget(chooser);
        connect(chooser, &QComboBox::currentIndexChanged, this, [this, field](int entry) {
            // Changes made by setFile and showAnalysis must not be reported as user choices, or an
            // analysis could trigger the next one. A negative entry means that the box has no
            // selection.
            if (_filling || entry < 0)
                return;
            // Entry 0 is the "ignore" line, so file columns are shifted by one: entry 3 reports
            // column 2, and entry 0 reports no column.
            emit mappingChosen(field, entry == 0 ? std::nullopt : std::optional<int>(entry - 1));
        });
        _cells.append(cell);
        _choosers.append(chooser);
    }
    column->addWidget(_panel);

    _previewHeading = BulkCsvImportLook::heading(QString(), content);
    _previewHeading->setObjectName(QStringLiteral("csvImportPreviewHeading"));
    column->addWidget(_previewHeading);
    _model = new BulkCsvImportPreviewModel(this);
    _table = new QTableView(content);
    _table->setObjectName(QStringLiteral("csvImportPreview"));
    // The model must be set before the column widths below, because the header ignores widths for
    // sections it does not have yet.
    _table->setModel(_model);
    _table->setItemDelegate(new BulkCsvImportPreviewDelegate(_table));
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _table->setSelectionMode(QAbstractItemView::NoSelection);
    _table->setShowGrid(false);
    _table->setWordWrap(false);
    _table->verticalHeader()->hide();
    _table->verticalHeader()->setDefaultSectionSize(BulkCsvImportPreviewDelegate::kRowHeight);
    _table->horizontalHeader()->setStretchLastSection(true);
    _table->horizontalHeader()->setMinimumSectionSize(60);
    _table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    _table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _table->setStyleSheet(QStringLiteral("QTableView { background: %1; border: 1px solid %2; border-radius: 10px; }"
                                         "QHeaderView::section { background: %3; color: %4; font-weight: 700; font-size: 12px; border: none; "
                                         "padding: 6px 8px; }")
                              .arg(colourText(AppTheme::cardOf(parent)), colourText(AppTheme::borderOf(parent)),
                                   colourText(AppTheme::tableHeaderOf(parent)), colourText(AppTheme::textMutedOf(parent))));
    // Widths for the leading eight columns; the last one, the remark, stretches over the remaining
    // space.
    const QList<int> widths = { 56, 110, 90, 180, 120, 100, 100, 64 };
    for (int i = 0; i < widths.size(); ++i)
        _table->setColumnWidth(i, widths.at(i));
    _table->setMinimumWidth(320);
    // Room for the header, eight rows and the frame: 36 + 38 * 8 + 4 = 344 pixels. Further rows
    // scroll inside the table.
    _table->setFixedHeight(36 + BulkCsvImportPreviewDelegate::kRowHeight * kPreviewVisibleRows + 4);
    column->addWidget(_table);
    column->addStretch(1);
    scroll->setWidget(content);
    // Places the cells for the first time. _perLine is still 0 and matches neither layout, so this
    // call cannot return early.
    layOutChoosers();
}

// Keeps the name and parsed data for the first pill and rebuilds the choosers' entries. Afterwards
// the choosers stand on "ignore" until showAnalysis selects the mapping.
void BulkCsvImportMappingPane::setFile(const QString& fileName, const ParsedCsvData& parsed)
{
    _fileName = fileName;
    _parsed = parsed;
    // clear and addItems both move the current index and so emit currentIndexChanged; the flag
    // keeps these out of mappingChosen.
    _filling = true;
    QStringList entries = { QStringLiteral("-- Ignorer --") };
    // A blank header still needs a recognisable entry, so it is named by its position counted from
    // 1: the third column becomes "Colonne 3".
    for (int i = 0; i < parsed.headers.size(); ++i)
        entries.append(parsed.headers.at(i).isEmpty() ? QStringLiteral("Colonne %1").arg(i + 1) : parsed.headers.at(i));
    for (QComboBox* chooser : _choosers) {
        chooser->clear();
        chooser->addItems(entries);
    }
    _filling = false;
}

void BulkCsvImportMappingPane::showAnalysis(const CsvColumnMapping& mapping, const CsvImportDryRun& dryRun)
{
    _filling = true;
    for (const CsvProductField field : kCsvProductFields) {
        const std::optional<int> column = mapping.value(field, std::nullopt);
        QComboBox* box = _choosers.at(int(field));
        // Undoes the shift by one and falls back to "ignore" for a column the file does not have.
        // With 5 headers the box holds 6 entries: column 4 selects entry 5, while column 5 would
        // need entry 6 and selects 0.
        box->setCurrentIndex(column && *column + 1 < box->count() ? *column + 1 : 0);
        styleChooser(field, isRequired(field) && !column);
    }
    _filling = false;

    const QColor muted = AppTheme::textMutedOf(this);
    _pills[0]->setContent((_fileName.isEmpty() ? QStringLiteral("CSV") : _fileName) + QStringLiteral(" • ") + delimiterName(_parsed.delimiter)
                              + QStringLiteral(" • %1 lignes").arg(_parsed.rows.size()),
                          muted);
    _pills[1]->setContent(QStringLiteral("%1 nouveaux articles").arg(dryRun.createCount), AppTheme::primaryGreenOf(this));
    _pills[2]->setContent(QStringLiteral("%1 mises à jour existantes").arg(dryRun.updateCount), AppTheme::accentBlueOf(this));
    _pills[3]->setContent(QStringLiteral("%1 lignes ignorées").arg(dryRun.skipCount),
                          dryRun.skipCount > 0 ? AppTheme::accentOrangeOf(this) : AppTheme::textSubtleOf(this));
    const int total = int(dryRun.rows.size());
    // The total counts every row of the dry run, whereas the first number is capped at what the
    // model keeps, so a short file shows equal numbers.
    _previewHeading->setText(QStringLiteral("Aperçu avant importation (%1/%2)").arg(std::min(BulkCsvImportPreviewModel::kShownRows, total)).arg(total));
    _model->setDryRun(dryRun);
}

void BulkCsvImportMappingPane::styleChooser(CsvProductField field, bool missing)
{
    // Only a required field left without a column departs from the forms' drop-down look.
    QComboBox* box = _choosers.at(int(field));
    box->setProperty("missing", missing);
    // An empty style sheet removes the red border again once the field has a column.
    box->setStyleSheet(missing ? QStringLiteral("QComboBox { border: 2px solid %1; border-radius: 8px; padding: 4px 10px; }")
                                     .arg(colourText(AppTheme::accentRedOf(this)))
                               : QString());
}

QComboBox* BulkCsvImportMappingPane::chooser(CsvProductField field) const
{
    return _choosers.at(int(field));
}

// An index out of range yields a null pointer from value(), which is turned into an empty string.
QString BulkCsvImportMappingPane::pillText(int index) const
{
    return _pills.value(index) ? _pills.value(index)->text() : QString();
}

QString BulkCsvImportMappingPane::previewHeading() const
{
    return _previewHeading->text();
}

void BulkCsvImportMappingPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutChoosers();
}

// Arranges the choosers three or two to a line and does nothing while that number stays the same,
// so ordinary resizing does not rebuild the grid.
void BulkCsvImportMappingPane::layOutChoosers()
{
    // The panel's inner width: the pane less its margins, the panel's border and padding.
    const int inner = width() - 40 - 28;
    // 40 is twice the column's side margin of 20 and 28 twice the grid's 14. A pane 748 wide
    // leaves 680 and gets three per line; 747 gets two.
    const int perLine = inner >= kThreePerLineWidth ? 3 : 2;
    if (perLine == _perLine)
        return;
    _perLine = perLine;
    // removeWidget only takes a cell out of the layout; it stays alive as a child of the panel and
    // is added again below.
    for (QWidget* cell : _cells)
        _grid->removeWidget(cell);
    // Fills line by line: cell 4 sits in row 1, column 1 with three per line, and in row 2, column
    // 0 with two.
    for (int i = 0; i < _cells.size(); ++i)
        _grid->addWidget(_cells.at(i), i / perLine, i % perLine);
    // The third column's stretch has to be reset to 0 for two per line, or the empty column would
    // go on claiming a third of the width.
    for (int c = 0; c < 3; ++c)
        _grid->setColumnStretch(c, c < perLine ? 1 : 0);
}
