/*
 * Keeps a minute-precision date in m_date and mirrors it onto a PickerView whose components are
 * the columns the current mode lists. The picker's data source asks columns(), rowsIn() and
 * title() on every query, so a change of mode or bounds only needs reloadAllComponents() and then
 * showDate() to turn the wheels back to m_date. A user turn goes through userSelected(), which
 * reads every wheel, rebuilds and clamps the date, turns the wheels to the result and, only when
 * the date changed, runs the actions in order and then emits valueChanged.
 */
#include "platform/ui/widgets/DatePicker.h"

#include "platform/ui/widgets/PickerView.h"

#include <QPointer>

DatePicker::DatePicker(QWidget* parent)
    : View(parent)
    , m_picker(new PickerView(this))
    , m_date(QDateTime::currentDateTime())
{
    // Seconds and milliseconds are dropped because the wheels rebuild the time as QTime(hour,
    // minute); a stored date with seconds would compare unequal after a turn that changed nothing.
    m_date.setTime(QTime(m_date.time().hour(), m_date.time().minute()));
    // Components map to columns through columns().value(), so the data source follows the mode
    // without being replaced.
    m_picker->setDataSource({
        [this] { return int(columns().size()); },
        [this](int component) { return rowsIn(columns().value(component)); },
        [this](int row, int component) { return title(columns().value(component), row); },
        {},
    });
    m_picker->setOnDidSelectRow([this](int row, int component) { userSelected(row, component); });
    showDate(false);
}

DatePicker::DatePicker(const QRectF& frame, QWidget* parent)
    : DatePicker(parent)
{
    setFrame(frame);
}

void DatePicker::layoutSubviews() { m_picker->setFrame(bounds()); }

QList<DatePicker::Column> DatePicker::columns() const
{
    switch (m_mode) {
    case Mode::Time:
        return { Column::Hour, Column::Minute };
    case Mode::Date:
        return { Column::Year, Column::Month, Column::Day };
    case Mode::DateAndTime:
        break;
    }
    // DateAndTime, and any value not listed above, shows all five columns.
    return { Column::Year, Column::Month, Column::Day, Column::Hour, Column::Minute };
}

int DatePicker::firstYear() const { return m_minimum.isValid() ? m_minimum.date().year() : kFirstYear; }

int DatePicker::lastYear() const { return m_maximum.isValid() ? m_maximum.date().year() : kLastYear; }

int DatePicker::rowsIn(Column column) const
{
    switch (column) {
    case Column::Year:
        // Bounds of 1900 and 2100 give 201 rows; qMax keeps one row when the maximum's year comes
        // before the minimum's.
        return qMax(1, lastYear() - firstYear() + 1);
    case Column::Month:
        return 12;
    case Column::Day:
        // The count follows m_date's month, for example 29 for February 2024, which is why
        // showDate() reloads this component.
        return m_date.date().daysInMonth();
    case Column::Hour:
        return 24;
    case Column::Minute:
        return 60;
    }
    return 0;
}

QString DatePicker::title(Column column, int row) const
{
    switch (column) {
    case Column::Year:
        // Row 0 is firstYear(), so with a minimum in 2020, row 3 reads "2023年".
        return QStringLiteral("%1年").arg(firstYear() + row);
    case Column::Month:
        return QStringLiteral("%1月").arg(row + 1);
    case Column::Day:
        return QStringLiteral("%1日").arg(row + 1);
    case Column::Hour:
    case Column::Minute:
        // Hours and minutes are padded to two digits: row 5 reads "05".
        return QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
    }
    return {};
}

void DatePicker::setMode(Mode mode)
{
    m_mode = mode;
    m_picker->reloadAllComponents();
    showDate(false);
}

QDateTime DatePicker::clamped(const QDateTime& date) const
{
    // An invalid date keeps the current one; the minimum is applied before the maximum, so if the
    // minimum is later than the maximum the result is the maximum.
    QDateTime result = date.isValid() ? date : m_date;
    if (m_minimum.isValid() && result < m_minimum)
        result = m_minimum;
    if (m_maximum.isValid() && result > m_maximum)
        result = m_maximum;
    return result;
}

void DatePicker::setDate(const QDateTime& date, bool animated)
{
    // Nothing is reported here: only userSelected() runs the actions and emits.
    m_date = clamped(date);
    showDate(animated);
}

void DatePicker::setMinimumDate(const QDateTime& date)
{
    m_minimum = date;
    // The date is clamped before the reload because the year rows and showDate()'s row arithmetic
    // both depend on the bounds.
    m_date = clamped(m_date);
    m_picker->reloadAllComponents();
    showDate(false);
}

void DatePicker::setMaximumDate(const QDateTime& date)
{
    m_maximum = date;
    m_date = clamped(m_date);
    m_picker->reloadAllComponents();
    showDate(false);
}

void DatePicker::onValueChanged(std::function<void(DatePicker*)> action)
{
    if (action)
        m_actions.append(std::move(action));
}

void DatePicker::showDate(bool animated)
{
    const QList<Column> shown = columns();
    for (int component = 0; component < shown.size(); ++component) {
        int row = 0;
        switch (shown.at(component)) {
        case Column::Year:
            // With no minimum, 2024 is row 124.
            row = m_date.date().year() - firstYear();
            break;
        case Column::Month:
            row = m_date.date().month() - 1;
            break;
        case Column::Day:
            // The month may have changed its length.
            m_picker->reloadComponent(component);
            row = m_date.date().day() - 1;
            break;
        case Column::Hour:
            row = m_date.time().hour();
            break;
        case Column::Minute:
            row = m_date.time().minute();
            break;
        }
        m_picker->selectRow(row, component, animated);
    }
}

void DatePicker::userSelected(int row, int component)
{
    // Every wheel is read rather than only the turned one, because a new year or month can push
    // the day past the month's end.
    Q_UNUSED(row)
    const QList<Column> shown = columns();
    QDate day = m_date.date();
    QTime time = m_date.time();
    int year = day.year();
    int month = day.month();
    int dayOfMonth = day.day();
    for (int i = 0; i < shown.size(); ++i) {
        const int selected = m_picker->selectedRowInComponent(i);
        switch (shown.at(i)) {
        case Column::Year:
            year = firstYear() + selected;
            break;
        case Column::Month:
            month = selected + 1;
            break;
        case Column::Day:
            dayOfMonth = selected + 1;
            break;
        case Column::Hour:
            time = QTime(selected, time.minute());
            break;
        case Column::Minute:
            time = QTime(time.hour(), selected);
            break;
        }
    }
    // 31 March turned to April is 30 April.
    dayOfMonth = qMin(dayOfMonth, QDate(year, month, 1).daysInMonth());
    const QDateTime next = clamped(QDateTime(QDate(year, month, dayOfMonth), time));
    const bool changed = next != m_date;
    m_date = next;
    // The wheels are turned even without a change, to move them back to a day or time that
    // clamping or the month's length corrected.
    showDate(true);
    if (!changed)
        return;
    // The action list is copied so an action that adds or removes actions does not disturb the
    // loop, and the guard stops both the loop and the signal if an action deletes the picker.
    QPointer<DatePicker> self(this);
    const QList<std::function<void(DatePicker*)>> actions = m_actions;
    for (const auto& action : actions) {
        action(this);
        if (!self)
            return;
    }
    Q_EMIT valueChanged(m_date);
}
