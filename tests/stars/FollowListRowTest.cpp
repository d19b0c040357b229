// The follow-list record read from the server's JSON, and its row on real widgets: the layout,
// what a star row and a user row show, the follow button on one's own row, taps reported to the
// owner, and what a refill leaves of the entry before.
#include "content/stars/cells/MyStarCell.h"
#include "content/stars/records/MyStarModel.h"
#include "core/session/LoginInfo.h"
#include "platform/foundation/SystemFont.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "support/RowName.h"
#include "support/ScreenSize.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QJsonValue json(const char* text)
{
    // Same bracket wrapping as in the record test, so scalars and null reach instanceFromDic as
    // single values.
    const QByteArray wrapped = QByteArray("[") + text + "]";
    return QJsonDocument::fromJson(wrapped).array().at(0);
}

// An expected field text. A null pointer means the parsed field must be a null QString, which
// expectField checks with isNull because == cannot tell null from empty.
struct Field
{
    const char* text = nullptr;
    bool isNull() const { return text == nullptr; }
};
constexpr Field none{};

void expectField(const QString& actual, Field expected, const char* field)
{
    // Names the field in any failure, since one row checks nine fields through this same helper.
    SCOPED_TRACE(field);
    if (expected.isNull())
        EXPECT_TRUE(actual.isNull()) << actual.toStdString();
    else
        EXPECT_EQ(actual, QString::fromUtf8(expected.text));
}

// ---- MyStarModel -------------------------------------------------------------------------------

struct RecordRow
{
    const char* name;
    const char* input;
    // One expected Field per member of MyStarModel, in the order the test reads them.
    Field headImgUrl, starName, nickName, userId, userInfoId, focusState, ifMyAttention, isAttention, starInfoId;
};

class MyStarModelTest : public testing::TestWithParam<RecordRow>
{
};

// Numbers become their decimal text ("7", "1001"), and booleans become "1" or "0". The four flags
// focusState, ifMyAttention, isAttention and starInfoId read "<null>" for a JSON null and "(null)"
// for a missing key. The other fields stay null in both cases. In every row focusState matches
// isAttention. An array flag such as [1] is kept as "[1]". Any input that is not an object leaves
// all nine fields null.
const RecordRow kRecordRows[] = {
    { "a star as text",
        R"({"headImg":"http://h/a.png","starName":"林知夏","userId":"u9","userInfoId":"88","isAttention":"1","ifMyAttention":"0","starInfoId":"42"})",
        { "http://h/a.png" }, { "林知夏" }, none, { "u9" }, { "88" }, { "1" }, { "0" }, { "1" }, { "42" } },
    { "a user with numbers", R"({"nickName":"fan","userId":7,"userInfoId":1001,"isAttention":0,"ifMyAttention":1,"starInfoId":3})", none, none,
        { "fan" }, { "7" }, { "1001" }, { "0" }, { "1" }, { "0" }, { "3" } },
    { "truth values", R"({"isAttention":true,"ifMyAttention":false,"starInfoId":true})", none, none, none, none, none, { "1" }, { "0" }, { "1" },
        { "1" } },
    { "nulls", R"({"headImg":null,"starName":null,"userId":null,"isAttention":null,"ifMyAttention":null,"starInfoId":null})", none, none, none, none,
        none, { "<null>" }, { "<null>" }, { "<null>" }, { "<null>" } },
    { "an empty object", "{}", none, none, none, none, none, { "(null)" }, { "(null)" }, { "(null)" }, { "(null)" } },
    { "wrong types", R"({"starName":["a"],"userId":{"a":1},"isAttention":[1]})", none, none, none, none, none, { "[1]" }, { "(null)" }, { "[1]" },
        { "(null)" } },
    { "an array", R"([{"starName":"a"}])", none, none, none, none, none, none, none, none, none },
    { "a text", R"("star")", none, none, none, none, none, none, none, none, none },
    { "null", "null", none, none, none, none, none, none, none, none, none },
};

