// The ticket of the standard order view: the table and the compact rows over the line model,
// the empty state, the customer box and the totals box, and the line actions behind them.

#include "views/widgets/standard_order_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/services/sound_service.h"
#include "providers/cart_provider.h"
#include "providers/keyboard_provider.h"
#include "providers/settings_provider.h"
#include "utils/material_icons.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/product_grid_notice.h"
#include "views/widgets/standard_order_view_ticket_model.h"
#include "views/widgets/layout_aligned_label.h"
#include "views/widgets/cell_mirror.h"

namespace {

using Part = StandardOrderTicketDelegate::Part;

// One width per ticket column, read by both the header titles and the table sections so that they
// line up. -1 marks the column that takes the rest: the fixed ones add up to 520, so a table 800
// wide leaves it 280. The number of entries must match the titles and columnCount_.
constexpr int kColumnWidths[] = {32, -1, 112, 92, 84, 104, 96};

QString glyph(const char* name)
{
    return MaterialIcons::named(QString::fromLatin1(name)).text();
}

QFont iconFont(int pixels)
{
    QFont font(MaterialIcons::fontFamily());
    font.setPixelSize(pixels);
    return font;
}

QFrame* hLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::borderOf(parent).name()));
    return line;
}

// Starts from the label's own font, so the family is kept and just size and weight change. Without
// a name the label keeps an empty object name.
QLabel* label(const QString& text, QWidget* parent, int pixels, bool bold, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    QFont font = l->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    l->setFont(font);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// Names the rate only when it is the same on the whole ticket: lines at 20 and 20 give "TVA
// (20%)", lines at 20 and 10 give plain "TVA". An empty ticket uses the default rate.
QString StandardOrderView::formatVatLabel(const QList<CartItem>& lines, double defaultVatRate)
{
    QList<double> rates;
    for (const CartItem& line : lines)
        if (!rates.contains(line.product.vatRate))
            rates.append(line.product.vatRate);
    if (rates.size() > 1)
        return QStringLiteral("TVA");
    const double rate = rates.isEmpty() ? defaultVatRate : rates.first();
    // A whole rate is written without decimals and another with one, so 20 gives "20" and 5.5
    // gives "5.5".
    const QString text = rate == std::round(rate) ? QString::number(qint64(std::round(rate))) : QString::number(rate, 'f', 1);
    return QStringLiteral("TVA (") + text + QStringLiteral("%)");
}

// Picks the most telling identifier: the ICE for a company, the phone for a private customer, with
// the town added after it. A company with ICE 123 in Rabat reads "ICE: 123 • Rabat". Both
// identifiers are trimmed first, so one made of blanks counts as missing and the line falls back
// on the town.
QString StandardOrderView::customerSubtitle(const Customer& customer)
{
    const QString town = customer.town.value_or(QString());
    const QString townPart = customer.town && !town.isEmpty() ? QStringLiteral(" • ") + town : QString();
    if (customer.isParticulier == 0) {
        const QString ice = customer.ice.value_or(QString()).trimmed();
        if (!ice.isEmpty())
            return QStringLiteral("ICE: ") + ice + townPart;
        return customer.town ? town : QStringLiteral("Société B2B");
    }
    const QString phone = customer.phone.value_or(QString()).trimmed();
    if (!phone.isEmpty())
        return QStringLiteral("Tél: ") + phone + townPart;
    return customer.town ? town : QStringLiteral("Client comptoir standard");
}

// Builds the header strip and a stack of three pages: table, compact list and empty state. The
// pages start without data; _updateTicket fills the model and picks the page. The header and the
// stack are only parented to the view here, not placed in a layout.
void StandardOrderView::_buildTicketPane()
{
    _tableHeader = new QWidget(this);
    _tableHeader->setObjectName(QStringLiteral("standardOrderTableHeader"));
    _tableHeader->setFixedHeight(40);
    _tableHeader->setAttribute(Qt::WA_StyledBackground);
    // The object name in the selector keeps the background and border on the strip itself; without
    // it the titles inside would inherit the box as well.
    _tableHeader->setStyleSheet(QStringLiteral("QWidget#standardOrderTableHeader { background: %1; border: 1px solid %2; border-radius: 10px; }"
                                               " QLabel { font-size: 11px; font-weight: 700; letter-spacing: 0.5px; color: %3; }")
                                    .arg(AppTheme::tableHeaderOf(this).name(), AppTheme::borderOf(this).name(),
                                         AppTheme::textMutedOf(this).name()));
    auto* header = new QHBoxLayout(_tableHeader);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    const QStringList titles = {QStringLiteral("#"), QStringLiteral("DÉSIGNATION ARTICLE"), QStringLiteral("QTÉ"),
                                QStringLiteral("P.U TTC"), QStringLiteral("REMISE"), QStringLiteral("TOTAL TTC"), QStringLiteral("ACTIONS")};
    for (int i = 0; i < titles.size(); ++i) {
        auto* title = new QLabel(titles.at(i), _tableHeader);
        // The figure columns 3 to 5 get a wider right margin, since their titles are set to the
        // right.
        title->setContentsMargins(i == 0 || i == 1 ? 10 : 4, 0, i >= 3 && i <= 5 ? 8 : 4, 0);
        // Quantity and actions (2 and 6) are centred, the figures (3 to 5) go right, the number
        // and the name (0 and 1) go left.
        const Qt::Alignment align = i == 2 || i == 6 ? Qt::AlignCenter : i >= 3 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
        // Over their figures in either direction: a French title keeps to its own side otherwise.
        alignAlongLayout(title, align);
        // Ignored drops the title's own width from the layout, so a long title cannot push the
        // fixed columns; with stretch 1 it takes the remainder, as the stretched section of the
        // table does.
        if (kColumnWidths[i] > 0)
            title->setFixedWidth(kColumnWidths[i]);
        else
            title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        header->addWidget(title, kColumnWidths[i] > 0 ? 0 : 1);
    }

    // Both views share this model, so one setLines call refreshes the table and the compact rows
    // alike. Each view has its own delegate, and the flag tells the two forms apart.
    _ticketModel = new StandardOrderTicketModel(this);
    _tableDelegate = new StandardOrderTicketDelegate(false, this);
    _compactDelegate = new StandardOrderTicketDelegate(true, this);
    _ticketStack = new QStackedWidget(this);

    _table = new QTableView(_ticketStack);
    _table->setObjectName(QStringLiteral("standardOrderTicketTable"));
    _table->setModel(_ticketModel);
    _table->setItemDelegate(_tableDelegate);
    // The table's own header is hidden because _tableHeader stands in for it.
    _table->horizontalHeader()->hide();
    _table->verticalHeader()->hide();
    _table->setShowGrid(false);
    _table->setFrameShape(QFrame::NoFrame);
    // The views keep no selection of their own: the chosen line is the cart's, handed to the model
    // with the lines.
    _table->setSelectionMode(QAbstractItemView::NoSelection);
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Sideways scrolling would move the columns away from the separate header, which does not
    // scroll with them.
    _table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Row heights are asked from the delegate, so lines may differ in height.
    _table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int i = 0; i < StandardOrderTicketModel::columnCount_; ++i) {
        if (kColumnWidths[i] > 0) {
            _table->horizontalHeader()->setSectionResizeMode(i, QHeaderView::Fixed);
            _table->horizontalHeader()->resizeSection(i, kColumnWidths[i]);
        } else {
            _table->horizontalHeader()->setSectionResizeMode(i, QHeaderView::Stretch);
        }
    }
    // An item view receives its mouse events on the viewport, so the filter must sit there;
    // eventFilter compares against this same object.
    _table->viewport()->installEventFilter(this);
    _ticketStack->addWidget(_table);

    _compactList = new QListView(_ticketStack);
    _compactList->setObjectName(QStringLiteral("standardOrderCompactRows"));
    _compactList->setModel(_ticketModel);
    // A list view shows a single column, so each line gives it one index and the compact delegate
    // has to draw the whole line from that.
    _compactList->setModelColumn(0);
    _compactList->setItemDelegate(_compactDelegate);
    _compactList->setFrameShape(QFrame::NoFrame);
    _compactList->setSelectionMode(QAbstractItemView::NoSelection);
    _compactList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _compactList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _compactList->viewport()->installEventFilter(this);
    _ticketStack->addWidget(_compactList);

    _emptyState = new QWidget(_ticketStack);
    _emptyState->setObjectName(QStringLiteral("standardOrderEmptyState"));
    auto* empty = new QVBoxLayout(_emptyState);
    // This stretch and the equal one at the end keep the block centred vertically.
    empty->addStretch(1);
    _emptyIcon = label(glyph("qr_code_scanner"), _emptyState, 58, false);
    // label() keeps the normal text family, in which the glyph would not show as an icon, so the
    // icon font replaces it.
    _emptyIcon->setFont(iconFont(58));
    _emptyIcon->setAlignment(Qt::AlignCenter);
    _emptyIcon->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::textMutedOf(this).name()));
    empty->addWidget(_emptyIcon);
    _emptyTitle = label(QStringLiteral("Mode Liste Clavier & Scanner"), _emptyState, 17, true, "standardOrderEmptyTitle");
    _emptyTitle->setAlignment(Qt::AlignCenter);
    empty->addWidget(_emptyTitle);
    _emptyHint = label(QStringLiteral("Scannez un article ou tapez son nom / référence dans la barre de recherche ci-dessus."),
                       _emptyState, 14, false);
    _emptyHint->setAlignment(Qt::AlignCenter);
    _emptyHint->setWordWrap(true);
    _emptyHint->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::textMutedOf(this).name()));
    empty->addWidget(_emptyHint);
    empty->addStretch(1);
    _ticketStack->addWidget(_emptyState);
}

