#include "gallery/LabelFitCheck.h"

#include "platform/ui/widgets/Label.h"

#include <QApplication>

QStringList LabelFitCheck::cutLabels()
{
    QStringList cut;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            cut << cutLabels(window);
    }
    return cut;
}

QStringList LabelFitCheck::cutLabels(QWidget* root)
{
    QStringList cut;
    if (!root)
        return cut;
    for (Label* label : root->findChildren<Label*>()) {
        if (isShown(label) && label->isTruncatingText())
            cut << describe(label);
    }
    return cut;
}

bool LabelFitCheck::isShown(const Label* label)
{
    // A label collapsed to nothing, or faded out with a view above it, is hidden on purpose.
    if (!label->isVisible() || label->text().isEmpty() || label->bounds().isEmpty())
        return false;
    for (const QWidget* widget = label; widget; widget = widget->parentWidget()) {
        const auto* view = qobject_cast<const View*>(widget);
        if (view && view->alpha() <= 0)
            return false;
    }
    return true;
}

QString LabelFitCheck::describe(Label* label)
{
    // The label's name under the nearest enclosing view of a class of its own (a cell, a header).
    QString owner;
    for (const QWidget* widget = label->parentWidget(); widget && owner.isEmpty(); widget = widget->parentWidget()) {
        const QMetaObject* type = widget->metaObject();
        if (type != &View::staticMetaObject && type != &QWidget::staticMetaObject)
            owner = QString::fromLatin1(type->className());
    }
    const QString name = label->objectName().isEmpty() ? QStringLiteral("a label") : label->objectName();
    // One arg() call: a second one would also replace "%n" inside the label's text.
    return QStringLiteral("%1 › %2 \"%3\": %4 pt wide on one line, in %5 × %6 pt showing %7 line(s)")
        .arg(owner.isEmpty() ? QStringLiteral("window") : owner, name, label->text(), QString::number(label->sizeThatFits(QSizeF()).width()),
            QString::number(label->bounds().width()), QString::number(label->bounds().height()), QString::number(label->visibleLineCount()));
}
