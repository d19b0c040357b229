#pragma once

#include <QPointer>
#include <QString>

#include <optional>

#include "activities/order/ActOrderDetailModel.h"
#include "core/chrome/NoNetworkView.h"
#include "core/chrome/NoNetworkViewDelegate.h"
#include "core/network/RequestScope.h"
#include "platform/ui/ViewController.h"

class Button;
class ImageView;
class Label;
class View;

// The order detail of an activity the user has joined, titled "订单详情": what was bought (cover,
// title, quantity, total) and the applicant's details given when applying. It asks for the order
// once ("QueryUserJoinActDetail") and lays it out; a failure shows the no-network placeholder,
// whose button asks again. A tap on the goods block opens the activity. It changes nothing on
// the server.
class ApplyViewController : public ViewController, public NoNetworkViewDelegate
{
    Q_OBJECT
public:
    explicit ApplyViewController(QObject* parent = nullptr);
    ~ApplyViewController() override;

    QString actID() const { return m_actID; }
    void setActID(const QString& actID) { m_actID = actID; }

    const std::optional<ActOrderDetailModel>& orderDetailModel() const { return m_orderDetailModel; }

    void getOrderDetail();
    void goodsInfoBtnClick();
    void showNoNetView(bool show);
    void reloadNetworkBtnClick() override;

    // The laid-out views, for tests; null until the order has been laid out.
    Button* goodsBlock() const { return m_goodsBlock; }
    ImageView* coverImgView() const { return m_coverImgView; }
    Label* titleLab() const { return m_titleLab; }
    Label* quantityLab() const { return m_quantityLab; }
    Label* totalLab() const { return m_totalLab; }
    Label* headingLab() const { return m_headingLab; }
    View* applicantPanel() const { return m_applicantPanel; }
    Label* nameLab() const { return m_nameLab; }
    Label* addressLab() const { return m_addressLab; }
    Label* cardLab() const { return m_cardLab; }
    Label* memoLab() const { return m_memoLab; }
    NoNetworkView* noNetView() const { return m_noNetView; }

protected:
    void viewDidLoad() override;

private:
    void leftBarButtonItemClick();
    void createOrderDetailView();
    void buildGoodsBlock(const ActOrderDetailModel& order);
    void buildApplicantPanel(const ActOrderDetailModel& order);

    QString m_actID;
    std::optional<ActOrderDetailModel> m_orderDetailModel;
    RequestScope m_requests;
    QPointer<NoNetworkView> m_noNetView;
    Button* m_goodsBlock = nullptr;
    ImageView* m_coverImgView = nullptr;
    Label* m_titleLab = nullptr;
    Label* m_quantityLab = nullptr;
    Label* m_totalLab = nullptr;
    Label* m_headingLab = nullptr;
    View* m_applicantPanel = nullptr;
    Label* m_nameLab = nullptr;
    Label* m_addressLab = nullptr;
    Label* m_cardLab = nullptr;
    Label* m_memoLab = nullptr;
};