// Builds the box with blank name and details; _updateCustomerBox fills them and colours the icon.
void StandardOrderView::_buildCustomerBox()
{
    _customerBox = new QFrame(this);
    _customerBox->setObjectName(QStringLiteral("standardOrderCustomerBox"));
    _customerBox->setMinimumHeight(56);
    _customerBox->setCursor(Qt::PointingHandCursor);
    // The box is a plain frame without a clicked signal, so eventFilter turns a mouse release on
    // it into opening the customer picker. The labels inside ignore mouse events, which lets a
    // click on them reach the box.
    _customerBox->installEventFilter(this);
    auto* row = new QHBoxLayout(_customerBox);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    _customerIcon = new QLabel(_customerBox);
    _customerIcon->setObjectName(QStringLiteral("standardOrderCustomerIcon"));
    _customerIcon->setFixedSize(38, 38);
    _customerIcon->setAlignment(Qt::AlignCenter);
    _customerIcon->setFont(iconFont(22));
    row->addWidget(_customerIcon);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    _customerName = label(QString(), _customerBox, 14, true, "standardOrderCustomerName");
    _customerLine = label(QString(), _customerBox, 12, false, "standardOrderCustomerLine");
    _customerLine->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::textMutedOf(this).name()));
    texts->addWidget(_customerName);
    texts->addWidget(_customerLine);
    row->addLayout(texts, 1);
    // The arrow's direction is chosen from the layout direction at build time; nothing in the
    // later updates changes it.
    auto* chevron = new QLabel(MaterialIcons::named(CellMirror::along(QStringLiteral("chevron_right"), layoutDirection())).text(), _customerBox);
    chevron->setFont(iconFont(22));
    row->addWidget(chevron);
}

