#include "views/widgets/parked_orders_dialog.h"

#include <algorithm>
#include <cmath>

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QListView>
#include <QResizeEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/audit_log_options.h"
#include "core/database/catalog_store.h"
#include "core/database/people_store.h"
#include "core/database/sales_store.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/log.h"
#include "utils/map_values.h"
#include "utils/quantity_text.h"
#include "utils/rounding.h"
#include "providers/auth_provider.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/lane_master_links.h"
#include "views/widgets/parked_orders_list.h"

using namespace CartViews;

namespace {

const QString kSharedKey = QStringLiteral("_from_shared_hub");
const QString kWalkInName = QStringLiteral("Client Passager (Comptoir)");
const QString kTakenElsewhere = QStringLiteral("Ce panier a déjà été repris par une autre caisse.");

PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Tickets en attente");
    o.subtitle = QStringLiteral("Chargement des tickets sauvegardés...");
    o.iconName = QStringLiteral("pause_circle");
    o.accent = AppTheme::accentOrangeOf(parent);
    o.preferredWidth = 620;
    o.showCloseButton = true;
    return o;
}

QString text(const QVariantMap& row, const char* key)
{
    const QVariant v = row.value(QString::fromLatin1(key));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// A small question before a parked ticket is deleted for good.
bool confirmDeletion(QWidget* parent, const QString& name)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("parkedDeleteConfirm"));
    dialog.setWindowTitle(QStringLiteral("Supprimer le ticket en attente ?"));
    auto* column = new QVBoxLayout(&dialog);
    column->setContentsMargins(20, 16, 20, 16);
    auto* head = new QHBoxLayout();
    head->addWidget(iconLabel(QStringLiteral("delete"), 24, AppTheme::accentRedOf(parent), &dialog));
    auto* title = new QLabel(QStringLiteral("Supprimer le ticket en attente ?"), &dialog);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    title->setFont(bold);
    head->addWidget(title, 1);
    column->addLayout(head);
    auto* message = new QLabel(QStringLiteral("Voulez-vous supprimer définitivement « %1 » ? Cette action est irréversible.").arg(name), &dialog);
    message->setObjectName(QStringLiteral("parkedDeleteMessage"));
    message->setWordWrap(true);
    column->addWidget(message);
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), &dialog);
    cancel->setObjectName(QStringLiteral("parkedDeleteCancel"));
    styleButton(cancel, AppTheme::cardOf(parent), AppTheme::textOf(parent), 44, AppTheme::borderOf(parent));
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    row->addWidget(cancel);
    auto* remove = new QPushButton(QStringLiteral("Supprimer"), &dialog);
    remove->setObjectName(QStringLiteral("parkedDeleteConfirmButton"));
    styleButton(remove, AppTheme::accentRedOf(nullptr), Qt::white, 44, std::nullopt, true);
    QObject::connect(remove, &QPushButton::clicked, &dialog, &QDialog::accept);
    row->addWidget(remove);
    column->addLayout(row);
    dialog.resize(420, 180);
    return dialog.exec() == QDialog::Accepted;
}

// A card's height depends on the width its tags wrap in, and a list flowing top to bottom lays
// its items out again only when its height changes: once the scroll bar came, the first cards
// kept their wider height and overlapped the next. A change of the viewport's width has the
// cards measured again (they only grow as the list narrows, so the scroll bar settles).
class WidthFollower final : public QObject {
public:
    WidthFollower(QAbstractItemView* list, QAbstractItemDelegate* delegate)
        : QObject(list->viewport())
        , _list(list)
        , _delegate(delegate)
    {
        list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Resizes only: the list is gone before its viewport's last events.
        if (event->type() != QEvent::Resize || watched != parent())
            return false;
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->size().width() != resize->oldSize().width() && _list->model() && _list->model()->rowCount() > 0)
            emit _delegate->sizeHintChanged(_list->model()->index(0, 0));
        return false;
    }

private:
    QAbstractItemView* _list;
    QAbstractItemDelegate* _delegate;
};

} // namespace