TEST_P(MyStarModelTest, StoresEveryFieldInItsFormAndStartsUnmarked)
{
    const RecordRow& row = GetParam();
    const MyStarModel entry = MyStarModel::instanceFromDic(json(row.input));
    expectField(entry.headImgUrl, row.headImgUrl, "headImgUrl");
    expectField(entry.starName, row.starName, "starName");
    expectField(entry.nickName, row.nickName, "nickName");
    expectField(entry.userId, row.userId, "userId");
    expectField(entry.userInfoId, row.userInfoId, "userInfoId");
    expectField(entry.focusState, row.focusState, "focusState");
    expectField(entry.ifMyAttention, row.ifMyAttention, "ifMyAttention");
    expectField(entry.isAttention, row.isAttention, "isAttention");
    expectField(entry.starInfoId, row.starInfoId, "starInfoId");
    // Every parsed entry starts with notHiden false, whatever the input.
    EXPECT_FALSE(entry.notHiden);
}

INSTANTIATE_TEST_SUITE_P(Inputs, MyStarModelTest, testing::ValuesIn(kRecordRows), rowName<RecordRow>);

// ---- MyStarCell --------------------------------------------------------------------------------

bool shows(const ImageView* view, const char* imageName)
{
    const QImage shown = view->image().toImage();
    const QImage expected = ImageLibrary::imageNamed(QLatin1String(imageName));
    // The expected picture is converted to the shown image's format first, so a pixel-format
    // difference alone does not fail. If either image is null the result is false, so two missing
    // pictures never count as a match.
    return !expected.isNull() && !shown.isNull() && shown == expected.convertToFormat(shown.format());
}

MyStarModel entry(const QJsonObject& object) { return MyStarModel::instanceFromDic(object); }

// Records every tap the row reports.
class TapRecorder : public QObject, public MyStarCellDelegate
{
public:
    // Keeps the button pointer and a copy of the entry for each tap, so a test can check what the
    // row reported after it returns.
    void stateBtnClick(Button* button, const MyStarModel& model) override { taps.push_back({ button, model }); }
    std::vector<std::pair<Button*, MyStarModel>> taps;
};

class MyStarCellTest : public testing::Test
{
protected:
    // Every MyStarCellTest starts with "u1" as the logged-in user, which the own-row cases compare
    // userId against.
    void SetUp() override { LoginInfo::sharedInstance().setUserID(QStringLiteral("u1")); }
    void TearDown() override
    {
        // Logs out and clears the stored defaults so the session id does not carry into the next
        // test.
        LoginInfo::exitLogin();
        UserDefaults::standard().clearForTesting();
    }

    // A fresh cell per test, built with the reuse identifier the list uses.
    MyStarCell cell{ QStringLiteral("MyStarCellID") };
};

struct LayoutRow
{
    const char* name;
    double screenWidth;
};

class MyStarCellLayoutTest : public testing::TestWithParam<LayoutRow>
{
};

const LayoutRow kLayoutRows[] = { { "a 320 point screen", 320 }, { "a 375 point screen", 375 } };

TEST_P(MyStarCellLayoutTest, LaysOutTheHeadTheNameTheButtonAndTheLineForARowOf55)
{
    const ScreenSize screen(GetParam().screenWidth, 667);
    const MyStarCell row(QStringLiteral("MyStarCellID"));
    // The frames are computed from the width Screen reports while screen is in place. At 320 this
    // gives a name label 180 wide and a button at x 240. At 375 the label is 235 wide and the
    // button sits at x 295, in both cases 10 points short of the right edge.
    const double w = Screen::width();
    EXPECT_EQ(row.frame(), QRectF(0, 0, w, 55));
    EXPECT_EQ(row.selectionStyle(), TableViewCell::SelectionStyle::None);
    EXPECT_EQ(row.headImg()->frame(), QRectF(10, 7.5, 40, 40));
    EXPECT_EQ(row.headImg()->cornerRadius(), 20);
    EXPECT_TRUE(row.headImg()->clipsToBounds());
    EXPECT_TRUE(shows(row.headImg(), MyStarCell::kPlaceholderImage));
    EXPECT_EQ(row.starNameLab()->frame(), QRectF(60, 19, w - 140, 19));
    EXPECT_EQ(row.starNameLab()->font(), SystemFont::ofSize(17));
    EXPECT_EQ(row.starNameLab()->textColor(), QColor(26, 26, 26));
    EXPECT_EQ(row.stateBtn()->frame(), QRectF(w - 80, 12.5, 70, 30));
    const auto* line = row.findChild<View*>(QStringLiteral("bottomLine"));
    ASSERT_NE(line, nullptr);
    // A half-point line at y 54.5, so its bottom edge meets the row's height of 55.
    EXPECT_EQ(line->frame(), QRectF(10, 54.5, w - 10, 0.5));
    EXPECT_EQ(line->backgroundColor(), QColor(221, 221, 221));
}