// Builds the rows from top to bottom: amounts before tax, VAT, discount strip, divider, then the
// total. The rows that do not always apply are kept as members, so _updateTotals can show or hide
// them without rebuilding the box.
void StandardOrderView::_buildTotalsBox()
{
    _totalsBox = new QFrame(this);
    _totalsBox->setObjectName(QStringLiteral("standardOrderTotalsBox"));
    auto* box = new QVBoxLayout(_totalsBox);
    box->setContentsMargins(14, 12, 14, 12);
    box->setSpacing(6);
    // Makes one caption and value line and returns its container, so that the line can be hidden
    // as a whole. captionOut may be null when the caption never changes; valueOut is written
    // without a test and must point somewhere.
    const auto amountRow = [this, box](const QString& caption, QLabel** captionOut, QLabel** valueOut, const char* name) {
        auto* row = new QWidget(_totalsBox);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        QLabel* c = label(caption, row, 13, false);
        alignAlongLayout(c, Qt::AlignLeading | Qt::AlignVCenter);
        QLabel* v = label(QString(), row, 13, false, name);
        alignAlongLayout(v, Qt::AlignTrailing | Qt::AlignVCenter);
        layout->addWidget(c, 1);
        layout->addWidget(v);
        box->addWidget(row);
        if (captionOut)
            *captionOut = c;
        *valueOut = v;
        return row;
    };
    _htRow = amountRow(QStringLiteral("Sous-total HT"), nullptr, &_htValue, "standardOrderTotalHt");
    // The VAT caption starts empty because it depends on the rates in the ticket; _updateTotals
    // writes it through formatVatLabel.
    _vatRow = amountRow(QString(), &_vatLabel, &_vatValue, "standardOrderTotalVat");
    _vatLabel->setObjectName(QStringLiteral("standardOrderVatLabel"));

    _discountStrip = new QFrame(_totalsBox);
    _discountStrip->setObjectName(QStringLiteral("standardOrderDiscountStrip"));
    const QColor red = AppTheme::accentRedOf(this);
    QColor tint = red;
    tint.setAlphaF(0.10f);
    // The tint has an alpha, and the plain colour name would drop it, hence HexArgb. The solid red
    // needs no such form.
    _discountStrip->setStyleSheet(QStringLiteral("QFrame#standardOrderDiscountStrip { background: %1; border: 1px solid %2; border-radius: 8px; }")
                                      .arg(tint.name(QColor::HexArgb), red.name()));
    auto* strip = new QHBoxLayout(_discountStrip);
    strip->setContentsMargins(8, 4, 4, 4);
    // The caption is a flat button rather than a label, so that tapping it opens the discount
    // dialog while the small button beside it removes the discount.
    _discountLabel = new QPushButton(_discountStrip);
    _discountLabel->setObjectName(QStringLiteral("standardOrderDiscountLabel"));
    _discountLabel->setFlat(true);
    _discountLabel->setStyleSheet(QStringLiteral("QPushButton { color: %1; text-align: left; border: none; font-weight: 700; }").arg(red.name()));
    connect(_discountLabel, &QPushButton::clicked, this, &StandardOrderView::_showDiscountDialog);
    strip->addWidget(_discountLabel, 1);
    _discountValue = label(QString(), _discountStrip, 13, true, "standardOrderDiscountValue");
    // The border is switched off explicitly because a label is itself a frame and should not draw
    // a box inside the strip.
    _discountValue->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(red.name()));
    strip->addWidget(_discountValue);
    _discountRemove = new QToolButton(_discountStrip);
    _discountRemove->setObjectName(QStringLiteral("standardOrderDiscountRemove"));
    _discountRemove->setFont(iconFont(16));
    _discountRemove->setText(glyph("close"));
    _discountRemove->setFixedSize(30, 30);
    _discountRemove->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: white; border-radius: 6px; }").arg(red.name()));
    connect(_discountRemove, &QToolButton::clicked, this, &StandardOrderView::_removeGlobalDiscountFromStrip);
    strip->addWidget(_discountRemove);
    box->addWidget(_discountStrip);

    _totalsDivider = hLine(_totalsBox);
    box->addWidget(_totalsDivider);
    auto* total = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    left->setSpacing(0);
    left->addWidget(label(QStringLiteral("Total"), _totalsBox, 15, true));
    _itemCount = label(QString(), _totalsBox, 12, false, "standardOrderItemCount");
    _itemCount->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::textMutedOf(this).name()));
    left->addWidget(_itemCount);
    total->addLayout(left);
    _totalValue = label(QString(), _totalsBox, 23, true, "standardOrderTotalTtc");
    // label() knows only normal and bold, so the heavier weight of the grand total is set
    // afterwards.
    QFont heavy = _totalValue->font();
    heavy.setWeight(QFont::Black);
    _totalValue->setFont(heavy);
    alignAlongLayout(_totalValue, Qt::AlignTrailing | Qt::AlignVCenter);
    total->addWidget(_totalValue, 1);
    box->addLayout(total);
}