ParkedOrdersDialog::ParkedOrdersDialog(QWidget* parent)
    : PosDialogShell(optionsFor(parent), parent)
{
    setObjectName(QStringLiteral("parkedOrdersDialog"));
    _pages = new QStackedWidget(this);
    _loadingView = new QWidget(_pages);
    auto* loadingColumn = new QVBoxLayout(_loadingView);
    auto* progress = new QProgressBar(_loadingView);
    progress->setRange(0, 0);
    progress->setMaximumHeight(6);
    progress->setTextVisible(false);
    loadingColumn->addWidget(progress);
    loadingColumn->addStretch(1);
    _pages->addWidget(_loadingView);

    _emptyView = new QWidget(_pages);
    auto* emptyColumn = new QVBoxLayout(_emptyView);
    emptyColumn->addStretch(1);
    QLabel* tile = iconLabel(QStringLiteral("receipt"), 28, AppTheme::accentOrangeOf(this), _emptyView);
    tile->setFixedSize(56, 56);
    tile->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 12px;")
                            .arg(colourText(AppTheme::accentOrangeOf(this)), colourText(withAlpha(AppTheme::accentOrangeOf(this), 0.12))));
    emptyColumn->addWidget(tile, 0, Qt::AlignHCenter);
    auto* emptyTitle = new QLabel(QStringLiteral("Aucun ticket mis en attente."), _emptyView);
    emptyTitle->setObjectName(QStringLiteral("parkedEmptyTitle"));
    QFont bold = emptyTitle->font();
    bold.setBold(true);
    emptyTitle->setFont(bold);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyTitle);
    auto* emptyHint = new QLabel(QStringLiteral("Utilisez « Mettre en attente » sur la caisse pour sauvegarder un panier en cours."), _emptyView);
    emptyHint->setWordWrap(true);
    emptyHint->setAlignment(Qt::AlignCenter);
    emptyHint->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    emptyColumn->addWidget(emptyHint);
    emptyColumn->addStretch(1);
    _pages->addWidget(_emptyView);

    _model = new ParkedOrdersListModel(this);
    _list = new QListView(_pages);
    _list->setObjectName(QStringLiteral("parkedOrdersList"));
    _list->setModel(_model);
    _delegate = new ParkedOrdersCardDelegate(_model, _list);
    _list->setItemDelegate(_delegate);
    new WidthFollower(_list, _delegate);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setSpacing(0);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setMinimumHeight(380);
    _list->setStyleSheet(QStringLiteral("QListView { padding: 12px; }"));
    connect(_delegate, &ParkedOrdersCardDelegate::resumeRequested, this, [this](int row) { actLater(&ParkedOrdersDialog::resume, row); });
    connect(_delegate, &ParkedOrdersCardDelegate::deleteRequested, this, [this](int row) { actLater(&ParkedOrdersDialog::confirmDelete, row); });
    // From the keyboard too: the arrows choose a card, Enter resumes it, Delete deletes it.
    _list->installEventFilter(this);
    _pages->addWidget(_list);
    setBody(_pages);

    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Fermer"), footer);
    close->setObjectName(QStringLiteral("parkedOrdersClose"));
    styleButton(close, AppTheme::cardOf(this), AppTheme::textOf(this), 44, AppTheme::borderOf(this));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    setFooter(footer);
    resize(620, 560);
}

ParkedOrdersDialog* ParkedOrdersDialog::openFor(QWidget* context)
{
    auto* dialog = new ParkedOrdersDialog(context ? context->window() : nullptr);
    // A secondary till lists the tickets parked on the other tills too (held by the master).
    if (RootHolders* h = holders(context))
        dialog->setSharedTickets(LaneMasterLinks::sharedTickets(h->mesh()));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    return dialog;
}

// The card's tap is acted on from the event loop, not inside the list's own mouse handling: the
// resume or delete may wait on the master, and a list closed meanwhile is deleted then, with its
// view's handler still running. The ticket goes by its id, the rows may be read again.
void ParkedOrdersDialog::actLater(void (ParkedOrdersDialog::*act)(int), int row)
{
    const QVariantMap* tapped = _model->row(row);
    if (!tapped)
        return;
    const QString id = text(*tapped, "id");
    QMetaObject::invokeMethod(this, [this, act, id] {
        const QList<QVariantMap> now = _model->rows();
        for (int i = 0; i < now.size(); ++i) {
            if (text(now.at(i), "id") == id) {
                (this->*act)(i);
                return;
            }
        }
    }, Qt::QueuedConnection);
}

bool ParkedOrdersDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _list && event->type() == QEvent::KeyPress && _list->currentIndex().isValid()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = _list->currentIndex().row();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            actLater(&ParkedOrdersDialog::resume, row);
            return true;
        }
        if (key == Qt::Key_Delete) {
            actLater(&ParkedOrdersDialog::confirmDelete, row);
            return true;
        }
    }
    return PosDialogShell::eventFilter(watched, event);
}

void ParkedOrdersDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    if (_loadStarted)
        return;
    _loadStarted = true;
    // Loaded once the dialog is on screen, so the loading state shows first.
    QTimer::singleShot(0, this, &ParkedOrdersDialog::reload);
}

