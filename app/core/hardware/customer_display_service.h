#pragma once

#include <QByteArray>
#include <QFuture>
#include <QThreadPool>
#include <QObject>
#include <QString>

#include <functional>
#include <utility>

// The pole display settings as the settings store keeps them (keys in comments).
struct CustomerDisplaySettings {
    bool customerDisplayEnabled = false;                          // pos_customer_display_enabled
    QString customerDisplayPort = QStringLiteral("/dev/ttyUSB1");  // pos_customer_display_port
    QString customerDisplayLine1 = QStringLiteral("KAVRI POS");   // pos_customer_display_line1
    QString customerDisplayLine2 = QStringLiteral("Bienvenue !"); // pos_customer_display_line2
    QString customerDisplayFormat = QStringLiteral("{LABEL} {PRICE}"); // pos_customer_display_format
    QString currency = QStringLiteral("DH");                      // pos_currency
};

struct CustomerDisplayResult {
    bool ok = false;
    QString line1;
    QString line2;
    QString message;
};

// Writes two lines of 20 ASCII characters to the customer pole display through the serial
// bridge (9600 baud, 1.2 s). Callers on the sale's road do not wait for it. Writes go out one
// after another, in the order asked: each opens the device for itself, and a device is opened
// by one writer at a time, so two close writes (a line added, then its price corrected) would
// otherwise leave the first one shown.
class CustomerDisplayService : public QObject {
    Q_OBJECT

public:
    static constexpr int kWidth = 20;

    static CustomerDisplayService& instance();
    explicit CustomerDisplayService(QObject* parent = nullptr);

    void setSettingsReader(std::function<CustomerDisplaySettings()> reader);

    QFuture<CustomerDisplayResult> showIdleWelcome();
    QFuture<CustomerDisplayResult> showCartTotal(int articleCount, double total);
    QFuture<CustomerDisplayResult> showItemAdded(const QString& label, double cartTotal, double quantity, double unitPrice);
    QFuture<CustomerDisplayResult> showPaymentSummary(double change, double paid);
    // Whether or not the display is switched on.
    QFuture<CustomerDisplayResult> testDisplay(const QString& port, const QString& line1, const QString& line2);

    static std::pair<QString, QString> renderItemTemplate(const QString& currency, const QString& label, const QString& templateText,
                                                          double cartTotal, double quantity, double unitPrice);
    static QString formatVfdLine(const QString& text, int width, bool center = false);
    static QString formatTwoColumns(const QString& left, const QString& right);
    static QByteArray buildEscPosVfdPayload(const QString& line1, const QString& line2);
    static QString _asciiCurrency(const QString& currency);
    QFuture<CustomerDisplayResult> _sendLines(const QString& line1, const QString& line2, const QString& port);

private:
    std::function<CustomerDisplaySettings()> _settingsReader;
    QThreadPool _writes;
};