// Brings the delegates, the model and the visible page in line with the cart and the settings.
// Does nothing while the holders are unset.
void StandardOrderView::_updateTicket()
{
    if (!_holders)
        return;
    CartProvider& c = cart();
    SettingsProvider& s = settings();
    StandardOrderTicketDelegate::Settings look;
    look.allowCustomPrice = s.allowCustomPrice();
    look.singleItemDiscountAllowed = s.singleItemDiscountAllowed();
    look.currencySymbol = s.currencySymbol();
    look.themeContext = this;
    // Both delegates get the settings, including the one not on screen, and they get them before
    // the new lines arrive, so rows laid out for those lines already use the current look.
    _tableDelegate->setSettings(look);
    _compactDelegate->setSettings(look);
    // One snapshot feeds both the model and the empty test below, so the page shown always agrees
    // with the rows.
    const QList<CartItem> lines = c.items();
    _ticketModel->setLines(lines, c.selectedItemIndex());
    // The smaller empty state needs the compact form and a tight view: 500 by 450 gets it through
    // the height, 500 by 500 keeps the large one. The sizes are set again on each call, so the
    // view can go back and forth.
    const bool compactEmpty = _compact && (width() < 480 || height() < 460);
    _emptyIcon->setFont(iconFont(compactEmpty ? 42 : 58));
    QFont title = _emptyTitle->font();
    title.setPixelSize(compactEmpty ? 15 : 17);
    _emptyTitle->setFont(title);
    _emptyState->layout()->setContentsMargins(compactEmpty ? 14 : 24, compactEmpty ? 14 : 24, compactEmpty ? 14 : 24,
                                              compactEmpty ? 14 : 24);
    _emptyState->setProperty("compactForm", compactEmpty);
    if (lines.isEmpty())
        _ticketStack->setCurrentWidget(_emptyState);
    else
        _ticketStack->setCurrentWidget(_compact ? static_cast<QWidget*>(_compactList) : _table);
    // A change of delegate settings is not announced by the model, so the views are told to
    // repaint here.
    _table->viewport()->update();
    _compactList->viewport()->update();
}

