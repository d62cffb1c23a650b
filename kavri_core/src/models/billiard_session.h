#pragma once

#include <chrono>
#include <optional>

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include "models/table_enums.h"

enum class BilliardSessionStatus { active, paused, billed, cancelled };

QString enumName(BilliardSessionStatus value);
// Trimmed and lower-cased; null or unknown gives `active`.
BilliardSessionStatus billiardSessionStatusFromString(const QString& text);

// One period of play on a leisure table. The prices, night start hour, minimum charge and
// rounding step are copied in when the session starts, so that later changes of the table or
// the settings leave a running session's price alone.
//
// Every `now` argument is the moment of evaluation; an invalid QDateTime means the current
// local time.
struct BilliardSession {
    QString id;
    QString tableId;
    QString tableName = QStringLiteral("B1");
    std::optional<QString> floorName;
    TableKind tableKind = TableKind::dining;
    BilliardBillingMode billingMode = BilliardBillingMode::hourly;
    BilliardSessionStatus status = BilliardSessionStatus::active;
    QDateTime startedAt = QDateTime::currentDateTime();
    QDateTime pausedAt; // invalid when absent
    QDateTime endedAt;  // invalid when absent
    qint64 pausedTotalSeconds = 0;
    qint64 prepaidMinutes = 0;
    qint64 gamesCount = 0;
    double hourlyRate = 60;
    double nightHourlyRate = 0;
    qint64 nightStartHour = 18;
    double perGameRate = 10;
    qint64 minChargeMinutes = 15;
    qint64 roundingMinutes = 5;
    double manualAdjustment = 0;
    double computedAmount = 0;
    std::optional<QString> operatorName;
    std::optional<QString> supervisorName;
    std::optional<QString> cancelReason;
    std::optional<QString> saleRef;
    std::optional<QString> notes;
    QDateTime updatedAt = startedAt;

    // The fields copyWith may replace; a field left empty keeps its value.
    struct Changes {
        std::optional<QString> tableId{};
        std::optional<QString> tableName{};
        std::optional<QString> floorName{};
        std::optional<BilliardBillingMode> billingMode{};
        std::optional<BilliardSessionStatus> status{};
        std::optional<QDateTime> pausedAt{};
        std::optional<QDateTime> endedAt{};
        std::optional<qint64> pausedTotalSeconds{};
        std::optional<qint64> prepaidMinutes{};
        std::optional<qint64> gamesCount{};
        std::optional<double> manualAdjustment{};
        std::optional<double> computedAmount{};
        std::optional<QString> supervisorName{};
        std::optional<QString> cancelReason{};
        std::optional<QString> saleRef{};
        std::optional<QDateTime> updatedAt{};
        // Ends the pause in progress whatever pausedAt says.
        bool clearPausedAt = false;
    };
    // The id, kind, start, prices, night start hour, minimum, step, operator and notes are
    // always kept; updated_at changes only when given.
    BilliardSession copyWith(const Changes& changes) const;
    // The game ended at `at` without being charged: nothing owed, the reason kept, the
    // supervisor who allowed it (or the one it had).
    BilliardSession cancelledAt(const QDateTime& at, const QString& reason, const std::optional<QString>& supervisorName) const;

    // 27 keys in column order.
    QVariantMap toMap() const;
    // Throws RecordFormatError when a numeric key holds a value of another kind.
    static BilliardSession fromMap(const QVariantMap& map);

    bool isOpen() const;
    QDateTime effectiveEndTime(const QDateTime& now = {}) const;
    // When play ends for a session closed at `at`: a session closed during a pause ended at its
    // pause, so that its stored end counts only the time played.
    QDateTime endOfPlayAt(const QDateTime& at) const
    {
        return status == BilliardSessionStatus::paused && pausedAt.isValid() && pausedAt < at ? pausedAt : at;
    }
    // Played whole seconds, pauses excluded, within 0 .. 30 days.
    std::chrono::seconds elapsedDuration(const QDateTime& now = {}) const;
    qint64 billableMinutes(const QDateTime& now = {}) const;
    // Never negative; rounded to the cent.
    double calculateCurrentAmount(const QDateTime& now = {}) const;
    std::chrono::seconds remainingPrepaidDuration(const QDateTime& now = {}) const;
    bool isPrepaidExpired(const QDateTime& now = {}) const;
    bool isPrepaidWarning(const QDateTime& now, qint64 leadMinutes) const;
    QString buildReceiptLineLabel(const QDateTime& now = {}) const;
    // The line of a session's time on its table's check names the session: the check can hold
    // the time of a game already billed (stopped from a tablet) beside the one being played.
    QString timeLineId() const { return QStringLiteral("billiard-") + id; }
    // The article of a game's time on a check (no catalogue row): one id per table kind, just
    // below the base.
    static constexpr qint64 kTimeArticleBase = -900000;
    static qint64 timeArticleIdOf(TableKind kind) { return kTimeArticleBase - static_cast<qint64>(kind); }
    qint64 timeArticleId() const { return timeArticleIdOf(tableKind); }
    // Whether a check's line is a game's time: one of the time articles' ids and a reference
    // naming its table, from the till ("LOISIR-") or a tablet ("BILLARD-"). Both must hold: an
    // "Article Divers" draws its negative ids from a range that reaches these, and a catalogue
    // article may be named alike; either would be taken off the check and not paid.
    static bool isTimeLine(qint64 articleId, const QString& reference)
    {
        const QString ref = reference.toUpper();
        return articleId <= kTimeArticleBase && articleId > kTimeArticleBase - 10
            && (ref.startsWith(QStringLiteral("LOISIR-")) || ref.startsWith(QStringLiteral("BILLARD-")));
    }
    // Whether a time line (the caller knows it is one) is this session's, to be replaced when
    // the session is charged again: its own line, or one stored without a session's name.
    bool ownsTimeLine(const std::optional<QString>& lineId) const
    {
        return !lineId || !lineId->startsWith(QStringLiteral("billiard-")) || *lineId == timeLineId();
    }

    static QString formatMinutesCompact(qint64 minutes);
    static QString formatClock(std::chrono::seconds duration);
};
