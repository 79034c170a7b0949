#pragma once

#include "features/activities/presentation/editing/recurrence_editor.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace orvane {

class ActivityDetailPageState;

// What the recurrence editor of the detail page shows of the form, and the
// taps and keystrokes it hands to the editor's reducer. Each chip list holds
// {caption, selected} in the order shown; a tap names the chip by its index.
class RecurrenceEditorView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The detail page's state makes its recurrence editor.")

    Q_PROPERTY(bool visible READ isVisible NOTIFY changed)
    Q_PROPERTY(bool showsUnitChips READ showsUnitChips NOTIFY changed)
    Q_PROPERTY(QVariantList unitChips READ unitChips NOTIFY changed)
    Q_PROPERTY(QString intervalText READ intervalText NOTIFY changed)
    Q_PROPERTY(QString intervalUnit READ intervalUnit NOTIFY changed)
    Q_PROPERTY(bool showsWeekdayChips READ showsWeekdayChips NOTIFY changed)
    Q_PROPERTY(QVariantList weekdayChips READ weekdayChips NOTIFY changed)
    Q_PROPERTY(bool showsPatternChips READ showsPatternChips NOTIFY changed)
    Q_PROPERTY(QVariantList patternChips READ patternChips NOTIFY changed)
    Q_PROPERTY(bool showsWeekChips READ showsWeekChips NOTIFY changed)
    Q_PROPERTY(QVariantList weekChips READ weekChips NOTIFY changed)
    Q_PROPERTY(QVariantList endModeChips READ endModeChips NOTIFY changed)
    Q_PROPERTY(bool showsEndDateRow READ showsEndDateRow NOTIFY changed)
    Q_PROPERTY(QString endDateLabel READ endDateLabel NOTIFY changed)
    Q_PROPERTY(bool hasEndDate READ hasEndDate NOTIFY changed)
    Q_PROPERTY(bool showsCountRow READ showsCountRow NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)

public:
    explicit RecurrenceEditorView(ActivityDetailPageState& page);

    bool isVisible() const;
    bool showsUnitChips() const;
    QVariantList unitChips() const;
    QString intervalText() const;
    QString intervalUnit() const;
    bool showsWeekdayChips() const;
    QVariantList weekdayChips() const;
    bool showsPatternChips() const;
    QVariantList patternChips() const;
    bool showsWeekChips() const;
    QVariantList weekChips() const;
    QVariantList endModeChips() const;
    bool showsEndDateRow() const;
    QString endDateLabel() const;
    bool hasEndDate() const;
    bool showsCountRow() const;
    QString countText() const;

    Q_INVOKABLE void selectUnit(int index);
    Q_INVOKABLE void editIntervalText(const QString& text);
    Q_INVOKABLE void stepInterval(int step);
    Q_INVOKABLE void toggleWeekday(int index);
    Q_INVOKABLE void selectPattern(int index);
    Q_INVOKABLE void selectWeek(int index);
    Q_INVOKABLE void selectEndMode(int index);
    Q_INVOKABLE void clearEndDate();
    Q_INVOKABLE void editCountText(const QString& text);
    Q_INVOKABLE void stepCount(int step);
    // Opens the date picker for the end date.
    Q_INVOKABLE void tapEndDate();

    void apply(const RecurrenceEditor::Action& action);
    // The date picker from the start date (or today) to 1 January 2100; a
    // picked day becomes the end date, a dismissal changes nothing.
    QCoro::Task<> pickEndDate();

signals:
    void changed();

private:
    ActivityDetailPageState& m_page;
};

} // namespace orvane
