/*
 * Builds the question shown before a filled cart is dropped and turns its two buttons into the
 * dialog's result. The dialog touches no order: the caller acts on what exec() returns. Escape and
 * closing the window give the same rejected result as the button that keeps the order.
 */
#include "views/kiosk/kiosk_main_abandon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The plural starts at 2, as French has it: 1 gives "1 article", 3 gives "3 articles", and 0 stays
// singular.
QString kioskAbandonMessage(qint64 itemCount)
{
    return QStringLiteral("Votre panier contient %1 article%2. Souhaitez-vous tout effacer et revenir à l'accueil ?")
        .arg(itemCount)
        .arg(itemCount >= 2 ? QStringLiteral("s") : QString());
}

KioskAbandonDialog::KioskAbandonDialog(qint64 itemCount, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("kioskAbandonDialog"));
    setWindowTitle(QStringLiteral("Abandonner votre commande ?"));
    setModal(true);
    // Naming the class in the selector keeps the white background off the labels and buttons. The
    // match uses the meta-object's class name, so it depends on Q_OBJECT in the class.
    setStyleSheet(QStringLiteral("KioskAbandonDialog { background: white; }"));
    setMinimumWidth(460);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(14);
    auto* title = new QLabel(QStringLiteral("Abandonner votre commande ?"), this);
    title->setObjectName(QStringLiteral("kioskAbandonTitle"));
    title->setStyleSheet(QStringLiteral("color: #0F172A; font-size: 19px; font-weight: bold;"));
    column->addWidget(title);
    auto* text = new QLabel(kioskAbandonMessage(itemCount), this);
    text->setObjectName(QStringLiteral("kioskAbandonText"));
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: #475569; font-size: 15px;"));
    column->addWidget(text);

    auto* keep = new QPushButton(QStringLiteral("Continuer ma commande"), this);
    keep->setObjectName(QStringLiteral("kioskAbandonNo"));
    keep->setMinimumHeight(48);
    keep->setMinimumWidth(210);
    keep->setStyleSheet(QStringLiteral("QPushButton { color: #0F172A; background: #F1F5F9; border: 1px solid #CBD5E1; border-radius: 10px;"
                                       " padding: 0 16px; font-weight: bold; } QPushButton:focus { border: 3px solid #2563EB; }"));
    connect(keep, &QPushButton::clicked, this, &QDialog::reject);
    auto* drop = new QPushButton(QStringLiteral("Oui, abandonner"), this);
    drop->setObjectName(QStringLiteral("kioskAbandonYes"));
    drop->setMinimumHeight(48);
    drop->setMinimumWidth(170);
    drop->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #DC2626; border: none; border-radius: 10px;"
                                       " padding: 0 16px; font-weight: bold; } QPushButton:focus { border: 3px solid #93C5FD; }"));
    connect(drop, &QPushButton::clicked, this, &QDialog::accept);
    auto* actions = new QHBoxLayout();
    actions->addStretch();
    actions->addWidget(keep);
    actions->addWidget(drop);
    column->addLayout(actions);
    // Being both the default and the focused button, this one answers Enter, so a stray key press
    // keeps the order.
    keep->setDefault(true);
    keep->setFocus();
}
