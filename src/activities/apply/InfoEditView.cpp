/*
 * Builds the apply form. It has a scroll view with the activity name, a goods panel (price,
 * points, a quantity stepper), a personal-information block and a notice, and under it a fixed
 * bottom bar with the submit button. setActModel fills the panel, and refreshContactInfoView
 * builds the contact rows once from a list of keys. Every change of the quantity, whether stepped
 * or typed, goes through remainGoodsNumIsEnough. It caps the quantity, records the last accepted
 * text and has computeTotalPrice recompute the money and points and report them to the delegate.
 * Keyboard notifications grow the content and scroll a covered contact field into view.
 */
#include "activities/apply/InfoEditView.h"

#include <QEvent>

#include "activities/records/YuanAmount.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/AttributedString.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SystemFont.h"
#include "platform/foundation/TextMetrics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/input/KeyboardNotifications.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"

namespace {

// The form's own colours.

constexpr double kMargin = 10;
// Width of every row title, in the goods panel and as the left view of each contact row; the value
// column starts after it.
constexpr double kRowTitleWidth = 80;

// A 1-point separator placed by the caller at the bottom edge of a row.
View* makeLine(View* parent, const QRectF& frame)
{
    auto* line = new View(frame, parent);
    line->setBackgroundColor(Palette::kApplyLine);
    return line;
}

// Maps a server field key to its row's title, placeholder and keyboard.
struct ContactKey
{
    const char* key;
    const char* title;
    const char* placeholder;
    TextInput::KeyboardType keyboard;
};

// The order here does not set the row order; the rows follow the keys passed to
// refreshContactInfoView.
const ContactKey kContactKeys[] = {
    { "real_name", "姓名", "请输入姓名", TextInput::KeyboardType::Default },
    { "phone", "手机", "请输入手机号码", TextInput::KeyboardType::PhonePad },
    { "address", "收货地址", "请输入收货地址", TextInput::KeyboardType::Default },
    { "card_id", "身份证号", "请输入身份证号码", TextInput::KeyboardType::ASCIICapable },
    { "memo", "备注", "", TextInput::KeyboardType::Default },
};

// Returns null for a key not in the table; such a row gets no title, placeholder or keyboard type.
const ContactKey* contactKey(const QString& key)
{
    for (const ContactKey& entry : kContactKeys) {
        if (key == QLatin1String(entry.key))
            return &entry;
    }
    return nullptr;
}

// Only ASCII digits pass. An empty text also passes, so the quantity field may be cleared while
// typing; textFieldDidEndEditing puts 1 back afterwards.
bool isDigitsOnly(const QString& text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

// The view fills the screen below the navigation bar. The keyboard handlers are registered only
// after build, since they use the subviews it makes.
InfoEditView::InfoEditView(QWidget* parent)
    : View(QRectF(0, 0, Screen::width(), Screen::height() - NavigationController::barHeight), parent)
{
    setObjectName(QStringLiteral("InfoEditView"));
    build();
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, KeyboardNotifications::keyboardWillChangeFrame, [this](const Notification& n) { keyboardWillChangeFrame(n); });
    center->addObserver(this, KeyboardNotifications::keyboardWillShow, [this](const Notification& n) { keyboardWillShow(n); });
    center->addObserver(this, KeyboardNotifications::keyboardWillHide, [this](const Notification& n) { keyboardWillHide(n); });
}

// Unregisters this view's keyboard handlers, so none of them runs on a destroyed view.
InfoEditView::~InfoEditView() { NotificationCenter::defaultCenter()->removeObserver(this); }

void InfoEditView::build()
{
    setBackgroundColor(QColor(Qt::transparent));
    const double w = frameWidth();
    const double h = frameHeight();

    // The bottom bar sits outside the scroll view, so the submit button stays in place while the
    // form scrolls.
    m_bottomBar = new View(QRectF(0, h - kBottomBarHeight, w, kBottomBarHeight), this);
    m_bottomBar->setTag(kBottomBarTag);
    m_bottomBar->setBackgroundColor(Palette::kPanelBackground);
    m_submitBtn = new Button(QRectF(20, (kBottomBarHeight - 40) / 2, w - 40, 40), m_bottomBar);
    m_submitBtn->setObjectName(QStringLiteral("submitBtn"));
    m_submitBtn->setTitle(QStringLiteral("提交"));
    m_submitBtn->setTitleFontSize(15);
    m_submitBtn->setTitleColor(Palette::kTitleText);
    m_submitBtn->setTitleColor(Palette::kTextOnPicture, Button::Disabled);
    m_submitBtn->setCornerRadius(4);
    // The filter routes the button's enabled changes to submitEnabledChanged; the call after it
    // sets the first colour.
    m_submitBtn->installEventFilter(this);
    submitEnabledChanged();

    m_applyScrollView = new ScrollView(QRectF(0, 0, w, h - kBottomBarHeight), this);
    m_applyScrollView->setBackgroundColor(QColor(Qt::transparent));
    m_applyScrollView->setShowsVerticalScrollIndicator(false);
    m_applyScrollView->setShowsHorizontalScrollIndicator(false);
    // A tap anywhere on the form ends editing in any field.
    m_applyScrollView->addGestureRecognizer(new TapGestureRecognizer([this](TapGestureRecognizer*) { tapGestureRecognizer(); }));
    View* content = m_applyScrollView->contentView();
    const double sw = m_applyScrollView->frameWidth();

    m_activityNameLab
        = makeLabel(content, QRectF(kMargin, 0, sw - 2 * kMargin, 45), { .fontSize = 14, .bold = true, .color = Palette::kApplyNameText });
    m_goodsPanel = new View(QRectF(0, kGoodsPanelTop, sw, kGoodsPanelHeight), content);
    m_goodsPanel->setBackgroundColor(Palette::kPanelBackground);
    buildGoodsPanel(m_goodsPanel);

    auto* section
        = makeLabel(content, QRectF(kMargin, m_goodsPanel->bottom() + 11, sw - 2 * kMargin, 33), { .fontSize = 15, .color = Palette::kRowTitleText });
    section->setText(QStringLiteral("个人信息"));
    // Sized for the five known keys until refreshContactInfoView resizes the block to the real row
    // count.
    m_contactBlock = new View(QRectF(0, section->bottom(), m_goodsPanel->frameWidth(), 5 * kContactRowHeight), content);
    m_contactBlock->setTag(kContactBlockTag);
    m_contactBlock->setBackgroundColor(m_goodsPanel->backgroundColor());
    m_noticeLab = makeLabel(content, QRectF(kMargin, m_contactBlock->bottom(), sw - 2 * kMargin, 42),
        { .fontSize = 13, .color = Palette::kApplyQuietText, .alignment = Qt::AlignHCenter });
    m_noticeLab->setTag(kNoticeTag);
    const QString notice = QStringLiteral("*请提供真实的姓名和手机号码,部分活动需要提供身份证号码");
    // The notice shrinks until it fits its one line.
    double noticeSize = 13;
    // The size drops in steps of 0.5 (13, 12.5, 12, …) and stops at 8 even if the notice is still
    // too wide.
    while (noticeSize > 8 && TextMetrics::singleLineWidth(notice, noticeSize) > m_noticeLab->frameWidth())
        noticeSize -= 0.5;
    m_noticeLab->setFontSize(noticeSize);
    m_noticeLab->setText(notice);
    // The content size without a keyboard; the keyboard handlers add to it and return to it.
    m_originalSize = QSizeF(sw, m_noticeLab->bottom());
    m_applyScrollView->setContentSize(m_originalSize);
}

// Lays out three rows with tops 0, 45 and 113 and heights 45, 68 and 68. Each row gets a title and
// a separator on its last point, e.g. 45 + 68 - 1 = 112 for the second. The price and points
// values are right-aligned, starting at 10 + 80 + 10 = 100.
void InfoEditView::buildGoodsPanel(View* panel)
{
    const double pw = panel->frameWidth();
    const double rowTops[] = { 0, 45, 113 };
    const double rowHeights[] = { 45, 68, 68 };
    const char* titles[] = { "单价：", "积分：", "购买数量：" };
    for (int i = 0; i < 3; ++i) {
        auto* title = makeLabel(panel, QRectF(kMargin, rowTops[i], kRowTitleWidth, 45), { .fontSize = 15, .color = Palette::kStrongTitleText });
        title->setText(QString::fromUtf8(titles[i]));
        makeLine(panel, QRectF(0, rowTops[i] + rowHeights[i] - 1, pw, 1));
    }
    const double valueLeft = kMargin + kRowTitleWidth + 10;
    m_priceLab = makeLabel(
        panel, QRectF(valueLeft, rowTops[0], pw - valueLeft - 10, 45), { .fontSize = 15, .color = Palette::kTitleText, .alignment = Qt::AlignRight });
    m_integralLab = makeLabel(
        panel, QRectF(valueLeft, rowTops[1], pw - valueLeft - 10, 45), { .fontSize = 15, .color = Palette::kTitleText, .alignment = Qt::AlignRight });

    // Under the points value: the more-points button at the right edge, and the user's balance
    // right-aligned up to 10 points left of it.
    const double smallLine = Label::lineHeight(12);
    m_moreIntegralBtn = new Button(QRectF(pw - 82, m_integralLab->bottom(), 72, smallLine), panel);
    m_moreIntegralBtn->setObjectName(QStringLiteral("moreIntegralBtn"));
    m_moreIntegralBtn->setTitle(QStringLiteral("获取更多积分"));
    m_moreIntegralBtn->setTitleFontSize(12);
    m_moreIntegralBtn->setTitleColor(Palette::kApplyMoreIntegral);
    m_myIntegralLab = makeLabel(panel, QRectF(kMargin, m_moreIntegralBtn->top(), m_moreIntegralBtn->left() - 10 - kMargin, smallLine),
        { .fontSize = 12, .color = Palette::kApplyQuietText, .alignment = Qt::AlignRight });

    // The stepper runs right to left from the panel's edge: the add button at pw - 40, the 60-wide
    // field 8 points left of it, and the minus button 8 points left of the field.
    const double stepperTop = rowTops[2] + 8;
    m_addBtn = new Button(QRectF(pw - 40, stepperTop, 30, 30), panel);
    m_addBtn->setObjectName(QStringLiteral("addBtn"));
    m_addBtn->setImage(ImageLibrary::named(QStringLiteral("icon_activity_order_add.png")));
    m_addBtn->onTouchUpInside([this](Button*) { addBtnClick(); });

    m_numTF = new TextField(QRectF(m_addBtn->left() - 68, stepperTop, 60, 30), panel);
    m_numTF->setObjectName(QStringLiteral("numTF"));
    m_numTF->setBackgroundColor(Palette::kApplyNumberField);
    m_numTF->setBorderWidth(0.5);
    m_numTF->setBorderColor(Palette::kApplyNumberBorder);
    m_numTF->setCornerRadius(4);
    m_numTF->setFontSize(15);
    m_numTF->setTextColor(Palette::kStrongTitleText);
    m_numTF->setTextAlignment(Qt::AlignHCenter);
    m_numTF->setKeyboardType(TextInput::KeyboardType::NumberPad);
    m_numTF->setReturnKeyType(TextInput::ReturnKeyType::Done);
    m_numTF->setDelegate(this);
    m_numTF->setText(m_lastInputNum);
    connect(m_numTF, &TextField::editingChanged, this, &InfoEditView::numTextFieldEditingChanged);
    // The quantity field is listed with the contact fields, so a tap on the form also ends its
    // editing.
    m_tfAry << m_numTF;

    m_minusBtn = new Button(QRectF(m_numTF->left() - 38, stepperTop, 30, 30), panel);
    m_minusBtn->setObjectName(QStringLiteral("minusBtn"));
    m_minusBtn->setImage(ImageLibrary::named(QStringLiteral("icon_activity_order_minus.png")));
    m_minusBtn->onTouchUpInside([this](Button*) { minusBtnClick(); });

    m_goodsNumLab = makeLabel(panel, QRectF(kMargin, m_numTF->bottom() + 8, pw - 2 * kMargin, smallLine),
        { .fontSize = 12, .color = Palette::kApplyQuietText, .alignment = Qt::AlignRight });
    m_totalPriceLab = makeLabel(panel, QRectF(kMargin, panel->frameHeight() - 50, pw - 2 * kMargin, 50),
        { .fontSize = 15, .bold = true, .color = Palette::kStrongTitleText, .alignment = Qt::AlignHCenter });
}

// Setting the same pointer again does nothing. Setting null drops the model but leaves the labels
// as they were.
void InfoEditView::setActModel(const std::shared_ptr<ActDetailModel>& model)
{
    if (model == m_actModel)
        return;
    m_actModel = model;
    if (m_actModel)
        setValueForInfoEditViewByActDetail(*m_actModel);
}

void InfoEditView::setValueForInfoEditViewByActDetail(const ActDetailModel& model)
{
    m_activityNameLab->setText(model.goods);
    m_priceLab->setText(model.rmb);
    m_integralLab->setText(model.point);
    // The balance is read from the login info at the moment of the call and does not follow later
    // changes.
    m_myIntegralLab->setText(QStringLiteral("*您的积分余额%1").arg(LoginInfo::sharedInstance().userAllPoint()));
    m_goodsNumLab->setText(QStringLiteral("*剩余%1份，限购%2份").arg(model.goodsNum, model.goodsLimit));
    // Disabling the button shows its disabled title, and the event filter turns it grey.
    if (model.isSalesPaused()) {
        m_submitBtn->setEnabled(false);
        m_submitBtn->setTitle(QStringLiteral("暂停售票"), Button::Disabled);
    }
    // Sold out wins over paused: nothing can be bought at all.
    if (model.isSoldOut()) {
        m_submitBtn->setEnabled(false);
        m_submitBtn->setTitle(QStringLiteral("已售罄"), Button::Disabled);
        // With nothing left, the quantity becomes 0, so the totals below come out as zero.
        m_lastInputNum = QStringLiteral("0");
        m_numTF->setText(m_lastInputNum);
    }
    computeTotalPrice();
}

// Only the first call builds rows; later calls are ignored, even with other keys. The block takes
// one row height per key, the notice moves under it and the content size without a keyboard is
// recomputed.
void InfoEditView::refreshContactInfoView(const QStringList& keys)
{
    if (m_contactRowsBuilt)
        return;
    m_contactRowsBuilt = true;
    m_contactBlock->setHeight(kContactRowHeight * keys.size());
    m_noticeLab->setTop(m_contactBlock->bottom());
    m_originalSize = QSizeF(m_applyScrollView->frameWidth(), m_noticeLab->bottom());
    m_applyScrollView->setContentSize(m_originalSize);

    const double fieldWidth = m_contactBlock->frameWidth() - 2 * kMargin;
    for (int i = 0; i < keys.size(); ++i) {
        const ContactKey* entry = contactKey(keys.at(i));
        // Each row is one text field whose left view holds the row's title.
        auto* field = new TextField(QRectF(kMargin, i * kContactRowHeight, fieldWidth, kContactRowHeight), m_contactBlock);
        field->setObjectName(QStringLiteral("contact_%1").arg(keys.at(i)));
        auto* title = new Label(QRectF(0, 0, kRowTitleWidth, kContactRowHeight));
        title->setFontSize(15);
        title->setTextColor(Palette::kStrongTitleText);
        title->setBackgroundColor(QColor(Qt::transparent));
        field->setLeftView(title);
        field->setLeftViewMode(TextField::ViewMode::Always);
        field->setFontSize(15);
        field->setTextColor(Palette::kRowTitleText);
        field->setTextAlignment(Qt::AlignRight);
        field->setReturnKeyType(TextInput::ReturnKeyType::Done);
        // Separators go between rows only, not under the last one.
        if (i + 1 < keys.size())
            makeLine(m_contactBlock, QRectF(field->left(), field->bottom() - 1, field->frameWidth(), 1));
        // Every row is listed, unknown keys included, so taps and the keyboard handling reach it.
        m_tfAry << field;
        if (!entry)
            continue;
        title->setText(QString::fromUtf8(entry->title));
        field->setPlaceholder(QString::fromUtf8(entry->placeholder));
        field->setKeyboardType(entry->keyboard);
        const QString key = QLatin1String(entry->key);
        // Only the five table keys reach here, so the last branch is taken just by "memo".
        QPointer<TextField>& slot = key == QLatin1String("real_name") ? m_nameTF
                                    : key == QLatin1String("phone")   ? m_phoneTF
                                    : key == QLatin1String("address") ? m_addressTF
                                    : key == QLatin1String("card_id") ? m_idCardTF
                                                                      : m_notesTF;
        // A key listed twice keeps its first row; the second is a row nobody reads.
        if (!slot)
            slot = field;
    }
    // Keeps the bottom bar above the scroll view, which was added after it.
    bringSubviewToFront(m_bottomBar);
}

// Leaves out fields that have already been destroyed.
QList<TextField*> InfoEditView::tfAry() const
{
    QList<TextField*> fields;
    for (const QPointer<TextField>& field : m_tfAry) {
        if (field)
            fields << field.data();
    }
    return fields;
}

qint64 InfoEditView::quantity() const { return JsonText::integerFromText(m_numTF->text()); }

void InfoEditView::addBtnClick()
{
    const qint64 n = quantity();
    // Stops at the largest qint64 instead of overflowing; remainGoodsNumIsEnough then caps the
    // value.
    m_numTF->setText(QString::number(n < std::numeric_limits<qint64>::max() ? n + 1 : n));
    remainGoodsNumIsEnough();
}

void InfoEditView::minusBtnClick()
{
    const qint64 n = quantity();
    // The minus button never goes below 1, and it does nothing at 0 after a sell-out.
    if (n <= 1)
        return;
    m_numTF->setText(QString::number(n - 1));
    remainGoodsNumIsEnough();
}

void InfoEditView::numTextFieldEditingChanged()
{
    const QString text = m_numTF->text();
    // A leading zero, as in "0" or "05", brings back the last accepted text. So does any
    // non-digit: with "3" accepted, typing "3a" shows "3" again.
    if (!text.isEmpty() && text.startsWith(QLatin1Char('0'))) {
        m_numTF->setText(m_lastInputNum);
        return;
    }
    if (isDigitsOnly(text))
        remainGoodsNumIsEnough();
    else
        m_numTF->setText(m_lastInputNum);
}

// The cap is the smaller of stock and limit. Stock 5 and limit 2 give a cap of 2 with the
// over-limit toast; stock 1 and limit 3 give 1 with the not-enough toast; equal values show the
// over-limit toast. With no model, both are 0, so any positive quantity drops to 0.
void InfoEditView::remainGoodsNumIsEnough()
{
    const qint64 stock = m_actModel ? m_actModel->goodsNumValue() : 0;
    const qint64 limit = m_actModel ? m_actModel->goodsLimitValue() : 0;
    const bool stockIsTheBound = stock < limit;
    const qint64 maximum = stockIsTheBound ? stock : limit;
    if (quantity() > maximum) {
        MyTools::showTextHUDInView(MyTools::getMainWindow(), stockIsTheBound ? QStringLiteral("余票不足~") : QStringLiteral("超过限购数~"));
        m_numTF->setText(QString::number(maximum));
    }
    // Records the accepted text, which rejected edits bring back.
    m_lastInputNum = m_numTF->text();
    computeTotalPrice();
}

void InfoEditView::computeTotalPrice()
{
    const qint64 n = quantity();
    m_totalPriceCents = m_actModel ? YuanAmount::times(m_actModel->rmbCents(), n) : 0;
    // Points are never negative and held at the largest count instead of wrapping.
    const qint64 point = m_actModel ? m_actModel->pointValue() : 0;
    qint64 points = 0;
    // __builtin_mul_overflow stores the product even when it fits: 3 × 20 gives 60. When n or
    // point is not positive, the check stops early and points stays 0.
    if (n > 0 && point > 0 && __builtin_mul_overflow(n, point, &points))
        points = std::numeric_limits<qint64>::max();
    m_totalIntegral = quint64(std::max<qint64>(points, 0));
    // The delegate hears the new totals before the label is redrawn.
    if (InfoEditViewDelegate* delegate = m_delegate.get())
        delegate->infoEditViewTotalPriceChangedTotalIntegralChanged(this, m_totalPriceCents, m_totalIntegral);

    const QString money = QStringLiteral("￥") + YuanAmount::text(m_totalPriceCents);
    const QString pointsText = QStringLiteral("%1积分").arg(m_totalIntegral);
    QString amounts = money + QStringLiteral(" + ") + pointsText;
    // Money alone is dropped when it is zero or less, e.g. "60积分". Points alone are dropped when
    // they are zero. When both are zero, the money text wins because it is applied last.
    if (m_totalPriceCents <= 0)
        amounts = pointsText;
    if (m_totalIntegral == 0)
        amounts = money;
    const QString caption = QStringLiteral("总计：");
    AttributedString text(caption + amounts);
    AttributedString::Run whole;
    whole.start = 0;
    whole.length = int(text.text().size());
    whole.color = Palette::kStrongTitleText;
    whole.fontSize = 15;
    whole.bold = true;
    text.addRun(whole);
    AttributedString::Run coloured;
    // The second run covers just the amounts, from the caption's length to the end.
    coloured.start = int(caption.size());
    coloured.length = int(amounts.size());
    coloured.color = Palette::kApplyAmountText;
    text.addRun(coloured);
    m_totalPriceLab->setAttributedText(text);
}

bool InfoEditView::textFieldShouldBeginEditing(TextField*) { return true; }

// Only the quantity field is handled: leaving it empty sets 1 and checks it against the cap, so
// after a sell-out it goes back to 0.
void InfoEditView::textFieldDidEndEditing(TextField* textField)
{
    if (textField != m_numTF)
        return;
    if (m_numTF->text().isEmpty()) {
        m_numTF->setText(QStringLiteral("1"));
        remainGoodsNumIsEnough();
    }
}

// The Done key ends editing in every field.
bool InfoEditView::textFieldShouldReturn(TextField* textField)
{
    textField->resignFirstResponder();
    return true;
}

void InfoEditView::tapGestureRecognizer()
{
    for (TextField* field : tfAry()) {
        if (field->isEditing())
            field->resignFirstResponder();
    }
}

// Grows the content by extra beyond its size without a keyboard.
void InfoEditView::setContentHeight(double extra)
{
    m_applyScrollView->setContentSize(QSizeF(m_originalSize.width(), m_originalSize.height() + extra));
}

// Growing the content by the keyboard's height lets the last rows scroll above it.
void InfoEditView::keyboardWillShow(const Notification& notification)
{
    setContentHeight(notification.userInfo.value(KeyboardNotifications::frameEndUserInfoKey).toRectF().height());
}

void InfoEditView::keyboardWillHide(const Notification&) { m_applyScrollView->setContentSize(m_originalSize); }

void InfoEditView::keyboardWillChangeFrame(const Notification& notification)
{
    const QRectF keyboard = notification.userInfo.value(KeyboardNotifications::frameEndUserInfoKey).toRectF();
    const double seconds = notification.userInfo.value(KeyboardNotifications::animationDurationUserInfoKey).toDouble();
    QWidget* top = window();
    if (!top || !isVisible())
        return;
    // The move starts on the next turn of the run loop: a keyboard that leaves on a tap is told
    // while the scroll view still tracks that touch, and would refuse a move then.
    const auto moveTo = [this, seconds](QPointF offset) {
        QMetaObject::invokeMethod(
            this, [this, offset, seconds] { m_applyScrollView->animateContentOffset(offset, seconds); }, Qt::QueuedConnection);
    };
    // A keyboard whose top is at or below the window's bottom has left. Editing the quantity also
    // needs no lift, since that field sits near the top. Both cases scroll back to the top.
    if (keyboard.top() >= top->height() || m_numTF->isEditing()) {
        moveTo(QPointF(0, 0));
        return;
    }
    for (TextField* field : tfAry()) {
        if (!field->isEditing() || field == m_numTF)
            continue;
        // Where the field's bottom lies in the window while the form is not scrolled.
        const double viewTop = mapTo(top, QPoint(0, 0)).y();
        const double bottom = viewTop + m_contactBlock->top() + field->bottom();
        // Example: view top 64, block top 300 and field bottom 90 give 454; with the keyboard's
        // top at 400, the overlap is 54 and the form scrolls to 54 plus one row height.
        const double overlap = bottom - keyboard.top();
        if (overlap > 0) {
            // The content grows with the keyboard first, so that the offset is within it.
            setContentHeight(keyboard.height());
            moveTo(QPointF(0, overlap + kContactRowHeight));
        }
        // Only the first field being edited counts; when it is not covered, nothing moves.
        return;
    }
}

bool InfoEditView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_submitBtn && event->type() == QEvent::EnabledChange)
        submitEnabledChanged();
    // Events pass on unchanged; the filter only watches.
    return View::eventFilter(watched, event);
}

void InfoEditView::submitEnabledChanged()
{
    // Yellow while the button is enabled, the disabled colour otherwise.
    m_submitBtn->setBackgroundColor(m_submitBtn->isEnabled() ? Palette::kYellowButton : Palette::kDisabledButton);
}
