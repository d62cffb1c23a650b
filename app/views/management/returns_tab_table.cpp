/*
 * Shows the returns as a list under a hand-painted header, or a centred icon and sentence when
 * there is nothing to list. A stacked widget holds the two pages, and showEmpty and showRows
 * switch between them; the caller decides which, as the table does not watch the model. The header
 * and the delegate take their columns from the same function and must be given the same row width,
 * which resizeEvent sees to. The list's horizontal scroll bar drives the header's offset, so
 * titles stay above their cells.
 */
#include "views/management/returns_tab_table.h"

#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/management_list_tab.h"
#include "views/management/returns_tab_delegate.h"
#include "views/management/returns_tab_model.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/cell_mirror.h"

using namespace CartViews;

// The titles of the columns, drawn on the rows' columns and shifted with their scrolling.
class ReturnsTabTable::Header : public QWidget {
public:
    explicit Header(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("returnsTabHeader"));
        setFixedHeight(38);
    }

    void setOffset(int offset)
    {
        _offset = offset;
        update();
    }
    // Must be the width the delegate uses; with another one the titles would drift away from the
    // cells below.
    void setRowWidth(int width)
    {
        _rowWidth = width;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        static const QStringList titles{QStringLiteral("DATE / CAISSIER"),   QStringLiteral("N° RETOUR / TICKET"),  QStringLiteral("ARTICLE RETOURNÉ"),
                                        QStringLiteral("REMBOURSEMENT"),     QStringLiteral("FOURNISSEUR ASSOCIÉ"), QStringLiteral("STATUT STOCK"),
                                        QStringLiteral("SUIVI FOURNISSEUR"), QStringLiteral("ACTIONS")};
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        // The row in left-to-right coordinates, moved by the scrolling: at offset 100 a column
        // that starts at 240 is drawn from 140. Mirroring for right-to-left layouts comes
        // afterwards, through visualRect.
        const QRect all(-_offset, 0, _rowWidth, height());
        const QRect band = QStyle::visualRect(layoutDirection(), rect(), all);
        p.setPen(QPen(AppTheme::borderOf(this), 1));
        p.setBrush(AppTheme::tableHeaderOf(this));
        p.drawRoundedRect(QRectF(band).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        QFont font = this->font();
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.setPen(AppTheme::textMutedOf(this));
        // One title is read for each column returned, so the titles above must keep the delegate's
        // column order and be at least as many.
        const QList<QPair<int, int>> cols = ReturnsTabDelegate::columns(_rowWidth);
        for (int c = 0; c < cols.size(); ++c) {
            const QRect r(all.left() + cols.at(c).first, 0, cols.at(c).second, height());
            Qt::Alignment align = Qt::AlignLeading;
            if (c == ReturnsTabDelegate::refund)
                align = Qt::AlignTrailing;
            else if (c == ReturnsTabDelegate::actions)
                align = Qt::AlignHCenter;
            CellMirror::drawTextAsPlaced(p, QStyle::visualRect(layoutDirection(), rect(), r), align | Qt::AlignVCenter,
                       QFontMetrics(font).elidedText(titles.at(c), Qt::ElideRight, r.width()));
        }
    }

private:
    int _offset = 0;
    int _rowWidth = ReturnsTabDelegate::kMinimumWidth;
};

ReturnsTabTable::ReturnsTabTable(ReturnsTabModel* model, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("returnsTabTable"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    _header = new Header(this);
    column->addWidget(_header);

    _stack = new QStackedWidget(this);
    _delegate = new ReturnsTabDelegate(this);
    _delegate->setThemeContext(this);
    _list = ManagementListTab::cardList(QStringLiteral("returnsTabList"), model, _delegate, _stack);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Pixel steps give the scroll bar a value in pixels, which the header uses directly as its
    // offset.
    _list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Lets the view measure one row and reuse the result, which holds only while the delegate
    // gives every row the same size.
    _list->setUniformItemSizes(true);
    _stack->addWidget(_list);
    // Connected by function pointer because Header has no Q_OBJECT macro and so no slots to find
    // by name.
    connect(_list->horizontalScrollBar(), &QScrollBar::valueChanged, _header, &Header::setOffset);

    _empty = new QWidget(_stack);
    _empty->setObjectName(QStringLiteral("returnsTabEmpty"));
    auto* empty = new QVBoxLayout(_empty);
    empty->setSpacing(10);
    empty->addStretch();
    auto* icon = iconLabel(QStringLiteral("assignment_return"), 56, AppTheme::textSubtleOf(this), _empty);
    icon->setAlignment(Qt::AlignCenter);
    empty->addWidget(icon);
    _emptyText = new QLabel(_empty);
    _emptyText->setObjectName(QStringLiteral("returnsTabEmptyText"));
    _emptyText->setAlignment(Qt::AlignCenter);
    _emptyText->setWordWrap(true);
    _emptyText->setStyleSheet(QStringLiteral("color: %1; font-size: 15px; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(this))));
    empty->addWidget(_emptyText);
    empty->addStretch();
    _stack->addWidget(_empty);
    column->addWidget(_stack, 1);
}

void ReturnsTabTable::showEmpty(const QString& sentence)
{
    _emptyText->setText(sentence);
    _stack->setCurrentWidget(_empty);
}

void ReturnsTabTable::showRows()
{
    _stack->setCurrentWidget(_list);
}

bool ReturnsTabTable::isEmptyShown() const
{
    return _stack->currentWidget() == _empty;
}

QString ReturnsTabTable::emptyText() const
{
    return _emptyText->text();
}

void ReturnsTabTable::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Below the minimum the rows stop shrinking and the list scrolls instead; above it they fill
    // the viewport.
    const int width = std::max(ReturnsTabDelegate::kMinimumWidth, _list->viewport()->width());
    // The rows are laid out again only when their width really changes, for example not while a
    // narrow table stays under the minimum or when only its height changes.
    if (width != _delegate->rowWidth()) {
        _delegate->setRowWidth(width);
        _list->doItemsLayout();
    }
    _header->setRowWidth(width);
}
