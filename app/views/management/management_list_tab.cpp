/*
 * Holds the behaviour card tabs have in common, while the widgets themselves come from the derived
 * tab. The constructor only keeps the context: the field, count, stack, list and empty view start
 * null and must be set before the filter or row methods are used. A new filter text goes through
 * `setFilterText` to the tab's own `redraw`, and `showRows` sets the count and picks the page to
 * show. The static builders keep no state and can be used without a tab.
 */
#include "views/management/management_list_tab.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/management_blocks.h"
#include "views/management/management_context.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// Taps on the filter field give it the window's on-screen keyboard.
class TapToKeyboard : public QObject {
public:
    // The field is the filter's parent, so the two are destroyed together and `_field` cannot
    // dangle.
    TapToKeyboard(QLineEdit* field, QString hint)
        : QObject(field)
        , _field(field)
        , _hint(std::move(hint))
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == _field && event->type() == QEvent::MouseButtonRelease)
            ManagementBlocks::attachKeyboard(_field, _hint);
        // The event is only observed; returning true would keep the release from the field itself.
        return false;
    }

private:
    QLineEdit* _field;
    QString _hint;
};

} // namespace

ManagementListTab::ManagementListTab(ManagementContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
}

// `_filter` is stored before the field is written, so a change signal leading back here finds an
// equal text and stops, and the rows are redrawn once. When the text came from the field, it
// already matches and is not set again, which leaves the cursor where it was.
void ManagementListTab::setFilterText(const QString& text)
{
    if (text == _filter)
        return;
    _filter = text;
    if (_search->text() != text)
        _search->setText(text);
    redraw();
}

QString ManagementListTab::countText() const
{
    return _count->text();
}

bool ManagementListTab::isEmptyShown() const
{
    return _body->currentWidget() == _empty;
}

// Both views must already be pages of `_body`. `rows` alone chooses the page; `count` is shown as
// given, even for zero rows.
void ManagementListTab::showRows(int rows, const QString& count)
{
    _count->setText(count);
    _body->setCurrentWidget(rows == 0 ? _empty : static_cast<QWidget*>(_list));
}

QWidget* ManagementListTab::dialogParent()
{
    return _context.window() ? _context.window() : window();
}

void ManagementListTab::showNotice(const QString& text, bool success)
{
    // The qualifier is required: inside the class the bare name would find this member instead of
    // the free function.
    CartViews::showNotice(dialogParent(), text, success ? NoticeTone::success : NoticeTone::error, 4000);
}

QLineEdit* ManagementListTab::searchField(const QString& name, const QString& text, const QString& hint, QWidget* parent,
                                          const QString& keyboardHint)
{
    auto* search = new QLineEdit(text, parent);
    search->setObjectName(name);
    search->setPlaceholderText(hint);
    search->setClearButtonEnabled(true);
    search->setMinimumHeight(46);
    search->addAction(glyphIcon(QStringLiteral("search"), AppTheme::textMutedOf(parent), 20), QLineEdit::LeadingPosition);
    // Not stored because the field owns it.
    new TapToKeyboard(search, keyboardHint.isEmpty() ? hint : keyboardHint);
    return search;
}

QLabel* ManagementListTab::countLabel(const QString& name, QWidget* parent)
{
    auto* count = new QLabel(parent);
    count->setObjectName(name);
    count->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(parent))));
    return count;
}

QPushButton* ManagementListTab::addButton(const QString& name, const QString& text, const QColor& accent, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setIcon(glyphIcon(QStringLiteral("add"), Qt::white, 20));
    button->setIconSize(QSize(20, 20));
    styleButton(button, accent, Qt::white, 46, std::nullopt, true);
    return button;
}

// The view takes ownership of neither the model nor the delegate, so the caller must keep both
// alive as long as the list.
QListView* ManagementListTab::cardList(const QString& name, QAbstractItemModel* model, QAbstractItemDelegate* delegate, QWidget* parent)
{
    auto* list = new QListView(parent);
    list->setObjectName(name);
    list->setModel(model);
    list->setItemDelegate(delegate);
    list->setFrameShape(QFrame::NoFrame);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view measures one item and uses its size for all, which spares long lists but requires
    // the delegate to give every row the same height.
    list->setUniformItemSizes(true);
    // Mouse moves are reported without a pressed button, which hover effects on the cards depend
    // on.
    list->setMouseTracking(true);
    list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    return list;
}

QWidget* ManagementListTab::loadingPage(const QString& ringName, QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* loading = new QVBoxLayout(page);
    loading->addStretch(1);
    auto* ring = new QProgressBar(page);
    ring->setObjectName(ringName);
    // An equal minimum and maximum of 0 puts the bar in its busy state, moving without a
    // percentage.
    ring->setRange(0, 0);
    ring->setTextVisible(false);
    ring->setMaximumWidth(220);
    loading->addWidget(ring, 0, Qt::AlignCenter);
    loading->addStretch(1);
    return page;
}
