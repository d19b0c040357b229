#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

// Types into a text input the way the keyboard does: a key per character, and what no key gives
// (Chinese) as the input method's commit.
inline void typeInto(QWidget* input, const QString& text)
{
    ASSERT_TRUE(input);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(input, c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QCoreApplication::sendEvent(input, &commit);
        }
    }
}
