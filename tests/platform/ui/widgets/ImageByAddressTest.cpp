// Image views and buttons load pictures by address from the scripted server on 127.0.0.1.
#include "platform/net/image/ImageCache.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

#include <QBuffer>
#include <QTest>
#include <QtEndian>

#include <cctype>
#include <functional>
#include <gtest/gtest.h>

namespace {

QImage field(const QColor& color)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QByteArray png(const QColor& color, int side = 8)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    field(color).scaled(side, side).save(&buffer, "PNG");
    return bytes;
}

// A JPEG of a few hundred bytes whose frame header claims `claimed` pixels: the reader believes the
// claim and fills in grey what the data does not hold.
QByteArray jpegClaiming(const QSize& claimed)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    field(Qt::red).scaled(16, 16).save(&buffer, "JPEG");
    const qsizetype frame = bytes.indexOf("\xff\xc0");
    qToBigEndian(quint16(claimed.height()), bytes.data() + frame + 5);
    qToBigEndian(quint16(claimed.width()), bytes.data() + frame + 7);
    return bytes;
}

// One way of loading a picture into a widget, and what the widget shows for it afterwards.
struct Kind
{
    const char* name;
    std::function<QWidget*()> make;
    std::function<void(QWidget*, const QString&, const QImage&, ImageLoader::Completion)> load;
    std::function<QImage(QWidget*)> shown;
};

const Kind kKinds[] = {
    { "image view", [] { return new ImageView; },
        [](QWidget* w, const QString& a, const QImage& p, ImageLoader::Completion c) {
            static_cast<ImageView*>(w)->setImageWithURL(a, p, std::move(c));
        },
        [](QWidget* w) { return static_cast<ImageView*>(w)->image().toImage(); } },
    { "button image", [] { return new Button; },
        [](QWidget* w, const QString& a, const QImage& p, ImageLoader::Completion c) {
            static_cast<Button*>(w)->setImageWithURL(a, Button::Selected, p, std::move(c));
        },
        [](QWidget* w) { return static_cast<Button*>(w)->image(Button::Selected).toImage(); } },
    { "button background", [] { return new Button; },
        [](QWidget* w, const QString& a, const QImage& p, ImageLoader::Completion c) {
            static_cast<Button*>(w)->setBackgroundImageWithURL(a, Button::Normal, p, std::move(c));
        },
        [](QWidget* w) { return static_cast<Button*>(w)->backgroundImage(Button::Normal).toImage(); } },
};

QRgb centre(const QImage& image) { return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2); }

class ImageByAddressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        ImageCache::shared()->clearMemory();
        ImageCache::shared()->clearDisk();
        server.setFile(QStringLiteral("/img/old.png"), png(Qt::red), "image/png");
        // The newer picture comes later than the older one, so an older answer that were not
        // dropped would arrive first and show.
        server.setReply(QStringLiteral("img/new.png"), ScriptedReply{ png(Qt::blue), "image/png", 200, 100 });
    }
    void TearDown() override
    {
        ImageCache::shared()->clearMemory();
        ImageCache::shared()->clearDisk();
    }

    TestServer server;
    const QImage placeholder = field(Qt::green);
};

} // namespace

class ImageByAddressKindTest : public ImageByAddressTest, public ::testing::WithParamInterface<Kind>
{
};