void StandardOrderView::_updateCustomerBox()
{
    const Customer customer = cart().selectedCustomer();
    const bool walkIn = settings().isCustomerPassager(customer.id, customer.name);
    const bool company = customer.isParticulier == 0;
    // The order matters: a company is shown as a company even when it is also the walk-in
    // customer, and the icon below follows the same order.
    const QColor accent = company ? AppTheme::accentOrangeOf(this) : walkIn ? AppTheme::textMutedOf(this) : AppTheme::primaryGreenOf(this);
    _customerIcon->setText(glyph(company ? "business" : walkIn ? "storefront" : "person"));
    QColor tint = accent;
    // A dark background swallows more of the tint, so it gets a higher alpha.
    tint.setAlphaF(AppTheme::isDarkContext(this) ? 0.18f : 0.12f);
    // The walk-in form has a neutral card and border, with three arguments; the other uses the
    // accent twice, for text and border, and therefore takes only two.
    _customerIcon->setStyleSheet(walkIn && !company
                                     ? QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 10px; }")
                                           .arg(accent.name(), AppTheme::cardOf(this).name(), AppTheme::borderOf(this).name())
                                     : QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %1; border-radius: 10px; }")
                                           .arg(accent.name(), tint.name(QColor::HexArgb)));
    // The name is cut to the width the box has now, so this must run again after a resize. A box
    // 400 wide gives the name 290; the floor of 60 keeps the width usable while the box is still
    // narrow or not laid out.
    _customerName->setText(_customerName->fontMetrics().elidedText(customer.name, Qt::ElideRight, std::max(60, _customerBox->width() - 110)));
    _customerLine->setText(customerSubtitle(customer));
}

void StandardOrderView::_updateTotals()
{
    CartProvider& c = cart();
    SettingsProvider& s = settings();
    const Customer customer = c.selectedCustomer();
    // The tax lines need both the print setting and a customer who is subject to VAT. Their texts
    // are still written while hidden, so they are up to date when they come back.
    const bool breakdown = s.printTaxBreakdown() && !s.isVatDisabledForCustomer(customer.id, customer.name);
    _htRow->setVisible(breakdown);
    _vatRow->setVisible(breakdown);
    _htValue->setText(AppTheme::formatCurrency(c.totalHt()));
    _vatLabel->setText(formatVatLabel(c.items(), s.defaultVatRate()));
    _vatValue->setText(AppTheme::formatCurrency(c.shownVat()));
    const double discount = c.totalDiscount();
    // The strip follows the total of the discounts, so it also appears when just single lines are
    // discounted.
    _discountStrip->setVisible(discount > 0);
    const double percent = c.globalDiscountPercent();
    const double amount = c.activeTab().globalDiscountAmount;
    // The plain caption stays when no global discount is set, as with discounts on lines alone. A
    // global percentage comes before a global amount, and is rounded for display only: 7.5 reads
    // "Remise (-8%)" while the value beside it comes from the cart's own total.
    QString caption = QStringLiteral("Remises");
    if (percent > 0)
        caption = QStringLiteral("Remise (-%1%)").arg(qint64(std::round(percent)));
    else if (amount > 0)
        caption = QStringLiteral("Remise (-") + StandardOrderTicketDelegate::formatDiscountValue(amount, DiscountType::amount, s.currencySymbol()) + u')';
    _discountLabel->setText(glyph("local_offer") + QStringLiteral("  ") + caption);
    _discountValue->setText(u'-' + AppTheme::formatCurrency(discount));
    _discountRemove->setToolTip(percent > 0 ? QStringLiteral("Supprimer la remise globale") : QStringLiteral("Supprimer toutes les remises"));
    // The divider parts the total from what is above it, so it goes when neither the tax lines nor
    // the strip are shown.
    _totalsDivider->setVisible(breakdown || discount > 0);
    const qint64 count = c.itemCount();
    // French keeps the singular for zero and one: "0 article", "1 article", "2 articles".
    _itemCount->setText(QString::number(count) + (count > 1 ? QStringLiteral(" articles") : QStringLiteral(" article")));
    _totalValue->setText(AppTheme::formatCurrency(c.totalTtc()));
    _totalsBox->setStyleSheet(QStringLiteral("QFrame#standardOrderTotalsBox { background: %1; border-top: 1px solid %2; border-bottom: 1px solid %2; }")
                                  .arg(AppTheme::panelRecessedOf(this).name(), AppTheme::borderOf(this).name()));
}

