/*
 * Shows the side panel or bottom sheet beside the floor plan, with a service page listing open
 * checks and an edit page. The service page is built with the panel; the edit inspector is created
 * the first time refresh runs in edit mode. refresh reads the workspace and updates whichever page
 * is current, while applyLook handles colours and the change between side panel and sheet. The
 * background and border are painted by hand in paintEvent, so a change of layout or theme needs a
 * repaint as well as new styles.
 */
#include "views/restaurant/floor_inspector_panel.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/services/sound_service.h"
#include "providers/restaurant_provider.h"
#include "views/restaurant/floor_edit_inspector.h"
#include "views/restaurant/floor_inspector_sheet_handle.h"
#include "views/restaurant/floor_plan_workspace.h"
#include "views/restaurant/floor_service_check_delegate.h"
#include "views/restaurant/floor_service_checks.h"
#include "views/restaurant/floor_table_inspector_card.h"
#include "views/sales_screen/glyph_icon.h"

namespace {

// Also the distance by which paintEvent extends the sheet below the widget to hide its lower
// corners.
constexpr int kSheetRadius = 18;

// Keeps the alpha in the style sheet text: an alpha of 36 gives a colour starting with #24. The
// plain name of a colour would drop it.
QString hex(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

} // namespace

FloorInspectorPanel::FloorInspectorPanel(FloorPlanWorkspace& workspace, QWidget* parent)
    : QWidget(parent)
    , _workspace(workspace)
{
    setObjectName(QStringLiteral("floorInspectorPanel"));
    setAttribute(Qt::WA_StyledBackground, false);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(18);
    shadow->setColor(QColor(0, 0, 0, 40));
    shadow->setOffset(-3, 0);
    setGraphicsEffect(shadow);

    auto* column = new QVBoxLayout(this);
    // The left pixel is kept free for the border line drawn by paintEvent; children would cover it
    // otherwise.
    column->setContentsMargins(1, 0, 0, 0);
    column->setSpacing(0);
    _handle = new FloorInspectorSheetHandle(this);
    _handle->hide();
    connect(_handle, &FloorInspectorSheetHandle::swipedDown, this, [this] { _workspace.setInspectorOpen(false); });
    column->addWidget(_handle);
    _pages = new QStackedWidget(this);
    _service = buildService();
    _pages->addWidget(_service);
    column->addWidget(_pages, 1);
    // Must stay last: applyLook uses the handle, the layout and the header and list widgets
    // created above.
    applyLook();
}

// Builds the service page: a fixed header above one scroll area holding the table card, the checks
// and the empty message. The list never scrolls by itself; refresh gives it the height of all its
// rows so that the whole body scrolls as one. The object names set here are the selectors used by
// the style sheet in applyLook, so both must change together.
QWidget* FloorInspectorPanel::buildService()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(page);
    header->setObjectName(QStringLiteral("floorInspectorHeader"));
    header->setFixedHeight(58);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 0, 10, 0);
    headerRow->setSpacing(10);
    _headerIcon = new QLabel(header);
    _headerIcon->setFixedSize(24, 24);
    headerRow->addWidget(_headerIcon);
    _title = new QLabel(header);
    _title->setObjectName(QStringLiteral("floorInspectorTitle"));
    _title->setMinimumWidth(0);
    headerRow->addWidget(_title, 1);
    _close = new QToolButton(header);
    _close->setObjectName(QStringLiteral("floorInspectorClose"));
    _close->setToolTip(QStringLiteral("Fermer le panneau"));
    _close->setAccessibleName(QStringLiteral("Fermer le panneau"));
    _close->setFixedSize(44, 44);
    _close->setIconSize(QSize(22, 22));
    _close->setFocusPolicy(Qt::StrongFocus);
    connect(_close, &QToolButton::clicked, this, [this] {
        SoundService::instance().playClick();
        closePanel();
    });
    headerRow->addWidget(_close);
    column->addWidget(header);
    auto* headerLine = new QFrame(page);
    headerLine->setObjectName(QStringLiteral("floorInspectorLine"));
    headerLine->setFixedHeight(1);
    column->addWidget(headerLine);

    _scroll = new QScrollArea(page);
    _scroll->setObjectName(QStringLiteral("floorInspectorBody"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(_scroll);
    body->setObjectName(QStringLiteral("floorInspectorBodyContent"));
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(14, 14, 14, 14);
    bodyColumn->setSpacing(12);

    _card = new FloorTableInspectorCard(_workspace, body);
    // The card and its divider stay hidden until refresh finds a selected table.
    _card->hide();
    bodyColumn->addWidget(_card);
    _cardDivider = new QFrame(body);
    _cardDivider->setObjectName(QStringLiteral("floorInspectorLine"));
    _cardDivider->setFixedHeight(1);
    _cardDivider->hide();
    bodyColumn->addWidget(_cardDivider);

    auto* sectionRow = new QHBoxLayout;
    sectionRow->setSpacing(8);
    _section = new QLabel(QStringLiteral("NOTES & COMMANDES EN COURS"), body);
    _section->setObjectName(QStringLiteral("floorInspectorSection"));
    sectionRow->addWidget(_section);
    _badge = new QLabel(body);
    _badge->setObjectName(QStringLiteral("floorInspectorCountBadge"));
    _badge->setAlignment(Qt::AlignCenter);
    _badge->setMinimumWidth(26);
    _badge->setFixedHeight(22);
    sectionRow->addWidget(_badge);
    sectionRow->addStretch(1);
    bodyColumn->addLayout(sectionRow);

    _model = new FloorServiceChecksModel(this);
    _list = new QListView(body);
    _list->setObjectName(QStringLiteral("floorInspectorChecks"));
    _list->setModel(_model);
    _list->setItemDelegate(new FloorServiceCheckDelegate(this, _list));
    // Lets the view measure one row for all, which holds only while the delegate gives every row
    // the same height. refresh relies on the same rule to compute the list's height.
    _list->setUniformItemSizes(true);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows are never selected, but the current index still moves with the keyboard, and that is
    // what keepCurrentVisible follows.
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setFocusPolicy(Qt::StrongFocus);
    _list->setMouseTracking(true);
    // Mouse events reach the viewport and key events the list itself, so the filter is installed
    // on both.
    _list->viewport()->installEventFilter(this);
    _list->installEventFilter(this);
    _list->setAccessibleName(QStringLiteral("NOTES & COMMANDES EN COURS"));
    // Connected after setModel, which gives the view a new selection model; a connection made
    // earlier would stay on the old one.
    connect(_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { keepCurrentVisible(); });
    bodyColumn->addWidget(_list);

    _empty = new QFrame(body);
    _empty->setObjectName(QStringLiteral("floorInspectorEmpty"));
    auto* emptyColumn = new QVBoxLayout(_empty);
    emptyColumn->setContentsMargins(18, 22, 18, 22);
    emptyColumn->setSpacing(6);
    _emptyTitle = new QLabel(QStringLiteral("Aucune note ouverte en cours"), _empty);
    _emptyTitle->setObjectName(QStringLiteral("floorInspectorEmptyTitle"));
    _emptyTitle->setAlignment(Qt::AlignCenter);
    _emptyTitle->setWordWrap(true);
    emptyColumn->addWidget(_emptyTitle);
    _emptyHint = new QLabel(QStringLiteral("Touchez une table pour ouvrir la commande, ou appuyez longuement pour ses actions."), _empty);
    _emptyHint->setObjectName(QStringLiteral("floorInspectorEmptyHint"));
    _emptyHint->setAlignment(Qt::AlignCenter);
    _emptyHint->setWordWrap(true);
    emptyColumn->addWidget(_emptyHint);
    bodyColumn->addWidget(_empty);
    bodyColumn->addStretch(1);

    _scroll->setWidget(body);
    column->addWidget(_scroll, 1);
    return page;
}

// An unchanged mode returns early, which spares a new style sheet and repaint.
void FloorInspectorPanel::setBottomSheet(bool bottomSheet)
{
    if (_bottomSheet == bottomSheet)
        return;
    _bottomSheet = bottomSheet;
    applyLook();
    update();
}

void FloorInspectorPanel::applyLook()
{
    // Setting the style sheet sends palette changes of its own.
    const QScopedValueRollback<bool> applying(_applyingLook, true);
    // Remembers the theme these colours were made for. refresh and changeEvent compare against it
    // to decide whether to apply the look again.
    _lookDark = AppTheme::isDarkContext(this);
    _handle->setVisible(_bottomSheet);
    // A side panel leaves one pixel on the left for its border; a sheet leaves two at the top for
    // its outline. The shadow turns the same way, to the left or upward.
    layout()->setContentsMargins(_bottomSheet ? 0 : 1, _bottomSheet ? 2 : 0, 0, 0);
    if (auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect()))
        shadow->setOffset(_bottomSheet ? QPointF(0, -3) : QPointF(-3, 0));

    const QColor text = AppTheme::textOf(this);
    const QColor muted = AppTheme::textMutedOf(this);
    const QColor border = AppTheme::borderOf(this);
    const QColor blue = FloorServiceCheck::selectedColour();
    _headerIcon->setPixmap(glyphIcon(QStringLiteral("receipt_long"), blue, 22).pixmap(22, 22));
    _close->setIcon(glyphIcon(QStringLiteral("close"), muted, 22));
    setStyleSheet(QStringLiteral(
        "#floorInspectorTitle { color: %1; font-size: 17px; font-weight: 700; }"
        "#floorInspectorLine { background: %3; border: none; }"
        "#floorInspectorSection { color: %2; font-size: 12px; font-weight: 700; letter-spacing: 0.6px; }"
        "#floorInspectorClose { border: none; border-radius: 22px; background: transparent; }"
        "#floorInspectorClose:hover, #floorInspectorClose:focus { background: %4; }"
        "#floorInspectorBody, #floorInspectorBodyContent, #floorInspectorChecks { background: transparent; }"
        "#floorInspectorEmpty { border: 1px dashed %5; border-radius: 14px; background: %6; }"
        "#floorInspectorEmptyTitle { color: %1; font-size: 15px; font-weight: 600; }"
        "#floorInspectorEmptyHint { color: %2; font-size: 13px; }")
            .arg(hex(text), hex(muted), hex(border), hex(AppTheme::chipBgOf(this)), hex(AppTheme::borderStrongOf(this)),
                hex(AppTheme::panelRecessedOf(this))));
    // The viewport paints no background of its own, so the surface drawn by paintEvent shows
    // through.
    _list->viewport()->setAutoFillBackground(false);
}

