#pragma once

#include "platform/ui/ViewController.h"
#include "platform/ui/input/TextViewDelegate.h"

class TextView;

// The user agreement: a fixed text, read-only and scrolling. The text is a resource the operator
// supplies (resources/text/user-agreement.txt).
class UserAgreementViewController : public ViewController, public TextViewDelegate
{
    Q_OBJECT
public:
    explicit UserAgreementViewController(QObject* parent = nullptr);

    // The agreement as the operator supplied it; empty when the resource is missing.
    static QString agreementText();

    bool textViewShouldBeginEditing(TextView* textView) override;

protected:
    void viewDidLoad() override;

private:
    void loadNavigationBar();
    void loadUI();
    void backButtonClick();
};
