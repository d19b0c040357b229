// Sends tapped twice while the server holds the first request: a message, a comment, a post, a
// sign-in, a reward claim goes once, and what is typed meanwhile stays in the box.
#pragma once

#include "platform/ui/input/TextView.h"
#include "platform/ui/widgets/Button.h"
#include "support/TestServer.h"
#include "support/Typing.h"

#include <QPlainTextEdit>
#include <QString>
#include <QTest>
#include <QTextCursor>

#include <functional>

// A send as a screen offers it: its button, the box whose text it sends (or none), and how many
// rows or toasts its answer made.
struct SendUnderTest
{
    Button* button = nullptr;
    TextView* box = nullptr;
    std::function<int()> shown;
};

inline const QString kTyped = QStringLiteral("第一句");
inline const QString kTypedMeanwhile = QStringLiteral("，还有");
// Long enough for a second tap and some typing, short enough to wait for.
constexpr int kHeldMs = 400;

// Types `kTyped` into the emptied box, taps, and once the server holds the request taps again and types
// `kTypedMeanwhile` after what the box holds. The taps go to the button itself: a spinner over the
// window must not be what stops the second.
inline void tapTwiceWhileHeld(TestServer& server, const SendUnderTest& send, const QString& action)
{
    ASSERT_TRUE(send.button);
    const auto typeAtTheEnd = [&send](const QString& text) {
        send.box->plainTextEdit()->moveCursor(QTextCursor::End);
        typeInto(send.box->plainTextEdit(), text);
    };
    if (send.box) {
        send.box->setText(QString());
        typeAtTheEnd(kTyped);
        ASSERT_EQ(send.box->text(), kTyped);
    }
    QTest::mouseClick(send.button, Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(action, 1));
    QTest::mouseClick(send.button, Qt::LeftButton);
    if (send.box) {
        typeAtTheEnd(kTypedMeanwhile);
        ASSERT_EQ(send.box->text(), kTyped + kTypedMeanwhile);
    }
}
