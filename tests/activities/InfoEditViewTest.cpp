// The apply form view on the real screen: the quantity held within stock and limit, the totals and
// their label, the record's rendering (sold out, paused, balance and stock lines), the contact
// rows built from the required keys, and the row being edited kept above the soft keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "ApplyFormScreen.h"
#include "activities/apply/InfoEditView.h"
#include "core/session/LoginInfo.h"
#include "platform/ui/input/Keyboard.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

namespace {

// One quantity scenario: the activity's stock and limit, the steps run in order, then the expected
// field text, toast and money total.
struct QuantityRow
{
    const char* name;
    int stock;
    int limit;
    // "+" and "-" tap the stepper, "type:<keys>" types after what the field holds, "paste:<text>"
    // replaces the whole text with one paste, "clear" deletes it all, "end" ends the editing.
    std::vector<const char*> steps;
    const char* quantity;
    const char* message; // the toast shown, or null for none
    qint64 cents;        // the money total at the end (0.1 a unit)
};

class InfoEditQuantity : public ApplyFormScreen, public testing::WithParamInterface<QuantityRow>
{
protected:
    // Turns one step string into input on the quantity field; an unknown command does nothing, and
    // a failed ASSERT returns only from this helper, so later steps still run.
    void run(const char* step)
    {
        const QString command = QString::fromUtf8(step);
        TextField* field = form()->numTF();
        if (command == "+") {
            tapView(form()->addBtn());
        } else if (command == "-") {
            tapView(form()->minusBtn());
        } else if (command.startsWith("type:")) {
            // mid(5) drops "type:", so "type:2" on a field holding "1" leaves "12" for the form to
            // judge.
            typeInto(field, command.mid(5));
        } else if (command.startsWith("paste:")) {
            ASSERT_TRUE(field->becomeFirstResponder());
            // The paste goes through the clipboard with all text selected, so the whole field is
            // replaced in one edit instead of key by key.
            QApplication::clipboard()->setText(command.mid(6));
            field->lineEdit()->selectAll();
            QTest::keyClick(field->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        } else if (command == "clear") {
            ASSERT_TRUE(field->becomeFirstResponder());
            field->lineEdit()->selectAll();
            // Backspace with everything selected empties the field in one edit.
            QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        } else if (command == "end") {
            field->resignFirstResponder();
        }
    }
};

// Totals are the quantity times 0.1 yuan, so "2" gives 20 cents; for example, typing "2" after "1"
// makes 12, which is over the limit of 5 and is capped to 5, giving 50 cents and the limit toast.
const QuantityRow kQuantityRows[] = {
    { "limit below stock caps typing", 5, 2, { "paste:3" }, "2", "超过限购数~", 20 },
    { "limit equal to stock is the limit", 3, 3, { "paste:4" }, "3", "超过限购数~", 30 },
    { "stock below limit caps plus", 1, 4, { "+" }, "1", "余票不足~", 10 },
    { "sold out plus returns to zero", 0, 4, { "+" }, "0", "余票不足~", 0 },
    { "limit zero", 5, 0, { "+" }, "0", "超过限购数~", 0 },
    { "plus then minus", 10, 5, { "+", "+", "-" }, "2", nullptr, 20 },
    { "minus at one does nothing", 10, 5, { "-" }, "1", nullptr, 10 },
    { "typing after the quantity", 10, 5, { "type:2" }, "5", "超过限购数~", 50 },
    { "a leading zero returns to the last quantity", 10, 5, { "+", "paste:05" }, "2", nullptr, 20 },
    { "letters return to the last quantity", 10, 5, { "paste:1a" }, "1", nullptr, 10 },
    { "cleared field totals nothing", 10, 5, { "clear" }, "", nullptr, 0 },
    { "cleared field is one once editing ends", 10, 5, { "+", "clear", "end" }, "1", nullptr, 10 },
};

} // namespace

TEST_P(InfoEditQuantity, TheQuantityStaysWithinStockAndLimit)
{
    const QuantityRow& row = GetParam();
    // The row's stock and limit override the base activity's goodsNum and goodsLimit.
    open(activity({ { "goodsNum", row.stock }, { "goodsLimit", row.limit } }), QString());
    for (const char* step : row.steps)
        run(step);
    EXPECT_EQ(form()->numTF()->text(), QString::fromUtf8(row.quantity));
    if (row.message)
        EXPECT_TRUE(toasts().contains(QString::fromUtf8(row.message))) << toasts().join(' ').toStdString();
    else
        EXPECT_TRUE(toasts().isEmpty()) << toasts().join(' ').toStdString();
    // The screen's total has to match the form's, so the form must report every change it makes to
    // the quantity.
    EXPECT_EQ(screen->totalPriceCents(), row.cents) << "the screen keeps the totals the form reported";
    EXPECT_EQ(form()->totalPriceCents(), row.cents);
}

INSTANTIATE_TEST_SUITE_P(Steps, InfoEditQuantity, testing::ValuesIn(kQuantityRows), RowNamed());

namespace {

// One pricing case: price fields merged into the activity, the quantity entered, and the expected
// label, money total in cents and points total.
struct TotalRow
{
    const char* name;
    QJsonObject prices;
    int quantity;
    const char* label;
    qint64 cents;
    quint64 points;
};

class InfoEditTotals : public ApplyFormScreen, public testing::WithParamInterface<TotalRow>
{
};

// Worked totals: 19.99 × 3 = 59.97, which is 5997 cents; 99999.99 × 99 = 9899999.01, which is
// 989999901 cents and needs goodsNum 200 and goodsLimit 99 so that 99 is not capped.
const TotalRow kTotalRows[] = {
    { "money and points", { { "rmb", 12.5 }, { "point", 100 } }, 2, "总计：￥25.00 + 200积分", 2500, 200 },
    { "points only", { { "rmb", 0 }, { "point", 100 } }, 2, "总计：200积分", 0, 200 },
    { "money only", { { "rmb", "12.5" }, { "point", "0" } }, 2, "总计：￥25.00", 2500, 0 },
    { "neither", { { "rmb", "0" }, { "point", "0" } }, 1, "总计：￥0.00", 0, 0 },
    { "a tenth three times", { { "rmb", "0.1" }, { "point", "0" } }, 3, "总计：￥0.30", 30, 0 },
    { "cents three times", { { "rmb", "19.99" }, { "point", "0" } }, 3, "总计：￥59.97", 5997, 0 },
    { "the largest price many times", { { "rmb", "99999.99" }, { "point", "0" }, { "goodsNum", 200 }, { "goodsLimit", 99 } }, 99,
        "总计：￥9899999.01", 989999901, 0 },
    { "missing prices", { { "rmb", QJsonValue() }, { "point", QJsonValue() } }, 1, "总计：￥0.00", 0, 0 },
    { "negative points count nothing", { { "rmb", "1" }, { "point", -5 } }, 1, "总计：￥1.00", 100, 0 },
};

} // namespace

TEST_P(InfoEditTotals, TheTotalsAndTheirLabel)
{
    const TotalRow& row = GetParam();
    QJsonObject object = activity(row.prices);
    // A default limit of 5 covers the quantities of up to 3 used by the other rows.
    if (!row.prices.contains("goodsLimit"))
        object.insert("goodsLimit", 5);
    // A null price in the row means that the key is left out of the record, not that it is sent as
    // null.
    if (row.prices.value("rmb").isNull())
        object.remove("rmb");
    if (row.prices.value("point").isNull())
        object.remove("point");
    open(object, QString());
    // The quantity is set directly, and remainGoodsNumIsEnough is then called so the label and
    // totals follow it.
    form()->numTF()->setText(QString::number(row.quantity));
    form()->remainGoodsNumIsEnough();
    EXPECT_EQ(form()->totalPriceLab()->text(), QString::fromUtf8(row.label));
    EXPECT_EQ(screen->totalPriceCents(), row.cents);
    EXPECT_EQ(screen->totalIntegral(), row.points);
    const AttributedString text = form()->totalPriceLab()->attributedText();
    // The caption "总计：" is three characters long, so index 0 lies in the caption while index 3 and
    // the last index lie in the coloured amount.
    EXPECT_NE(text.attributesAt(0).color, QColor(236, 105, 65)) << "the caption keeps the label's colour";
    EXPECT_EQ(text.attributesAt(3).color, QColor(236, 105, 65));
    EXPECT_EQ(text.attributesAt(int(text.text().size()) - 1).color, QColor(236, 105, 65));
}

INSTANTIATE_TEST_SUITE_P(Prices, InfoEditTotals, testing::ValuesIn(kTotalRows), RowNamed());

namespace {

// One record variant: fields changed on the base activity, the expected enabled state and title of
// submit, and the first quantity shown.
struct RenderRow
{
    const char* name;
    QJsonObject changes;
    bool enabled;
    const char* disabledTitle;
    const char* quantity;
};

class InfoEditRendering : public ApplyFormScreen, public testing::WithParamInterface<RenderRow>
{
};

// Stock and status are accepted both as numbers and as strings; with stock 0 and salesStatus 1
// together, the title is the sold-out one.
const RenderRow kRenderRows[] = {
    { "selling", {}, true, "", "1" },
    { "sold out", { { "goodsNum", 0 }, { "rmb", "12" }, { "point", 10 } }, false, "已售罄", "0" },
    { "negative stock is sold out", { { "goodsNum", -2 } }, false, "已售罄", "0" },
    { "paused with stock left", { { "salesStatus", 1 } }, false, "暂停售票", "1" },
    { "sold out wins over paused", { { "salesStatus", "1" }, { "goodsNum", "0" } }, false, "已售罄", "0" },
};

} // namespace

TEST_P(InfoEditRendering, TheRecordDecidesTheSubmitButtonAndTheFirstQuantity)
{
    const RenderRow& row = GetParam();
    LoginInfo::sharedInstance().setUserAllPoint(QStringLiteral("88"));
    open(activity(row.changes), QString());
    Button* submit = form()->submitBtn();
    EXPECT_EQ(submit->isEnabled(), row.enabled);
    // Yellow when enabled and grey when disabled.
    EXPECT_EQ(submit->backgroundColor(), row.enabled ? QColor(253, 208, 0) : QColor(156, 156, 156));
    if (!row.enabled) {
        EXPECT_EQ(submit->currentTitle(), QString::fromUtf8(row.disabledTitle));
    }
    EXPECT_EQ(form()->numTF()->text(), QString::fromUtf8(row.quantity));
    // The zero total is checked only where the form opens with quantity 0.
    if (!row.enabled && QString::fromUtf8(row.quantity) == "0") {
        EXPECT_EQ(form()->totalPriceLab()->text(), "总计：￥0.00");
    }
    EXPECT_EQ(form()->activityNameLab()->text(), "门票");
    EXPECT_EQ(form()->myIntegralLab()->text(), "*您的积分余额88");
    // The stock line shows the record's goodsNum and goodsLimit as given.
    EXPECT_EQ(form()->goodsNumLab()->text(), QStringLiteral("*剩余%1份，限购%2份").arg(record->goodsNum, record->goodsLimit));
}

INSTANTIATE_TEST_SUITE_P(Records, InfoEditRendering, testing::ValuesIn(kRenderRows), RowNamed());

// Pausing disables submit but not the stepper, so plus still takes 1 to 2; the colour follows
// setEnabled directly, whatever the record says.
TEST_F(ApplyFormScreen, ThePausedStepperStillWorksAndTheSubmitColourFollowsItsState)
{
    open(activity({ { "salesStatus", 1 } }), QString());
    tapView(form()->addBtn());
    EXPECT_EQ(form()->numTF()->text(), "2");
    form()->submitBtn()->setEnabled(true);
    EXPECT_EQ(form()->submitBtn()->backgroundColor(), QColor(253, 208, 0));
    form()->submitBtn()->setEnabled(false);
    EXPECT_EQ(form()->submitBtn()->backgroundColor(), QColor(156, 156, 156));
}

namespace {

// One contact layout: the reply's optionMap or a failed request, and the expected row titles with
// the named field behind each row.
struct ContactRow
{
    const char* name;
    std::optional<QString> optionMap; // none: the reply has no optionMap
    bool failed;                      // the request fails: the default rows
    QStringList titles;
    QStringList fields; // which field each row is: name, phone, address, card, notes or "-"
};

class InfoEditContacts : public ApplyFormScreen, public testing::WithParamInterface<ContactRow>
{
};

// optionMap is a comma-separated list of keys, and text after a dash is dropped, so the title
// comes from the key alone; the unknown key "wechat" gets an untitled row tied to no named field.
const ContactRow kContactRows[] = {
    { "in the servers order", QStringLiteral("phone,real_name"), false, { "手机", "姓名" }, { "phone", "name" } },
    { "text after a dash is ignored", QStringLiteral("real_name-真实姓名,card_id-证件"), false, { "姓名", "身份证号" }, { "name", "card" } },
    { "an unknown key gets a bare row", QStringLiteral("wechat,memo"), false, { "", "备注" }, { "-", "notes" } },
    { "no option map no rows", std::nullopt, false, {}, {} },
    { "a failed request shows the five defaults", QString(), true, { "姓名", "手机", "收货地址", "身份证号", "备注" },
        { "name", "phone", "address", "card", "notes" } },
};

} // namespace

TEST_P(InfoEditContacts, OneRowPerKeyInOrder)
{
    const ContactRow& row = GetParam();
    if (row.failed) {
        // JoinWriteInfo fails with error code 2; push rather than open lets the form make its own
        // request and fall back to the five default rows.
        server.setEnvelope("JoinWriteInfo", 2, QJsonValue(), "失败");
        push(moneyActivity());
        ASSERT_TRUE(waitForState(InfoEditViewController::State::Editing));
    } else {
        open(moneyActivity(), row.optionMap);
    }
    const QList<TextField*> fields = form()->tfAry();
    // The quantity field comes first in tfAry, so there is one field more than there are contact
    // rows.
    ASSERT_EQ(fields.size(), row.titles.size() + 1);
    EXPECT_EQ(fields.first(), form()->numTF());
    const QMap<QString, TextField*> named{ { "name", form()->nameTF() }, { "phone", form()->phoneTF() }, { "address", form()->addressTF() },
        { "card", form()->idCardTF() }, { "notes", form()->notesTF() } };
    for (int i = 0; i < row.titles.size(); ++i) {
        TextField* field = fields.at(i + 1);
        EXPECT_EQ(qobject_cast<Label*>(field->leftView())->text(), row.titles.at(i)) << i;
        // Rows stack 45 points apart from the block's top, 10 points in from the left and 355
        // wide.
        EXPECT_EQ(field->frame(), QRectF(10, i * 45, 355, 45)) << i;
        if (row.fields.at(i) != "-") {
            EXPECT_EQ(named.value(row.fields.at(i)), field) << i;
        }
    }
    // A named field without a row must be null, not merely hidden.
    for (auto it = named.begin(); it != named.end(); ++it) {
        if (!row.fields.contains(it.key())) {
            EXPECT_EQ(it.value(), nullptr) << it.key().toStdString() << " has no row";
        }
    }
    EXPECT_EQ(form()->contactBlock()->frameHeight(), 45 * row.titles.size());
    EXPECT_EQ(form()->noticeLab()->top(), form()->contactBlock()->bottom());
    EXPECT_EQ(form()->contactBlock()->top(), InfoEditView::kContactBlockTop);
    // The form's original height ends at the notice label's bottom, below the contact block.
    EXPECT_EQ(form()->originalSize(), QSizeF(375, form()->noticeLab()->bottom()));
}

INSTANTIATE_TEST_SUITE_P(OptionMaps, InfoEditContacts, testing::ValuesIn(kContactRows), RowNamed());

TEST_F(ApplyFormScreen, TheLastContactRowIsLiftedAboveTheKeyboardAndComesBack)
{
    // Five keys give five rows, with memo, the notes field, last.
    open(moneyActivity(), QStringLiteral("real_name,phone,address,card_id,memo"));
    // 603 is the 667-point screen less the 64-point bar.
    EXPECT_EQ(form()->frame(), QRectF(0, 0, 375, 603));
    TextField* last = form()->notesTF();
    ASSERT_TRUE(last->becomeFirstResponder());
    Keyboard* keyboard = Keyboard::forWindow(frame->window());
    keyboard->finishAnimation();
    // Its bottom, 320 + 225 down the form below the 64-point bar, is 609 on a 667-point screen; the
    // keyboard's top is 451; the form moves by the difference and one row more.
    const double overlap = 320 + 225 + 64 - (667 - 216);
    // 609 − 451 gives an overlap of 158, so with one 45-point row more the offset must reach 203.
    ASSERT_TRUE(waitUntil([this, overlap] { return form()->applyScrollView()->contentOffset() == QPointF(0, overlap + 45); }))
        << form()->applyScrollView()->contentOffset().y();
    // The content grows by the 216-point keyboard, so the lifted form can still scroll to its end.
    EXPECT_EQ(form()->applyScrollView()->contentSize(), QSizeF(375, form()->originalSize().height() + 216));

    // A tap on the form beside the fields (on the quantity row's title) ends the editing.
    ScrollView* scroll = form()->applyScrollView();
    // (20, 100) in scroll view coordinates lies on the quantity row's title, away from any field.
    const QPoint beside = scroll->mapTo(frame->window(), QPoint(20, 100));
    QTest::mouseClick(frame->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, beside);
    EXPECT_FALSE(last->isEditing());
    keyboard->finishAnimation();
    // Once the keyboard hides, the offset returns to zero and the content size returns to the
    // original.
    ASSERT_TRUE(waitUntil([this] { return form()->applyScrollView()->contentOffset() == QPointF(0, 0); }));
    EXPECT_EQ(form()->applyScrollView()->contentSize(), form()->originalSize());
}
