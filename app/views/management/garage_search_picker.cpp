/*
 * Shows a searchable list in a modal dialog and gives back the position of the chosen line. Typed
 * text goes to the filter, which decides the rows left in the list; a click, an activation or
 * Enter in the search field then ends in `choose`, which stores the position and accepts the
 * dialog. Rows on screen are numbered after filtering, while callers count in their own entries,
 * so positions are mapped back to the source model before they leave the class. `askIndex` wraps
 * the whole exchange in one blocking call.
 */
#include "views/management/garage_search_picker.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/garage_search_picker_model.h"
#include "views/management/repair_order_dialog_frame.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"

using namespace CartViews;

GarageSearchPicker::GarageSearchPicker(QWidget* parent, const QString& title, const QString& hintText, QList<GarageSearchPickerEntry> entries)
    : PosDialogShell(GarageDialogFrame::options(parent, title, QStringLiteral("search"), AppTheme::accentBlueOf(parent), 500, 0.8, 280), parent)
{
    setObjectName(QStringLiteral("garage_search_picker"));
    setModal(true);
    if (auto* close = findChild<QWidget*>(QStringLiteral("posDialogShellClose")))
        close->setToolTip(QStringLiteral("Fermer"));

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 12);
    column->setSpacing(8);

    _search = FormLook::textField(QStringLiteral("garage_picker_search"), QString(), 48, body);
    _search->setPlaceholderText(hintText);
    _search->addAction(glyphIcon(QStringLiteral("search"), AppTheme::textMutedOf(this), 20), QLineEdit::LeadingPosition);
    column->addWidget(_search);

    auto* divider = new QFrame(body);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::borderOf(this))));
    column->addWidget(divider);

    // The entries move into the model, which holds them from here on; the filter sits between it
    // and the view, so the view's row numbers are those of the filtered list.
    _model = new GarageSearchPickerModel(std::move(entries), this);
    _filter = new GarageSearchPickerFilter(this);
    _filter->setSourceModel(_model);

    _pages = new QStackedWidget(body);
    _list = new QListView(_pages);
    _list->setObjectName(QStringLiteral("garage_picker_list"));
    _list->setModel(_filter);
    _list->setItemDelegate(new GarageSearchPickerDelegate(_list));
    // Heights differ from line to line, since an entry with a subtitle can be taller than one
    // without.
    _list->setUniformItemSizes(false);
    _list->setMouseTracking(true);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setMinimumHeight(200);
    // Page 0 is the list and page 1 the "no result" text; `applyQuery` picks them by these
    // numbers, so the order of the two `addWidget` calls matters.
    _pages->addWidget(_list);
    auto* empty = new QLabel(QStringLiteral("Aucun résultat"), _pages);
    empty->setObjectName(QStringLiteral("garage_picker_empty"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;").arg(colourText(AppTheme::textMutedOf(this))));
    _pages->addWidget(empty);
    column->addWidget(_pages, 1);
    setBody(body);

    connect(_search, &QLineEdit::textChanged, this, &GarageSearchPicker::applyQuery);
    connect(_list, &QListView::clicked, this, [this](const QModelIndex& index) { choose(index.row()); });
    connect(_list, &QListView::activated, this, [this](const QModelIndex& index) { choose(index.row()); });
    // Enter in the search field takes the first line shown.
    connect(_search, &QLineEdit::returnPressed, this, [this] {
        if (_filter->rowCount() > 0)
            choose(0);
    });
    // The query does not change here, but the call still sets the page: a picker opened with no
    // entries starts on the message and not on a blank list. It needs the filter and both pages to
    // exist already.
    applyQuery(QString());
    // Not focused at first: the on-screen keyboard stays down until the field is tapped.
    _list->setFocus();
}

GarageSearchPicker::~GarageSearchPicker() = default;

void GarageSearchPicker::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    // The list takes all the height it may have: a few letters narrow it, it never jumps.
    FormLook::fitFormHeight(this, true);
}

// The filter must take the text first, since the page depends on the row count it leaves.
void GarageSearchPicker::applyQuery(const QString& text)
{
    _filter->setQuery(text);
    _pages->setCurrentIndex(_filter->rowCount() > 0 ? 0 : 1);
}

QList<int> GarageSearchPicker::shownIndexes() const
{
    QList<int> rows;
    for (int r = 0; r < _filter->rowCount(); ++r)
        rows << _filter->mapToSource(_filter->index(r, 0)).row();
    return rows;
}

// Takes a row as shown, not a position in the entries. With three entries of which only the last
// matches, row 0 maps back to position 2, and 2 is stored. A row outside the filtered list is
// ignored and leaves the dialog open.
void GarageSearchPicker::choose(int shownRow)
{
    if (shownRow < 0 || shownRow >= _filter->rowCount())
        return;
    _chosen = _filter->mapToSource(_filter->index(shownRow, 0)).row();
    accept();
}

std::optional<int> GarageSearchPicker::askIndex(QWidget* parent, const QString& title, const QString& hintText,
                                                QList<GarageSearchPickerEntry> entries)
{
    // Sized over the main window, also when opened from another dialog.
    QWidget* host = parent ? parent->window() : nullptr;
    // Climbs from dialog to parent window until it meets a window that is not a dialog, or a
    // dialog without a parent. A null parent gives a null host and skips the loop.
    while (qobject_cast<QDialog*>(host) && host->parentWidget())
        host = host->parentWidget()->window();
    GarageSearchPicker picker(host, title, hintText, std::move(entries));
    picker.exec();
    // Read after `exec` returns: closed without a choice, `_chosen` was never set and the result
    // is empty.
    return picker.chosenIndex();
}
