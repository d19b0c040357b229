#pragma once

#include "platform/ui/ViewController.h"

#include "platform/foundation/AttributedString.h"

class Label;

// The about page: the application's version over a full-screen picture, and a button that
// recommends the application through the share sheet. The navigation bar hides while it shows.
class AboutUsViewController : public ViewController
{
    Q_OBJECT
public:
    explicit AboutUsViewController(QObject* parent = nullptr);

    // "V<version>《澜叶》用户协议" with the version part in grey.
    static AttributedString agreementLine(const QString& shortVersion);
    // What the recommendation shares: the pitch followed by the product's web site.
    static QString shareText();

    void shareBtnClick();
    void userAgreementBtnClick();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void loadUI();
    void backButtonClick();
};
