/*
 * Checks TextView against a recording delegate. The tests cover pasted rich text arriving as plain
 * text, shouldBeginEditing keeping focus and the keyboard away, and shouldChangeText refusing a
 * line break. They also check which changes textChanged and textDidChange announce. The fixture
 * puts one 300 by 60 view on the active window, with the fixture-owned delegate set before the
 * view is shown.
 */
#include "ActiveWindow.h"

#include "platform/ui/input/TextView.h"

#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

namespace {

// Counts begin questions and records each proposed edit, refusing any equal to refused, a line
// break by default; texts collects the view's text after each accepted change.
struct RecordingDelegate : TextViewDelegate
{
    bool textViewShouldBeginEditing(TextView*) override
    {
        ++beginQuestions;
        return allowBegin;
    }
    bool textViewShouldChangeTextInRange(TextView*, TextRange range, const QString& replacement) override
    {
        changes.append({ range, replacement });
        return replacement != refused;
    }
    void textViewDidChange(TextView* view) override { texts.append(view->text()); }

    bool allowBegin = true;
    int beginQuestions = 0;
    QString refused = QStringLiteral("\n");
    QList<QPair<TextRange, QString>> changes;
    QStringList texts;
};

class TextViewTest : public ActiveWindowTest
{
protected:
    void SetUp() override
    {
        ActiveWindowTest::SetUp();
        view = new TextView(QRectF(10, 100, 300, 60), window.get());
        view->setDelegate(&delegate);
        view->show();
    }

    RecordingDelegate delegate;
    TextView* view = nullptr;
};

TEST_F(TextViewTest, PastedRichTextArrivesAsPlainText)
{
    auto* mime = new QMimeData;
    mime->setHtml(QStringLiteral("<b style='color:red'>bold</b> <i>text</i>"));
    mime->setText(QStringLiteral("bold text"));
    // The clipboard holds both HTML with bold, italic and colour and a plain version; only the
    // plain text may land.
    QGuiApplication::clipboard()->setMimeData(mime);
    ASSERT_TRUE(view->becomeFirstResponder());

    view->plainTextEdit()->paste();

    EXPECT_EQ(view->text(), QStringLiteral("bold text"));
    // The whole paste is proposed as a single insertion at {0, 0}.
    EXPECT_EQ(delegate.changes, (QList<QPair<TextRange, QString>>{ { { 0, 0 }, "bold text" } }));
    EXPECT_EQ(delegate.texts, QStringList{ "bold text" });
    // Every fragment of the first block is checked, so no bold weight or italic survives anywhere.
    for (auto it = view->plainTextEdit()->document()->begin().begin(); !it.atEnd(); ++it) {
        EXPECT_NE(it.fragment().charFormat().fontWeight(), QFont::Bold);
        EXPECT_FALSE(it.fragment().charFormat().fontItalic());
    }
}

TEST_F(TextViewTest, ShouldBeginEditingCanKeepTheKeyboardAway)
{
    for (const bool allowed : { false, true }) {
        SCOPED_TRACE(allowed);
        delegate.allowBegin = allowed;
        delegate.beginQuestions = 0;
        // A click on the viewport asks the delegate exactly once; on a no, neither first
        // responder, focus nor the keyboard follows.
        QTest::mouseClick(view->plainTextEdit()->viewport(), Qt::LeftButton);
        EXPECT_EQ(view->isFirstResponder(), allowed);
        EXPECT_EQ(view->plainTextEdit()->hasFocus(), allowed);
        EXPECT_EQ(keyboard()->isOpen(), allowed);
        EXPECT_EQ(delegate.beginQuestions, 1);
        // Asked again in code, becomeFirstResponder gives the same answer.
        EXPECT_EQ(view->becomeFirstResponder(), allowed);
    }
}

TEST_F(TextViewTest, ShouldChangeTextCanRefuseALineBreak)
{
    ASSERT_TRUE(view->becomeFirstResponder());
    QSignalSpy changed(view, &TextView::textDidChange);
    QTest::keyClicks(view->plainTextEdit(), QStringLiteral("hi"));
    QTest::keyClick(view->plainTextEdit(), Qt::Key_Return);
    EXPECT_EQ(view->text(), QStringLiteral("hi"));
    EXPECT_EQ(delegate.changes.last(), (QPair<TextRange, QString>{ { 2, 0 }, "\n" }));

    // Once refused is cleared, it no longer matches a typed line break, so the Return goes
    // through.
    delegate.refused.clear();
    QTest::keyClick(view->plainTextEdit(), Qt::Key_Return);
    QTest::keyClicks(view->plainTextEdit(), QStringLiteral("yo"));
    EXPECT_EQ(view->text(), QStringLiteral("hi\nyo"));
    // Each accepted keystroke adds one text while the earlier refused Return added none, hence
    // five texts and five textDidChange signals.
    EXPECT_EQ(delegate.texts, (QStringList{ "h", "hi", "hi\n", "hi\ny", "hi\nyo" }));
    EXPECT_EQ(changed.count(), 5);

    view->setText(QStringLiteral("from code"));
    EXPECT_EQ(changed.count(), 5) << "text set in code is not a change by the user";
}

TEST_F(TextViewTest, TextChangedAnnouncesEveryNewTextTypedOrSetButNotARefusedEdit)
{
    ASSERT_TRUE(view->becomeFirstResponder());
    QStringList announced;
    QObject::connect(view, &TextView::textChanged, view, [&announced](const QString& text) { announced << text; });
    QTest::keyClicks(view->plainTextEdit(), QStringLiteral("a"));
    // The delegate refuses the line break: the text stays, nothing is announced.
    QTest::keyClick(view->plainTextEdit(), Qt::Key_Return);
    // The second identical setText changes nothing and is not announced; unlike textDidChange,
    // textChanged does announce text set by setText and setAttributedText.
    view->setText(QStringLiteral("set"));
    view->setText(QStringLiteral("set"));
    view->setAttributedText(AttributedString(QStringLiteral("styled")));
    view->setText(QString());
    EXPECT_EQ(announced, (QStringList{ "a", "set", "styled", "" }));
}

TEST_F(TextViewTest, AViewThatOnlyShowsTextNeverTakesTheFocus)
{
    auto* field = new TextView(QRectF(10, 300, 300, 60), window.get());
    field->show();
    ASSERT_TRUE(field->becomeFirstResponder());
    // A read-only view is given styled text whose run starts at character 2; the click on it must
    // leave the other view editing.
    view->setEditable(false);
    AttributedString styled(QStringLiteral("回复@小明:你好"));
    styled.addRun({ 2, 4, QColor(0, 55, 127), {}, {}, {} });
    view->setAttributedText(styled);

    QTest::mouseClick(view->plainTextEdit()->viewport(), Qt::LeftButton);
    EXPECT_FALSE(view->becomeFirstResponder());
    EXPECT_TRUE(field->isFirstResponder()) << "editing elsewhere goes on";
    EXPECT_EQ(view->text(), QStringLiteral("回复@小明:你好"));
    const QTextBlock block = view->plainTextEdit()->document()->begin();
    QColor nameColor;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        // Picks the fragment covering character 2, so its foreground is the colour of the run.
        if (it.fragment().position() <= 2 && 2 < it.fragment().position() + it.fragment().length())
            nameColor = it.fragment().charFormat().foreground().color();
    }
    EXPECT_EQ(nameColor, QColor(0, 55, 127));
}

} // namespace
