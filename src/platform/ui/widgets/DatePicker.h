#pragma once

#include "platform/ui/View.h"

#include <QDateTime>

class PickerView;

// Wheels for a date (year, month, day), a time (hour, minute) or both, in the interface's
// Chinese ("2000年", "1月", "1日"). The date stays within the minimum and maximum when they are
// set; a day past the end of a month becomes its last day. Each date the user turns to is
// reported as valueChanged; setDate() in code reports nothing.
class DatePicker : public View
{
    Q_OBJECT
public:
    enum class Mode { Time, Date, DateAndTime };

    explicit DatePicker(QWidget* parent = nullptr);
    explicit DatePicker(const QRectF& frame, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

    QDateTime date() const { return m_date; }
    void setDate(const QDateTime& date, bool animated = false);
    // An invalid date means no bound.
    QDateTime minimumDate() const { return m_minimum; }
    void setMinimumDate(const QDateTime& date);
    QDateTime maximumDate() const { return m_maximum; }
    void setMaximumDate(const QDateTime& date);

    void onValueChanged(std::function<void(DatePicker*)> action);
    PickerView* pickerView() const { return m_picker; }

    void layoutSubviews() override;

    // Years offered when no bound says otherwise.
    static constexpr int kFirstYear = 1900;
    static constexpr int kLastYear = 2100;

Q_SIGNALS:
    void valueChanged(const QDateTime& date);

private:
    enum class Column { Year, Month, Day, Hour, Minute };
    QList<Column> columns() const;
    int firstYear() const;
    int lastYear() const;
    int rowsIn(Column column) const;
    QString title(Column column, int row) const;
    QDateTime clamped(const QDateTime& date) const;
    // Turns the wheels to m_date.
    void showDate(bool animated);
    void userSelected(int row, int component);

    PickerView* m_picker = nullptr;
    QList<std::function<void(DatePicker*)>> m_actions;
    QDateTime m_date;
    QDateTime m_minimum;
    QDateTime m_maximum;
    Mode m_mode = Mode::DateAndTime;
};