INSTANTIATE_TEST_SUITE_P(Screens, MyStarCellLayoutTest, testing::ValuesIn(kLayoutRows), rowName<LayoutRow>);

struct StateRow
{
    const char* name;
    QJsonObject input;
    bool userRow;
    const char* shownName;
    bool buttonShown;
    bool selected;
    // The logged-in user's id, a text as the session keeps it.
    const char* sessionUserId = "u1";
};

class MyStarCellStateTest : public MyStarCellTest, public testing::WithParamInterface<StateRow>
{
};

// Star rows take the name from starName and follow from isAttention ("1", 2, "yes", "true" and
// true select, "0" and "false" do not), ignoring ifMyAttention. User rows take nickName and follow
// from ifMyAttention, ignoring isAttention. The button hides only when userId, read as text,
// equals the session's id.
const StateRow kStateRows[] = {
    { "a followed star", { { "starName", "林知夏" }, { "isAttention", "1" } }, false, "林知夏", true, true },
    { "a star not followed", { { "starName", "林知夏" }, { "isAttention", "0" } }, false, "林知夏", true, false },
    { "a star followed by number", { { "starName", "苏亦辰" }, { "isAttention", 2 } }, false, "苏亦辰", true, true },
    { "a star with the user's flag only", { { "starName", "苏亦辰" }, { "ifMyAttention", 1 } }, false, "苏亦辰", true, false },
    { "a star flag that is a word", { { "starName", "苏亦辰" }, { "isAttention", "yes" } }, false, "苏亦辰", true, true },
    { "a star flag that is true as text", { { "starName", "苏亦辰" }, { "isAttention", "true" } }, false, "苏亦辰", true, true },
    { "a star flag that is false as text", { { "starName", "苏亦辰" }, { "isAttention", "false" } }, false, "苏亦辰", true, false },
    { "a star flag that is a boolean", { { "starName", "苏亦辰" }, { "isAttention", true } }, false, "苏亦辰", true, true },
    { "a user followed", { { "nickName", "小鱼" }, { "starName", "x" }, { "ifMyAttention", 1 }, { "userId", "u2" } }, true, "小鱼", true, true },
    { "a user not followed", { { "nickName", "小鱼" }, { "ifMyAttention", "0" }, { "isAttention", 1 } }, true, "小鱼", true, false },
    { "the logged in user", { { "nickName", "我" }, { "userId", "u1" }, { "ifMyAttention", 1 } }, true, "我", false, true },
    { "another user by number id", { { "nickName", "我" }, { "userId", 1 } }, true, "我", true, false },
    // Ids compare as texts: the server's number 7 is the session's "7", and "07" is another user.
    { "the logged in user by number id", { { "nickName", "我" }, { "userId", 7 } }, true, "我", false, false, "7" },
    { "a user whose id reads as the same number", { { "nickName", "他" }, { "userId", "07" } }, true, "他", true, false, "7" },
    { "an empty entry", {}, false, "", true, false },
    { "an empty user entry", {}, true, "", true, false },
};