// Brings the panel in line with the workspace. In edit mode it returns after refreshing the
// inspector, so the service page keeps its old content until the first refresh outside edit mode.
void FloorInspectorPanel::refresh()
{
    if (AppTheme::isDarkContext(this) != _lookDark)
        applyLook();
    if (_workspace.editMode()) {
        if (!_edit) {
            _edit = new FloorEditInspector(_workspace, _pages);
            _pages->addWidget(_edit);
        }
        _pages->setCurrentWidget(_edit);
        _edit->refresh();
        return;
    }
    _pages->setCurrentWidget(_service);

    const FloorPlanFrame& frame = _workspace.frame();
    // The keyboard's row stays on the same check across redraws.
    const QModelIndex current = _list->currentIndex();
    // The key is read before setChecks replaces the rows, since the same row number may then hold
    // another check.
    QString currentKey;
    if (current.isValid() && current.row() < _model->rowCount()) {
        currentKey = _model->check(current.row()).key();
    }
    QList<FloorServiceCheck> checks = FloorServiceCheck::collect(this, _workspace);
    // Counted before the move below, after which the list's content can no longer be relied on.
    const int count = int(checks.size());
    _model->setChecks(std::move(checks));

    // The title names the selected table, or gives the count when none is selected, such as Notes
    // Actives (3).
    _title->setText(frame.selected ? QStringLiteral("Table ") + frame.selected->name
                                   : QStringLiteral("Notes Actives (") + QString::number(count) + QStringLiteral(")"));
    _card->setVisible(frame.selected.has_value());
    _cardDivider->setVisible(frame.selected.has_value());
    if (frame.selected)
        _card->showTable(*frame.selected, frame.ready.isTableReady(*frame.selected));

    _badge->setText(QString::number(count));
    _badge->setProperty("tinted", count >= 1);
    const QColor blue = FloorServiceCheck::selectedColour();
    QColor badgeFill = count >= 1 ? blue : AppTheme::chipBgOf(this);
    // A translucent blue, about 14% opaque, lies behind the solid blue number. With no checks the
    // badge keeps the neutral chip colour.
    if (count >= 1)
        badgeFill.setAlpha(36);
    _badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 11px; padding: 0 8px; font-size: 12px; font-weight: 700; }")
                              .arg(hex(count >= 1 ? blue : AppTheme::textMutedOf(this)), hex(badgeFill)));

    _list->setVisible(count > 0);
    _empty->setVisible(count == 0);
    const int step = FloorServiceCheckDelegate::rowHeight + FloorServiceCheckDelegate::rowSpacing;
    // Three checks need three row heights, two gaps and 2 extra pixels. With none, the product
    // less one gap would be negative, so qMax holds it at 0.
    _list->setFixedHeight(qMax(0, count * step - FloorServiceCheckDelegate::rowSpacing) + 2);
    // Finds the remembered check at its new row. If it has left the list, no row is made current
    // here. A change of current index also runs keepCurrentVisible, which may scroll the body.
    for (int row = 0; !currentKey.isEmpty() && row < count; ++row) {
        if (_model->check(row).key() == currentKey) {
            _list->setCurrentIndex(_model->index(row));
            break;
        }
    }
    update();
}

