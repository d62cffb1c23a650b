/*
 * Shows a report table at its full height, leaving the scrolling to an area around it. The
 * constructor gives the model and the delegate the same theme widget and sets the column widths
 * once, from the column descriptions. Later calls to setRows pass the rows to the model and then
 * recompute the height from the row count.
 */
#include "views/management/analytics_table_view.h"

#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>

#include "config/app_theme.h"
#include "views/management/analytics_look.h"
#include "views/management/analytics_table_delegate.h"

AnalyticsTableView::AnalyticsTableView(std::vector<AnalyticsColumn> columns, int rowHeight, QWidget* parent)
    : QTableView(parent)
    , _rowHeight(rowHeight)
{
    // Colours are read when painting, from the widget the table was made in: a table's own
    // palette follows its style sheet, not the window's theme.
    const QWidget* theme = parent ? parent : this;
    // Created before the width loop and fitHeight below, which both read the model.
    _model = new AnalyticsTableModel(std::move(columns), theme, this);
    _delegate = new AnalyticsTableDelegate(theme, rowHeight, this);
    setModel(_model);
    setItemDelegate(_delegate);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Has to equal _rowHeight, by which fitHeight multiplies the row count.
    verticalHeader()->setDefaultSectionSize(rowHeight);
    QHeaderView* header = horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setFixedHeight(34);
    viewport()->setAutoFillBackground(false);
    header->setStyleSheet(QStringLiteral("QHeaderView::section { background: %1; color: %2; border: none; padding: 0 8px;"
                                         " font-size: 11px; font-weight: 800; }")
                              .arg(AnalyticsLook::css(AppTheme::tableHeaderOf(theme)), AnalyticsLook::css(AppTheme::textMutedOf(theme))));
    // With widths 0, 80 and 100 in 500 pixels, the first column stretches over the remaining 320.
    // Several columns of width 0 would share that room.
    for (int i = 0; i < int(_model->columns().size()); ++i) {
        const int width = _model->columns().at(size_t(i)).width;
        if (width > 0) {
            header->setSectionResizeMode(i, QHeaderView::Fixed);
            header->resizeSection(i, width);
        } else {
            header->setSectionResizeMode(i, QHeaderView::Stretch);
        }
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fitHeight();
}

void AnalyticsTableView::setRows(const QList<QVariantMap>& rows, const std::optional<QVariantMap>& total)
{
    _model->setRows(rows, total);
    fitHeight();
}

// Stretching columns count for 0: widths 0, 80 and 100 give 180.
int AnalyticsTableView::fixedColumnsWidth() const
{
    int sum = 0;
    for (const AnalyticsColumn& column : _model->columns())
        sum += column.width;
    return sum;
}

QScrollArea* AnalyticsTableView::scrolledSideways(int minimumWidth, QWidget* parent)
{
    _scroller = new QScrollArea(parent);
    _scroller->setFrameShape(QFrame::NoFrame);
    _scroller->setWidgetResizable(true);
    _scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _scroller->viewport()->setAutoFillBackground(false);
    setMinimumWidth(minimumWidth);
    // setWidget makes the scroll area the table's parent, so the table is deleted with it.
    _scroller->setWidget(this);
    // The scroll area gives its widget the window's fill; the table stands on its card.
    setAutoFillBackground(false);
    fitHeight();
    return _scroller;
}

// Five rows of 40 give 34 + 200 + 2 = 236 pixels; without rows the header keeps 36. It has to run
// after a change in the row count, as the height does not follow the model by itself.
void AnalyticsTableView::fitHeight()
{
    setFixedHeight(horizontalHeader()->height() + _model->rowCount() * _rowHeight + 2);
    // The bar's room stays reserved, so that the page does not jump when it comes.
    if (_scroller)
        _scroller->setFixedHeight(height() + _scroller->horizontalScrollBar()->sizeHint().height());
}