// Handles three sources: focus on the search field, a click on the customer box, and taps on the
// two ticket viewports. Taps become a row and a part of that row, which _onRowPart acts on.
// Returning true consumes an event, and whatever is not handled goes to QWidget.
bool StandardOrderView::eventFilter(QObject* watched, QEvent* event)
{
    // The search field taking the focus brings the on-screen keyboard with the view's submit.
    if (watched == _search && event->type() == QEvent::FocusIn && _keyboard && isShown()) {
        VirtualKeyboardProvider::AttachOptions options;
        options.autoShow = true;
        options.hint = QStringLiteral("Recherche standard...");
        // The keyboard may keep this callback longer than the view lives, so it holds a guarded
        // pointer instead of this.
        QPointer<StandardOrderView> self(this);
        options.onSubmitted = [self] {
            if (self)
                self->submitSearch();
        };
        _keyboard->attach(_search, options);
        // False lets the field receive its focus event as well; consuming it would leave the field
        // without its usual focus handling.
        return false;
    }
    if (watched == _customerBox && event->type() == QEvent::MouseButtonRelease) {
        SoundService::instance().playClick();
        if (_hooks.openCustomerPicker)
            _hooks.openCustomerPicker(this);
        return true;
    }
    // The pointers are tested first because events from other watched objects can arrive before
    // the ticket pane has been built.
    const bool table = _table && watched == _table->viewport();
    const bool compactRows = _compactList && watched == _compactList->viewport();
    if (!table && !compactRows)
        return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    // For the other buttons the press goes on as usual, while their release and double click stop
    // here, so they never act on a line.
    if (mouse->button() != Qt::LeftButton)
        return type == QEvent::MouseButtonPress ? QWidget::eventFilter(watched, event) : true;
    QAbstractItemView* view = table ? static_cast<QAbstractItemView*>(_table) : _compactList;
    const QPoint at = mouse->position().toPoint();
    // The viewport holds the mouse from press to release, so a release can arrive with a point
    // outside it. Such a point gives no index and therefore no tap.
    const QModelIndex index = view->viewport()->rect().contains(at) ? view->indexAt(at) : QModelIndex();
    std::optional<std::pair<int, int>> here;
    if (index.isValid()) {
        StandardOrderTicketDelegate* delegate = table ? _tableDelegate : _compactDelegate;
        // The delegate does the hit test with the same rectangle and direction as the drawing, so
        // in a mirrored row the point still falls on the right button.
        here = std::pair(index.row(), int(delegate->partAt(index, view->visualRect(index), at, view->layoutDirection())));
    }
    // A double tap arrives as press, release, double click, release. As on the cart panel, the
    // first release is the tap; the double click only opens the line's details from the row and
    // the release after it does nothing, so a button never acts twice on one double tap (the
    // second would hit the line that moved into the row).
    if (type == QEvent::MouseButtonPress) {
        // Only remembered here: the action waits for the release, so sliding off a button before
        // letting go cancels it.
        _pressedRowPart = here;
        return QWidget::eventFilter(watched, event);
    }
    if (type == QEvent::MouseButtonDblClick) {
        // Clearing this is what leaves the release after a double click without a partner.
        _pressedRowPart.reset();
        if (here && (Part(here->second) == Part::row || Part(here->second) == Part::none))
            _onRowPart(here->first, here->second, true);
        return true;
    }
    // The stored press is cleared before acting, because the action can open a dialog and let
    // further mouse events in before it returns.
    const std::optional<std::pair<int, int>> pressed = std::exchange(_pressedRowPart, std::nullopt);
    // Row and part must both match: a press on plus of row 2 released on minus of row 2 does
    // nothing. The test of here is needed because two empty optionals compare equal.
    if (here && pressed == here)
        _onRowPart(here->first, here->second, false);
    return true;
}

// The row is used directly as the cart's line index, which holds because the model is filled from
// the cart's items. The part travels as an int and is turned back into Part here.
void StandardOrderView::_onRowPart(int row, int part, bool doubleClick)
{
    if (!_holders)
        return;
    switch (Part(part)) {
    case Part::minus:
        // Minus and plus play the click themselves once the index is checked, so it is not played
        // here as well.
        _handleMinus(row);
        break;
    case Part::plus:
        _handlePlus(row);
        break;
    case Part::unitPrice:
    case Part::details:
        SoundService::instance().playClick();
        _showItemDetailsDialog(row);
        break;
    case Part::discount:
        _showItemDiscountDialog(row);
        break;
    case Part::discountRemove:
        _removeItemDiscount(row);
        break;
    case Part::remove:
        // _handleVoidItem makes no click of its own, since _handleMinus also reaches it after
        // having played one.
        SoundService::instance().playClick();
        _handleVoidItem(row);
        break;
    case Part::imei:
        _openImeiForLine(row);
        break;
    case Part::row:
    case Part::none:
        // Empty space between the parts counts as the row itself: one tap selects the line, a
        // double one opens its details.
        if (doubleClick) {
            _showItemDetailsDialog(row);
        } else {
            SoundService::instance().playClick();
            cart().selectItem(row);
        }
        break;
    }
}

