/*
 * Builds a merchandise record from JSON. instanceFromDic fills a fresh model through
 * setAttributeFromDic, which copies three text fields and formats the price through priceText.
 */
#include "discover/records/StarAroundModel.h"

#include "platform/foundation/JsonText.h"

#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

StarAroundModel StarAroundModel::instanceFromDic(const QJsonValue& value)
{
    StarAroundModel model;
    model.setAttributeFromDic(value);
    return model;
}

void StarAroundModel::setAttributeFromDic(const QJsonValue& value)
{
    // On an existing record a non-object changes nothing; the old fields stay as they were and are
    // not cleared.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    imgUrl = JsonText::asSent(object, "imgUrl"_L1);
    title = JsonText::asSent(object, "title"_L1);
    price = priceText(object.value("price"_L1));
    linkUrl = JsonText::asSent(object, "linkUrl"_L1);
}

QString StarAroundModel::priceText(const QJsonValue& value)
{
    double number = 0;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isBool()) {
        number = value.toBool() ? 1 : 0;
    } else if (value.isString()) {
        // The leading decimal number of the text, as a phone reads a text as a double.
        static const QRegularExpression leading(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
        // " 12.5元" matches "12.5" and reads 12.5; "abc" doesn't match and leaves 0.
        const QRegularExpressionMatch match = leading.match(value.toString());
        if (match.hasMatch())
            number = match.captured(0).trimmed().toDouble();
    }
    // Null, arrays and objects fall through every branch and show "0.0".
    return QString::asprintf("%.1f", number);
}
