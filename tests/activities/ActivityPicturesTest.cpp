// The pictures of the activity and channel rows, loaded from the scripted server through the image
// loader, with each row's own placeholder (or none) until they arrive.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QJsonObject>
#include <functional>
#include <memory>

#include "content/activities/cells/ActivityCell.h"
#include "content/activities/cells/CorrelationActivityCell.h"
#include "content/activities/cells/JoinWayCell.h"
#include "platform/net/image/ImageCache.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "support/RowName.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

namespace {

// Draws an 8×8 ARGB32 image in one colour and encodes it as PNG into an in-memory buffer. The
// server hands out these bytes, so the test can recognise the arrived picture by its colour alone.
QByteArray pngOf(const QColor& colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Samples the middle pixel of what the view shows now: for 8×8 that is pixel (4, 4). With no image
// it answers an invalid QColor, which never equals green, so a wait on it keeps polling.
QColor centreColour(const ImageView* view)
{
    const QImage shown = view->image().toImage();
    return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
}

// A row filled with a record whose picture is at `address`; answers the row and its picture view.
using FilledRow = std::pair<std::unique_ptr<QWidget>, ImageView*>;

// One parameter row. `fill` builds and fills a cell for an address and answers it with its picture
// view; `placeholder` names the library image expected before the picture arrives.
struct PictureRow
{
    const char* name;
    std::function<FilledRow(const QString& address)> fill;
    const char* placeholder; // none: the view stays empty until the picture arrives
};

// The rows differ in the key the record reads the address from ("imgCover" or "logoUrl"), in the
// fill call and in the view accessor. The channel logo has no placeholder.
const PictureRow kPictureRows[] = {
    { "activity cover",
        [](const QString& address) {
            auto cell = std::make_unique<ActivityCell>();
            cell->setValueForCell(ActivityModel::instanceFromDict(QJsonObject{ { "imgCover", address } }));
            ImageView* view = cell->imgView();
            // The view pointer is taken on the line before, while `cell` still owns the widget.
            // The pair then owns the cell, so the pointer stays valid as long as `row.first` does.
            return FilledRow(std::move(cell), view);
        },
        ActivityCell::kPlaceholderImage },
    { "related activity cover",
        [](const QString& address) {
            auto cell = std::make_unique<CorrelationActivityCell>();
            cell->setValueForCellWithModel(ActivityModel::instanceFromDict(QJsonObject{ { "imgCover", address } }));
            ImageView* view = cell->imgView();
            return FilledRow(std::move(cell), view);
        },
        CorrelationActivityCell::kPlaceholderImage },
    { "channel logo",
        [](const QString& address) {
            auto cell = std::make_unique<JoinWayCell>();
            cell->setValueForCell(JoinWayModel::instanceFromDict(QJsonObject{ { "logoUrl", address } }));
            ImageView* view = cell->logoImgView();
            return FilledRow(std::move(cell), view);
        },
        nullptr },
};

class ActivityPictures : public testing::TestWithParam<PictureRow>
{
protected:
    // Both cache levels are emptied, so a picture fetched by an earlier row cannot stand in for
    // this one. The single-request check in the first test relies on that.
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        ImageCache::shared()->clearMemory();
        ImageCache::shared()->clearDisk();
        server.setFile(QStringLiteral("/pictures/p.png"), pngOf(Qt::green), "image/png");
    }
    // Emptied again so the cached green picture does not reach other suites.
    void TearDown() override
    {
        ImageCache::shared()->clearMemory();
        ImageCache::shared()->clearDisk();
    }

    // A row without a placeholder must show a null image. Otherwise the named library image must
    // exist, and it is converted to the shown image's format so both sides compare in the same
    // pixel format.
    void expectPlaceholder(const ImageView* view) const
    {
        const QImage shown = view->image().toImage();
        if (!GetParam().placeholder) {
            EXPECT_TRUE(shown.isNull());
            return;
        }
        const QImage placeholder = ImageLibrary::imageNamed(QLatin1String(GetParam().placeholder));
        ASSERT_FALSE(placeholder.isNull());
        EXPECT_EQ(shown, placeholder.convertToFormat(shown.format()));
    }

    TestServer server;
};

} // namespace

TEST_P(ActivityPictures, ThePictureArrivesInPlaceOfThePlaceholder)
{
    // The placeholder is checked straight after filling, before the loader can answer. The wait
    // then needs the centre pixel to turn green, and the request count proves the picture was
    // fetched exactly once.
    const FilledRow row = GetParam().fill(server.baseUrl() + QStringLiteral("pictures/p.png"));
    expectPlaceholder(row.second);
    ASSERT_TRUE(waitUntil([&] { return centreColour(row.second) == QColor(Qt::green); }));
    EXPECT_EQ(server.requestCount(QStringLiteral("pictures/p.png")), 1);
}

TEST_P(ActivityPictures, WithoutAnAddressThePlaceholderStays)
{
    // An empty address leaves the view as filling set it: the placeholder, or nothing for the
    // channel logo.
    const FilledRow row = GetParam().fill(QString());
    expectPlaceholder(row.second);
}

// Every row runs both tests, and each instance is named after its row.
INSTANTIATE_TEST_SUITE_P(Rows, ActivityPictures, testing::ValuesIn(kPictureRows), RowNamed());