void StandardOrderView::_handleMinus(int index)
{
    const QList<CartItem> lines = cart().items();
    if (index < 0 || index >= lines.size())
        return;
    SoundService::instance().playClick();
    // Going to zero or below means removing the line, which needs a permission. Quantities 1 and
    // 0.5 therefore go to _handleVoidItem, while 2 and 1.5 are simply decremented.
    if (lines.at(index).quantity - 1 > 0)
        cart().decrementQuantity(index);
    else
        _handleVoidItem(index);
}

void StandardOrderView::_handlePlus(int index)
{
    // The local list keeps the product alive for the stock check, even if the cart changes while
    // that runs.
    const QList<CartItem> lines = cart().items();
    if (index < 0 || index >= lines.size())
        return;
    SoundService::instance().playClick();
    QPointer<StandardOrderView> self(this);
    // A hook that refuses ends the action without a notice from here. When no hook is set, the
    // cart's own check below is the one that decides.
    if (_hooks.checkStock && !_hooks.checkStock(this, lines.at(index).product, 1, std::nullopt))
        return;
    // The check may have run for a while and the view may be gone or hidden by now. The pointer
    // has to be tested first, as isShown is called on the view itself.
    if (!self || !isShown())
        return;
    // The cart can still refuse the extra unit; its own message is shown if it has one, otherwise
    // the general one about stock.
    if (!cart().incrementQuantity(index)) {
        const QString detail = cart().lastErrorMessage().value_or(QString());
        FloatingNotice::show(this, detail.trimmed().isEmpty() ? QStringLiteral("Stock insuffisant.") : detail, FloatingNotice::Tone::error);
    }
}

// Removes a line after the permission check. The index is valid only until the dialog opens, so
// the line is remembered by reference and looked up again afterwards.
void StandardOrderView::_handleVoidItem(int index)
{
    const QList<CartItem> lines = cart().items();
    if (index < 0 || index >= lines.size())
        return;
    const CartProvider::LineRef chosen = cart().lineRef(index);
    QPointer<StandardOrderView> self(this);
    const bool granted = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("SUPPRESSION D'ARTICLE"),
                             QStringLiteral("Supprimer ") + lines.at(index).product.label + QStringLiteral(" du ticket."),
                             QStringLiteral("voidItem"))
                             .has_value();
    if (!granted || !self || !isShown())
        return;
    const int now = cart().indexOfLine(chosen);
    if (now < 0) {
        FloatingNotice::show(this, CartViews::lineChangedMeanwhileText(), FloatingNotice::Tone::warning);
        return;
    }
    cart().removeItem(now);
}