TEST_P(MyStarCellStateTest, ShowsTheNameAndTheFollowState)
{
    const StateRow& row = GetParam();
    // Overrides the "u1" set in SetUp with the row's session id before the refill.
    LoginInfo::sharedInstance().setUserID(QString::fromLatin1(row.sessionUserId));
    cell.refreshDataWithModel(entry(row.input), row.userRow);
    EXPECT_EQ(cell.starNameLab()->text(), QString::fromUtf8(row.shownName));
    EXPECT_EQ(cell.stateBtn()->isHidden(), !row.buttonShown);
    EXPECT_EQ(cell.stateBtn()->isSelected(), row.selected);
    // The button's background must be the followed image exactly when it is selected, and the
    // follow image otherwise.
    const QImage expected = ImageLibrary::imageNamed(QLatin1String(row.selected ? MyStarCell::kFollowedImage : MyStarCell::kFollowImage));
    EXPECT_EQ(
        cell.stateBtn()->currentBackgroundImage().toImage(), expected.convertToFormat(cell.stateBtn()->currentBackgroundImage().toImage().format()));
    // No entry here carries a head URL, so the placeholder must stay.
    EXPECT_TRUE(shows(cell.headImg(), MyStarCell::kPlaceholderImage));
}

INSTANTIATE_TEST_SUITE_P(Entries, MyStarCellStateTest, testing::ValuesIn(kStateRows), rowName<StateRow>);

TEST_F(MyStarCellTest, ARefillWithAStarAfterAUserShowsOnlyTheStar)
{
    // The user's own row first hides the button, so the next fill must bring it back.
    cell.refreshDataWithModel(entry({ { "nickName", "我" }, { "userId", "u1" }, { "ifMyAttention", 1 } }), true);
    ASSERT_TRUE(cell.stateBtn()->isHidden());
    cell.refreshDataWithModel(entry({ { "starName", "林知夏" }, { "isAttention", "0" }, { "ifMyAttention", 1 } }), false);
    EXPECT_EQ(cell.starNameLab()->text(), QStringLiteral("林知夏"));
    EXPECT_FALSE(cell.stateBtn()->isHidden());
    EXPECT_FALSE(cell.stateBtn()->isSelected());
    // The cell keeps the new entry whole: the earlier nickName does not survive into it.
    EXPECT_EQ(cell.model().starName, QStringLiteral("林知夏"));
    EXPECT_TRUE(cell.model().nickName.isNull());
}

TEST_F(MyStarCellTest, ATapReportsTheButtonAndTheEntryShownAndChangesNothing)
{
    TapRecorder owner;
    cell.setDelegate(&owner);
    cell.resize(cell.frame().size().toSize());
    // Two fills, so the tap must report the entry shown last (starInfoId "42") and not the first.
    cell.refreshDataWithModel(entry({ { "starName", "旧" }, { "starInfoId", 1 } }), false);
    cell.refreshDataWithModel(entry({ { "starName", "林知夏" }, { "starInfoId", 42 }, { "isAttention", 1 } }), false);
    // A real mouse click, so the report comes through the button's own press and release handling.
    QTest::mouseClick(cell.stateBtn(), Qt::LeftButton);
    ASSERT_EQ(owner.taps.size(), 1u);
    EXPECT_EQ(owner.taps[0].first, cell.stateBtn());
    EXPECT_EQ(owner.taps[0].second.starInfoId, QStringLiteral("42"));
    // The row leaves the button to its owner.
    EXPECT_TRUE(cell.stateBtn()->isSelected());
}

TEST_F(MyStarCellTest, ATapWithoutAnOwnerOrAfterItWentAwayDoesNothing)
{
    cell.refreshDataWithModel(entry({ { "starName", "林知夏" }, { "isAttention", 0 } }), false);
    // With no delegate set, a tap leaves the selection as the fill made it.
    cell.stateBtn()->sendTouchUpInside();
    EXPECT_FALSE(cell.stateBtn()->isSelected());

    auto owner = std::make_unique<TapRecorder>();
    cell.setDelegate(owner.get());
    owner.reset();
    // Once the owner is destroyed the cell reports no delegate, so the later tap reaches no one
    // and the selection is unchanged.
    EXPECT_EQ(cell.delegate(), nullptr);
    cell.stateBtn()->sendTouchUpInside();
    EXPECT_FALSE(cell.stateBtn()->isSelected());
}

} // namespace
