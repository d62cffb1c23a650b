/*
 * Holds the three parts of the staff entrance: a counter that recognises a run of quick taps, the
 * rule that decides whether a PIN is asked, and the menu itself. None of them calls another; the
 * code that uses them joins them up. The menu carries out nothing, it only closes with a result
 * code naming the choice, on which the caller acts.
 */
#include "views/kiosk/kiosk_staff_access.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "providers/auth_provider.h"
#include "providers/settings_provider.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/literal_ampersands.h"

// Taps at 0, 2, 4, 6 and 8 s return true on the last one, since only the gap to the previous tap
// counts, not the total time. The very first tap is measured from the epoch, so its gap is huge
// and it counts as 1.
bool KioskStaffTapCounter::tap(const QDateTime& now)
{
    const qint64 sincePrevious = _lastTapAt.msecsTo(now);
    // A gap of exactly 3000 ms still continues the run. A negative gap, as when the clock is set
    // back, starts a new run at 1.
    _count = (sincePrevious >= 0 && sincePrevious <= 3000) ? _count + 1 : 1;
    _lastTapAt = now;
    if (_count < 5)
        return false;
    // Starting again from zero means a sixth quick tap counts as 1 and does not fire again.
    _count = 0;
    return true;
}

// The checks run from the most cautious down, and false is reached only when all have passed. A
// deactivated manager does not count: if nobody else is a manager or administrator and no PIN is
// set, the menu needs none.
bool kioskStaffNeedsPin(const AuthProvider* auth, const SettingsProvider& settings)
{
    // Operators that could not be read are no shop without managers: the menu stays behind a PIN.
    if (!auth || !auth->isInitialized() || auth->usersReadError())
        return true;
    if (settings.hasSupervisorPin())
        return true;
    // Both iterators must come from the same list, so it is held in a local rather than fetched
    // twice.
    const QList<PosUser> users = auth->users();
    return std::any_of(users.begin(), users.end(),
                       [](const PosUser& user) { return user.isActive && (user.isAdmin() || user.isManager()); });
}

namespace {

QPushButton* menuButton(const QString& name, const QString& icon, const QString& text, bool filled, QWidget* parent)
{
    // "&&": a lone "&" would be taken for a shortcut mark and not drawn.
    auto* button = new QPushButton(CartViews::iconBeforeWords(icon, literalAmpersands(text), QStringLiteral("  ")), parent);
    button->setObjectName(name);
    CartViews::useIconFallback(button);
    button->setMinimumHeight(50);
    button->setCursor(Qt::PointingHandCursor);
    QFont f = button->font();
    f.setPixelSize(15);
    f.setBold(true);
    button->setFont(f);
    // The style sheet replaces the native look, focus frame included, so each variant draws its
    // own focus border for keyboard users. It sets no font, which leaves the one set above in
    // force.
    button->setStyleSheet(filled
        ? QStringLiteral("QPushButton { background: #DC2626; color: white; border: none; border-radius: 10px; padding: 0 14px; }"
                         "QPushButton:focus { border: 3px solid #93C5FD; }")
        : QStringLiteral("QPushButton { background: transparent; color: #0F172A; border: 1.5px solid #CBD5E1;"
                         " border-radius: 10px; padding: 0 14px; }"
                         "QPushButton:focus { border: 3px solid #2563EB; }"));
    return button;
}

} // namespace

// Each choice closes the dialog through done() with its own code. The codes start at 10, clear of
// QDialog's own Rejected (0) and Accepted (1).
KioskStaffMenuDialog::KioskStaffMenuDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("kioskStaffMenu"));
    setWindowTitle(QStringLiteral("Menu Personnel Borne"));
    setModal(true);
    // Naming the class limits the white background to the dialog; a bare rule would pass down to
    // its labels and buttons.
    setStyleSheet(QStringLiteral("KioskStaffMenuDialog { background: white; }"));
    const int displayWidth = parent && parent->window() ? parent->window()->width() : 460;
    // The content is the window width less 80, held between 240 and 380, and the 48 are the two
    // side margins set below. A 360 px window gives 280 + 48 = 328; without a parent, 460 gives
    // 380 + 48 = 428.
    setFixedWidth(std::clamp(displayWidth - 80, 240, 380) + 48);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(12);

    auto* heading = new QHBoxLayout();
    heading->addWidget(CartViews::iconLabel(QStringLiteral("verified_user"), 26, QColor(0xFF2563EB), this));
    auto* title = new QLabel(QStringLiteral("Menu Personnel Borne"), this);
    title->setObjectName(QStringLiteral("kioskStaffMenuTitle"));
    QFont tf = title->font();
    tf.setPixelSize(19);
    tf.setBold(true);
    title->setFont(tf);
    title->setStyleSheet(QStringLiteral("color: #0F172A;"));
    heading->addWidget(title, 1);
    column->addLayout(heading);

    auto* text = new QLabel(QStringLiteral("Accès réservé à l'équipe pour administrer l'affichage, le réseau ou revenir à la caisse."), this);
    text->setObjectName(QStringLiteral("kioskStaffMenuText"));
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: #475569; font-size: 14px;"));
    column->addWidget(text);

    QPushButton* studio = menuButton(QStringLiteral("kioskStaffStudio"), QStringLiteral("palette"),
                                     QStringLiteral("Identité Visuelle & Menu"), false, this);
    connect(studio, &QPushButton::clicked, this, [this] { done(Studio); });
    column->addWidget(studio);
    QPushButton* apps = menuButton(QStringLiteral("kioskStaffApps"), QStringLiteral("grid_view"),
                                   QStringLiteral("Apps / Réseau Multi-Écrans"), false, this);
    connect(apps, &QPushButton::clicked, this, [this] { done(AppSwitcher); });
    column->addWidget(apps);
    // The only filled button of the three, which sets leaving the kiosk apart from the other
    // choices.
    QPushButton* till = menuButton(QStringLiteral("kioskStaffBackToTill"), QStringLiteral("point_of_sale"),
                                   QStringLiteral("Retour Caisse"), true, this);
    connect(till, &QPushButton::clicked, this, [this] { done(BackToTill); });
    column->addWidget(till);

    auto* close = new QPushButton(QStringLiteral("Fermer"), this);
    close->setObjectName(QStringLiteral("kioskStaffClose"));
    close->setMinimumHeight(44);
    close->setStyleSheet(QStringLiteral("QPushButton { color: #2563EB; background: transparent; border: none; font-weight: bold; padding: 0 16px; }"
                                        "QPushButton:focus { border: 2px solid #2563EB; border-radius: 8px; }"));
    // Rejecting yields Closed, the same result as pressing Escape.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* actions = new QHBoxLayout();
    actions->addStretch();
    actions->addWidget(close);
    column->addLayout(actions);
}
