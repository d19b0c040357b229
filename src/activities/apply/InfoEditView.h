#pragma once

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

#include "activities/apply/InfoEditViewDelegate.h"
#include "activities/records/ActDetailModel.h"
#include "platform/ui/View.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/input/TextFieldDelegate.h"
#include "platform/ui/scroll/DelegatePointer.h"

class Button;
class Label;
class ScrollView;
struct Notification;

// The whole content of the apply and buy screen: what is bought with its prices and the user's
// points, a quantity stepper held within the stock and the purchase limit, the totals, the contact
// rows the server asks for, and the submit button in a bar fixed at the bottom. It keeps the field
// being edited above the soft keyboard. It sends nothing; the screen reads its fields and totals.
class InfoEditView : public View, public TextFieldDelegate
{
    Q_OBJECT
public:
    // The form sizes itself to the screen's content area below the status and navigation bars.
    explicit InfoEditView(QWidget* parent = nullptr);
    ~InfoEditView() override;

    // Shows the record; setting the record already shown does nothing.
    void setActModel(const std::shared_ptr<ActDetailModel>& model);
    std::shared_ptr<ActDetailModel> actModel() const { return m_actModel; }
    void setValueForInfoEditViewByActDetail(const ActDetailModel& model);
    // Builds one contact row per key, in order, the first time it is called.
    void refreshContactInfoView(const QStringList& keys);

    InfoEditViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(InfoEditViewDelegate* delegate) { m_delegate.reset(delegate); }

    QString lastInputNum() const { return m_lastInputNum; }
    QSizeF originalSize() const { return m_originalSize; }
    ScrollView* applyScrollView() const { return m_applyScrollView; }
    Label* activityNameLab() const { return m_activityNameLab; }
    Label* priceLab() const { return m_priceLab; }
    Label* integralLab() const { return m_integralLab; }
    Label* myIntegralLab() const { return m_myIntegralLab; }
    Button* moreIntegralBtn() const { return m_moreIntegralBtn; }
    Button* minusBtn() const { return m_minusBtn; }
    Button* addBtn() const { return m_addBtn; }
    TextField* numTF() const { return m_numTF; }
    Label* goodsNumLab() const { return m_goodsNumLab; }
    Label* totalPriceLab() const { return m_totalPriceLab; }
    // The contact fields; null when the server did not ask for them.
    TextField* nameTF() const { return m_nameTF; }
    TextField* phoneTF() const { return m_phoneTF; }
    TextField* addressTF() const { return m_addressTF; }
    TextField* idCardTF() const { return m_idCardTF; }
    TextField* notesTF() const { return m_notesTF; }
    Button* submitBtn() const { return m_submitBtn; }
    // The quantity field first, then the contact fields in row order.
    QList<TextField*> tfAry() const;
    View* contactBlock() const { return m_contactBlock; }
    View* bottomBar() const { return m_bottomBar; }
    Label* noticeLab() const { return m_noticeLab; }

    // The totals of the quantity shown.
    qint64 totalPriceCents() const { return m_totalPriceCents; }
    quint64 totalIntegral() const { return m_totalIntegral; }

    void addBtnClick();
    void minusBtnClick();
    void numTextFieldEditingChanged();
    // The limit rule: the quantity is held within the stock and the purchase limit.
    void remainGoodsNumIsEnough();
    void computeTotalPrice();

    bool textFieldShouldBeginEditing(TextField* textField) override;
    void textFieldDidEndEditing(TextField* textField) override;
    bool textFieldShouldReturn(TextField* textField) override;

    void tapGestureRecognizer();

    static constexpr int kBottomBarTag = 101;
    static constexpr int kContactBlockTag = 102;
    static constexpr int kNoticeTag = 103;
    static constexpr double kBottomBarHeight = 80;
    static constexpr double kContactRowHeight = 45;
    static constexpr double kContactBlockTop = 320;
    static constexpr double kGoodsPanelTop = 45;
    static constexpr double kGoodsPanelHeight = 231;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildGoodsPanel(View* panel);
    void keyboardWillShow(const Notification& notification);
    void keyboardWillHide(const Notification& notification);
    void keyboardWillChangeFrame(const Notification& notification);
    void submitEnabledChanged();
    qint64 quantity() const;
    void setContentHeight(double extra);

    QString m_lastInputNum = QStringLiteral("1");
    QSizeF m_originalSize;
    ScrollView* m_applyScrollView = nullptr;
    Label* m_activityNameLab = nullptr;
    Label* m_priceLab = nullptr;
    Label* m_integralLab = nullptr;
    Label* m_myIntegralLab = nullptr;
    Button* m_moreIntegralBtn = nullptr;
    Button* m_minusBtn = nullptr;
    Button* m_addBtn = nullptr;
    TextField* m_numTF = nullptr;
    Label* m_goodsNumLab = nullptr;
    Label* m_totalPriceLab = nullptr;
    QPointer<TextField> m_nameTF;
    QPointer<TextField> m_phoneTF;
    QPointer<TextField> m_addressTF;
    QPointer<TextField> m_idCardTF;
    QPointer<TextField> m_notesTF;
    Button* m_submitBtn = nullptr;
    QList<QPointer<TextField>> m_tfAry;
    DelegatePointer<InfoEditViewDelegate> m_delegate;
    std::shared_ptr<ActDetailModel> m_actModel;
    View* m_bottomBar = nullptr;
    View* m_goodsPanel = nullptr;
    View* m_contactBlock = nullptr;
    Label* m_noticeLab = nullptr;
    bool m_contactRowsBuilt = false;
    qint64 m_totalPriceCents = 0;
    quint64 m_totalIntegral = 0;
};