// Scrolls the outer area, because the list is always at full height and has nothing to scroll. The
// row's centre is converted to the coordinates of the scrolled body, and the margin of half a row
// plus 8 brings the entire row into view rather than just its centre.
void FloorInspectorPanel::keepCurrentVisible()
{
    const QModelIndex current = _list->currentIndex();
    if (!current.isValid() || !_scroll->widget())
        return;
    const QRect row = _list->visualRect(current);
    const QPoint centre = _list->mapTo(_scroll->widget(), row.center());
    _scroll->ensureVisible(centre.x(), centre.y(), 0, row.height() / 2 + 8);
}

// Applies the look again only when the palette change really switched between light and dark. The
// _applyingLook test stops applyLook from calling itself through the palette changes it causes,
// and the _list test skips events that come before the list exists.
void FloorInspectorPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Light or dark: the colours of the labels follow the theme.
    if (event->type() == QEvent::PaletteChange && _list && !_applyingLook && AppTheme::isDarkContext(this) != _lookDark)
        applyLook();
}

void FloorInspectorPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor surface = AppTheme::surfaceOf(this);
    const QColor border = AppTheme::borderOf(this);
    if (_bottomSheet) {
        // Only the top corners are rounded: the bottom ones fall below the panel.
        painter.setPen(QPen(border, 1));
        painter.setBrush(surface);
        // The half pixel offset centres the one pixel outline on whole pixels. For a height of 400
        // the shape ends at 418.5, so its lower curves start at 400.5, just outside the widget,
        // and are clipped.
        painter.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() + kSheetRadius), kSheetRadius, kSheetRadius);
        return;
    }
    painter.fillRect(rect(), surface);
    // Drawn over the fill, in the column left free by the layout's left margin.
    painter.fillRect(QRect(0, 0, 1, height()), border);
}