TEST_P(ImageByAddressKindTest, AReusedViewEndsWithTheNewerPicture)
{
    const Kind& kind = GetParam();
    std::unique_ptr<QWidget> widget(kind.make());
    int oldCalls = 0;
    int newCalls = 0;
    kind.load(widget.get(), server.baseUrl() + QStringLiteral("img/old.png"), placeholder,
        [&oldCalls](const QImage&, bool, const QString&) { ++oldCalls; });
    EXPECT_EQ(centre(kind.shown(widget.get())), centre(placeholder));
    kind.load(widget.get(), server.baseUrl() + QStringLiteral("img/new.png"), placeholder,
        [&newCalls](const QImage&, bool, const QString&) { ++newCalls; });
    ASSERT_TRUE(waitUntil([&newCalls] { return newCalls == 1; }));
    EXPECT_EQ(centre(kind.shown(widget.get())), QColor(Qt::blue).rgb());
    EXPECT_EQ(oldCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ImageByAddressKindTest, ::testing::ValuesIn(kKinds), [](const ::testing::TestParamInfo<Kind>& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        if (*c != ' ')
            name += (c == info.param.name || c[-1] == ' ') ? char(std::toupper(*c)) : *c;
    return name;
});

TEST_F(ImageByAddressTest, AnEmptyOrNonWebAddressKeepsThePlaceholder)
{
    const QString addresses[]
        = { QString(), QStringLiteral("file:///etc/hostname"), QStringLiteral("ftp://127.0.0.1/a.png"), QStringLiteral("not an address") };
    for (const Kind& kind : kKinds) {
        for (const QString& address : addresses) {
            SCOPED_TRACE(std::string(kind.name) + " <" + address.toStdString() + ">");
            std::unique_ptr<QWidget> widget(kind.make());
            QString error;
            int calls = 0;
            kind.load(widget.get(), address, placeholder, [&](const QImage&, bool, const QString& message) {
                ++calls;
                error = message;
            });
            ASSERT_TRUE(QTest::qWaitFor([&calls] { return calls == 1; }, 2000));
            EXPECT_FALSE(error.isEmpty());
            EXPECT_EQ(centre(kind.shown(widget.get())), centre(placeholder));
        }
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ImageByAddressTest, AViewKeepsThePictureAtTheSizeItShowsItAt)
{
    server.setFile(QStringLiteral("/img/large.png"), png(Qt::red, 400), "image/png");
    const QString address = server.baseUrl() + QStringLiteral("img/large.png");
    auto limitedView = [](ContentMode mode) {
        auto* view = new ImageView(QRectF(0, 0, 100, 50));
        view->setContentMode(mode);
        return std::unique_ptr<ImageView>(view);
    };

    // A view that stretches its picture over its bounds (the default) gets exactly their pixels.
    const auto first = limitedView(ContentMode::ScaleToFill);
    int calls = 0;
    first->setImageWithURL(address, placeholder, [&calls](const QImage&, bool, const QString&) { ++calls; });
    ASSERT_TRUE(waitUntil([&calls] { return calls == 1; }));
    EXPECT_EQ(first->image().size(), QSize(100, 50));
    EXPECT_EQ(first->imageRect(), QRectF(0, 0, 100, 50)) << "stretched over the view, as the whole picture would be";

    // Another view of that size finds it in memory at once.
    const auto second = limitedView(ContentMode::ScaleToFill);
    second->setImageWithURL(address, placeholder);
    EXPECT_EQ(second->image().size(), QSize(100, 50));

    // One that keeps the picture's proportions gets the smallest size of them that covers it,
    // from the disk.
    const auto covering = limitedView(ContentMode::AspectFill);
    calls = 0;
    covering->setImageWithURL(address, placeholder, [&calls](const QImage&, bool, const QString&) { ++calls; });
    ASSERT_TRUE(waitUntil([&calls] { return calls == 1; }));
    EXPECT_EQ(covering->image().size(), QSize(100, 100));
    EXPECT_EQ(covering->imageRect(), QRectF(0, -25, 100, 100));

    // A view that shows the picture at its own size gets it whole, from the disk.
    ImageView whole(QRectF(0, 0, 100, 50));
    whole.setContentMode(ContentMode::Center);
    bool fromCache = false;
    calls = 0;
    whole.setImageWithURL(address, placeholder, [&](const QImage&, bool cached, const QString&) {
        ++calls;
        fromCache = cached;
    });
    ASSERT_TRUE(waitUntil([&calls] { return calls == 1; }));
    EXPECT_EQ(whole.image().size(), QSize(400, 400));
    EXPECT_TRUE(fromCache);
    EXPECT_EQ(server.requestCount(QStringLiteral("img/large.png")), 1);
}

// A photo of 9000 x 6000 (216 MB whole at four bytes a pixel) shown in a list cell's picture, a
// button's image or its background: each holds no more pixels than cover what it shows.
TEST_P(ImageByAddressKindTest, AHugePictureHoldsNoMorePixelsThanTheViewShows)
{
    server.setFile(QStringLiteral("/img/huge.jpg"), jpegClaiming(QSize(9000, 6000)), "image/jpeg");
    const Kind& kind = GetParam();
    std::unique_ptr<QWidget> widget(kind.make());
    static_cast<View*>(widget.get())->setFrame(QRectF(0, 0, 100, 60));
    QString error;
    int calls = 0;
    kind.load(widget.get(), server.baseUrl() + QStringLiteral("img/huge.jpg"), placeholder, [&](const QImage&, bool, const QString& message) {
        ++calls;
        error = message;
    });
    ASSERT_TRUE(waitUntil([&calls] { return calls == 1; }));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    const QImage shown = kind.shown(widget.get());
    EXPECT_EQ(shown.width(), 100);
    EXPECT_GE(shown.height(), 60);
    EXPECT_LE(shown.height(), 67);
}
