#pragma once

#include <optional>

#include <QDate>
#include <QDateTime>
#include <QString>

// The period of the reports tab: its code (TODAY, YESTERDAY, 7DAYS, MONTH, ALL, CUSTOM) and the
// bounds fixed at the moment it was chosen, both inclusive, an absent one leaving its side open.
// Later reloads keep these bounds: "7 Jours" ends at the instant it was chosen.
struct ReportsPeriod {
    QString code = QStringLiteral("ALL");
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;

    // One of the five fixed codes, its bounds computed from `now`; any other code has none.
    static ReportsPeriod fixed(const QString& code, const QDateTime& now);
    // The days picked, from the first at 00:00:00 to the last at 23:59:59.
    static ReportsPeriod custom(const QDate& first, const QDate& last);

    QString label() const;
    // The text of the custom chip: "Personnalisé..." until a range was picked.
    QString customChipText() const;
};