bool ParkedOrdersDialog::sharesWithMaster() const
{
    SettingsProvider* s = settings(this);
    return s && s->shareParkedOrdersAcrossLanes() && s->deviceRole() == DeviceRole::secondaryPos;
}

QList<QVariantMap> ParkedOrdersDialog::rows() const
{
    return _model->rows();
}

void ParkedOrdersDialog::reload()
{
    RootHolders* h = holders(this);
    QMap<QString, QVariantMap> byId;
    QList<QString> order;
    const auto put = [&](const QVariantMap& row) {
        const QString id = text(row, "id");
        if (!byId.contains(id))
            order << id;
        byId.insert(id, row);
    };
    if (h) {
        try {
            for (const QVariantMap& row : h->database().sales().getParkedOrders())
                put(row);
        } catch (const std::exception& error) {
            kWarning("ParkedOrdersDialog") << "parked tickets not read:" << error.what();
            showNotice(this, QStringLiteral("Lecture des tickets en attente impossible : %1").arg(QString::fromUtf8(error.what())), NoticeTone::error, 4000);
        }
    }
    if (sharesWithMaster() && _shared.fetch) {
        // The fetch waits on the network: the list may be closed (and deleted) meanwhile, so the
        // call runs on a copy the dialog does not own.
        const QPointer<ParkedOrdersDialog> self(this);
        const auto fetch = _shared.fetch;
        const QList<QVariantMap> shared = fetch();
        if (!self)
            return;
        for (QVariantMap row : shared) {
            if (text(row, "id").isEmpty())
                continue;
            row.insert(kSharedKey, true);
            put(row);
        }
    }
    QList<QVariantMap> rows;
    for (const QString& id : std::as_const(order))
        rows << byId.value(id);
    std::stable_sort(rows.begin(), rows.end(), [](const QVariantMap& a, const QVariantMap& b) { return text(a, "created_at") > text(b, "created_at"); });
    showRows(rows);
}

void ParkedOrdersDialog::showRows(const QList<QVariantMap>& rows)
{
    _loading = false;
    // The keyboard stays on a card across reloads: the one now in the place of the card it was
    // on (the first one at opening).
    const int current = _list->currentIndex().isValid() ? _list->currentIndex().row() : 0;
    _model->setRows(rows);
    const int n = int(rows.size());
    if (n > 0)
        _list->setCurrentIndex(_model->index(std::min(current, n - 1), 0));
    if (auto* subtitle = findChild<QLabel*>(QStringLiteral("posDialogShellSubtitle")))
        subtitle->setText(QStringLiteral("%1 ticket%2 mis en attente").arg(n).arg(n >= 2 ? QStringLiteral("s") : QString()));
    _pages->setCurrentWidget(rows.isEmpty() ? _emptyView : static_cast<QWidget*>(_list));
    if (n > 0)
        _list->setFocus(Qt::OtherFocusReason);
}