// Runs through two waits, the permission and the discount dialog, and finds the line again after
// each one. The cart is changed only at the end, once an answer is there and the line still
// exists.
void StandardOrderView::_showItemDiscountDialog(int index)
{
    QList<CartItem> lines = cart().items();
    if (index < 0 || index >= lines.size())
        return;
    // Tested before the permission, so nobody is asked to authorise a discount that the settings
    // forbid.
    if (!settings().singleItemDiscountAllowed()) {
        FloatingNotice::show(this, QStringLiteral("Remise par ligne désactivée dans les paramètres"), FloatingNotice::Tone::warning);
        return;
    }
    const CartProvider::LineRef tapped = cart().lineRef(index);
    QPointer<StandardOrderView> self(this);
    const bool granted = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("REMISE SUR L'ARTICLE"),
                             QStringLiteral("Autorisation requise pour appliquer ou modifier une remise sur un article."),
                             QStringLiteral("applyDiscount"))
                             .has_value();
    if (!granted || !self || !isShown())
        return;
    index = cart().indexOfLine(tapped);
    if (index < 0) {
        FloatingNotice::show(this, CartViews::lineChangedMeanwhileText(), FloatingNotice::Tone::warning);
        return;
    }
    // Read again because the quantity, price or discount may have changed while the permission was
    // being asked.
    lines = cart().items();
    const CartItem line = lines.at(index);
    const bool active = line.discountPercent > 0 || line.discountAmount > 0;
    // An amount is typed for the whole line, and the cart keeps it per unit.
    const double quantity = line.quantity > 0 ? line.quantity : 1.0;
    OrderViewHooks::DiscountRequest request;
    request.isGlobal = false;
    request.title = QStringLiteral("Remise sur l'article");
    request.subtitle = line.product.label;
    // An amount is shown for the whole line: 2 per unit on a quantity of 3 appears as 6. A
    // percentage is passed as it is, and a line without discount starts at 0.
    request.currentValue = !active ? 0 : line.discountType == DiscountType::amount ? line.discountAmount * quantity : line.discountPercent;
    if (active)
        request.currentType = line.discountType;
    // The base is the price of the whole line, on the same footing as the amount typed against it.
    request.baseAmount = line.unitPriceTtc * quantity;
    // The dialog stays open a while and the ticket may change meanwhile: the answer goes to the
    // line it was asked for, or nowhere.
    const CartProvider::LineRef chosen = cart().lineRef(index);
    const std::optional<OrderViewHooks::DiscountChoice> choice = _hooks.askDiscount ? _hooks.askDiscount(this, request) : std::nullopt;
    // A cancelled dialog and a missing hook look the same here: no choice, no change. Visibility
    // is not required, so an answer given is still applied when the view has been hidden; only the
    // notices are held back.
    if (!choice || !self)
        return;
    index = cart().indexOfLine(chosen);
    if (index < 0) {
        if (isShown())
            FloatingNotice::show(this, CartViews::lineChangedMeanwhileText(), FloatingNotice::Tone::warning);
        return;
    }
    // Removal comes first, and the type and value of the answer are then ignored.
    if (choice->remove) {
        cart().removeItemDiscount(index);
        if (isShown())
            FloatingNotice::show(this, QStringLiteral("Remise retirée sur ") + line.product.label, FloatingNotice::Tone::neutral);
        return;
    }
    const DiscountType type = choice->type.value_or(DiscountType::percentage);
    // The typed amount goes back to a per-unit one: 9 on a quantity of 3 is stored as 3. The
    // quantity was set to 1 above when the line had none, so this cannot divide by zero. An answer
    // without a type is taken as a percentage.
    cart().setItemDiscount(index, type, type == DiscountType::amount ? choice->value / quantity : choice->value);
    // The notice repeats the value as typed, for the whole line, not the per-unit figure just
    // stored.
    if (isShown())
        FloatingNotice::show(this,
                             QStringLiteral("Remise de ") + StandardOrderTicketDelegate::formatDiscountValue(choice->value, type, settings().currencySymbol())
                                 + QStringLiteral(" appliquée sur ") + line.product.label,
                             FloatingNotice::Tone::success);
}

void StandardOrderView::_removeItemDiscount(int index)
{
    const QList<CartItem> lines = cart().items();
    if (index < 0 || index >= lines.size())
        return;
    // Kept aside for the permission text and for the final notice, which is shown when the line
    // may have another index.
    const QString productLabel = lines.at(index).product.label;
    const CartProvider::LineRef chosen = cart().lineRef(index);
    QPointer<StandardOrderView> self(this);
    const bool granted = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("MODIFICATION DE REMISE"),
                             QStringLiteral("Autorisation requise pour retirer la remise sur ") + productLabel + u'.',
                             QStringLiteral("applyDiscount"))
                             .has_value();
    if (!granted || !self || !isShown())
        return;
    // The supervisor's PIN takes a while and the ticket may change meanwhile: the discount comes
    // off the line it was asked for, never the one that slid under its row.
    index = cart().indexOfLine(chosen);
    if (index < 0) {
        FloatingNotice::show(this, CartViews::lineChangedMeanwhileText(), FloatingNotice::Tone::warning);
        return;
    }
    // The sound comes after the permission and the lookup, so a refusal or a vanished line stays
    // silent.
    SoundService::instance().playDelete();
    cart().removeItemDiscount(index);
    FloatingNotice::show(this, QStringLiteral("Remise retirée sur ") + productLabel, FloatingNotice::Tone::neutral);
}

// The discount belongs to the ticket and not to a line, so there is no line to find again after
// the permission; it is enough that the view still exists and is shown.
void StandardOrderView::_removeGlobalDiscountFromStrip()
{
    QPointer<StandardOrderView> self(this);
    const bool granted = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("MODIFICATION DE REMISE"),
                             QStringLiteral("Autorisation requise pour retirer la remise globale du ticket."),
                             QStringLiteral("applyDiscount"))
                             .has_value();
    if (!granted || !self || !isShown())
        return;
    SoundService::instance().playDelete();
    cart().removeGlobalDiscount();
    FloatingNotice::show(this, QStringLiteral("Remise globale supprimée du ticket."), FloatingNotice::Tone::neutral);
}

// Checks the index against the cart as it is now and hands the hook a list with this one line.
// Without a hook the tap has no effect.
void StandardOrderView::_openImeiForLine(int index)
{
    if (index < 0 || index >= cart().items().size())
        return;
    if (_hooks.captureImei)
        _hooks.captureImei(this, {index});
}
