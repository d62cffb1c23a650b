#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "app/models/audit_log_entry.h"
#include "core/database/audit_log_query.h"

class AuditJournalModel;
class ButtonProgressRing;
class PosDatabase;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

// The management window's audit journal: the entries of the journal newest first, narrowed
// by an action, an operator, a period and a free search, and the export of the entries on
// screen to a CSV file. It only reads the journal. A view of its own: it needs nothing of the
// window but the database of the root above it.
//
// Every filter is applied by the database, a page of 500 entries at a time on a worker; the
// next page is read when the list scrolls to its end. Each load carries a number and only the
// answer of the latest one is shown. UI thread only; answers that come back after the viewer
// was closed are dropped.
class AuditJournalViewer : public QWidget {
    Q_OBJECT

public:
    enum class DatePreset { today, days7, days30, all };
    static constexpr int kPageSize = 500;

    explicit AuditJournalViewer(QWidget* parent = nullptr);
    ~AuditJournalViewer() override;

    // The CSV text of `entries`, in their order (byte-order mark, header, one line each).
    static QString buildCsvContent(const QList<AuditLogEntry>& entries);
    static QString roleLabelFr(const QString& role);
    // The lower bound of `preset` seen at `now`; none for `all`.
    static std::optional<QDateTime> presetStartDate(DatePreset preset, const QDateTime& now);
    static QString presetLabel(DatePreset preset);

    // The filters, as the menus, chips and field set them (click sound, then a load).
    void chooseAction(const QString& value);
    void chooseOperator(const QString& value);
    void choosePeriod(DatePreset preset);
    // "Actualiser": a load that also rebuilds the operator choices.
    void refresh();
    void exportCsv();

    QString actionFilter() const { return _actionFilter; }
    QString operatorFilter() const { return _operatorFilter; }
    DatePreset period() const { return _period; }
    QStringList operatorChoices() const { return _operatorChoices; }
    bool isLoading() const { return _loading; }
    bool isExporting() const { return _exporting; }
    QString errorText() const { return _error; }
    QList<AuditLogEntry> shownEntries() const;
    bool isSearchScheduled() const;
    AuditJournalModel* model() const { return _model; }
    QListView* list() const { return _list; }
    QLineEdit* searchField() const { return _search; }
    QLabel* subtitle() const { return _subtitle; }

    // Tests: the save dialog's answer (the real dialog when empty).
    using SavePathChooser = std::function<QString(QWidget* parent, const QString& title, const QString& proposedName)>;
    static void setSavePathChooserForTests(SavePathChooser chooser);

    // What a read of the journal brings back from its worker.
    struct Answer;

signals:
    // A load ended: applied (`ok`) or failed; also when a newer load had replaced it.
    void loadFinished(bool ok);
    // A further page was added (or its read failed).
    void pageFinished(bool ok);
    void exportFinished(bool ok);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildFilters();
    void buildListArea();
    void relayout();
    void loadLogs(bool refreshOperators);
    void loadNextPage();
    void applyAnswer(quint64 loadId, const Answer& answer);
    void redraw();
    void rebuildMenus();
    AuditLogQuery currentQuery() const;
    PosDatabase& database() const;

    AuditJournalModel* _model = nullptr;
    QListView* _list = nullptr;
    QLineEdit* _search = nullptr;
    QLabel* _subtitle = nullptr;
    QLabel* _errorLabel = nullptr;
    QStackedWidget* _body = nullptr;
    QWidget* _loadingPage = nullptr;
    QWidget* _errorPage = nullptr;
    QWidget* _emptyPage = nullptr;
    QPushButton* _refresh = nullptr;
    QPushButton* _export = nullptr;
    ButtonProgressRing* _exportRing = nullptr;
    QToolButton* _actionMenu = nullptr;
    QToolButton* _operatorMenu = nullptr;
    QList<QPushButton*> _chips;
    QWidget* _header = nullptr;
    QWidget* _titleBlock = nullptr;
    QWidget* _filters = nullptr;
    QGridLayout* _headerGrid = nullptr;
    QGridLayout* _filterGrid = nullptr;
    QTimer* _searchTimer = nullptr;

    QString _actionFilter = QStringLiteral("all");
    QString _operatorFilter = QStringLiteral("all");
    DatePreset _period = DatePreset::days7;
    QStringList _operatorChoices{ QStringLiteral("all") };
    bool _loading = true;
    bool _exporting = false;
    QString _error;
    quint64 _loadId = 0;
    // The filters of the rows on screen, for their next page.
    AuditLogQuery _shownQuery;
    int _layoutMode = -1;
    std::shared_ptr<bool> _alive;
};