void ParkedOrdersDialog::resume(int index)
{
    const QVariantMap* listed = _model->row(index);
    RootHolders* h = holders(this);
    CartProvider* c = cart(this);
    if (!listed || !h || !c)
        return;
    QVariantMap row = *listed;
    const QString id = text(row, "id");
    QString itemsJson = row.contains(QStringLiteral("items_json")) ? text(row, "items_json") : QStringLiteral("[]");
    const QPointer<ParkedOrdersDialog> self(this);
    const bool fromHub = row.value(kSharedKey).toBool();
    if (fromHub && sharesWithMaster() && _shared.claim) {
        const auto claim = _shared.claim;
        const std::optional<QVariantMap> claimed = claim(id);
        if (!claimed) {
            if (!self)
                return;
            showNotice(this, kTakenElsewhere, NoticeTone::warning, 4000);
            reload();
            return;
        }
        if (claimed->contains(QStringLiteral("items_json")))
            itemsJson = text(*claimed, "items_json");
        // The master gave the ticket up to this till and no other till holds it now: it is kept
        // here at once, even when the list was closed during the claim, so that nothing is lost
        // if its lines cannot be read or the resume fails below. The holders outlive the list.
        QVariantMap local = *claimed;
        local.insert(QStringLiteral("id"), id);
        local.insert(QStringLiteral("items_json"), itemsJson);
        local.remove(kSharedKey);
        try {
            h->database().sales().keepClaimedParkedOrder(local);
        } catch (const std::exception& error) {
            kWarning("ParkedOrdersDialog") << "claimed ticket not kept locally:" << error.what();
            if (self)
                showNotice(this, QStringLiteral("Ticket repris de la caisse principale mais non enregistré ici : %1").arg(QString::fromUtf8(error.what())),
                           NoticeTone::error, 4000);
            return;
        }
        // Closed during the claim: the ticket stays parked on this till, to be resumed from here.
        if (!self)
            return;
    }

    const qint64 customerId = qint64(MapValues::numberOrText(row.value(QStringLiteral("customer_id"))).value_or(0));
    const QString customerName = text(row, "customer_name");
    Customer customer;
    if (customerId < 1 || SettingsProvider::isPassagerCustomerName(customerName)) {
        customer.id = 0;
        customer.name = kWalkInName;
        customer.town = QString();
    } else {
        customer.id = customerId;
        customer.name = customerName;
    }
    customer.isParticulier = 1;
    // The customer's own record when this till holds it under the same id and name: a company
    // comes back a company, with its wholesale prices, its ICE and the alerts the payment owes it.
    if (customer.id > 0) {
        try {
            if (const std::optional<Customer> known = h->database().people().getCustomerById(customer.id);
                known && known->name.trimmed().compare(customerName.trimmed(), Qt::CaseInsensitive) == 0)
                customer = *known;
        } catch (const std::exception& error) {
            kWarning("ParkedOrdersDialog") << "customer of the parked ticket not read:" << error.what();
        }
    }

    QList<CartItem> lines;
    try {
        lines = h->database().sales().parseParkedItems(itemsJson);
    } catch (const std::exception& error) {
        // The ticket stays parked on this station; nothing is opened.
        kWarning("ParkedOrdersDialog") << "parked ticket" << id << "unreadable:" << error.what();
        playError(this);
        showNotice(this, QStringLiteral("Lignes du ticket illisibles : le ticket reste en attente sur cette caisse (%1).").arg(QString::fromUtf8(error.what())),
                   NoticeTone::error, 4000);
        reload();
        return;
    }
    int placeholders = 0;
    for (const CartItem& line : std::as_const(lines)) {
        if (line.product.id < 1)
            continue;
        try {
            if (!h->database().catalog().getProductById(line.product.id))
                ++placeholders;
        } catch (const std::exception& error) {
            kWarning("ParkedOrdersDialog") << "product check failed:" << error.what();
        }
    }
    try {
        if (!c->resumeParkedOrder(id, lines, customer)) {
            showNotice(this, c->lastErrorMessage().value_or(kTakenElsewhere), NoticeTone::warning, 4000);
            reload();
            return;
        }
    } catch (const std::exception& error) {
        kWarning("ParkedOrdersDialog") << "resume failed:" << error.what();
        showNotice(this, QStringLiteral("Reprise impossible : %1").arg(QString::fromUtf8(error.what())), NoticeTone::error, 4000);
        return;
    }
    QWidget* below = parentWidget();
    if (self && isVisible())
        accept();
    if (placeholders > 0 && below)
        showNotice(below,
                   QStringLiteral("%1 article(s) supprimé(s) du catalogue repris en lignes provisoires : vérifiez le ticket.").arg(placeholders),
                   NoticeTone::warning, 4000);
}

void ParkedOrdersDialog::confirmDelete(int index)
{
    const QVariantMap* listed = _model->row(index);
    RootHolders* h = holders(this);
    if (!listed || !h)
        return;
    // Taken now: the list may be closed before the journal entry is written.
    const QPointer<AuthProvider> auth = AuthProvider::of(this);
    const QVariantMap row = *listed;
    const QString name = text(row, "name").isEmpty() ? QStringLiteral("Ticket sans nom") : text(row, "name");
    const QPointer<ParkedOrdersDialog> self(this);
    if (!confirmDeletion(this, name) || !self)
        return;
    // A parked ticket with lines deleted is a ticket voided: the same right as "Vider" or the
    // ticket's close, and the same journal, or parking would void without either.
    const Summary summary = summarizeItems(row.contains(QStringLiteral("items_json")) ? text(row, "items_json") : QStringLiteral("[]"));
    std::optional<PosUser> who;
    if (summary.lineCount > 0) {
        who = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("ANNULATION DE TICKET"),
            QStringLiteral("Autorisation requise pour supprimer le ticket en attente ") + name + QStringLiteral(" et ses articles."),
            QStringLiteral("voidOrder"));
        if (!who || !self)
            return;
    }
    const bool fromHub = row.value(kSharedKey).toBool();
    if (fromHub && sharesWithMaster() && _shared.remove) {
        // Only the master can tell whether it still held the ticket: one another till took since
        // the list was read is not voided here, nor journaled so.
        const auto remove = _shared.remove;
        const std::optional<bool> deleted = remove(text(row, "id"));
        if (!deleted) {
            if (self)
                showNotice(this, QStringLiteral("Caisse principale injoignable : le ticket n'a pas été supprimé."), NoticeTone::error, 4000);
            return;
        }
        if (!*deleted) {
            if (self) {
                showNotice(this, kTakenElsewhere, NoticeTone::warning, 4000);
                reload();
            }
            return;
        }
        // Deleted on the master: the void is journaled even when the list was closed meanwhile.
    }
    try {
        // A ticket only the master holds goes by the event; one held here must still be here,
        // or another till took it since the list was read and nothing was voided.
        const bool deletedHere = h->database().sales().deleteParkedOrder(text(row, "id"));
        if (!deletedHere && !fromHub) {
            showNotice(this, kTakenElsewhere, NoticeTone::warning, 4000);
            reload();
            return;
        }
    } catch (const std::exception& error) {
        kWarning("ParkedOrdersDialog") << "parked ticket not deleted:" << error.what();
        if (self) {
            showNotice(this, QStringLiteral("Suppression impossible : %1").arg(QString::fromUtf8(error.what())), NoticeTone::error, 4000);
            reload();
        }
        return;
    }
    if (who) {
        AuditLogOptions options;
        options.amount = summary.totalTtc;
        options.entityType = QStringLiteral("parked_order");
        options.entityId = text(row, "id");
        options.authorizedBy = who->name;
        // The entry is the cashier's: her role, the supervisor's being his name above.
        if (auth && auth->currentUser())
            options.userRole = auth->currentUser()->role;
        h->database().recordAudit(QStringLiteral("void_order"),
            name + QStringLiteral(" · Ticket en attente supprimé avec ") + QuantityText::of(summary.totalQty) + QStringLiteral(" art. (")
                + AppTheme::formatCurrency(summary.totalTtc) + QStringLiteral(")"),
            h->cart().cashierName(), options);
    }
    if (self)
        reload();
}

ParkedOrdersDialog::Summary ParkedOrdersDialog::summarizeItems(const QString& itemsJson)
{
    bool ok = false;
    const QVariant decoded = JsonText::parse(itemsJson.toUtf8(), &ok);
    if (!ok || decoded.typeId() != QMetaType::QVariantList)
        return {};
    const QVariantList list = decoded.toList();
    Summary s;
    s.lineCount = int(list.size());
    for (const QVariant& element : list) {
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap line = element.toMap();
        const auto numberAt = [&](const QString& key, double fallback, bool* bad) {
            const QVariant v = line.value(key);
            if (!v.isValid() || v.isNull())
                return fallback;
            const std::optional<double> n = MapValues::number(v);
            if (!n)
                *bad = true;
            return n.value_or(0.0);
        };
        bool bad = false;
        const double quantity = numberAt(QStringLiteral("quantity"), 1.0, &bad);
        const bool hasTotal = line.contains(QStringLiteral("total_ttc")) && !line.value(QStringLiteral("total_ttc")).isNull();
        const double amount = hasTotal ? numberAt(QStringLiteral("total_ttc"), 0.0, &bad)
                                       : numberAt(QStringLiteral("unit_price_ttc"), 0.0, &bad) * quantity;
        if (bad)
            return {};
        s.totalQty += quantity;
        s.totalTtc += amount;
    }
    return s;
}

QString ParkedOrdersDialog::formatQtyLabel(int count, double totalQty)
{
    if (totalQty <= 0)
        return QStringLiteral("%1 article(s)").arg(count);
    QString q;
    if (std::abs(totalQty - std::round(totalQty)) <= 1e-6) {
        q = QString::number(qint64(std::llround(totalQty)));
    } else {
        q = Rounding::fixedText(totalQty, 2);
        while (q.endsWith(u'0'))
            q.chop(1);
        if (q.endsWith(u'.'))
            q.chop(1);
    }
    return q + (totalQty > 1 ? QStringLiteral(" articles") : QStringLiteral(" article"));
}

std::optional<qint64> ParkedOrdersDialog::ageMinutes(const QString& createdAt, const QDateTime& now)
{
    const QDateTime at = IsoDateTime::parse(createdAt);
    if (!at.isValid())
        return std::nullopt;
    return at.secsTo(now) / 60;
}

QString ParkedOrdersDialog::formatTimestamp(const QString& createdAt, const QDateTime& now)
{
    const QDateTime at = IsoDateTime::parse(createdAt);
    if (!at.isValid())
        return QString();
    if (at.date() == now.date())
        return QStringLiteral("Aujourd'hui à ") + at.toString(QStringLiteral("HH:mm"));
    return at.toString(QStringLiteral("dd/MM")) + QStringLiteral(" à ") + at.toString(QStringLiteral("HH:mm"));
}
